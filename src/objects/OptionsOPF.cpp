#include "objects/OptionsOPF.hpp"

#include "core/TextConvert.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TOPFOptions, TApplicationOptions)

TOPFDefaults& OPFDefaults() {
    static TOPFDefaults r;
    return r;
}

const TOPFDefaults& OPFFactorySettings() {
    static const TOPFDefaults f = [] {
        TOPFDefaults d;
        d.ObjFunction = 0;
        d.SolutionType = 1;
        d.MaxLPIterations = 9999;
        d.GenCostModel = 1;
        d.PtsPerCurve = 5;
        d.MWPerSegment = 10.0f;
        d.DisablePhaseShifter = false;
        d.DisableGenMW = false;
        d.DisableLoadMW = true;
        d.DisableAreaTrans = false;
        d.DisableDCLineMW = false;
        d.SaveLinearCurve = false;
        d.DisableLineEnforce = false;
        d.DisableInterfaceEnforce = false;
        d.DisableBusAngleEnforce = true;
        d.EnforceMaxDFACTS = false;
        d.BusAngleMaxViolCost = 1000.0f;
        d.MaxDFACTSSlackCost = 1000.0f;
        d.MaxDFACTSOPFNum = 1000;
        d.DisableACE = false;
        d.DisableDFACTSControl = true;
        d.MinControlSense = 0.01f;
        d.MinPhaseShiftSense = 0.01f;
        d.PhaseShifterCost = 0.1f;
        d.DFACTSCost = 0.01f;
        d.CalculateBusReactiveLMP = true;
        d.PFUpdate = 0;
        d.PFUpdateGenChange = 5.0f;
        d.LineCorrectTol = 2.0f;
        d.LineMVARelease = 75.0f;
        d.LineMaxViolCost = 1000.0f;
        d.XFRegPSMaxViolCost = 1000.0f;
        d.XFRegPSInRangeCost = 0.1f;
        d.DisableXFRegPSEnforce = false;
        d.IntCorrectTol = 2.0f;
        d.IntMWRelease = 75.0f;
        d.IntMaxViolCost = 1000.0f;
        d.GenMinControlChangeCost = 2.0f;
        d.SCBaseCaseMethod = 0;
        d.IncludeUnenforceCost = true;
        d.AllowFastStartGenCommitment = true;
        d.AllowFastStartGenDecommitment = true;
        d.SCOPFMaxOuterLoopItr = 1;
        d.SCOPFOuterLoopType = 0;
        d.AreaInitPFControl = 1;
        d.AreaStandAlonePFControl = 1;
        d.SCOPFRadialLoad = 0;
        d.LPSolutionTrace = 0;
        d.SCOPFUseMustInclude = true;
        d.BranchUseMW = false;
        d.SaveTableauInVmB = true;
        d.UseLastTableau = true;
        d.ShowLMPComponents = false;
        d.SCOPFMaxElementCTGViol = 12;
        d.ValidSolutionOnMaxITR = false;
        d.GenFastStartTurnOnPercent = 2.0f;
        d.DCPhaseShifterMaxLimitChange = 10;
        d.CyclingMinItr = 50;
        d.CyclingRowMult = 10;
        d.OPFIncludeReserveRequirements = false;
        d.UseSameRRControlForUpDown = false;
        d.IGOnlyOnline = true;
        return d;
    }();
    return f;
}

void TOPFOptions::resetCaseSpecificOptions() {
    OPFDefaults() = OPFFactorySettings();
}

void TOPFOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
}

bool TOPFOptions::SetObjFunction(int64_t v, std::string& msg) {
    if (v < 0 || v > 1) {
        msg =
            std::to_string(static_cast<int64_t>(v)) + " is not a valid objective function setting";
        return false;
    }
    OPFDefaults().ObjFunction = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetSolutionType(int64_t v, std::string& msg) {
    if (v < 0 || v > 2) {
        msg = std::to_string(static_cast<int64_t>(v)) + " is not a valid solution type setting";
        return false;
    }
    OPFDefaults().SolutionType = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetMaxLPIterations(int64_t v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum number of iterations cannot be negative");
        return false;
    }
    OPFDefaults().MaxLPIterations = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetGenCostModel(int64_t v, std::string& msg) {
    if (v < 0 || v > 2) {
        msg = std::to_string(static_cast<int64_t>(v)) + " is not a valid cost model setting";
        return false;
    }
    OPFDefaults().GenCostModel = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetPtsPerCurve(int64_t v, std::string& msg) {
    if (v < 2) {
        msg = std::string("Cannot have less than two points per curve");
        return false;
    }
    OPFDefaults().PtsPerCurve = static_cast<int16_t>(v);
    return true;
}

bool TOPFOptions::SetMWPerSegment(double v, std::string& msg) {
    if (!(v > 0)) {
        msg = std::string("MW per segment must be greater than 0");
        return false;
    }
    OPFDefaults().MWPerSegment = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetBusAngleMaxViolCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().BusAngleMaxViolCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetMaxDFACTSSlackCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().MaxDFACTSSlackCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetMaxDFACTSOPFNum(int64_t v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().MaxDFACTSOPFNum = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetMinControlSense(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Minimum control sensitivity cannot be negative");
        return false;
    }
    OPFDefaults().MinControlSense = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetMinPhaseShiftSense(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Minimum phase shifter sensitivity cannot be negative");
        return false;
    }
    OPFDefaults().MinPhaseShiftSense = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetPhaseShifterCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Minimum phase shifter cost cannot be negative");
        return false;
    }
    OPFDefaults().PhaseShifterCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetDFACTSCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Minimum D-FACTS cost cannot be negative");
        return false;
    }
    OPFDefaults().DFACTSCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetPFUpdateGenChange(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("PFUpdateGenChange cannot be negative");
        return false;
    }
    OPFDefaults().PFUpdateGenChange = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetLineCorrectTol(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Percent correction tolerance cannot be negative");
        return false;
    }
    OPFDefaults().LineCorrectTol = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetLineMVARelease(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("MVA release % cannot be negative");
        return false;
    }
    OPFDefaults().LineMVARelease = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetLineMaxViolCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().LineMaxViolCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetXFRegPSMaxViolCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().XFRegPSMaxViolCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetXFRegPSInRangeCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Violation cost cannot be negative");
        return false;
    }
    OPFDefaults().XFRegPSInRangeCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetIntCorrectTol(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Percent correction tolerance cannot be negative");
        return false;
    }
    OPFDefaults().IntCorrectTol = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetIntMWRelease(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("MVA release % cannot be negative");
        return false;
    }
    OPFDefaults().IntMWRelease = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetIntMaxViolCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Maximum violation cost cannot be negative");
        return false;
    }
    OPFDefaults().IntMaxViolCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetGenMinControlChangeCost(double v, std::string& msg) {
    if (v < 0) {
        msg = std::string("Generator control change cost cannot be negative");
        return false;
    }
    OPFDefaults().GenMinControlChangeCost = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetSCBaseCaseMethod(int64_t v, std::string& msg) {
    if (v < 0 || v > 1) {
        msg = std::string("SCOPF basecase method must be either 0 for power flow or 1 for OPF");
        return false;
    }
    OPFDefaults().SCBaseCaseMethod = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetSCOPFMaxOuterLoopItr(int64_t v, std::string& msg) {
    if (v < 0) {
        msg = std::string("SCOPF outer loop iterations must be >= 0");
        return false;
    }
    OPFDefaults().SCOPFMaxOuterLoopItr = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetAreaInitPFControl(int64_t v, std::string& msg) {
    if (v < 0 || v > 3) {
        msg = std::string("OPF Area Initial PF Control value must be between 0 and 3");
        return false;
    }
    OPFDefaults().AreaInitPFControl = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetAreaStandAlonePFControl(int64_t v, std::string& msg) {
    if (v < 0 || v > 3) {
        msg = std::string("OPF Area Stand-alone PF Control value must be between 0 and 3");
        return false;
    }
    OPFDefaults().AreaStandAlonePFControl = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetSCOPFRadialLoad(int64_t v, std::string& msg) {
    if (v < 0 || v > 2) {
        msg = std::string("SCOPF RadialLoad value must be between 0 and 2");
        return false;
    }
    OPFDefaults().SCOPFRadialLoad = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetLPSolutionTrace(int64_t v, std::string& msg) {
    if (v < 0 || v > 2) {
        msg = std::string("LPSolutionTrace value must be between 0 and 2");
        return false;
    }
    OPFDefaults().LPSolutionTrace = static_cast<uint8_t>(v);
    return true;
}

bool TOPFOptions::SetSCOPFMaxElementCTGViol(int64_t v, std::string& msg) {
    if (v < 1) {
        msg = std::string("SCOPFMaxElementCTGViol must be greater than zero");
        return false;
    }
    OPFDefaults().SCOPFMaxElementCTGViol = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetGenFastStartTurnOnPercent(double v, std::string& msg) {
    if (v < 0 || v > 100) {
        msg = std::string("OPF FastStartTurnOnPercent must be between 0 and 100");
        return false;
    }
    OPFDefaults().GenFastStartTurnOnPercent = static_cast<float>(v);
    return true;
}

bool TOPFOptions::SetDCPhaseShifterMaxLimitChange(int64_t v, std::string& msg) {
    if (v < 0) {
        msg = std::string("OPF DCPhaseShifterMaxLimitChange must be greater than or equal to zero");
        return false;
    }
    OPFDefaults().DCPhaseShifterMaxLimitChange = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetCyclingMinItr(int64_t v, std::string& msg) {
    if (v < 1) {
        msg = std::string("OPF CyclingMinItr must be greater than zero");
        return false;
    }
    OPFDefaults().CyclingMinItr = static_cast<int32_t>(v);
    return true;
}

bool TOPFOptions::SetCyclingRowMult(int64_t v, std::string& msg) {
    if (v < 1) {
        msg = std::string("OPF CyclingRowMult must be greater than zero");
        return false;
    }
    OPFDefaults().CyclingRowMult = static_cast<int32_t>(v);
    return true;
}

void registerOPFOptions(Registry& r) {
    ClassInfo& c = TOPFOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    TOptionFieldTable t(c);
    declareOptionField(673, "OPF_ObjFunc", "Objective Function", TT::SGFieldTypeInteger);
    declareOptionField(675, "OPF_MaxLPIterations", "Max LP Iterations", TT::SGFieldTypeInteger);
    declareOptionField(676, "OPF_GenCostModel", "Generator Cost Model", TT::SGFieldTypeInteger);
    declareOptionField(677, "OPF_PtsPerCurve", "Points per Curve", TT::SGFieldTypeInteger);
    declareOptionField(678, "OPF_MWPerSegment", "ppp per Segment", TT::SGFieldTypeSingle);
    declareOptionField(679, "OPF_DisPhaseShift", "Disable Phase Shifter", TT::SGFieldTypeString);
    declareOptionField(680, "OPF_DisGenMW", "Disable Generator ppp", TT::SGFieldTypeString);
    declareOptionField(680, "OPF_DisGenMW", "", TT::SGFieldTypeString);
    declareOptionField(1163, "OPF_DisAreaTrans", "Disable Area Transactions",
                       TT::SGFieldTypeString);
    declareOptionField(1164, "OPF_DisDCLineMW", "Disable DC Line ppp", TT::SGFieldTypeString);
    declareOptionField(681, "OPF_SaveLinCurve", "Save Linear Curve", TT::SGFieldTypeString);
    declareOptionField(682, "OPF_DisLineEnforce", "Disable Line Enforcement",
                       TT::SGFieldTypeString);
    declareOptionField(683, "OPF_DisIntEnforce", "Disable Interface Enforcement",
                       TT::SGFieldTypeString);
    declareOptionField(3860, "OPFDisBusEnforce", "Disable Bus Angle", TT::SGFieldTypeString);
    declareOptionField(4125, "OPFEnforceMaxDFACTS", "Enforce Max D-FACTS Devices",
                       TT::SGFieldTypeString);
    declareOptionField(3861, "OPFBusMaxViolCost", "Bus Angle Max Violation Cost",
                       TT::SGFieldTypeSingle);
    declareOptionField(684, "OPF_DisableACE", "Disable ACE", TT::SGFieldTypeString);
    declareOptionField(3916, "OPFDisDFACTSXinj", "Disable DFACTS Control", TT::SGFieldTypeString);
    declareOptionField(685, "OPF_MinControlSense", "Min Control Sensitivity",
                       TT::SGFieldTypeSingle);
    declareOptionField(686, "OPF_MinPhaseShiftSense", "Min Phase Shifter Sensitivity",
                       TT::SGFieldTypeSingle);
    declareOptionField(687, "OPF_PhaseShiftCost", "Phase Shifter Cost", TT::SGFieldTypeSingle);
    declareOptionField(3928, "OPFDFACTSCost", "D-FACTS Cost", TT::SGFieldTypeSingle);
    declareOptionField(904, "OPFCalculateBusReactiveLMP", "Calculate Q Marginal Cost",
                       TT::SGFieldTypeString);
    declareOptionField(905, "OPFPFUpdate", "LP OPF PF Update", TT::SGFieldTypeInteger);
    declareOptionField(906, "OPFPFUpdateGenChange", "LP OPF Min Gen Change", TT::SGFieldTypeSingle);
    declareOptionField(688, "OPF_LineCorrectTol", "Line Correction Tolerance",
                       TT::SGFieldTypeSingle);
    declareOptionField(689, "OPF_LineMVARelease", "Line sss Release", TT::SGFieldTypeSingle);
    declareOptionField(690, "OPF_LineMaxViolCost", "Line Max Violation Cost",
                       TT::SGFieldTypeSingle);
    declareOptionField(1382, "OPFXFRegPSMaxViolCost", "Phase Shifter Max Violation Cost",
                       TT::SGFieldTypeSingle);
    declareOptionField(1384, "OPFXFRegPSInRangeCost", "Phase Shifter Inrange Cost",
                       TT::SGFieldTypeSingle);
    declareOptionField(1383, "OPFDisableXFRegPSEnforce",
                       "Disable Phase Shifter Regulation Limit Enforcement", TT::SGFieldTypeString);
    declareOptionField(691, "OPF_IntCorrectTol", "Interface Correction Tolerance",
                       TT::SGFieldTypeSingle);
    declareOptionField(692, "OPF_IntMWRelease", "Interface ppp Release", TT::SGFieldTypeSingle);
    declareOptionField(693, "OPF_IntMaxViolCost", "Interface Max Violation Cost",
                       TT::SGFieldTypeSingle);
    declareOptionField(953, "OPFIncludeUnenforceCost", "IncludeUnenforceCost",
                       TT::SGFieldTypeString);
    declareOptionField(1013, "OPFGenAllowCommitment", "Allow OPF Gen Commitment",
                       TT::SGFieldTypeString);
    declareOptionField(1014, "OPFGenAllowDecommitment", "Allow OPF Gen Decommitment",
                       TT::SGFieldTypeString);
    declareOptionField(1071, "SCOPFMaxOuterLoopItr", "SCOPF Max Outer Loop Itr",
                       TT::SGFieldTypeInteger);
    declareOptionField(1072, "SCOPFOuterLoopType", "SCOPF Outer Loop Type", TT::SGFieldTypeInteger);
    declareOptionField(1092, "OPFAreaInitPFControl", "OPF Area Initial PF Control",
                       TT::SGFieldTypeInteger);
    declareOptionField(1093, "OPFAreaStandAlonePFControl", "OPF Area Stand-alone PF Control",
                       TT::SGFieldTypeInteger);
    declareOptionField(1112, "SCOPFRadialLoad", "SCOPF Radial Load", TT::SGFieldTypeInteger);
    declareOptionField(1113, "LPSolutionTrace", "Trace LP Solution", TT::SGFieldTypeInteger);
    declareOptionField(1120, "SCOPFUseMustInclude", "SCOPF Use Must Include",
                       TT::SGFieldTypeString);
    declareOptionField(1122, "OPFBranchUseMW", "OPF Use ppp Line Limits", TT::SGFieldTypeString);
    declareOptionField(1125, "OPFSaveTableauInVmB", "OPF Save Tableau in VmB",
                       TT::SGFieldTypeString);
    declareOptionField(1130, "OPFUseLastTableau", "OPF Start From Last Tableau",
                       TT::SGFieldTypeString);
    declareOptionField(1154, "OPFShowLMPComponents", "Show Bus LMP Components",
                       TT::SGFieldTypeString);
    declareOptionField(1169, "SCOPFMaxElementCTGViol", "Max. SCOPF Element CTG Violations",
                       TT::SGFieldTypeInteger);
    declareOptionField(1338, "OPFValidSolutionOnMaxITR", "Valid LPOPF Solution on Max ITR",
                       TT::SGFieldTypeString);
    declareOptionField(1418, "OPFGenFastStartTurnOnPercent", "OPF Fast Start Turn On Percent",
                       TT::SGFieldTypeSingle);
    declareOptionField(1567, "OPFDCPhaseShifterMaxLimitChange", "OPFDCPhaseShifterMaxLimitChange",
                       TT::SGFieldTypeInteger);
    declareOptionField(2176, "OPFCyclingMinItr", "OPF Cycling Minimum Itrs",
                       TT::SGFieldTypeInteger);
    declareOptionField(2177, "OPFCyclingRowMult", "OPF Cycling Minimum Row Multiplier",
                       TT::SGFieldTypeInteger);
    declareOptionField(2539, "OPFIncludeReserveRequirements", "Include OPF Reserve Requirements",
                       TT::SGFieldTypeString);
    declareOptionField(362, "BusObjectOnline", "Only Online in Injection Group",
                       TT::SGFieldTypeString);
    optInt(
        t, 673, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().ObjFunction); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetObjFunction(v, m); })
        .defaultHeader();
    optInt(
        t, 675, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().MaxLPIterations); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetMaxLPIterations(v, m); })
        .defaultHeader();
    optInt(
        t, 676, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().GenCostModel); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetGenCostModel(v, m); })
        .defaultHeader();
    optInt(
        t, 677, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().PtsPerCurve); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetPtsPerCurve(v, m); })
        .defaultHeader();
    optReal(
        t, 678, 0, [] { return static_cast<double>(OPFDefaults().MWPerSegment); },
        [](double v, std::string& m) { return TOPFOptions::SetMWPerSegment(v, m); })
        .defaultHeader();
    optBool(
        t, 679, 0, [] { return OPFDefaults().DisablePhaseShifter; },
        [](bool v) { OPFDefaults().DisablePhaseShifter = v; })
        .defaultHeader();
    optBool(
        t, 680, 0, [] { return OPFDefaults().DisableGenMW; },
        [](bool v) { OPFDefaults().DisableGenMW = v; })
        .defaultHeader();
    optBool(
        t, 680, 1, [] { return OPFDefaults().DisableLoadMW; },
        [](bool v) { OPFDefaults().DisableLoadMW = v; })
        .defaultHeader();
    optBool(
        t, 1163, 0, [] { return OPFDefaults().DisableAreaTrans; },
        [](bool v) { OPFDefaults().DisableAreaTrans = v; })
        .defaultHeader();
    optBool(
        t, 1164, 0, [] { return OPFDefaults().DisableDCLineMW; },
        [](bool v) { OPFDefaults().DisableDCLineMW = v; })
        .defaultHeader();
    optBool(
        t, 681, 0, [] { return OPFDefaults().SaveLinearCurve; },
        [](bool v) { OPFDefaults().SaveLinearCurve = v; })
        .defaultHeader();
    optBool(
        t, 682, 0, [] { return OPFDefaults().DisableLineEnforce; },
        [](bool v) { OPFDefaults().DisableLineEnforce = v; })
        .defaultHeader();
    optBool(
        t, 683, 0, [] { return OPFDefaults().DisableInterfaceEnforce; },
        [](bool v) { OPFDefaults().DisableInterfaceEnforce = v; })
        .defaultHeader();
    optBool(
        t, 3860, 0, [] { return OPFDefaults().DisableBusAngleEnforce; },
        [](bool v) { OPFDefaults().DisableBusAngleEnforce = v; })
        .defaultHeader();
    optBool(
        t, 4125, 0, [] { return OPFDefaults().EnforceMaxDFACTS; },
        [](bool v) { OPFDefaults().EnforceMaxDFACTS = v; })
        .defaultHeader();
    optReal(
        t, 3861, 0, [] { return static_cast<double>(OPFDefaults().BusAngleMaxViolCost); },
        [](double v, std::string& m) { return TOPFOptions::SetBusAngleMaxViolCost(v, m); })
        .defaultHeader();
    optBool(
        t, 684, 0, [] { return OPFDefaults().DisableACE; },
        [](bool v) { OPFDefaults().DisableACE = v; })
        .defaultHeader();
    optBool(
        t, 3916, 0, [] { return OPFDefaults().DisableDFACTSControl; },
        [](bool v) { OPFDefaults().DisableDFACTSControl = v; })
        .defaultHeader();
    optReal(
        t, 685, 0, [] { return static_cast<double>(OPFDefaults().MinControlSense); },
        [](double v, std::string& m) { return TOPFOptions::SetMinControlSense(v, m); })
        .defaultHeader();
    optReal(
        t, 686, 0, [] { return static_cast<double>(OPFDefaults().MinPhaseShiftSense); },
        [](double v, std::string& m) { return TOPFOptions::SetMinPhaseShiftSense(v, m); })
        .defaultHeader();
    optReal(
        t, 687, 0, [] { return static_cast<double>(OPFDefaults().PhaseShifterCost); },
        [](double v, std::string& m) { return TOPFOptions::SetPhaseShifterCost(v, m); })
        .defaultHeader();
    optReal(
        t, 3928, 0, [] { return static_cast<double>(OPFDefaults().DFACTSCost); },
        [](double v, std::string& m) { return TOPFOptions::SetDFACTSCost(v, m); })
        .defaultHeader();
    optBool(
        t, 904, 0, [] { return OPFDefaults().CalculateBusReactiveLMP; },
        [](bool v) { OPFDefaults().CalculateBusReactiveLMP = v; })
        .defaultHeader();
    {
        TOptionEntry& e =
            optInt(
                t, 905, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().PFUpdate); },
                alwaysInt([](int32_t v) { OPFDefaults().PFUpdate = static_cast<uint8_t>(v); }))
                .defaultHeader();
        e.put = [](const std::string& text, std::string&) {
            OPFDefaults().PFUpdate = static_cast<uint8_t>(TextToInteger(text, 0));
            return true;
        };
    }
    optReal(
        t, 906, 0, [] { return static_cast<double>(OPFDefaults().PFUpdateGenChange); },
        [](double v, std::string& m) { return TOPFOptions::SetPFUpdateGenChange(v, m); })
        .defaultHeader();
    optReal(
        t, 688, 0, [] { return static_cast<double>(OPFDefaults().LineCorrectTol); },
        [](double v, std::string& m) { return TOPFOptions::SetLineCorrectTol(v, m); })
        .defaultHeader();
    optReal(
        t, 689, 0, [] { return static_cast<double>(OPFDefaults().LineMVARelease); },
        [](double v, std::string& m) { return TOPFOptions::SetLineMVARelease(v, m); })
        .defaultHeader();
    optReal(
        t, 690, 0, [] { return static_cast<double>(OPFDefaults().LineMaxViolCost); },
        [](double v, std::string& m) { return TOPFOptions::SetLineMaxViolCost(v, m); })
        .defaultHeader();
    optReal(
        t, 1382, 0, [] { return static_cast<double>(OPFDefaults().XFRegPSMaxViolCost); },
        [](double v, std::string& m) { return TOPFOptions::SetXFRegPSMaxViolCost(v, m); })
        .defaultHeader();
    optReal(
        t, 1384, 0, [] { return static_cast<double>(OPFDefaults().XFRegPSInRangeCost); },
        [](double v, std::string& m) { return TOPFOptions::SetXFRegPSInRangeCost(v, m); })
        .defaultHeader();
    optBool(
        t, 1383, 0, [] { return OPFDefaults().DisableXFRegPSEnforce; },
        [](bool v) { OPFDefaults().DisableXFRegPSEnforce = v; })
        .defaultHeader();
    optReal(
        t, 691, 0, [] { return static_cast<double>(OPFDefaults().IntCorrectTol); },
        [](double v, std::string& m) { return TOPFOptions::SetIntCorrectTol(v, m); })
        .defaultHeader();
    optReal(
        t, 692, 0, [] { return static_cast<double>(OPFDefaults().IntMWRelease); },
        [](double v, std::string& m) { return TOPFOptions::SetIntMWRelease(v, m); })
        .defaultHeader();
    optReal(
        t, 693, 0, [] { return static_cast<double>(OPFDefaults().IntMaxViolCost); },
        [](double v, std::string& m) { return TOPFOptions::SetIntMaxViolCost(v, m); })
        .defaultHeader();
    optBool(
        t, 953, 0, [] { return OPFDefaults().IncludeUnenforceCost; },
        [](bool v) { OPFDefaults().IncludeUnenforceCost = v; })
        .defaultHeader();
    optBool(
        t, 1013, 0, [] { return OPFDefaults().AllowFastStartGenCommitment; },
        [](bool v) { OPFDefaults().AllowFastStartGenCommitment = v; })
        .defaultHeader();
    optBool(
        t, 1014, 0, [] { return OPFDefaults().AllowFastStartGenDecommitment; },
        [](bool v) { OPFDefaults().AllowFastStartGenDecommitment = v; })
        .defaultHeader();
    optInt(
        t, 1071, 0, 4, [] { return static_cast<int32_t>(OPFDefaults().SCOPFMaxOuterLoopItr); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetSCOPFMaxOuterLoopItr(v, m); })
        .defaultHeader();
    {
        TOptionEntry& e = optInt(
                              t, 1072, 0, 2,
                              [] { return static_cast<int32_t>(OPFDefaults().SCOPFOuterLoopType); },
                              alwaysInt([](int32_t v) {
                                  OPFDefaults().SCOPFOuterLoopType = static_cast<uint8_t>(v);
                              }))
                              .defaultHeader();
        e.put = [](const std::string& text, std::string& m) {
            int32_t v = TextToByte(text, static_cast<uint8_t>(OPFDefaults().SCOPFOuterLoopType));
            OPFDefaults().SCOPFOuterLoopType = static_cast<uint8_t>(v);
            (void)m;
            return true;
        };
    }
    {
        TOptionEntry& e =
            optInt(
                t, 1092, 0, 2, [] { return static_cast<int32_t>(OPFDefaults().AreaInitPFControl); },
                [](int32_t v, std::string& m) { return TOPFOptions::SetAreaInitPFControl(v, m); })
                .defaultHeader();
        e.put = [](const std::string& text, std::string& m) {
            int32_t v = TextToByte(text, static_cast<uint8_t>(OPFDefaults().AreaInitPFControl));
            return TOPFOptions::SetAreaInitPFControl(v, m);
        };
    }
    {
        TOptionEntry& e =
            optInt(
                t, 1093, 0, 2,
                [] { return static_cast<int32_t>(OPFDefaults().AreaStandAlonePFControl); },
                [](int32_t v, std::string& m) {
                    return TOPFOptions::SetAreaStandAlonePFControl(v, m);
                })
                .defaultHeader();
        e.put = [](const std::string& text, std::string& m) {
            int32_t v =
                TextToByte(text, static_cast<uint8_t>(OPFDefaults().AreaStandAlonePFControl));
            return TOPFOptions::SetAreaStandAlonePFControl(v, m);
        };
    }
    {
        TOptionEntry& e =
            optInt(
                t, 1112, 0, 2, [] { return static_cast<int32_t>(OPFDefaults().SCOPFRadialLoad); },
                [](int32_t v, std::string& m) { return TOPFOptions::SetSCOPFRadialLoad(v, m); })
                .defaultHeader();
        e.put = [](const std::string& text, std::string& m) {
            int32_t v = TextToByte(text, static_cast<uint8_t>(OPFDefaults().SCOPFRadialLoad));
            return TOPFOptions::SetSCOPFRadialLoad(v, m);
        };
    }
    {
        TOptionEntry& e =
            optInt(
                t, 1113, 0, 2, [] { return static_cast<int32_t>(OPFDefaults().LPSolutionTrace); },
                [](int32_t v, std::string& m) { return TOPFOptions::SetLPSolutionTrace(v, m); })
                .defaultHeader();
        e.put = [](const std::string& text, std::string& m) {
            int32_t v = TextToByte(text, static_cast<uint8_t>(OPFDefaults().LPSolutionTrace));
            return TOPFOptions::SetLPSolutionTrace(v, m);
        };
    }
    optBool(
        t, 1120, 0, [] { return OPFDefaults().SCOPFUseMustInclude; },
        [](bool v) { OPFDefaults().SCOPFUseMustInclude = v; })
        .defaultHeader();
    optBool(
        t, 1122, 0, [] { return OPFDefaults().BranchUseMW; },
        [](bool v) { OPFDefaults().BranchUseMW = v; })
        .defaultHeader();
    optBool(
        t, 1125, 0, [] { return OPFDefaults().SaveTableauInVmB; },
        [](bool v) { OPFDefaults().SaveTableauInVmB = v; })
        .defaultHeader();
    optBool(
        t, 1130, 0, [] { return OPFDefaults().UseLastTableau; },
        [](bool v) { OPFDefaults().UseLastTableau = v; })
        .defaultHeader();
    optBool(
        t, 1154, 0, [] { return OPFDefaults().ShowLMPComponents; },
        [](bool v) { OPFDefaults().ShowLMPComponents = v; })
        .defaultHeader();
    optInt(
        t, 1169, 0, 3, [] { return static_cast<int32_t>(OPFDefaults().SCOPFMaxElementCTGViol); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetSCOPFMaxElementCTGViol(v, m); })
        .defaultHeader();
    optBool(
        t, 1338, 0, [] { return OPFDefaults().ValidSolutionOnMaxITR; },
        [](bool v) { OPFDefaults().ValidSolutionOnMaxITR = v; })
        .defaultHeader();
    optReal(
        t, 1418, 0, [] { return static_cast<double>(OPFDefaults().GenFastStartTurnOnPercent); },
        [](double v, std::string& m) { return TOPFOptions::SetGenFastStartTurnOnPercent(v, m); })
        .defaultHeader();
    optInt(
        t, 1567, 0, -1,
        [] { return static_cast<int32_t>(OPFDefaults().DCPhaseShifterMaxLimitChange); },
        [](int32_t v, std::string& m) {
            return TOPFOptions::SetDCPhaseShifterMaxLimitChange(v, m);
        })
        .defaultHeader();
    optInt(
        t, 2176, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().CyclingMinItr); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetCyclingMinItr(v, m); })
        .defaultHeader();
    optInt(
        t, 2177, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().CyclingRowMult); },
        [](int32_t v, std::string& m) { return TOPFOptions::SetCyclingRowMult(v, m); })
        .defaultHeader();
    optBool(
        t, 2539, 0, [] { return OPFDefaults().OPFIncludeReserveRequirements; },
        [](bool v) { OPFDefaults().OPFIncludeReserveRequirements = v; })
        .defaultHeader();
    optBool(
        t, 362, 0, [] { return OPFDefaults().IGOnlyOnline; },
        [](bool v) { OPFDefaults().IGOnlyOnline = v; })
        .defaultHeader();
    // Specialities of single fields.
    t.acceptOtherLocations(680);
    t.install();
    {
        FieldDecl& d = c.declareField(680);
        auto avail = d.avail;
        d.avail = [avail](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                          TVmGenericDataModel* dm) {
            std::string s = avail(self, loc, maxLoc, dm);
            return loc == 1 ? std::string("Disable Load MW") : s;
        };
    }
    {
        FieldDecl& d = c.declareField(362);
        d.avail = [](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = 0;
            return loc == 0 ? std::string("Only Online in Injection Group") : std::string();
        };
        d.header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) {
            return std::string("Only Online in Injection Group");
        };
        d.description = [](const ClassInfo&, int32_t) {
            return std::string(
                "Set to YES to only include online devices when calculating marginal costs for "
                "injection groups.");
        };
    }
    {
        FieldDecl& d = c.declareField(953);
        d.avail = [](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = 0;
            return loc == 0
                       ? std::string("Treat area MW constraints with Small ACE as Unenforceable")
                       : std::string();
        };
        d.description = [](const ClassInfo&, int32_t) {
            return std::string(
                "Set to NO means to not treat area (or SuperArea) MW constraints as unenforceable "
                "if the ACE value is less than the AGC Tolerance for the Area (or SuperArea)");
        };
    }
    {
        // Read and toggled to next only: not offered, not entered, not taken.
        FieldDecl& d = c.declareField(4125);
        d.avail = [](const ClassInfo&, int32_t, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = 0;
            return std::string();
        };
        d.put = [](TVmObject&, int32_t, const std::string&, std::string&) { return false; };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
        d.toggleAllow = [](const TVmObject&, int32_t) { return false; };
    }
    for (uint16_t f : {905, 906}) {
        FieldDecl& d = c.declareField(f);
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelNever; };
    }
    RegisterApplicationOptionsClass(makeOptionsClass<TOPFOptions>(&OPFDefaults),
                                    TVmAppType::vmaLPOPF);
    c.seal();
}

}  // namespace kx
