// The field protocol of the contingency options and of their primary twin:
// field numbers, text forms with their older integer forms, the fields
// offered, toggling, authority, and the solution-option overrides.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/text/NumberFormat.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/AppOptionsClasses.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/options/OptionsCTG.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

namespace {

constexpr auto kText = TSGFieldTypeType::SGFieldTypeString;

// The fields the primary options do not offer (they are still answered).
bool hiddenForPrimary(uint16_t f) {
    static const uint16_t hidden[] = {40,   176,  204,  625,  695,  769,  770,  1046, 1087, 1088,
                                      1089, 1090, 1091, 1126, 1129, 1140, 1141, 1142, 1143, 1144,
                                      1167, 1832, 2743, 2753, 3321, 3609, 3845, 3981, 4095, 4505,
                                      4506, 4599, 4601, 4602, 4603, 4604, 4630};
    if (f >= 701 && f <= 714) return true;
    return std::find(std::begin(hidden), std::end(hidden), f) != std::end(hidden);
}

// The description-mode texts in toggle order.
const char* const kDescriptionModes[] = {
    "PRETTY NAME", "PRETTY NUMBER", "PRETTY NAME_NUMBER", "NUMBER", "PTI", "NAME_KV", "LABEL"};

std::string descriptionModeText() {
    TCTGSharedValues& s = CTGSharedValues();
    switch (s.DescriptionKind) {
        case 0:
            if (s.DescriptionVariant > 2) s.DescriptionVariant = 2;
            return s.DescriptionVariant == 0   ? "PRETTY NAME"
                   : s.DescriptionVariant == 1 ? "PRETTY NUMBER"
                                               : "PRETTY NAME_NUMBER";
        case 1:
            return "NUMBER";
        case 2:
            return "PTI";
        case 3:
            return "NAME_KV";
        case 4:
            return "LABEL";
        default:
            return {};
    }
}

void putDescriptionMode(const std::string& text) {
    std::string t = textutil::upperTrim(text);
    if (t.size() <= 2) return;
    TCTGSharedValues& s = CTGSharedValues();
    switch (t[0]) {
        case 'L':
            s.DescriptionKind = 4;
            return;
        case 'N':
            if (t[1] == 'A') s.DescriptionKind = 3;
            if (t[1] == 'U') s.DescriptionKind = 1;
            return;
        case 'P':
            if (t[1] == 'R') {
                s.DescriptionKind = 0;
                std::string rest = textutil::trim(t.size() > 6 ? t.substr(6) : std::string());
                s.DescriptionVariant = rest == "NAME" ? 0 : (rest == "NUMBER" ? 1 : 2);
            } else if (t[1] == 'T') {
                s.DescriptionKind = 2;
            }
            return;
        default:
            s.DescriptionKind = 1;
    }
}

// The model class list as text: the part of each object type name after
// its last underscore, joined by commas.
std::string modelListText(const std::vector<const ClassInfo*>& list) {
    std::vector<std::string> parts;
    for (const ClassInfo* c : list) {
        std::string n = c->objectName();
        std::size_t p = n.rfind('_');
        parts.push_back(p == std::string::npos ? n : n.substr(p + 1));
    }
    return textutil::joinStrings(parts, ",");
}

void putModelList(std::vector<const ClassInfo*>& list, const std::string& text) {
    list.clear();
    auto items = StringClass::tokenize(text, ", ", U'"', "");
    if (!items) return;
    for (std::string item : *items) {
        item = textutil::trim(item);
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
            item = item.substr(1, item.size() - 2);
        if (item.empty()) continue;
        for (const ClassInfo* c : TransientModelsInPowerFlowContingencyAnalysis()) {
            std::string n = c->objectName();
            std::size_t p = n.rfind('_');
            std::string tail = p == std::string::npos ? n : n.substr(p + 1);
            if (textutil::sameText(item, n) || textutil::sameText(item, tail)) {
                if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
                break;
            }
        }
    }
}

// --- Accessors of the rows, for either class --------------------------------
// The rows of class C read and write C's record and option set.

template <class C>
TCTGDefaults& V() {
    return C::GetCTGDefaultsRecord();
}
template <class C>
TCTGOptionSet& S() {
    return C::Options();
}

template <class C>
std::string calcMethodText(const C&, const FieldTextArgs&) {
    int16_t v = V<C>().CalculationMethod;
    return v == 1 ? "DC" : v == 2 ? "DCPS" : "AC";
}
template <class C>
bool putCalcMethod(C&, int32_t, const std::string& text, std::string& msg) {
    std::string u = textutil::upperTrim(text);
    if (u == "AC") return S<C>().SetCalculationMethod(0, msg);
    if (u == "DC") return S<C>().SetCalculationMethod(1, msg);
    if (u == "DCPS") return S<C>().SetCalculationMethod(2, msg);
    return S<C>().SetCalculationMethod(TextToInteger(u, V<C>().CalculationMethod), msg);
}
template <class C>
void nextCalcMethod(C&, int32_t) {
    V<C>().CalculationMethod = static_cast<int16_t>((V<C>().CalculationMethod + 1) % 3);
}

template <class C>
std::string reactiveModelText(const C&, const FieldTextArgs&) {
    switch (V<C>().ReactivePowerModel) {
        case TReactivePowerModelType::rpmtConstantVoltage:
            return "ConstVolt";
        case TReactivePowerModelType::rpmtConstantMvar:
            return "ConstMvar";
        default:
            return "Ignore";
    }
}
// A keyword or a number 0 to 2; anything else is ignored.
template <class C>
bool putReactiveModel(C&, int32_t, const std::string& text, std::string&) {
    std::string u = textutil::upperTrim(text);
    int v = u == "CONSTVOLT" ? 1 : u == "CONSTMVAR" ? 2 : u == "IGNORE" ? 0 : -1;
    if (v < 0) v = TextToInteger(u, static_cast<int32_t>(V<C>().ReactivePowerModel));
    if (v >= 0 && v <= 2) V<C>().ReactivePowerModel = static_cast<TReactivePowerModelType>(v);
    return true;
}
template <class C>
void nextReactiveModel(C&, int32_t) {
    auto& m = V<C>().ReactivePowerModel;
    m = static_cast<TReactivePowerModelType>((static_cast<int>(m) + 1) % 3);
}

// The conditional action status is always CHECK.
template <class C>
bool putActionStatus(C&, int32_t, const std::string&, std::string&) {
    V<C>().ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK;
    return true;
}
template <class C>
void nextActionStatus(C&, int32_t) {
    V<C>().ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK;
}

template <class C>
bool setIterateOnActionStatus(C&, int32_t, double v, std::string&) {
    S<C>().SetIterateOnActionStatus(v != 0);
    return true;
}

template <class C>
std::string solutionOptionsText(const C&, int32_t) {
    return S<C>().getCTGSolutionOptions();
}
template <class C>
bool putSolutionOptions(C&, int32_t, const std::string& text, std::string&) {
    std::string err;
    return S<C>().setCTGSolutionOptions(text, err);
}

// 981: G or N generator factors, P or S as the power flow, else area factors.
template <class C>
bool putMakeUpPower(C&, int32_t, const std::string& text, std::string& msg) {
    std::string u = textutil::upperTrim(text);
    char c = u.empty() ? ' ' : u[0];
    int v = (c == 'G' || c == 'N') ? 1 : (c == 'P' || c == 'S') ? 2 : 0;
    return S<C>().SetUseAreaPartsMakeUpPower(v, msg);
}

// 600: the island make-up tolerance in per unit (location 0) and in MW (2).
template <class C>
bool setIslandTolerance(C&, int32_t, double v, std::string&) {
    S<C>().SetMakeUpPowerIslandTolerance(v);
    return true;
}
template <class C>
std::optional<double> islandToleranceMW(const C&, int32_t) {
    return static_cast<double>(V<C>().MakeUpPowerIslandTolerance) * SystemMVABase();
}
template <class C>
bool setIslandToleranceMW(C&, int32_t, double v, std::string&) {
    double base = SystemMVABase();
    if (base > 0) S<C>().SetMakeUpPowerIslandTolerance(v / base);
    return true;
}

template <class C>
bool setWhatToDoWithBC(C&, int32_t, double v, std::string& msg) {
    return S<C>().setWhatToDoWithBC(static_cast<int32_t>(v), msg);
}
template <class C>
void nextWhatToDoWithBC(C&, int32_t) {
    V<C>().WhatToDoWithBC = static_cast<int16_t>((V<C>().WhatToDoWithBC + 1) % 2);
}

// The base-case thresholds (697 flows, 698 low volts, 699 high volts, 700
// interfaces; location 0 the re-report threshold, 1 never-less, 2
// always-more).
template <class C, int Which, int Kind>
bool setBCThreshold(C&, int32_t, double v, std::string& msg) {
    return S<C>().setBCThreshold(Which, Kind, v, msg);
}
template <class C>
bool setVoltSensThreshold(C&, int32_t, double v, std::string& msg) {
    return S<C>().setBCVoltSensAlwaysMore(v, msg);
}

template <class C, int32_t Which>
std::string injSensFilter(const C&, int32_t) {
    return Which == 0 ? S<C>().GetExternalInjSensGenFilterName()
                      : S<C>().GetExternalInjSensLoadFilterName();
}
template <class C, int32_t Which>
bool setInjSensFilter(C&, int32_t, const std::string& name, std::string&) {
    if (Which == 0)
        S<C>().SetInjSensGenFilterTypeAndFilterNameFromExternalFilterName(name);
    else
        S<C>().SetInjSensLoadFilterTypeAndFilterNameFromExternalFilterName(name);
    return true;
}
template <class C>
bool setInjSensMaxSens(C&, int32_t, double v, std::string&) {
    S<C>().SetInjSensMaxSens(static_cast<int32_t>(v));
    return true;
}
template <class C>
bool setInjSensMaxEffect(C&, int32_t, double v, std::string&) {
    S<C>().SetInjSensMaxEffect(static_cast<int32_t>(v));
    return true;
}

template <class C>
bool setReportIDBusBy(C&, int32_t, double v, std::string&) {
    return S<C>().setReportIDBusBy(static_cast<int32_t>(v));
}
template <class C>
void nextReportIDBusBy(C&, int32_t) {
    auto& v = V<C>().ReportIDBusBy;
    v = static_cast<TIDType>((static_cast<int>(v) + 1) % 9);
}

// An empty text is refused like a separator that is not allowed.
template <class C>
bool putFieldSeparator(C&, int32_t, const std::string& text, std::string& msg) {
    return S<C>().setReportFieldSeparator(text.empty() ? '\0' : text[0], msg);
}

template <class C>
bool setMaxVioPerType(C&, int32_t, double v, std::string& msg) {
    return S<C>().SetReportMaxVioPerType(static_cast<int64_t>(v), msg);
}
template <class C>
bool setStoreLODFS(C&, int32_t, double v, std::string& msg) {
    return S<C>().setStoreLODFS(static_cast<int32_t>(v), msg);
}
template <class C>
bool setFullSave(C&, int32_t, double v, std::string& msg) {
    return S<C>().SetFullSave(static_cast<int32_t>(v), msg);
}
template <class C>
bool setResultStorageFile(C&, int32_t, const std::string& v, std::string& msg) {
    return S<C>().setCTGResultStorageFile(v, msg);
}
template <class C>
bool setPostAuxFile(C&, int32_t, const std::string& v, std::string& msg) {
    return S<C>().setCTGPostAuxFile(v, msg);
}
template <class C>
bool setPostSolAuxFile(C&, int32_t, const std::string& v, std::string& msg) {
    return S<C>().SetCTGPostSolAuxFile(v, msg);
}

// 2753: the transient models that trip (location 0) and are monitored (1).
template <class C, int32_t Which>
std::string modelList(const C&, int32_t) {
    TCTGSharedValues& v = CTGSharedValues();
    return modelListText(Which == 0 ? v.TSModelsTrip : v.TSModelsMonitor);
}
template <class C, int32_t Which>
bool setModelList(C&, int32_t, const std::string& text, std::string&) {
    TCTGSharedValues& v = CTGSharedValues();
    putModelList(Which == 0 ? v.TSModelsTrip : v.TSModelsMonitor, text);
    return true;
}

// 3981: the description modes, stepped in their listed order.
template <class C>
void nextDescriptionMode(C&, int32_t) {
    std::string now = descriptionModeText();
    int i = 0;
    while (i < 7 && now != kDescriptionModes[i])
        ++i;
    putDescriptionMode(kDescriptionModes[(i + 1) % 7]);
}

// 204: the active contingency labels (read only).
template <class C, int32_t Which>
std::string activeLabel(const C&, int32_t) {
    return Which == 0 ? V<C>().ActiveCTGLabel.get() : V<C>().ActivePrimaryCTGLabel.get();
}

// --- Rows ------------------------------------------------------------------------

template <class C>
void solutionRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.custom(757, 0, "CTG_CalculationMethod", FieldRowKind::Text)
        .format(calcMethodText<C>)
        .put(putCalcMethod<C>)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                c = {"AC", "DC", "DCPS"};
            },
            nextCalcMethod<C>);
    t.custom(769, 0, "ReactivePowerModel", FieldRowKind::Text)
        .format(reactiveModelText<C>)
        .put(putReactiveModel<C>)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                c = {"ConstVolt", "ConstMvar", "Ignore"};
            },
            nextReactiveModel<C>);
    t.template yesNo<R, &D::AllowAmpLimits>(770, 0, "AllowAmpLimits");
    t.custom(789, 0, "ActionStatus", FieldRowKind::Text)
        .hidden()
        .format([](const C&, const FieldTextArgs&) { return std::string("CHECK"); })
        .put(putActionStatus<C>)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                c = {"CHECK", "ALWAYS", "NEVER"};
            },
            nextActionStatus<C>);
    t.template yesNo<R, &D::CTGUseIncTP>(1832, 0, "RTCTGAnaMode");
    t.template yesNo<R, &D::DoOPFSolution>(674, 0, "OPF_SolutionType").caption("Solution Type");
    t.template yesNo<R, &D::RetryRobustSolutionProcess>(1167, 0, "RetryRobustSolutionProcess");
    t.template yesNo<R, &D::DisableGenDropOverlap>(3610, 0, "DisableGenDropOverlap");
    t.yesNo(4095, 0, "IterateOnActionStatus", &fieldrow::getRecord<R, &D::IterateOnActionStatus, C>,
            setIterateOnActionStatus<C>);
    t.template yesNo<R, &D::PreventIslandWithoutEnoughControllableGeneration>(
        4599, 0, "PreventIslandWithoutEnoughGen");
    t.template yesNo<R, &D::DisableRASIfTrueInCTGReference>(3609, 0,
                                                            "DisableIfTrueInCTGReferenceState");
    t.text(3098, 0, "CTGSolutionOptions", solutionOptionsText<C>, nullptr)
        .put(putSolutionOptions<C>)
        .level(kLevelExternal);
}

template <class C>
void makeUpPowerRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.template keyword<R, &D::UseAreaPartsMakeUpPower>(
         981, 0, "UseAreaPartsMakeUpPower",
         {"Area Part Factors", "Gen Part Factors", "Same as Power Flow"})
        .put(putMakeUpPower<C>);
    t.real(600, 0, "ConvergenceTol", &fieldrow::getRecord<R, &D::MakeUpPowerIslandTolerance, C>,
           setIslandTolerance<C>)
        .type(kText);
    t.real(600, 2, nullptr, islandToleranceMW<C>, setIslandToleranceMW<C>);
    t.maxLoc(600, 2);
}

template <class C>
void baseCaseRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.integer(696, 0, "CTG_WhatToDoWithBC", &fieldrow::getRecord<R, &D::WhatToDoWithBC, C>,
              setWhatToDoWithBC<C>)
        .type(kText)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                c = {"0", "1", "2"};
            },
            nextWhatToDoWithBC<C>);
    t.template yesNo<R, &D::BCNeverLessReporting>(696, 1, nullptr);
    t.template yesNo<R, &D::BCAlwaysMoreReporting>(696, 2, nullptr);
    t.template yesNo<R, &D::BCVoltChangesByPercentage>(696, 3, nullptr);
    t.real(697, 0, "CTG_BCFlows", &fieldrow::getRecord<R, &D::BCFlows, C>, setBCThreshold<C, 0, 0>)
        .type(kText);
    t.real(697, 1, nullptr, &fieldrow::getRecord<R, &D::BCFlowsNeverLess, C>,
           setBCThreshold<C, 0, 1>);
    t.real(697, 2, nullptr, &fieldrow::getRecord<R, &D::BCFlowsAlwaysMore, C>,
           setBCThreshold<C, 0, 2>);
    t.real(698, 0, "CTG_BCLowVolt", &fieldrow::getRecord<R, &D::BCLowVolt, C>,
           setBCThreshold<C, 1, 0>)
        .type(kText);
    t.real(698, 1, nullptr, &fieldrow::getRecord<R, &D::BCLowVoltNeverLess, C>,
           setBCThreshold<C, 1, 1>);
    t.real(698, 2, nullptr, &fieldrow::getRecord<R, &D::BCLowVoltAlwaysMore, C>,
           setBCThreshold<C, 1, 2>);
    t.real(699, 0, "CTG_BCHighVolt", &fieldrow::getRecord<R, &D::BCHighVolt, C>,
           setBCThreshold<C, 2, 0>)
        .type(kText);
    t.real(699, 1, nullptr, &fieldrow::getRecord<R, &D::BCHighVoltNeverLess, C>,
           setBCThreshold<C, 2, 1>);
    t.real(699, 2, nullptr, &fieldrow::getRecord<R, &D::BCHighVoltAlwaysMore, C>,
           setBCThreshold<C, 2, 2>);
    t.real(700, 0, "CTG_BCInterface", &fieldrow::getRecord<R, &D::BCInterface, C>,
           setBCThreshold<C, 3, 0>)
        .type(kText);
    t.real(700, 1, nullptr, &fieldrow::getRecord<R, &D::BCInterfaceNeverLess, C>,
           setBCThreshold<C, 3, 1>);
    t.real(700, 2, nullptr, &fieldrow::getRecord<R, &D::BCInterfaceAlwaysMore, C>,
           setBCThreshold<C, 3, 2>);
    t.template yesNo<R, &D::BCVoltSensReporting>(1619, 0, "CTG_BCVoltSensReporting");
    t.real(1620, 0, "CTG_BCVoltSensThreshold", &fieldrow::getRecord<R, &D::BCVoltSensAlwaysMore, C>,
           setVoltSensThreshold<C>)
        .type(kText);
    t.template text<R, &D::BCVoltSensMonitorFilter>(1621, 0, "CTG_BCVoltSensMonitorFilter");
    t.template yesNo<R, &D::BCDiscBusReporting>(2124, 0, "CTG_BCDiscBusReporting");
    t.template yesNo<R, &D::TPBusMonitorOnlySuperBus>(3321, 0, "CTGTPMonitorOnlySuperBus");
    // Island violations.
    t.template yesNo<R, &D::IslandViolations>(3845, 0, "Include");
    t.template real<R, &D::IslandViolationMinLoadMW>(40, 0, "BGLoadMW").type(kText);
    t.template integer<R, &D::IslandViolationMinSuperBus>(176, 0, "IslandTotalBus")
        .type(kText)
        .width(0);
}

template <class C>
void screeningRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.template keyword<R, &D::ScreenAllow>(4602, 0, "ScreenAllow", {"NO", "YES", "ScreenOnly"});
    t.template keyword<R, &D::ScreenMethod>(4603, 0, "ScreenMethod", {"DC", "DCPS"});
    t.template integer<R, &D::ScreenNumBranch>(4604, 0, "ScreenNum").type(kText).width(0);
    t.template integer<R, &D::ScreenNumInterface>(4604, 1, nullptr).width(0);
    t.template integer<R, &D::ScreenNumBus>(4604, 2, nullptr).width(0);
    t.template integer<R, &D::ScreenNumBusPair>(4604, 3, nullptr).width(0);
    t.template yesNo<R, &D::ScreenIncludeVoltage>(4630, 0, "ScreenIncludeVoltage");
    t.template yesNo<R, &D::ScreenStoreVoltageViolations>(4630, 1, nullptr);
    t.template integer<R, &D::ScreenMaxIterations>(4842, 0, "ScreenMaxItr").type(kText).width(0);
    // Injection sensitivities.
    t.text(659, 0, "FilterName", injSensFilter<C, 0>, setInjSensFilter<C, 0>)
        .caption("Filter Name")
        .blanks();
    t.text(659, 1, nullptr, injSensFilter<C, 1>, setInjSensFilter<C, 1>).blanks();
    t.integer(4817, 0, "MaxCount", &fieldrow::getRecord<R, &D::InjSensMaxSens, C>,
              setInjSensMaxSens<C>)
        .type(kText)
        .width(0);
    t.integer(4817, 1, nullptr, &fieldrow::getRecord<R, &D::InjSensMaxEffect, C>,
              setInjSensMaxEffect<C>)
        .width(0);
}

template <class C>
void reportRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.integer(701, 0, "CTG_ReportIDBusBy", &fieldrow::getRecord<R, &D::ReportIDBusBy, C>,
              setReportIDBusBy<C>)
        .type(kText)
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                for (int i = 0; i <= 8; ++i)
                    c.push_back(std::to_string(i));
            },
            nextReportIDBusBy<C>);
    t.template yesNo<R, &D::ReportAll>(702, 0, "CTG_ReportAll");
    t.template yesNo<R, &D::ReportOptionSettings>(703, 0, "CTG_ReportOptionSettings");
    t.template yesNo<R, &D::ReportMonitoredAreas>(704, 0, "CTG_ReportMonitoredAreas");
    t.template yesNo<R, &D::ReportMonitoredZones>(705, 0, "CTG_ReportMonitoredZones");
    t.template yesNo<R, &D::ReportCaseSummary>(706, 0, "CTG_ReportCaseSummary");
    t.template yesNo<R, &D::ReportBaseCaseOutages>(707, 0, "CTG_ReportBaseCaseOutages");
    t.template yesNo<R, &D::ReportBusVoltageExtremes>(708, 0, "CTG_ReportBusVoltageExtremes");
    t.template yesNo<R, &D::ReportLargestBranchFlow>(709, 0, "CTG_ReportLargestBranchFlow");
    t.template yesNo<R, &D::ReportLargestInterfaceFlow>(710, 0, "CTG_ReportLargestInterfaceFlow");
    t.template yesNo<R, &D::ReportCondense>(711, 0, "CTG_ReportCondense");
    t.template yesNo<R, &D::ReportOnlyViolations>(712, 0, "CTG_ReportOnlyViolations");
    t.template yesNo<R, &D::ReportCreateTables>(713, 0, "CTG_ReportCreateTables");
    t.custom(714, 0, "CTG_ReportFieldSeparator", FieldRowKind::Text)
        .format([](const C&, const FieldTextArgs&) {
            return std::string(1, V<C>().ReportFieldSeparator);
        })
        .put(putFieldSeparator<C>);
    t.template yesNo<R, &D::ReportInactiveViolations>(1046, 0, "CTG_ReportInactiveViolations");
    t.template yesNo<R, &D::ReportLineFlow>(1087, 0, "CTG_ReportLineFlow");
    t.template yesNo<R, &D::ReportInterfaceFlow>(1088, 0, "CTG_ReportInterfaceFlow");
    t.template yesNo<R, &D::ReportBusHighVolt>(1089, 0, "CTG_ReportBusHighVolt");
    t.template yesNo<R, &D::ReportBusLowVolt>(1090, 0, "CTG_ReportBusLowVolt");
    t.template yesNo<R, &D::ReportOnlyNonZero>(1091, 0, "CTG_ReportOnlyNonZero");
    t.template yesNo<R, &D::ReportLineChangeFlow>(1140, 0, "CTG_ReportBranchChangeFlowVio");
    t.template yesNo<R, &D::ReportLowVoltChange>(1141, 0, "CTG_ReportVoltDecreaseVio");
    t.template yesNo<R, &D::ReportHighVoltChange>(1142, 0, "CTG_ReportVoltIncreaseVio");
    t.template yesNo<R, &D::ReportInterfaceChangeFlow>(1143, 0, "CTG_ReportInterfaceChangeFlowVio");
    t.integer(1144, 0, "CTG_ReportMaxVioPerType",
              &fieldrow::getRecord<R, &D::ReportMaxVioPerType, C>, setMaxVioPerType<C>)
        .type(kText)
        .width(10);
}

template <class C>
void storageRows(FieldTable<C>& t) {
    constexpr auto R = &C::GetCTGDefaultsRecord;
    using D = TCTGDefaults;
    t.template yesNo<R, &D::AlwaysSaveResults>(695, 0, "CTG_AlwaysSaveResults");
    t.template yesNo<R, &D::SaveInVmB>(1126, 0, "CTGSaveInVmB");
    t.integer(1129, 0, "CTGStoreLODFS", &fieldrow::getRecord<R, &D::StoreLODFS, C>,
              setStoreLODFS<C>)
        .type(kText)
        .width(2);
    t.integer(920, 0, "CTGFullSave", &fieldrow::getRecord<R, &D::FullSave, C>, setFullSave<C>)
        .type(kText)
        .width(4)
        .hidden();
    t.template integer<R, &D::FullSaveTypes>(921, 0, "CTGFullSaveTypes")
        .type(kText)
        .width(8)
        .hidden();
    t.template yesNo<R, &D::SaveInHardDrive>(4506, 0, "CTGSaveInHardDrive");
    t.template yesNo<R, &D::ResultStorageUseColumnHeaders>(4601, 0, "CTGSaveFieldNormalName");
    t.template text<R, &D::CTGResultStorageFile>(4505, 1, "CTGResultStorageFile")
        .put(setResultStorageFile<C>);
    t.acceptOtherLocations(4505);
    t.template text<R, &D::CTGPostAuxFile>(625, 1, "CtgFileName")
        .caption("Ctg File Name")
        .put(setPostAuxFile<C>)
        .blanks();
    t.template text<R, &D::CTGPostSolAuxFile>(625, 2, nullptr).put(setPostSolAuxFile<C>).blanks();
    t.acceptOtherLocations(625);
}

template <class C>
void transientRows(FieldTable<C>& t) {
    t.template real<&CTGSharedValues, &TCTGSharedValues::TSMaxTimeDelay>(2743, 0, "TSTime")
        .type(kText);
    t.text(2753, 0, "TSModelClass", modelList<C, 0>, setModelList<C, 0>);
    t.text(2753, 1, nullptr, modelList<C, 1>, setModelList<C, 1>);
    t.custom(3981, 0, "WhatActuallyOccuredContingencyDescription", FieldRowKind::Text)
        .format([](const C&, const FieldTextArgs&) { return descriptionModeText(); })
        .put([](C&, int32_t, const std::string& text, std::string&) {
            putDescriptionMode(text);
            return true;
        })
        .toggle(
            [](const C&, int32_t, std::vector<std::string>& c) {
                for (const char* m : kDescriptionModes)
                    c.emplace_back(m);
            },
            nextDescriptionMode<C>);
    t.text(204, 0, "CTGLabel", activeLabel<C, 0>).level(kLevelNever);
    t.text(204, 1, nullptr, activeLabel<C, 1>).level(kLevelNever);
}

// The variable names of the solution options that the overrides name.
const char* overrideName(uint16_t field) {
    switch (field) {
        case 593:
            return "ChkShunts";
        case 594:
            return "ChkTaps";
        case 595:
            return "ChkPhaseShifters";
        case 596:
            return "EnforceGenMWLimits";
        case 599:
            return "MaxItr";
        case 600:
            return "ConvergenceTol";
        case 601:
            return "ChkVars";
        case 729:
            return "AllowMultIslands";
        case 730:
            return "DisableOptMult";
        case 735:
            return "DisableGenMVRCheck";
        case 736:
            return "ModelPSDiscrete";
        case 737:
            return "PreventOscillations";
        case 738:
            return "MinLTCSense";
        case 1268:
            return "SEOLTCTapBalance";
        case 1315:
            return "SSContPFInnerLoop";
        case 1337:
            return "MinVoltSLoad";
        case 1765:
            return "MinVoltILoad";
        default:
            return nullptr;
    }
}

// The solution-option overrides: a hidden row for each, read and written
// through the option set; the Boolean ones toggle YES, NO, Default.
template <class C>
void overrideRows(FieldTable<C>& t) {
    for (const TSGFieldTypeRec& r : contingencySolutionOptionRows()) {
        auto f = static_cast<uint16_t>(r.TheField);
        int32_t loc = r.busloc;
        FieldRow<C>& row = t.custom(f, loc, overrideName(f), FieldRowKind::Text).hidden().blanks();
        row.level(kLevelRun);
        FieldDecl& x = row.irregular();
        x.text = [f](const TVmObject&, const FieldTextArgs& a) {
            return S<C>().sgGetFieldObj_CTGSolutionOptions(f, a.loc);
        };
        x.put = [f](TVmObject&, int32_t l, const std::string& text, std::string&) {
            return S<C>().PutData_CTGSolutionOptions(f, l, text);
        };
        if (!CTGSolutionOptionIsBoolean(f, loc)) continue;
        row.toggles = true;
        x.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& c) {
            c = {"YES", "NO", "Default"};
        };
        x.toggleToNext = [f](TVmObject&, int32_t l) {
            std::string now = S<C>().sgGetFieldObj_CTGSolutionOptions(f, l);
            S<C>().PutData_CTGSolutionOptions(f, l,
                                              now == "YES"  ? "NO"
                                              : now == "NO" ? "Default"
                                                            : "YES");
        };
    }
}

// Builds the fields of one of the two classes on its record and option
// set. Every text comes from the contingency class's caption tables; the
// primary class answers but does not offer some of the fields.
template <class C>
void buildFields(ClassInfo& cls) {
    FieldTable<C> t(cls);
    t.optionClass();
    t.captionTableTexts(true);
    t.blankCaptions(true);
    solutionRows(t);
    makeUpPowerRows(t);
    baseCaseRows(t);
    screeningRows(t);
    reportRows(t);
    storageRows(t);
    transientRows(t);
    overrideRows(t);
    t.eachRow([](FieldRowBase& r) {
        r.captionClass = &TCTGOptions::Class();
        if (std::is_same_v<C, TCTGPrimaryOptions> && hiddenForPrimary(r.field))
            r.availFrom = FieldAvail::Hidden;
    });
    t.install();
    // The override descriptions are the solution application's.
    for (const TSGFieldTypeRec& r : contingencySolutionOptionRows()) {
        auto f = static_cast<uint16_t>(r.TheField);
        FieldDecl& d = cls.declareField(f);
        auto base = d.description;
        d.description = [base, f](const ClassInfo& self, int32_t loc) {
            if (FieldHandledBy_CTGSolutionOptions(f, loc)) {
                uint16_t mf = f;
                int32_t ml = loc;
                ConvertFromCTGOptionToSimSolution(mf, ml);
                return TSimSolutionApplication::Class().sgGetFieldDescription(mf, ml);
            }
            return base ? base(self, loc) : std::string();
        };
    }
}

// The values an exact save of a contingency option class holds: its record
// and the values both classes share (the transient-model settings and the
// description mode have fields too, so trying option lines may change them).
struct SavedCTGValues {
    TCTGDefaults record;
    TCTGSharedValues shared;
};

TApplicationOptionsClass withSharedValues(TApplicationOptionsClass c, TCTGDefaults& (*record)()) {
    c.saveValues = [record]() -> std::shared_ptr<const void> {
        return std::make_shared<const SavedCTGValues>(SavedCTGValues{record(), CTGSharedValues()});
    };
    c.restoreValues = [record](const void* saved) {
        if (!saved) return;
        const auto* s = static_cast<const SavedCTGValues*>(saved);
        record() = s->record;
        CTGSharedValues() = s->shared;
    };
    return c;
}

}  // namespace

void registerCTGOptions(Registry& r) {
    ClassInfo& c = TCTGOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    r.addClass(TCTGPrimaryOptions::Class());
    c.hooks().objectName = [](const ClassInfo&) { return std::string("CTG_Options"); };
    TCTGPrimaryOptions::Class().hooks().objectName = [](const ClassInfo&) {
        return std::string("CTGP_Options");
    };
    buildFields<TCTGOptions>(c);
    buildFields<TCTGPrimaryOptions>(TCTGPrimaryOptions::Class());
    // The SUBDATA section of the overrides.
    auto subClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TSimSolutionApplication::Class()};
    };
    c.hooks().subObjectClasses = subClasses;
    c.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo* sub) {
        return sub == &TSimSolutionApplication::Class() ? TSubObjectClassKind::socRequired
                                                        : TSubObjectClassKind::socOptional;
    };
    RegisterApplicationOptionsClass(
        withSharedValues(makeOptionsClass<TCTGOptions>(&TCTGOptions::GetCTGDefaultsRecord),
                         &TCTGOptions::GetCTGDefaultsRecord),
        TVmAppType::vmaCTG);
    RegisterApplicationOptionsClass(withSharedValues(makeOptionsClass<TCTGPrimaryOptions>(
                                                         &TCTGPrimaryOptions::GetCTGDefaultsRecord),
                                                     &TCTGPrimaryOptions::GetCTGDefaultsRecord),
                                    TVmAppType::vmaCTGPrimary);
    c.seal();
    TCTGPrimaryOptions::Class().seal();
}

}  // namespace kx
