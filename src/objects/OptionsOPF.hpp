#pragma once
// The options of the linear-programming optimal power flow and its
// security-constrained variant. One set per program; every option is
// case-specific (reset when a case is opened with option reset).
#include <string>

#include "objects/AppOptions.hpp"

namespace kx {

struct TOPFDefaults {
    int32_t ObjFunction = 0;
    uint8_t SolutionType = 0;
    int32_t MaxLPIterations = 0;
    uint8_t GenCostModel = 0;
    int16_t PtsPerCurve = 0;
    float MWPerSegment = 0;
    bool DisablePhaseShifter = false;
    bool DisableGenMW = false;
    bool DisableLoadMW = false;
    bool DisableAreaTrans = false;
    bool DisableDCLineMW = false;
    bool SaveLinearCurve = false;
    bool DisableLineEnforce = false;
    bool DisableInterfaceEnforce = false;
    bool DisableBusAngleEnforce = false;
    bool EnforceMaxDFACTS = false;
    float BusAngleMaxViolCost = 0;
    float MaxDFACTSSlackCost = 0;
    int32_t MaxDFACTSOPFNum = 0;
    bool DisableACE = false;
    bool DisableDFACTSControl = false;
    float MinControlSense = 0;
    float MinPhaseShiftSense = 0;
    float PhaseShifterCost = 0;
    float DFACTSCost = 0;
    bool CalculateBusReactiveLMP = false;
    uint8_t PFUpdate = 0;
    float PFUpdateGenChange = 0;
    float LineCorrectTol = 0;
    float LineMVARelease = 0;
    float LineMaxViolCost = 0;
    float XFRegPSMaxViolCost = 0;
    float XFRegPSInRangeCost = 0;
    bool DisableXFRegPSEnforce = false;
    float IntCorrectTol = 0;
    float IntMWRelease = 0;
    float IntMaxViolCost = 0;
    float GenMinControlChangeCost = 0;
    uint8_t SCBaseCaseMethod = 0;
    bool IncludeUnenforceCost = false;
    bool AllowFastStartGenCommitment = false;
    bool AllowFastStartGenDecommitment = false;
    int32_t SCOPFMaxOuterLoopItr = 0;
    uint8_t SCOPFOuterLoopType = 0;
    uint8_t AreaInitPFControl = 0;
    uint8_t AreaStandAlonePFControl = 0;
    uint8_t SCOPFRadialLoad = 0;
    uint8_t LPSolutionTrace = 0;
    bool SCOPFUseMustInclude = false;
    bool BranchUseMW = false;
    bool SaveTableauInVmB = false;
    bool UseLastTableau = false;
    bool ShowLMPComponents = false;
    int32_t SCOPFMaxElementCTGViol = 0;
    bool ValidSolutionOnMaxITR = false;
    float GenFastStartTurnOnPercent = 0;
    int32_t DCPhaseShifterMaxLimitChange = 0;
    int32_t CyclingMinItr = 0;
    int32_t CyclingRowMult = 0;
    bool OPFIncludeReserveRequirements = false;
    bool UseSameRRControlForUpDown = false;
    bool IGOnlyOnline = false;
};

TOPFDefaults& OPFDefaults();
const TOPFDefaults& OPFFactorySettings();

class TOPFOptions : public TApplicationOptions {
    KX_VM_CLASS(TOPFOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();

    static int32_t GetObjFunction() { return OPFDefaults().ObjFunction; }
    static bool SetObjFunction(int64_t v, std::string& msg);
    static uint8_t GetSolutionType() { return OPFDefaults().SolutionType; }
    static bool SetSolutionType(int64_t v, std::string& msg);
    static int32_t GetMaxLPIterations() { return OPFDefaults().MaxLPIterations; }
    static bool SetMaxLPIterations(int64_t v, std::string& msg);
    static uint8_t GetGenCostModel() { return OPFDefaults().GenCostModel; }
    static bool SetGenCostModel(int64_t v, std::string& msg);
    static int16_t GetPtsPerCurve() { return OPFDefaults().PtsPerCurve; }
    static bool SetPtsPerCurve(int64_t v, std::string& msg);
    static float GetMWPerSegment() { return OPFDefaults().MWPerSegment; }
    static bool SetMWPerSegment(double v, std::string& msg);
    static bool GetDisablePhaseShifter() { return OPFDefaults().DisablePhaseShifter; }
    static bool SetDisablePhaseShifter(bool v) {
        OPFDefaults().DisablePhaseShifter = v;
        return true;
    }
    static bool GetDisableGenMW() { return OPFDefaults().DisableGenMW; }
    static bool SetDisableGenMW(bool v) {
        OPFDefaults().DisableGenMW = v;
        return true;
    }
    static bool GetDisableLoadMW() { return OPFDefaults().DisableLoadMW; }
    static bool SetDisableLoadMW(bool v) {
        OPFDefaults().DisableLoadMW = v;
        return true;
    }
    static bool GetDisableAreaTrans() { return OPFDefaults().DisableAreaTrans; }
    static bool SetDisableAreaTrans(bool v) {
        OPFDefaults().DisableAreaTrans = v;
        return true;
    }
    static bool GetDisableDCLineMW() { return OPFDefaults().DisableDCLineMW; }
    static bool SetDisableDCLineMW(bool v) {
        OPFDefaults().DisableDCLineMW = v;
        return true;
    }
    static bool GetSaveLinearCurve() { return OPFDefaults().SaveLinearCurve; }
    static bool SetSaveLinearCurve(bool v) {
        OPFDefaults().SaveLinearCurve = v;
        return true;
    }
    static bool GetDisableLineEnforce() { return OPFDefaults().DisableLineEnforce; }
    static bool SetDisableLineEnforce(bool v) {
        OPFDefaults().DisableLineEnforce = v;
        return true;
    }
    static bool GetDisableInterfaceEnforce() { return OPFDefaults().DisableInterfaceEnforce; }
    static bool SetDisableInterfaceEnforce(bool v) {
        OPFDefaults().DisableInterfaceEnforce = v;
        return true;
    }
    static bool GetDisableBusAngleEnforce() { return OPFDefaults().DisableBusAngleEnforce; }
    static bool SetDisableBusAngleEnforce(bool v) {
        OPFDefaults().DisableBusAngleEnforce = v;
        return true;
    }
    static bool GetEnforceMaxDFACTS() { return OPFDefaults().EnforceMaxDFACTS; }
    static bool SetEnforceMaxDFACTS(bool v) {
        OPFDefaults().EnforceMaxDFACTS = v;
        return true;
    }
    static float GetBusAngleMaxViolCost() { return OPFDefaults().BusAngleMaxViolCost; }
    static bool SetBusAngleMaxViolCost(double v, std::string& msg);
    static float GetMaxDFACTSSlackCost() { return OPFDefaults().MaxDFACTSSlackCost; }
    static bool SetMaxDFACTSSlackCost(double v, std::string& msg);
    static int32_t GetMaxDFACTSOPFNum() { return OPFDefaults().MaxDFACTSOPFNum; }
    static bool SetMaxDFACTSOPFNum(int64_t v, std::string& msg);
    static bool GetDisableACE() { return OPFDefaults().DisableACE; }
    static bool SetDisableACE(bool v) {
        OPFDefaults().DisableACE = v;
        return true;
    }
    static bool GetDisableDFACTSControl() { return OPFDefaults().DisableDFACTSControl; }
    static bool SetDisableDFACTSControl(bool v) {
        OPFDefaults().DisableDFACTSControl = v;
        return true;
    }
    static float GetMinControlSense() { return OPFDefaults().MinControlSense; }
    static bool SetMinControlSense(double v, std::string& msg);
    static float GetMinPhaseShiftSense() { return OPFDefaults().MinPhaseShiftSense; }
    static bool SetMinPhaseShiftSense(double v, std::string& msg);
    static float GetPhaseShifterCost() { return OPFDefaults().PhaseShifterCost; }
    static bool SetPhaseShifterCost(double v, std::string& msg);
    static float GetDFACTSCost() { return OPFDefaults().DFACTSCost; }
    static bool SetDFACTSCost(double v, std::string& msg);
    static bool GetCalculateBusReactiveLMP() { return OPFDefaults().CalculateBusReactiveLMP; }
    static bool SetCalculateBusReactiveLMP(bool v) {
        OPFDefaults().CalculateBusReactiveLMP = v;
        return true;
    }
    static uint8_t GetPFUpdate() { return OPFDefaults().PFUpdate; }
    static bool SetPFUpdate(uint8_t v) {
        OPFDefaults().PFUpdate = v;
        return true;
    }
    static float GetPFUpdateGenChange() { return OPFDefaults().PFUpdateGenChange; }
    static bool SetPFUpdateGenChange(double v, std::string& msg);
    static float GetLineCorrectTol() { return OPFDefaults().LineCorrectTol; }
    static bool SetLineCorrectTol(double v, std::string& msg);
    static float GetLineMVARelease() { return OPFDefaults().LineMVARelease; }
    static bool SetLineMVARelease(double v, std::string& msg);
    static float GetLineMaxViolCost() { return OPFDefaults().LineMaxViolCost; }
    static bool SetLineMaxViolCost(double v, std::string& msg);
    static float GetXFRegPSMaxViolCost() { return OPFDefaults().XFRegPSMaxViolCost; }
    static bool SetXFRegPSMaxViolCost(double v, std::string& msg);
    static float GetXFRegPSInRangeCost() { return OPFDefaults().XFRegPSInRangeCost; }
    static bool SetXFRegPSInRangeCost(double v, std::string& msg);
    static bool GetDisableXFRegPSEnforce() { return OPFDefaults().DisableXFRegPSEnforce; }
    static bool SetDisableXFRegPSEnforce(bool v) {
        OPFDefaults().DisableXFRegPSEnforce = v;
        return true;
    }
    static float GetIntCorrectTol() { return OPFDefaults().IntCorrectTol; }
    static bool SetIntCorrectTol(double v, std::string& msg);
    static float GetIntMWRelease() { return OPFDefaults().IntMWRelease; }
    static bool SetIntMWRelease(double v, std::string& msg);
    static float GetIntMaxViolCost() { return OPFDefaults().IntMaxViolCost; }
    static bool SetIntMaxViolCost(double v, std::string& msg);
    static float GetGenMinControlChangeCost() { return OPFDefaults().GenMinControlChangeCost; }
    static bool SetGenMinControlChangeCost(double v, std::string& msg);
    static uint8_t GetSCBaseCaseMethod() { return OPFDefaults().SCBaseCaseMethod; }
    static bool SetSCBaseCaseMethod(int64_t v, std::string& msg);
    static bool GetIncludeUnenforceCost() { return OPFDefaults().IncludeUnenforceCost; }
    static bool SetIncludeUnenforceCost(bool v) {
        OPFDefaults().IncludeUnenforceCost = v;
        return true;
    }
    static bool GetAllowFastStartGenCommitment() {
        return OPFDefaults().AllowFastStartGenCommitment;
    }
    static bool SetAllowFastStartGenCommitment(bool v) {
        OPFDefaults().AllowFastStartGenCommitment = v;
        return true;
    }
    static bool GetAllowFastStartGenDecommitment() {
        return OPFDefaults().AllowFastStartGenDecommitment;
    }
    static bool SetAllowFastStartGenDecommitment(bool v) {
        OPFDefaults().AllowFastStartGenDecommitment = v;
        return true;
    }
    static int32_t GetSCOPFMaxOuterLoopItr() { return OPFDefaults().SCOPFMaxOuterLoopItr; }
    static bool SetSCOPFMaxOuterLoopItr(int64_t v, std::string& msg);
    static uint8_t GetSCOPFOuterLoopType() { return OPFDefaults().SCOPFOuterLoopType; }
    static bool SetSCOPFOuterLoopType(uint8_t v) {
        OPFDefaults().SCOPFOuterLoopType = v;
        return true;
    }
    static uint8_t GetAreaInitPFControl() { return OPFDefaults().AreaInitPFControl; }
    static bool SetAreaInitPFControl(int64_t v, std::string& msg);
    static uint8_t GetAreaStandAlonePFControl() { return OPFDefaults().AreaStandAlonePFControl; }
    static bool SetAreaStandAlonePFControl(int64_t v, std::string& msg);
    static uint8_t GetSCOPFRadialLoad() { return OPFDefaults().SCOPFRadialLoad; }
    static bool SetSCOPFRadialLoad(int64_t v, std::string& msg);
    static uint8_t GetLPSolutionTrace() { return OPFDefaults().LPSolutionTrace; }
    static bool SetLPSolutionTrace(int64_t v, std::string& msg);
    static bool GetSCOPFUseMustInclude() { return OPFDefaults().SCOPFUseMustInclude; }
    static bool SetSCOPFUseMustInclude(bool v) {
        OPFDefaults().SCOPFUseMustInclude = v;
        return true;
    }
    static bool GetBranchUseMW() { return OPFDefaults().BranchUseMW; }
    static bool SetBranchUseMW(bool v) {
        OPFDefaults().BranchUseMW = v;
        return true;
    }
    static bool GetSaveTableauInVmB() { return OPFDefaults().SaveTableauInVmB; }
    static bool SetSaveTableauInVmB(bool v) {
        OPFDefaults().SaveTableauInVmB = v;
        return true;
    }
    static bool GetUseLastTableau() { return OPFDefaults().UseLastTableau; }
    static bool SetUseLastTableau(bool v) {
        OPFDefaults().UseLastTableau = v;
        return true;
    }
    static bool GetShowLMPComponents() { return OPFDefaults().ShowLMPComponents; }
    static bool SetShowLMPComponents(bool v) {
        OPFDefaults().ShowLMPComponents = v;
        return true;
    }
    static int32_t GetSCOPFMaxElementCTGViol() { return OPFDefaults().SCOPFMaxElementCTGViol; }
    static bool SetSCOPFMaxElementCTGViol(int64_t v, std::string& msg);
    static bool GetValidSolutionOnMaxITR() { return OPFDefaults().ValidSolutionOnMaxITR; }
    static bool SetValidSolutionOnMaxITR(bool v) {
        OPFDefaults().ValidSolutionOnMaxITR = v;
        return true;
    }
    static float GetGenFastStartTurnOnPercent() { return OPFDefaults().GenFastStartTurnOnPercent; }
    static bool SetGenFastStartTurnOnPercent(double v, std::string& msg);
    static int32_t GetDCPhaseShifterMaxLimitChange() {
        return OPFDefaults().DCPhaseShifterMaxLimitChange;
    }
    static bool SetDCPhaseShifterMaxLimitChange(int64_t v, std::string& msg);
    static int32_t GetCyclingMinItr() { return OPFDefaults().CyclingMinItr; }
    static bool SetCyclingMinItr(int64_t v, std::string& msg);
    static int32_t GetCyclingRowMult() { return OPFDefaults().CyclingRowMult; }
    static bool SetCyclingRowMult(int64_t v, std::string& msg);
    static bool GetOPFIncludeReserveRequirements() {
        return OPFDefaults().OPFIncludeReserveRequirements;
    }
    static bool SetOPFIncludeReserveRequirements(bool v) {
        OPFDefaults().OPFIncludeReserveRequirements = v;
        return true;
    }
    static bool GetUseSameRRControlForUpDown() { return OPFDefaults().UseSameRRControlForUpDown; }
    static bool SetUseSameRRControlForUpDown(bool v) {
        OPFDefaults().UseSameRRControlForUpDown = v;
        return true;
    }
    static bool GetIGOnlyOnline() { return OPFDefaults().IGOnlyOnline; }
    static bool SetIGOnlyOnline(bool v) {
        OPFDefaults().IGOnlyOnline = v;
        return true;
    }
};

void registerOPFOptions(Registry& r);

}  // namespace kx
