#pragma once
// The PV-curve options: the transfer that is ramped (source and sink, or
// interfaces), how generation and load move while it is ramped, step sizes
// and stopping criteria, voltage checks, limits tracked, results and state
// archives, QV curves after the study and how the curves are drawn. One set
// per program: every TPVOptions object reads and writes the same record.
//
// Option names are the record field names without their "PVC" prefix
// (SourceName and SinkName for the source and sink); each has a getter and
// a setter. Setters with a rule take a message out-parameter: most store
// nothing and fill the message on a refusal but still answer true; the
// ones documented below answer false when they refuse.
#include <cstdint>
#include <string>

#include "core/GlobalEnums.hpp"
#include "objects/AppOptions.hpp"
#include "objects/OptionsText.hpp"
#include "objects/PlotStyles.hpp"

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

// Getter and setter of an option without a rule.
#define KX_PV_OPTION(Type, Name, Member) \
    static Type get##Name() {            \
        return PVDefaults().Member;      \
    }                                    \
    static bool set##Name(Type value) {  \
        PVDefaults().Member = value;     \
        return true;                     \
    }
#define KX_PV_TEXT_OPTION(Name, Member)               \
    static std::string get##Name() {                  \
        return PVDefaults().Member.get();             \
    }                                                 \
    static bool set##Name(const std::string& value) { \
        PVDefaults().Member = value;                  \
        return true;                                  \
    }
#define KX_PV_PLOT_OPTION(Type, Name)   \
    static Type get##Name() {           \
        return PVDefaults().Name;       \
    }                                   \
    static void set##Name(Type value) { \
        PVDefaults().Name = value;      \
    }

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
    KX_PV_TEXT_OPTION(SourceName, PVCSource)
    KX_PV_TEXT_OPTION(SinkName, PVCSink)
    KX_PV_OPTION(TPVRampingMethod, RampingMethod, PVCRampingMethod)
    KX_PV_TEXT_OPTION(InterfaceX, PVCInterfaceX)
    KX_PV_TEXT_OPTION(InterfaceY, PVCInterfaceY)
    KX_PV_TEXT_OPTION(InterfaceZ, PVCInterfaceZ)
    KX_PV_OPTION(bool, UseInterfaceY, PVCUseInterfaceY)
    KX_PV_OPTION(bool, UseInterfaceZ, PVCUseInterfaceZ)
    KX_PV_OPTION(float, InterfaceZMWSetpoint, PVCInterfaceZMWSetpoint)
    KX_PV_OPTION(float, InterfaceAngle, PVCInterfaceAngle)
    KX_PV_OPTION(bool, ApplyReverseTransfer, PVCApplyReverseTransfer)
    static float getMaxReverseTransfer() { return PVDefaults().PVCMaxReverseTransfer; }
    static bool setMaxReverseTransfer(float value, std::string& msg);

    // --- Ramping of injections ---
    KX_PV_OPTION(bool, EnforceAGC, PVCEnforceAGC)
    KX_PV_OPTION(bool, EnforceGenLimits, PVCEnforceGenLimits)
    KX_PV_OPTION(bool, EnforcePosLoad, PVCEnforcePosLoad)
    KX_PV_OPTION(bool, UseConstantPF, PVCUseConstantPF)
    static float getPowerFac() { return PVDefaults().PVCPowerFac; }
    static bool setPowerFac(float value, std::string& msg);
    KX_PV_OPTION(TPVCZIPFactorType, UseZIPFactors, PVCUseZIPFactors)
    KX_PV_OPTION(float, Sellerpfs, PVCSellerpfs)
    KX_PV_OPTION(float, Sellerpfi, PVCSellerpfi)
    KX_PV_OPTION(float, Sellerpfz, PVCSellerpfz)
    KX_PV_OPTION(float, SellerpfQs, PVCSellerpfQs)
    KX_PV_OPTION(float, SellerpfQi, PVCSellerpfQi)
    KX_PV_OPTION(float, SellerpfQz, PVCSellerpfQz)
    KX_PV_OPTION(float, Buyerpfs, PVCBuyerpfs)
    KX_PV_OPTION(float, Buyerpfi, PVCBuyerpfi)
    KX_PV_OPTION(float, Buyerpfz, PVCBuyerpfz)
    KX_PV_OPTION(float, BuyerpfQs, PVCBuyerpfQs)
    KX_PV_OPTION(float, BuyerpfQi, PVCBuyerpfQi)
    KX_PV_OPTION(float, BuyerpfQz, PVCBuyerpfQz)
    KX_PV_OPTION(float, pfQMult, PVCpfQMult)
    KX_PV_OPTION(bool, UseGenMeritOrderSource, PVCUseGenMeritOrderSource)
    KX_PV_OPTION(bool, UseGenMeritOrderSink, PVCUseGenMeritOrderSink)
    KX_PV_OPTION(TIGEconMeritOrderType, UseEconomicMeritOrderSource, PVCUseEconomicMeritOrderSource)
    KX_PV_OPTION(TIGEconMeritOrderType, UseEconomicMeritOrderSink, PVCUseEconomicMeritOrderSink)
    static float getIslandBasedAGCTolerance() { return PVDefaults().PVCIslandBasedAGCTolerance; }
    // Answers false when it refuses.
    static bool setIslandBasedAGCTolerance(float value, std::string& msg);
    KX_PV_OPTION(bool, DoCOISplit, PVCDoCOISplit)
    KX_PV_OPTION(float, COIPercent, PVCCOIPercent)
    KX_PV_OPTION(float, COIPDCIMaxMW, PVCCOIPDCIMaxMW)

    // --- Step sizes and stopping ---
    static float getMinStep() { return PVDefaults().PVCMinStep; }
    static bool setMinStep(float value, std::string& msg);
    static float getIniStep() { return PVDefaults().PVCIniStep; }
    static bool setIniStep(float value, std::string& msg);
    static float getReduceFactor() { return PVDefaults().PVCReduceFactor; }
    static bool setReduceFactor(float value, std::string& msg);
    static float getMaxShift() { return PVDefaults().PVCMaxShift; }
    static bool setMaxShift(float value, std::string& msg);
    KX_PV_OPTION(bool, StopWhenExceeds, PVCStopWhenExceeds)
    KX_PV_OPTION(int32_t, NumLimitingCases, pvcNumLimitingCases)
    KX_PV_OPTION(bool, RunBaseCaseToCompletion, PVCRunBaseCaseToCompletion)
    KX_PV_OPTION(bool, SkipContingencies, pvcSkipContingencies)
    KX_PV_OPTION(bool, RestoreInitialState, PVCRestoreInitialState)
    KX_PV_OPTION(bool, PauseBetweenItr, PVCPauseBetweenItr)
    static int32_t getSaveStateItr() { return PVDefaults().PVCSaveStateItr; }
    static bool setSaveStateItr(int32_t value, std::string& msg);
    static uint8_t getCTGFileType() { return PVDefaults().PVCCTGFileType; }
    static bool setCTGFileType(uint8_t value, std::string& msg);
    static std::string getCtgFileName() { return PVDefaults().PVCCtgFileName.get(); }
    // Answers false when it refuses.
    static bool setCtgFileName(const std::string& value, std::string& msg);

    // --- Inadequate voltages and violations ---
    // These four answer false when they refuse.
    static uint8_t getInadequateVoltType() { return PVDefaults().PVCInadequateVoltType; }
    static bool setInadequateVoltType(uint8_t value, std::string& msg);
    static uint8_t getInadequateVoltTypeHigh() { return PVDefaults().PVCInadequateVoltTypeHigh; }
    static bool setInadequateVoltTypeHigh(uint8_t value, std::string& msg);
    static uint8_t getInadequateVoltLimitSet() { return PVDefaults().PVCInadequateVoltLimitSet; }
    static bool setInadequateVoltLimitSet(uint8_t value, std::string& msg);
    static uint8_t getInadequateVoltLimitSetHigh() {
        return PVDefaults().PVCInadequateVoltLimitSetHigh;
    }
    static bool setInadequateVoltLimitSetHigh(uint8_t value, std::string& msg);
    static float getInadequateVolt() { return PVDefaults().PVCInadequateVolt; }
    static bool setInadequateVolt(float value, std::string& msg);
    static float getInadequateVoltHigh() { return PVDefaults().PVCInadequateVoltHigh; }
    static bool setInadequateVoltHigh(float value, std::string& msg);
    KX_PV_OPTION(bool, FlagInadequate, PVCFlagInadequate)
    KX_PV_OPTION(bool, FlagInadequateHigh, PVCFlagInadequateHigh)
    KX_PV_OPTION(bool, InterpolateInadequate, PVCInterpolateInadequate)
    KX_PV_OPTION(bool, InterpolateInadequateHigh, PVCInterpolateInadequateHigh)
    KX_PV_OPTION(bool, StopWhenInadequate, PVCStopWhenInadequate)
    KX_PV_OPTION(bool, StopNegativedVdQ, PVCStopNegativedVdQ)
    KX_PV_OPTION(bool, DoNotConsiderRadialBuses, PVCDoNotConsiderRadialBuses)
    KX_PV_OPTION(bool, FlagLowVolt, PVCFlagLowVolt)
    KX_PV_OPTION(bool, AlwaysReportLowVolt, PVCAlwaysReportLowVolt)
    KX_PV_OPTION(bool, FlagHighVolt, PVCFlagHighVolt)
    KX_PV_OPTION(TPVViolationMonitoringType, FlagBranchViolation, FlagBranchViolation)
    KX_PV_OPTION(TPVViolationMonitoringType, FlagInterfaceViolation, FlagInterfaceViolation)
    static float getMinKV() { return PVDefaults().PVCMinKV; }
    static bool setMinKV(float value, std::string& msg);
    static float getMaxKV() { return PVDefaults().PVCMaxKV; }
    static bool setMaxKV(float value, std::string& msg);
    static float getCollapseCushion() { return PVDefaults().PVCCollapseCushion; }
    static bool setCollapseCushion(float value, std::string& msg);
    static float getLowVCushion() { return PVDefaults().PVCLowVCushion; }
    static bool setLowVCushion(float value, std::string& msg);

    // --- Limits to track ---
    KX_PV_OPTION(bool, TrackGenLims, PVCTrackGenLims)
    KX_PV_TEXT_OPTION(TrackGenLimsFilter, PVCTrackGenLimsFilter)
    KX_PV_OPTION(bool, TrackShuntLims, PVCTrackShuntLims)
    KX_PV_TEXT_OPTION(TrackShuntLimsFilter, PVCTrackShuntLimsFilter)
    KX_PV_OPTION(bool, TrackLTCLims, PVCTrackLTCLims)
    KX_PV_TEXT_OPTION(TrackLTCLimsFilter, PVCTrackLTCLimsFilter)
    KX_PV_OPTION(bool, TrackLineLims, PVCTrackLineLims)
    KX_PV_TEXT_OPTION(TrackLineLimsFilter, PVCTrackLineLimsFilter)
    KX_PV_OPTION(bool, TrackIntLims, PVCTrackIntLims)
    KX_PV_TEXT_OPTION(TrackIntLimsFilter, PVCTrackIntLimsFilter)
    KX_PV_OPTION(bool, IncludeATCExtraMonitor, PVCIncludeATCExtraMonitor)

    // --- Results and state archives ---
    KX_PV_OPTION(bool, SaveToFile, PVCSaveToFile)
    KX_PV_OPTION(bool, UseSingleHeaderFile, PVCUseSingleHeaderFile)
    KX_PV_OPTION(bool, Transpose, PVCTranspose)
    KX_PV_OPTION(uint8_t, ArchiveState, PVCArchiveState)
    KX_PV_OPTION(uint8_t, ArchiveStatesAs, PVCArchiveStatesAs)
    // The file-name setters answer false when they refuse.
    static std::string getOutFileName() { return PVDefaults().PVCOutFileName.get(); }
    static bool setOutFileName(const std::string& value, std::string& msg);
    static std::string getStoreStatesWhere() { return PVDefaults().PVCStoreStatesWhere.get(); }
    static bool setStoreStatesWhere(const std::string& value, std::string& msg);
    static std::string getStateArchivePrefix() { return PVDefaults().PVCStateArchivePrefix.get(); }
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
    KX_PV_OPTION(bool, AutoLaunchQV, PVCAutoLaunchQV)
    KX_PV_OPTION(TPVCQVCtgPolicy, QVCtgPolicy, PVCQVCtgPolicy)
    KX_PV_OPTION(bool, QVAccel, PVCQVAccel)
    KX_PV_OPTION(float, QVMaxVInc, PVCQVMaxVInc)
    KX_PV_OPTION(float, QVMaxVDec, PVCQVMaxVDec)
    static std::string getQVOptionsFile() { return PVDefaults().PVCQVOptionsFile.get(); }
    static bool setQVOptionsFile(const std::string& value, std::string& msg);
    // "All Ctgs" or "Just Unsolved"; reading "all ctgs" (any case) selects
    // every contingency and anything else the unsolved ones.
    static std::string getQVCtgPolicyAsString();
    static bool setQVCtgPolicyFromString(const std::string& text);

    // --- Plotting ---
    KX_PV_PLOT_OPTION(TPlotColor, PlotColor)
    KX_PV_PLOT_OPTION(TPlotLineStyle, PlotLineStyle)
    KX_PV_PLOT_OPTION(int32_t, PlotLineThickness)
    KX_PV_PLOT_OPTION(TPlotPointStyle, PlotPointStyle)
    KX_PV_PLOT_OPTION(bool, UsePlotColor)
    KX_PV_PLOT_OPTION(bool, UsePlotLineStyle)
    KX_PV_PLOT_OPTION(bool, UsePlotLineThickness)
    KX_PV_PLOT_OPTION(bool, UsePlotPointStyle)
    KX_PV_PLOT_OPTION(bool, PlotVisible)
    KX_PV_PLOT_OPTION(TIDType, PlotObjectID)
    // Styles a PV curve drawn as a line or as points with the plot options
    // whose "Use" flag is set.
    static void ApplySpecialAttributesForLines(TPlotLineSeries& series);
    static void ApplySpecialAttributesForPoints(TPlotPointSeries& series);
};

#undef KX_PV_OPTION
#undef KX_PV_TEXT_OPTION
#undef KX_PV_PLOT_OPTION

// The text forms of the enumerations.
const char* rampingMethodText(TPVRampingMethod m);
const char* violationMonitoringText(TPVViolationMonitoringType t);
// The ZIP factor type as written: "SPECIFY", "CONSTPOWER", "EXISTINGRATIOS".
const char* zipFactorTypeText(TPVCZIPFactorType t);

void registerPVOptions(Registry& r);

}  // namespace kx
