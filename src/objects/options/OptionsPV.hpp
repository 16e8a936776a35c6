#pragma once
// The PV-curve options: the transfer that is ramped (source and sink, or
// interfaces), how generation and load move while it is ramped, step sizes
// and stopping criteria, voltage checks, limits tracked, results and state
// archives, QV curves after the study and how the curves are drawn. One set
// per program: every TPVOptions object reads and writes the same record.
//
// The values are read and written in the record (PVDefaults()). Options
// with a rule have a setter that takes a message out-parameter: most store
// nothing and fill the message on a refusal but still answer true; the
// ones documented below answer false when they refuse.
#include <cstdint>
#include <string>

#include "core/text/GlobalEnums.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"
#include "objects/options/PlotStyles.hpp"

namespace kx {

class TVmObject;

enum class TPVRampingMethod : uint8_t { pvrampIG, pvrampInterface };
enum class TPVViolationMonitoringType : uint8_t { pvviolIgnore, pvviolLog, pvviolStop };
enum class TPVCQVCtgPolicy : uint8_t { pvcqvAllCtg, pvcqvUnsolvedCtg };

// Every PV option except the source and sink names; the factory record is
// of this type.
struct TPVFactorySettings {
    float PVCMinStep = 0.1f;
    float PVCIniStep = 1.0f;
    float PVCMaxShift = -9999.9f;
    float PVCReduceFactor = 2.0f;
    float PVCPowerFac = 1.0f;
    float PVCMinKV = 0.0f;
    float PVCMaxKV = 9999.9f;
    int32_t PVCSaveStateItr = 1;
    TOptionText PVCStoreStatesWhere;
    TOptionText PVCOutFileName;
    TOptionText PVCStateArchivePrefix;
    bool PVCSaveToFile = false;
    bool PVCUseSingleHeaderFile = false;
    bool PVCTranspose = false;
    bool PVCPauseBetweenItr = false;
    bool PVCEnforceAGC = false;
    bool PVCEnforceGenLimits = false;
    bool PVCEnforcePosLoad = false;
    float PVCIslandBasedAGCTolerance = 0.05f;
    bool PVCUseGenMeritOrderSource = false;
    bool PVCUseGenMeritOrderSink = false;
    TIGEconMeritOrderType PVCUseEconomicMeritOrderSource = TIGEconMeritOrderType::igemotNo;
    TIGEconMeritOrderType PVCUseEconomicMeritOrderSink = TIGEconMeritOrderType::igemotNo;
    // 0 none, 1 the critical base case, 2 all.
    uint8_t PVCArchiveState = 0;
    // 0 none, 1 the system's own format, 2 PTI.
    uint8_t PVCCTGFileType = 0;
    // 0 auxiliary files, 1 binary case files, 2 both.
    uint8_t PVCArchiveStatesAs = 1;
    TOptionText PVCCtgFileName;
    bool PVCUseConstantPF = false;
    // Types: 0 the value, 1 the bus's own limit, 2 a bus limit set.
    uint8_t PVCInadequateVoltTypeHigh = 0;
    uint8_t PVCInadequateVoltType = 0;
    // Bus limit sets A to D as 1 to 4.
    uint8_t PVCInadequateVoltLimitSetHigh = 1;
    uint8_t PVCInadequateVoltLimitSet = 1;
    float PVCInadequateVolt = 0.9f;
    float PVCInadequateVoltHigh = 1.1f;
    float PVCCollapseCushion = 0.0f;
    float PVCLowVCushion = 0.0f;
    bool PVCStopWhenInadequate = false;
    bool PVCFlagInadequate = false;
    bool PVCFlagInadequateHigh = false;
    bool PVCInterpolateInadequate = false;
    bool PVCInterpolateInadequateHigh = false;
    bool PVCStopNegativedVdQ = false;
    bool PVCFlagLowVolt = false;
    bool PVCFlagHighVolt = false;
    bool PVCAlwaysReportLowVolt = false;
    bool PVCDoNotConsiderRadialBuses = false;
    bool PVCAutoLaunchQV = false;
    bool pvcSkipContingencies = false;
    bool PVCRunBaseCaseToCompletion = false;
    bool PVCRestoreInitialState = false;
    int32_t pvcNumLimitingCases = 1;
    TPVCQVCtgPolicy PVCQVCtgPolicy = TPVCQVCtgPolicy::pvcqvUnsolvedCtg;
    bool PVCQVAccel = false;
    float PVCQVMaxVInc = -1.0f;
    float PVCQVMaxVDec = -1.0f;
    bool PVCStopWhenExceeds = false;
    TOptionText PVCQVOptionsFile;
    bool PVCDoCOISplit = false;
    float PVCCOIPercent = 0.6458f;
    float PVCCOIPDCIMaxMW = 3100.0f;
    bool PVCTrackGenLims = false;
    TOptionText PVCTrackGenLimsFilter;
    bool PVCTrackShuntLims = false;
    TOptionText PVCTrackShuntLimsFilter;
    bool PVCTrackLTCLims = false;
    TOptionText PVCTrackLTCLimsFilter;
    bool PVCTrackLineLims = false;
    TOptionText PVCTrackLineLimsFilter;
    bool PVCTrackIntLims = false;
    TOptionText PVCTrackIntLimsFilter;
    TPVCZIPFactorType PVCUseZIPFactors = TPVCZIPFactorType::pvcZIPConstantPower;
    float PVCSellerpfs = 1.0f;
    float PVCSellerpfi = 0.0f;
    float PVCSellerpfz = 0.0f;
    float PVCBuyerpfs = 1.0f;
    float PVCBuyerpfi = 0.0f;
    float PVCBuyerpfz = 0.0f;
    float PVCpfQMult = 1.0f;
    float PVCSellerpfQs = 1.0f;
    float PVCSellerpfQi = 0.0f;
    float PVCSellerpfQz = 0.0f;
    float PVCBuyerpfQs = 1.0f;
    float PVCBuyerpfQi = 0.0f;
    float PVCBuyerpfQz = 0.0f;
    bool PVCApplyReverseTransfer = false;
    float PVCMaxReverseTransfer = 10.0f;
    bool PVCIncludeATCExtraMonitor = false;
    TPVRampingMethod PVCRampingMethod = TPVRampingMethod::pvrampIG;
    TOptionText PVCInterfaceX;
    TOptionText PVCInterfaceY;
    TOptionText PVCInterfaceZ;
    float PVCInterfaceZMWSetpoint = 0.0f;
    // Radians.
    float PVCInterfaceAngle = 0.0f;
    bool PVCUseInterfaceY = false;
    bool PVCUseInterfaceZ = false;
    TPlotColor PlotColor = 0;
    TPlotLineStyle PlotLineStyle = TPlotLineStyle::Solid;
    int32_t PlotLineThickness = 1;
    TPlotPointStyle PlotPointStyle = TPlotPointStyle::Diamond;
    bool UsePlotColor = false;
    bool UsePlotLineStyle = false;
    bool UsePlotLineThickness = false;
    bool UsePlotPointStyle = false;
    bool PlotVisible = true;
    TIDType PlotObjectID = TIDType::idNum;
    TPVViolationMonitoringType FlagBranchViolation = TPVViolationMonitoringType::pvviolIgnore;
    TPVViolationMonitoringType FlagInterfaceViolation = TPVViolationMonitoringType::pvviolIgnore;
};

// The current values: the factory set plus the source and sink names.
struct TPVDefaults : TPVFactorySettings {
    TOptionText PVCSource;
    TOptionText PVCSink;
};

TPVDefaults& PVDefaults();
const TPVFactorySettings& PVFactorySettings();

class TPVOptions : public TApplicationOptions {
    KX_VM_CLASS(TPVOptions)
  public:
    // Every factory value into the current record; the source and sink
    // names keep theirs.
    static void initFieldsFromFactory();
    // No PV option belongs to one case.
    static void resetCaseSpecificOptions() {}
    // Scales the per-unit options (steps, shifts, the island AGC tolerance
    // and the interface Z setpoint) from one system MVA base to another.
    static void ChangePUValuesForNewSBase(double oldSBase, double newSBase);

    // --- The transfer ---
    static bool setMaxReverseTransfer(float value, std::string& msg);

    // --- Ramping of injections ---
    static bool setPowerFac(float value, std::string& msg);
    // Answers false when it refuses.
    static bool setIslandBasedAGCTolerance(float value, std::string& msg);

    // --- Step sizes and stopping ---
    static bool setMinStep(float value, std::string& msg);
    static bool setIniStep(float value, std::string& msg);
    static bool setReduceFactor(float value, std::string& msg);
    static bool setMaxShift(float value, std::string& msg);
    static bool setSaveStateItr(int32_t value, std::string& msg);
    static bool setCTGFileType(uint8_t value, std::string& msg);
    // Answers false when it refuses.
    static bool setCtgFileName(const std::string& value, std::string& msg);

    // --- Inadequate voltages and violations ---
    // These four answer false when they refuse.
    static bool setInadequateVoltType(uint8_t value, std::string& msg);
    static bool setInadequateVoltTypeHigh(uint8_t value, std::string& msg);
    static bool setInadequateVoltLimitSet(uint8_t value, std::string& msg);
    static bool setInadequateVoltLimitSetHigh(uint8_t value, std::string& msg);
    static bool setInadequateVolt(float value, std::string& msg);
    static bool setInadequateVoltHigh(float value, std::string& msg);
    static bool setMinKV(float value, std::string& msg);
    static bool setMaxKV(float value, std::string& msg);
    static bool setCollapseCushion(float value, std::string& msg);
    static bool setLowVCushion(float value, std::string& msg);

    // --- Results and state archives ---
    // The file-name setters answer false when they refuse.
    static bool setOutFileName(const std::string& value, std::string& msg);
    static bool setStoreStatesWhere(const std::string& value, std::string& msg);
    static bool setStateArchivePrefix(const std::string& value, std::string& msg);
    // The archive directory with the data model's special tags expanded
    // when `dataModel` is a data model; else the directory as stored.
    static std::string getStoreStatesWhereWithSpecialString(TVmObject* dataModel);
    // "None", "Critical Base", "All" and back; unknown texts read as None.
    static std::string getArchiveStateString();
    static uint8_t decodeSaveStateString(const std::string& text);
    // "AUX", "VmB", "AUX_VmB" and back; unknown texts read as VmB.
    static std::string getArchiveStatesAsString();
    static uint8_t decodeSaveStatesAsString(const std::string& text);

    // --- QV curves after the study ---
    static bool setQVOptionsFile(const std::string& value, std::string& msg);
    // "All Ctgs" or "Just Unsolved"; reading "all ctgs" (any case) selects
    // every contingency and anything else the unsolved ones.
    static std::string getQVCtgPolicyAsString();
    static bool setQVCtgPolicyFromString(const std::string& text);

    // --- Plotting ---
    // Styles a PV curve drawn as a line or as points with the plot options
    // whose "Use" flag is set.
    static void ApplySpecialAttributesForLines(TPlotLineSeries& series);
    static void ApplySpecialAttributesForPoints(TPlotPointSeries& series);
};

// The text forms of the enumerations.
const char* rampingMethodText(TPVRampingMethod m);
const char* violationMonitoringText(TPVViolationMonitoringType t);
// The ZIP factor type as written: "SPECIFY", "CONSTPOWER", "EXISTINGRATIOS".
const char* zipFactorTypeText(TPVCZIPFactorType t);

void registerPVOptions(Registry& r);

}  // namespace kx
