#include "objects/options/OptionsOPF.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TOPFOptions, TApplicationOptions)

TOPFDefaults& OPFDefaults() {
    static TOPFDefaults r;
    return r;
}

const TOPFDefaults& OPFFactorySettings() {
    static const TOPFDefaults f;
    return f;
}

void TOPFOptions::resetCaseSpecificOptions() {
    OPFDefaults() = OPFFactorySettings();
}

void TOPFOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
}

namespace {

// Stores a value of a checked option: refused with the rule's message when
// the rule does not allow it, and as out of range when the stored type
// cannot hold it.
template <class T, class V>
bool storeChecked(T TOPFDefaults::*member, V v, bool allowed, const std::string& ruleMessage,
                  std::string& msg) {
    if (!allowed) {
        msg = ruleMessage;
        return false;
    }
    bool fits = true;
    if constexpr (std::is_integral_v<T>)
        fits = std::in_range<T>(v);
    else
        fits = std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    if (!fits) {
        if constexpr (std::is_integral_v<V>)
            msg = std::to_string(v);
        else
            msg = FormatRealSignificant(v, 7);
        msg += " is out of range";
        return false;
    }
    OPFDefaults().*member = static_cast<T>(v);
    return true;
}

}  // namespace

// The rules of the checked options: the condition a value must meet and
// the message of a refusal. Real conditions are written so that a value
// that is not a number fails them.
bool TOPFOptions::SetObjFunction(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::ObjFunction, v, v >= 0 && v <= 1,
                        std::to_string(v) + " is not a valid objective function setting", msg);
}

bool TOPFOptions::SetSolutionType(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::SolutionType, v, v >= 0 && v <= 2,
                        std::to_string(v) + " is not a valid solution type setting", msg);
}

bool TOPFOptions::SetMaxLPIterations(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MaxLPIterations, v, v >= 0,
                        "Maximum number of iterations cannot be negative", msg);
}

bool TOPFOptions::SetGenCostModel(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::GenCostModel, v, v >= 0 && v <= 2,
                        std::to_string(v) + " is not a valid cost model setting", msg);
}

bool TOPFOptions::SetPtsPerCurve(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::PtsPerCurve, v, v >= 2,
                        "Cannot have less than two points per curve", msg);
}

bool TOPFOptions::SetMWPerSegment(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MWPerSegment, v, v > 0,
                        "MW per segment must be greater than 0", msg);
}

bool TOPFOptions::SetBusAngleMaxViolCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::BusAngleMaxViolCost, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetMaxDFACTSSlackCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MaxDFACTSSlackCost, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetMaxDFACTSOPFNum(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MaxDFACTSOPFNum, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetMinControlSense(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MinControlSense, v, v >= 0,
                        "Minimum control sensitivity cannot be negative", msg);
}

bool TOPFOptions::SetMinPhaseShiftSense(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::MinPhaseShiftSense, v, v >= 0,
                        "Minimum phase shifter sensitivity cannot be negative", msg);
}

bool TOPFOptions::SetPhaseShifterCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::PhaseShifterCost, v, v >= 0,
                        "Minimum phase shifter cost cannot be negative", msg);
}

bool TOPFOptions::SetDFACTSCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::DFACTSCost, v, v >= 0,
                        "Minimum D-FACTS cost cannot be negative", msg);
}

bool TOPFOptions::SetPFUpdateGenChange(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::PFUpdateGenChange, v, v >= 0,
                        "PFUpdateGenChange cannot be negative", msg);
}

bool TOPFOptions::SetLineCorrectTol(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::LineCorrectTol, v, v >= 0,
                        "Percent correction tolerance cannot be negative", msg);
}

bool TOPFOptions::SetLineMVARelease(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::LineMVARelease, v, v >= 0,
                        "MVA release % cannot be negative", msg);
}

bool TOPFOptions::SetLineMaxViolCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::LineMaxViolCost, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetXFRegPSMaxViolCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::XFRegPSMaxViolCost, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetXFRegPSInRangeCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::XFRegPSInRangeCost, v, v >= 0,
                        "Violation cost cannot be negative", msg);
}

bool TOPFOptions::SetIntCorrectTol(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::IntCorrectTol, v, v >= 0,
                        "Percent correction tolerance cannot be negative", msg);
}

bool TOPFOptions::SetIntMWRelease(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::IntMWRelease, v, v >= 0, "MVA release % cannot be negative",
                        msg);
}

bool TOPFOptions::SetIntMaxViolCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::IntMaxViolCost, v, v >= 0,
                        "Maximum violation cost cannot be negative", msg);
}

bool TOPFOptions::SetGenMinControlChangeCost(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::GenMinControlChangeCost, v, v >= 0,
                        "Generator control change cost cannot be negative", msg);
}

bool TOPFOptions::SetSCBaseCaseMethod(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::SCBaseCaseMethod, v, v >= 0 && v <= 1,
                        "SCOPF basecase method must be either 0 for power flow or 1 for OPF", msg);
}

bool TOPFOptions::SetSCOPFMaxOuterLoopItr(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::SCOPFMaxOuterLoopItr, v, v >= 0,
                        "SCOPF outer loop iterations must be >= 0", msg);
}

bool TOPFOptions::SetAreaInitPFControl(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::AreaInitPFControl, v, v >= 0 && v <= 3,
                        "OPF Area Initial PF Control value must be between 0 and 3", msg);
}

bool TOPFOptions::SetAreaStandAlonePFControl(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::AreaStandAlonePFControl, v, v >= 0 && v <= 3,
                        "OPF Area Stand-alone PF Control value must be between 0 and 3", msg);
}

bool TOPFOptions::SetSCOPFRadialLoad(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::SCOPFRadialLoad, v, v >= 0 && v <= 2,
                        "SCOPF RadialLoad value must be between 0 and 2", msg);
}

bool TOPFOptions::SetLPSolutionTrace(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::LPSolutionTrace, v, v >= 0 && v <= 2,
                        "LPSolutionTrace value must be between 0 and 2", msg);
}

bool TOPFOptions::SetSCOPFMaxElementCTGViol(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::SCOPFMaxElementCTGViol, v, v >= 1,
                        "SCOPFMaxElementCTGViol must be greater than zero", msg);
}

bool TOPFOptions::SetGenFastStartTurnOnPercent(double v, std::string& msg) {
    return storeChecked(&TOPFDefaults::GenFastStartTurnOnPercent, v, v >= 0 && v <= 100,
                        "OPF FastStartTurnOnPercent must be between 0 and 100", msg);
}

bool TOPFOptions::SetDCPhaseShifterMaxLimitChange(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::DCPhaseShifterMaxLimitChange, v, v >= 0,
                        "OPF DCPhaseShifterMaxLimitChange must be greater than or equal to zero",
                        msg);
}

bool TOPFOptions::SetCyclingMinItr(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::CyclingMinItr, v, v >= 1,
                        "OPF CyclingMinItr must be greater than zero", msg);
}

bool TOPFOptions::SetCyclingRowMult(int64_t v, std::string& msg) {
    return storeChecked(&TOPFDefaults::CyclingRowMult, v, v >= 1,
                        "OPF CyclingRowMult must be greater than zero", msg);
}

namespace {

using O = TOPFOptions;
using D = TOPFDefaults;
constexpr auto R = &OPFDefaults;

// Byte choices read with TextToByte (the present value as default) and
// stored through their rule.
template <uint8_t D::*M, bool (*Set)(int64_t, std::string&)>
bool putByte(O&, int32_t, const std::string& text, std::string& msg) {
    return Set(TextToByte(text, OPFDefaults().*M), msg);
}
bool setOuterLoopType(int64_t v, std::string&) {
    OPFDefaults().SCOPFOuterLoopType = static_cast<uint8_t>(v);
    return true;
}
template <uint8_t D::*M, bool (*Set)(int64_t, std::string&)>
FieldRow<O>& byteRow(FieldTable<O>& t, uint16_t field, const char* name) {
    return t.integer(field, 0, name, &fieldrow::getRecord<R, M, O>, nullptr)
        .width(2)
        .put(putByte<M, Set>);
}

void declareOPFNumbers(FieldTable<O>& t) {
    t.integer<R, &D::ObjFunction, &O::SetObjFunction>(673, 0, "OPF_ObjFunc")
        .caption("Objective Function");
    t.integer<R, &D::MaxLPIterations, &O::SetMaxLPIterations>(675, 0, "OPF_MaxLPIterations")
        .caption("Max LP Iterations");
    t.integer<R, &D::GenCostModel, &O::SetGenCostModel>(676, 0, "OPF_GenCostModel")
        .caption("Generator Cost Model");
    t.integer<R, &D::PtsPerCurve, &O::SetPtsPerCurve>(677, 0, "OPF_PtsPerCurve")
        .caption("Points per Curve");
    t.integer<R, &D::SCOPFMaxOuterLoopItr, &O::SetSCOPFMaxOuterLoopItr>(1071, 0,
                                                                        "SCOPFMaxOuterLoopItr")
        .caption("SCOPF Max Outer Loop Itr")
        .width(4);
    t.integer<R, &D::SCOPFMaxElementCTGViol, &O::SetSCOPFMaxElementCTGViol>(
         1169, 0, "SCOPFMaxElementCTGViol")
        .caption("Max. SCOPF Element CTG Violations")
        .width(3);
    t.integer<R, &D::DCPhaseShifterMaxLimitChange, &O::SetDCPhaseShifterMaxLimitChange>(
         1567, 0, "OPFDCPhaseShifterMaxLimitChange")
        .caption("OPFDCPhaseShifterMaxLimitChange");
    t.integer<R, &D::CyclingMinItr, &O::SetCyclingMinItr>(2176, 0, "OPFCyclingMinItr")
        .caption("OPF Cycling Minimum Itrs");
    t.integer<R, &D::CyclingRowMult, &O::SetCyclingRowMult>(2177, 0, "OPFCyclingRowMult")
        .caption("OPF Cycling Minimum Row Multiplier");
    byteRow<&D::SCOPFOuterLoopType, setOuterLoopType>(t, 1072, "SCOPFOuterLoopType")
        .caption("SCOPF Outer Loop Type");
    byteRow<&D::AreaInitPFControl, &O::SetAreaInitPFControl>(t, 1092, "OPFAreaInitPFControl")
        .caption("OPF Area Initial PF Control");
    byteRow<&D::AreaStandAlonePFControl, &O::SetAreaStandAlonePFControl>(
        t, 1093, "OPFAreaStandAlonePFControl")
        .caption("OPF Area Stand-alone PF Control");
    byteRow<&D::SCOPFRadialLoad, &O::SetSCOPFRadialLoad>(t, 1112, "SCOPFRadialLoad")
        .caption("SCOPF Radial Load");
    byteRow<&D::LPSolutionTrace, &O::SetLPSolutionTrace>(t, 1113, "LPSolutionTrace")
        .caption("Trace LP Solution");
    // Any value; a text that is not an integer selects 0.
    t.integer(905, 0, "OPFPFUpdate", &fieldrow::getRecord<R, &D::PFUpdate, O>, nullptr)
        .caption("LP OPF PF Update")
        .put([](O&, int32_t, const std::string& text, std::string&) {
            OPFDefaults().PFUpdate = static_cast<uint8_t>(TextToInteger(text, 0));
            return true;
        });
    t.real<R, &D::MWPerSegment, &O::SetMWPerSegment>(678, 0, "OPF_MWPerSegment")
        .caption("ppp per Segment");
    t.real<R, &D::BusAngleMaxViolCost, &O::SetBusAngleMaxViolCost>(3861, 0, "OPFBusMaxViolCost")
        .caption("Bus Angle Max Violation Cost");
    t.real<R, &D::MinControlSense, &O::SetMinControlSense>(685, 0, "OPF_MinControlSense")
        .caption("Min Control Sensitivity");
    t.real<R, &D::MinPhaseShiftSense, &O::SetMinPhaseShiftSense>(686, 0, "OPF_MinPhaseShiftSense")
        .caption("Min Phase Shifter Sensitivity");
    t.real<R, &D::PhaseShifterCost, &O::SetPhaseShifterCost>(687, 0, "OPF_PhaseShiftCost")
        .caption("Phase Shifter Cost");
    t.real<R, &D::DFACTSCost, &O::SetDFACTSCost>(3928, 0, "OPFDFACTSCost").caption("D-FACTS Cost");
    t.real<R, &D::PFUpdateGenChange, &O::SetPFUpdateGenChange>(906, 0, "OPFPFUpdateGenChange")
        .caption("LP OPF Min Gen Change");
    t.real<R, &D::LineCorrectTol, &O::SetLineCorrectTol>(688, 0, "OPF_LineCorrectTol")
        .caption("Line Correction Tolerance");
    t.real<R, &D::LineMVARelease, &O::SetLineMVARelease>(689, 0, "OPF_LineMVARelease")
        .caption("Line sss Release");
    t.real<R, &D::LineMaxViolCost, &O::SetLineMaxViolCost>(690, 0, "OPF_LineMaxViolCost")
        .caption("Line Max Violation Cost");
    t.real<R, &D::XFRegPSMaxViolCost, &O::SetXFRegPSMaxViolCost>(1382, 0, "OPFXFRegPSMaxViolCost")
        .caption("Phase Shifter Max Violation Cost");
    t.real<R, &D::XFRegPSInRangeCost, &O::SetXFRegPSInRangeCost>(1384, 0, "OPFXFRegPSInRangeCost")
        .caption("Phase Shifter Inrange Cost");
    t.real<R, &D::IntCorrectTol, &O::SetIntCorrectTol>(691, 0, "OPF_IntCorrectTol")
        .caption("Interface Correction Tolerance");
    t.real<R, &D::IntMWRelease, &O::SetIntMWRelease>(692, 0, "OPF_IntMWRelease")
        .caption("Interface ppp Release");
    t.real<R, &D::IntMaxViolCost, &O::SetIntMaxViolCost>(693, 0, "OPF_IntMaxViolCost")
        .caption("Interface Max Violation Cost");
    t.real<R, &D::GenFastStartTurnOnPercent, &O::SetGenFastStartTurnOnPercent>(
         1418, 0, "OPFGenFastStartTurnOnPercent")
        .caption("OPF Fast Start Turn On Percent");
}

void declareOPFSwitches(FieldTable<O>& t) {
    t.yesNo<R, &D::DisablePhaseShifter>(679, 0, "OPF_DisPhaseShift")
        .caption("Disable Phase Shifter");
    t.yesNo<R, &D::DisableAreaTrans>(1163, 0, "OPF_DisAreaTrans")
        .caption("Disable Area Transactions");
    t.yesNo<R, &D::DisableDCLineMW>(1164, 0, "OPF_DisDCLineMW").caption("Disable DC Line ppp");
    t.yesNo<R, &D::SaveLinearCurve>(681, 0, "OPF_SaveLinCurve").caption("Save Linear Curve");
    t.yesNo<R, &D::DisableLineEnforce>(682, 0, "OPF_DisLineEnforce")
        .caption("Disable Line Enforcement");
    t.yesNo<R, &D::DisableInterfaceEnforce>(683, 0, "OPF_DisIntEnforce")
        .caption("Disable Interface Enforcement");
    t.yesNo<R, &D::DisableBusAngleEnforce>(3860, 0, "OPFDisBusEnforce")
        .caption("Disable Bus Angle");
    t.yesNo<R, &D::EnforceMaxDFACTS>(4125, 0, "OPFEnforceMaxDFACTS")
        .caption("Enforce Max D-FACTS Devices");
    t.yesNo<R, &D::DisableACE>(684, 0, "OPF_DisableACE").caption("Disable ACE");
    t.yesNo<R, &D::DisableDFACTSControl>(3916, 0, "OPFDisDFACTSXinj")
        .caption("Disable DFACTS Control");
    t.yesNo<R, &D::CalculateBusReactiveLMP>(904, 0, "OPFCalculateBusReactiveLMP")
        .caption("Calculate Q Marginal Cost");
    t.yesNo<R, &D::DisableXFRegPSEnforce>(1383, 0, "OPFDisableXFRegPSEnforce")
        .caption("Disable Phase Shifter Regulation Limit Enforcement");
    t.yesNo<R, &D::IncludeUnenforceCost>(953, 0, "OPFIncludeUnenforceCost")
        .caption("IncludeUnenforceCost");
    t.yesNo<R, &D::AllowFastStartGenCommitment>(1013, 0, "OPFGenAllowCommitment")
        .caption("Allow OPF Gen Commitment");
    t.yesNo<R, &D::AllowFastStartGenDecommitment>(1014, 0, "OPFGenAllowDecommitment")
        .caption("Allow OPF Gen Decommitment");
    t.yesNo<R, &D::SCOPFUseMustInclude>(1120, 0, "SCOPFUseMustInclude")
        .caption("SCOPF Use Must Include");
    t.yesNo<R, &D::BranchUseMW>(1122, 0, "OPFBranchUseMW").caption("OPF Use ppp Line Limits");
    t.yesNo<R, &D::SaveTableauInVmB>(1125, 0, "OPFSaveTableauInVmB")
        .caption("OPF Save Tableau in VmB");
    t.yesNo<R, &D::UseLastTableau>(1130, 0, "OPFUseLastTableau")
        .caption("OPF Start From Last Tableau");
    t.yesNo<R, &D::ShowLMPComponents>(1154, 0, "OPFShowLMPComponents")
        .caption("Show Bus LMP Components");
    t.yesNo<R, &D::ValidSolutionOnMaxITR>(1338, 0, "OPFValidSolutionOnMaxITR")
        .caption("Valid LPOPF Solution on Max ITR");
    t.yesNo<R, &D::OPFIncludeReserveRequirements>(2539, 0, "OPFIncludeReserveRequirements")
        .caption("Include OPF Reserve Requirements");
    t.yesNo<R, &D::IGOnlyOnline>(362, 0, "BusObjectOnline")
        .caption("Only Online in Injection Group");
    t.yesNo<R, &D::DisableGenMW>(680, 0, "OPF_DisGenMW").caption("Disable Generator ppp");
    t.yesNo<R, &D::DisableLoadMW>(680, 1, nullptr);
}

// Answers that hold for a whole field, every location included.
void fieldWideAnswers(ClassInfo& c) {
    {
        FieldDecl& d = c.declareField(680);
        auto avail = d.avail;
        d.avail = [avail](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                          TVmGenericDataModel* dm) {
            std::string s = avail(self, loc, maxLoc, dm);
            return loc == 1 ? std::string("Disable Load MW") : s;
        };
        // The field as a whole is a toggled Boolean that may be entered: a
        // location above 1 offers YES and NO and a toggle that changes
        // nothing.
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& choices) {
            TVmObject::ToggleChoicesYESNO(choices);
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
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
}

}  // namespace

void registerOPFOptions(Registry& r) {
    ClassInfo& c = TOPFOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    // Every caption is the field's default column header unless changed
    // below.
    FieldTable<O> t(c);
    t.optionClass();
    t.defaultAvail(FieldAvail::DefaultHeader);
    declareOPFNumbers(t);
    declareOPFSwitches(t);
    t.acceptOtherLocations(680);
    t.install();
    fieldWideAnswers(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TOPFOptions>(&OPFDefaults),
                                    TVmAppType::vmaLPOPF);
    c.seal();
}

}  // namespace kx
