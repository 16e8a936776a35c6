#include "objects/OptionsOPF.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "core/NumberFormat.hpp"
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
template <class T, class V, class Text>
bool storeChecked(T TOPFDefaults::*member, V v, bool allowed, Text ruleMessage, std::string& msg) {
    if (!allowed) {
        msg = ruleMessage();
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
// the message of a refusal (`v` is the value asked for). Real conditions
// are written so that a value that is not a number fails them.
#define KX_OPF_RULE(Name, allowed, message)                                                       \
    bool TOPFOptions::Set##Name(OPFSetterArg<decltype(TOPFDefaults::Name)> v, std::string& msg) { \
        return storeChecked(                                                                      \
            &TOPFDefaults::Name, v, (allowed), [&] { return std::string(message); }, msg);        \
    }
#define KX_OPF_NOT_NEGATIVE(Name, message) KX_OPF_RULE(Name, v >= 0, message)

KX_OPF_RULE(ObjFunction, v >= 0 && v <= 1,
            std::to_string(v) + " is not a valid objective function setting")
KX_OPF_RULE(SolutionType, v >= 0 && v <= 2,
            std::to_string(v) + " is not a valid solution type setting")
KX_OPF_NOT_NEGATIVE(MaxLPIterations, "Maximum number of iterations cannot be negative")
KX_OPF_RULE(GenCostModel, v >= 0 && v <= 2,
            std::to_string(v) + " is not a valid cost model setting")
KX_OPF_RULE(PtsPerCurve, v >= 2, "Cannot have less than two points per curve")
KX_OPF_RULE(MWPerSegment, v > 0, "MW per segment must be greater than 0")
KX_OPF_NOT_NEGATIVE(BusAngleMaxViolCost, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(MaxDFACTSSlackCost, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(MaxDFACTSOPFNum, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(MinControlSense, "Minimum control sensitivity cannot be negative")
KX_OPF_NOT_NEGATIVE(MinPhaseShiftSense, "Minimum phase shifter sensitivity cannot be negative")
KX_OPF_NOT_NEGATIVE(PhaseShifterCost, "Minimum phase shifter cost cannot be negative")
KX_OPF_NOT_NEGATIVE(DFACTSCost, "Minimum D-FACTS cost cannot be negative")
KX_OPF_NOT_NEGATIVE(PFUpdateGenChange, "PFUpdateGenChange cannot be negative")
KX_OPF_NOT_NEGATIVE(LineCorrectTol, "Percent correction tolerance cannot be negative")
KX_OPF_NOT_NEGATIVE(LineMVARelease, "MVA release % cannot be negative")
KX_OPF_NOT_NEGATIVE(LineMaxViolCost, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(XFRegPSMaxViolCost, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(XFRegPSInRangeCost, "Violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(IntCorrectTol, "Percent correction tolerance cannot be negative")
KX_OPF_NOT_NEGATIVE(IntMWRelease, "MVA release % cannot be negative")
KX_OPF_NOT_NEGATIVE(IntMaxViolCost, "Maximum violation cost cannot be negative")
KX_OPF_NOT_NEGATIVE(GenMinControlChangeCost, "Generator control change cost cannot be negative")
KX_OPF_RULE(SCBaseCaseMethod, v >= 0 && v <= 1,
            "SCOPF basecase method must be either 0 for power flow or 1 for OPF")
KX_OPF_NOT_NEGATIVE(SCOPFMaxOuterLoopItr, "SCOPF outer loop iterations must be >= 0")
KX_OPF_RULE(AreaInitPFControl, v >= 0 && v <= 3,
            "OPF Area Initial PF Control value must be between 0 and 3")
KX_OPF_RULE(AreaStandAlonePFControl, v >= 0 && v <= 3,
            "OPF Area Stand-alone PF Control value must be between 0 and 3")
KX_OPF_RULE(SCOPFRadialLoad, v >= 0 && v <= 2, "SCOPF RadialLoad value must be between 0 and 2")
KX_OPF_RULE(LPSolutionTrace, v >= 0 && v <= 2, "LPSolutionTrace value must be between 0 and 2")
KX_OPF_RULE(SCOPFMaxElementCTGViol, v >= 1, "SCOPFMaxElementCTGViol must be greater than zero")
KX_OPF_RULE(GenFastStartTurnOnPercent, v >= 0 && v <= 100,
            "OPF FastStartTurnOnPercent must be between 0 and 100")
KX_OPF_NOT_NEGATIVE(DCPhaseShifterMaxLimitChange,
                    "OPF DCPhaseShifterMaxLimitChange must be greater than or equal to zero")
KX_OPF_RULE(CyclingMinItr, v >= 1, "OPF CyclingMinItr must be greater than zero")
KX_OPF_RULE(CyclingRowMult, v >= 1, "OPF CyclingRowMult must be greater than zero")

#undef KX_OPF_NOT_NEGATIVE
#undef KX_OPF_RULE

void registerOPFOptions(Registry& r) {
    ClassInfo& c = TOPFOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    struct Row {
        uint16_t field;
        const char* name;
        const char* caption;
        TT kind;
    };
    static const Row rows[] = {
        {673, "OPF_ObjFunc", "Objective Function", TT::SGFieldTypeInteger},
        {675, "OPF_MaxLPIterations", "Max LP Iterations", TT::SGFieldTypeInteger},
        {676, "OPF_GenCostModel", "Generator Cost Model", TT::SGFieldTypeInteger},
        {677, "OPF_PtsPerCurve", "Points per Curve", TT::SGFieldTypeInteger},
        {678, "OPF_MWPerSegment", "ppp per Segment", TT::SGFieldTypeSingle},
        {679, "OPF_DisPhaseShift", "Disable Phase Shifter", TT::SGFieldTypeString},
        {680, "OPF_DisGenMW", "Disable Generator ppp", TT::SGFieldTypeString},
        {1163, "OPF_DisAreaTrans", "Disable Area Transactions", TT::SGFieldTypeString},
        {1164, "OPF_DisDCLineMW", "Disable DC Line ppp", TT::SGFieldTypeString},
        {681, "OPF_SaveLinCurve", "Save Linear Curve", TT::SGFieldTypeString},
        {682, "OPF_DisLineEnforce", "Disable Line Enforcement", TT::SGFieldTypeString},
        {683, "OPF_DisIntEnforce", "Disable Interface Enforcement", TT::SGFieldTypeString},
        {3860, "OPFDisBusEnforce", "Disable Bus Angle", TT::SGFieldTypeString},
        {4125, "OPFEnforceMaxDFACTS", "Enforce Max D-FACTS Devices", TT::SGFieldTypeString},
        {3861, "OPFBusMaxViolCost", "Bus Angle Max Violation Cost", TT::SGFieldTypeSingle},
        {684, "OPF_DisableACE", "Disable ACE", TT::SGFieldTypeString},
        {3916, "OPFDisDFACTSXinj", "Disable DFACTS Control", TT::SGFieldTypeString},
        {685, "OPF_MinControlSense", "Min Control Sensitivity", TT::SGFieldTypeSingle},
        {686, "OPF_MinPhaseShiftSense", "Min Phase Shifter Sensitivity", TT::SGFieldTypeSingle},
        {687, "OPF_PhaseShiftCost", "Phase Shifter Cost", TT::SGFieldTypeSingle},
        {3928, "OPFDFACTSCost", "D-FACTS Cost", TT::SGFieldTypeSingle},
        {904, "OPFCalculateBusReactiveLMP", "Calculate Q Marginal Cost", TT::SGFieldTypeString},
        {905, "OPFPFUpdate", "LP OPF PF Update", TT::SGFieldTypeInteger},
        {906, "OPFPFUpdateGenChange", "LP OPF Min Gen Change", TT::SGFieldTypeSingle},
        {688, "OPF_LineCorrectTol", "Line Correction Tolerance", TT::SGFieldTypeSingle},
        {689, "OPF_LineMVARelease", "Line sss Release", TT::SGFieldTypeSingle},
        {690, "OPF_LineMaxViolCost", "Line Max Violation Cost", TT::SGFieldTypeSingle},
        {1382, "OPFXFRegPSMaxViolCost", "Phase Shifter Max Violation Cost", TT::SGFieldTypeSingle},
        {1384, "OPFXFRegPSInRangeCost", "Phase Shifter Inrange Cost", TT::SGFieldTypeSingle},
        {1383, "OPFDisableXFRegPSEnforce", "Disable Phase Shifter Regulation Limit Enforcement",
         TT::SGFieldTypeString},
        {691, "OPF_IntCorrectTol", "Interface Correction Tolerance", TT::SGFieldTypeSingle},
        {692, "OPF_IntMWRelease", "Interface ppp Release", TT::SGFieldTypeSingle},
        {693, "OPF_IntMaxViolCost", "Interface Max Violation Cost", TT::SGFieldTypeSingle},
        {953, "OPFIncludeUnenforceCost", "IncludeUnenforceCost", TT::SGFieldTypeString},
        {1013, "OPFGenAllowCommitment", "Allow OPF Gen Commitment", TT::SGFieldTypeString},
        {1014, "OPFGenAllowDecommitment", "Allow OPF Gen Decommitment", TT::SGFieldTypeString},
        {1071, "SCOPFMaxOuterLoopItr", "SCOPF Max Outer Loop Itr", TT::SGFieldTypeInteger},
        {1072, "SCOPFOuterLoopType", "SCOPF Outer Loop Type", TT::SGFieldTypeInteger},
        {1092, "OPFAreaInitPFControl", "OPF Area Initial PF Control", TT::SGFieldTypeInteger},
        {1093, "OPFAreaStandAlonePFControl", "OPF Area Stand-alone PF Control",
         TT::SGFieldTypeInteger},
        {1112, "SCOPFRadialLoad", "SCOPF Radial Load", TT::SGFieldTypeInteger},
        {1113, "LPSolutionTrace", "Trace LP Solution", TT::SGFieldTypeInteger},
        {1120, "SCOPFUseMustInclude", "SCOPF Use Must Include", TT::SGFieldTypeString},
        {1122, "OPFBranchUseMW", "OPF Use ppp Line Limits", TT::SGFieldTypeString},
        {1125, "OPFSaveTableauInVmB", "OPF Save Tableau in VmB", TT::SGFieldTypeString},
        {1130, "OPFUseLastTableau", "OPF Start From Last Tableau", TT::SGFieldTypeString},
        {1154, "OPFShowLMPComponents", "Show Bus LMP Components", TT::SGFieldTypeString},
        {1169, "SCOPFMaxElementCTGViol", "Max. SCOPF Element CTG Violations",
         TT::SGFieldTypeInteger},
        {1338, "OPFValidSolutionOnMaxITR", "Valid LPOPF Solution on Max ITR",
         TT::SGFieldTypeString},
        {1418, "OPFGenFastStartTurnOnPercent", "OPF Fast Start Turn On Percent",
         TT::SGFieldTypeSingle},
        {1567, "OPFDCPhaseShifterMaxLimitChange", "OPFDCPhaseShifterMaxLimitChange",
         TT::SGFieldTypeInteger},
        {2176, "OPFCyclingMinItr", "OPF Cycling Minimum Itrs", TT::SGFieldTypeInteger},
        {2177, "OPFCyclingRowMult", "OPF Cycling Minimum Row Multiplier", TT::SGFieldTypeInteger},
        {2539, "OPFIncludeReserveRequirements", "Include OPF Reserve Requirements",
         TT::SGFieldTypeString},
        {362, "BusObjectOnline", "Only Online in Injection Group", TT::SGFieldTypeString},
    };
    for (const Row& row : rows)
        declareOptionField(row.field, row.name, row.caption, row.kind);

    // The entries by kind; every caption is the field's default column
    // header unless changed below.
    using R = TOPFDefaults;
    using IntSetter = bool (*)(int64_t, std::string&);
    TOptionFieldTable t(c);
    auto boolean = [&t](uint16_t field, int32_t loc, bool R::*m) {
        optBool(
            t, field, loc, [m] { return OPFDefaults().*m; }, [m](bool v) { OPFDefaults().*m = v; })
            .defaultHeader();
    };
    auto real = [&t](uint16_t field, float R::*m, bool (*set)(double, std::string&)) {
        optReal(
            t, field, 0, [m] { return static_cast<double>(OPFDefaults().*m); }, set)
            .defaultHeader();
    };
    // Integers read with TextToInteger (the present value as default),
    // shown right-aligned in `width` (-1: the caller's digits).
    auto integer = [&t]<class T>(uint16_t field, int32_t width, T R::*m, IntSetter set) {
        optInt(
            t, field, 0, width, [m] { return static_cast<int32_t>(OPFDefaults().*m); },
            [set](int32_t v, std::string& msg) { return set(v, msg); })
            .defaultHeader();
    };
    // Byte choices read with TextToByte (the present value as default),
    // shown in two characters.
    auto byte = [&t](uint16_t field, uint8_t R::*m, IntSetter set) {
        TOptionEntry& e =
            optInt(
                t, field, 0, 2, [m] { return static_cast<int32_t>(OPFDefaults().*m); },
                [set](int32_t v, std::string& msg) { return set(v, msg); })
                .defaultHeader();
        e.put = [m, set](const std::string& text, std::string& msg) {
            return set(TextToByte(text, OPFDefaults().*m), msg);
        };
    };

    integer(673, -1, &R::ObjFunction, TOPFOptions::SetObjFunction);
    integer(675, -1, &R::MaxLPIterations, TOPFOptions::SetMaxLPIterations);
    integer(676, -1, &R::GenCostModel, TOPFOptions::SetGenCostModel);
    integer(677, -1, &R::PtsPerCurve, TOPFOptions::SetPtsPerCurve);
    integer(1071, 4, &R::SCOPFMaxOuterLoopItr, TOPFOptions::SetSCOPFMaxOuterLoopItr);
    integer(1169, 3, &R::SCOPFMaxElementCTGViol, TOPFOptions::SetSCOPFMaxElementCTGViol);
    integer(1567, -1, &R::DCPhaseShifterMaxLimitChange,
            TOPFOptions::SetDCPhaseShifterMaxLimitChange);
    integer(2176, -1, &R::CyclingMinItr, TOPFOptions::SetCyclingMinItr);
    integer(2177, -1, &R::CyclingRowMult, TOPFOptions::SetCyclingRowMult);
    byte(1072, &R::SCOPFOuterLoopType, [](int64_t v, std::string&) {
        return TOPFOptions::SetSCOPFOuterLoopType(static_cast<uint8_t>(v));
    });
    byte(1092, &R::AreaInitPFControl, TOPFOptions::SetAreaInitPFControl);
    byte(1093, &R::AreaStandAlonePFControl, TOPFOptions::SetAreaStandAlonePFControl);
    byte(1112, &R::SCOPFRadialLoad, TOPFOptions::SetSCOPFRadialLoad);
    byte(1113, &R::LPSolutionTrace, TOPFOptions::SetLPSolutionTrace);
    {
        // Any value; a text that is not an integer selects 0.
        TOptionEntry& e =
            optInt(
                t, 905, 0, -1, [] { return static_cast<int32_t>(OPFDefaults().PFUpdate); },
                alwaysInt([](int32_t v) { OPFDefaults().PFUpdate = static_cast<uint8_t>(v); }))
                .defaultHeader();
        e.put = [](const std::string& text, std::string&) {
            return TOPFOptions::SetPFUpdate(static_cast<uint8_t>(TextToInteger(text, 0)));
        };
    }
    real(678, &R::MWPerSegment, TOPFOptions::SetMWPerSegment);
    real(3861, &R::BusAngleMaxViolCost, TOPFOptions::SetBusAngleMaxViolCost);
    real(685, &R::MinControlSense, TOPFOptions::SetMinControlSense);
    real(686, &R::MinPhaseShiftSense, TOPFOptions::SetMinPhaseShiftSense);
    real(687, &R::PhaseShifterCost, TOPFOptions::SetPhaseShifterCost);
    real(3928, &R::DFACTSCost, TOPFOptions::SetDFACTSCost);
    real(906, &R::PFUpdateGenChange, TOPFOptions::SetPFUpdateGenChange);
    real(688, &R::LineCorrectTol, TOPFOptions::SetLineCorrectTol);
    real(689, &R::LineMVARelease, TOPFOptions::SetLineMVARelease);
    real(690, &R::LineMaxViolCost, TOPFOptions::SetLineMaxViolCost);
    real(1382, &R::XFRegPSMaxViolCost, TOPFOptions::SetXFRegPSMaxViolCost);
    real(1384, &R::XFRegPSInRangeCost, TOPFOptions::SetXFRegPSInRangeCost);
    real(691, &R::IntCorrectTol, TOPFOptions::SetIntCorrectTol);
    real(692, &R::IntMWRelease, TOPFOptions::SetIntMWRelease);
    real(693, &R::IntMaxViolCost, TOPFOptions::SetIntMaxViolCost);
    real(1418, &R::GenFastStartTurnOnPercent, TOPFOptions::SetGenFastStartTurnOnPercent);
    const std::pair<uint16_t, bool R::*> booleans[] = {
        {679, &R::DisablePhaseShifter},
        {1163, &R::DisableAreaTrans},
        {1164, &R::DisableDCLineMW},
        {681, &R::SaveLinearCurve},
        {682, &R::DisableLineEnforce},
        {683, &R::DisableInterfaceEnforce},
        {3860, &R::DisableBusAngleEnforce},
        {4125, &R::EnforceMaxDFACTS},
        {684, &R::DisableACE},
        {3916, &R::DisableDFACTSControl},
        {904, &R::CalculateBusReactiveLMP},
        {1383, &R::DisableXFRegPSEnforce},
        {953, &R::IncludeUnenforceCost},
        {1013, &R::AllowFastStartGenCommitment},
        {1014, &R::AllowFastStartGenDecommitment},
        {1120, &R::SCOPFUseMustInclude},
        {1122, &R::BranchUseMW},
        {1125, &R::SaveTableauInVmB},
        {1130, &R::UseLastTableau},
        {1154, &R::ShowLMPComponents},
        {1338, &R::ValidSolutionOnMaxITR},
        {2539, &R::OPFIncludeReserveRequirements},
        {362, &R::IGOnlyOnline},
    };
    for (const auto& [field, member] : booleans)
        boolean(field, 0, member);
    boolean(680, 0, &R::DisableGenMW);
    boolean(680, 1, &R::DisableLoadMW);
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
    RegisterApplicationOptionsClass(makeOptionsClass<TOPFOptions>(&OPFDefaults),
                                    TVmAppType::vmaLPOPF);
    c.seal();
}

}  // namespace kx
