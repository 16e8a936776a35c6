#pragma once
// The options of the linear-programming optimal power flow and its
// security-constrained variant. One set per program; every option is
// case-specific (reset when a case is opened with option reset).
#include <cstdint>
#include <string>

#include "objects/options/AppOptions.hpp"

namespace kx {

// The record of option values in their stored order. A default-constructed
// record holds the factory values.
struct TOPFDefaults {
    int32_t ObjFunction = 0;
    uint8_t SolutionType = 1;
    int32_t MaxLPIterations = 9999;
    uint8_t GenCostModel = 1;
    int16_t PtsPerCurve = 5;
    float MWPerSegment = 10.0f;
    bool DisablePhaseShifter = false;
    bool DisableGenMW = false;
    bool DisableLoadMW = true;
    bool DisableAreaTrans = false;
    bool DisableDCLineMW = false;
    bool SaveLinearCurve = false;
    bool DisableLineEnforce = false;
    bool DisableInterfaceEnforce = false;
    bool DisableBusAngleEnforce = true;
    bool EnforceMaxDFACTS = false;
    float BusAngleMaxViolCost = 1000.0f;
    float MaxDFACTSSlackCost = 1000.0f;
    int32_t MaxDFACTSOPFNum = 1000;
    bool DisableACE = false;
    bool DisableDFACTSControl = true;
    float MinControlSense = 0.01f;
    float MinPhaseShiftSense = 0.01f;
    float PhaseShifterCost = 0.1f;
    float DFACTSCost = 0.01f;
    bool CalculateBusReactiveLMP = true;
    uint8_t PFUpdate = 0;
    float PFUpdateGenChange = 5.0f;
    float LineCorrectTol = 2.0f;
    float LineMVARelease = 75.0f;
    float LineMaxViolCost = 1000.0f;
    float XFRegPSMaxViolCost = 1000.0f;
    float XFRegPSInRangeCost = 0.1f;
    bool DisableXFRegPSEnforce = false;
    float IntCorrectTol = 2.0f;
    float IntMWRelease = 75.0f;
    float IntMaxViolCost = 1000.0f;
    float GenMinControlChangeCost = 2.0f;
    uint8_t SCBaseCaseMethod = 0;
    bool IncludeUnenforceCost = true;
    bool AllowFastStartGenCommitment = true;
    bool AllowFastStartGenDecommitment = true;
    int32_t SCOPFMaxOuterLoopItr = 1;
    uint8_t SCOPFOuterLoopType = 0;
    uint8_t AreaInitPFControl = 1;
    uint8_t AreaStandAlonePFControl = 1;
    uint8_t SCOPFRadialLoad = 0;
    uint8_t LPSolutionTrace = 0;
    bool SCOPFUseMustInclude = true;
    bool BranchUseMW = false;
    bool SaveTableauInVmB = true;
    bool UseLastTableau = true;
    bool ShowLMPComponents = false;
    int32_t SCOPFMaxElementCTGViol = 12;
    bool ValidSolutionOnMaxITR = false;
    float GenFastStartTurnOnPercent = 2.0f;
    int32_t DCPhaseShifterMaxLimitChange = 10;
    int32_t CyclingMinItr = 50;
    int32_t CyclingRowMult = 10;
    bool OPFIncludeReserveRequirements = false;
    bool UseSameRRControlForUpDown = false;
    bool IGOnlyOnline = true;
};

// The current values (one record per program) and the factory values.
TOPFDefaults& OPFDefaults();
const TOPFDefaults& OPFFactorySettings();

class TOPFOptions : public TApplicationOptions {
    KX_VM_CLASS(TOPFOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();

    // The setters of the options with a rule: each stores the value and
    // answers true when the rule allows it, else stores nothing, answers
    // false and puts the rule's message in `msg`. Reals are taken as a
    // double and the others as a 64-bit integer, so that a value outside the
    // stored type's range is refused rather than wrapped.
    static bool SetObjFunction(int64_t v, std::string& msg);
    static bool SetSolutionType(int64_t v, std::string& msg);
    static bool SetMaxLPIterations(int64_t v, std::string& msg);
    static bool SetGenCostModel(int64_t v, std::string& msg);
    static bool SetPtsPerCurve(int64_t v, std::string& msg);
    static bool SetMWPerSegment(double v, std::string& msg);
    static bool SetBusAngleMaxViolCost(double v, std::string& msg);
    static bool SetMaxDFACTSSlackCost(double v, std::string& msg);
    static bool SetMaxDFACTSOPFNum(int64_t v, std::string& msg);
    static bool SetMinControlSense(double v, std::string& msg);
    static bool SetMinPhaseShiftSense(double v, std::string& msg);
    static bool SetPhaseShifterCost(double v, std::string& msg);
    static bool SetDFACTSCost(double v, std::string& msg);
    static bool SetPFUpdateGenChange(double v, std::string& msg);
    static bool SetLineCorrectTol(double v, std::string& msg);
    static bool SetLineMVARelease(double v, std::string& msg);
    static bool SetLineMaxViolCost(double v, std::string& msg);
    static bool SetXFRegPSMaxViolCost(double v, std::string& msg);
    static bool SetXFRegPSInRangeCost(double v, std::string& msg);
    static bool SetIntCorrectTol(double v, std::string& msg);
    static bool SetIntMWRelease(double v, std::string& msg);
    static bool SetIntMaxViolCost(double v, std::string& msg);
    static bool SetGenMinControlChangeCost(double v, std::string& msg);
    static bool SetSCBaseCaseMethod(int64_t v, std::string& msg);
    static bool SetSCOPFMaxOuterLoopItr(int64_t v, std::string& msg);
    static bool SetAreaInitPFControl(int64_t v, std::string& msg);
    static bool SetAreaStandAlonePFControl(int64_t v, std::string& msg);
    static bool SetSCOPFRadialLoad(int64_t v, std::string& msg);
    static bool SetLPSolutionTrace(int64_t v, std::string& msg);
    static bool SetSCOPFMaxElementCTGViol(int64_t v, std::string& msg);
    static bool SetGenFastStartTurnOnPercent(double v, std::string& msg);
    static bool SetDCPhaseShifterMaxLimitChange(int64_t v, std::string& msg);
    static bool SetCyclingMinItr(int64_t v, std::string& msg);
    static bool SetCyclingRowMult(int64_t v, std::string& msg);
};

void registerOPFOptions(Registry& r);

}  // namespace kx
