#include "objects/options/OptionsATC.hpp"

#include <cmath>

#include "core/captions/Captions.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TATCOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TRLScenarioName, TVmObject)
KX_VM_CLASS_DEFINE(TGScenarioName, TVmObject)
KX_VM_CLASS_DEFINE(TIScenarioName, TVmObject)
KX_VM_CLASS_DEFINE(TATCMemo, TVmObject)

TATCDefaults& ATCDefaults() {
    static TATCDefaults r;
    return r;
}

const TATCDefaults& ATCFactorySettings() {
    static const TATCDefaults f;
    return f;
}

namespace {

TATCDefaults& d() {
    return ATCDefaults();
}

TATCScenarioNameArray& namesOf(TATCScenarioAxis axis) {
    switch (axis) {
        case TATCScenarioAxis::G:
            return d().GScenarioNames;
        case TATCScenarioAxis::I:
            return d().IScenarioNames;
        case TATCScenarioAxis::RL:
            break;
    }
    return d().RLScenarioNames;
}

const char* prefixOf(TATCScenarioAxis axis) {
    switch (axis) {
        case TATCScenarioAxis::G:
            return "G";
        case TATCScenarioAxis::I:
            return "I";
        case TATCScenarioAxis::RL:
            break;
    }
    return "RL";
}

bool refuse(std::string& msg, std::string text) {
    msg = std::move(text);
    return false;
}

// The transfer-limiter class, when the program has one.
const ClassInfo* transferLimiterClass() {
    return Registry::global().findClassByName("TTransferLimiter");
}

}  // namespace

// ---------------------------------------------------------------------
// Setters

bool TATCOptions::SetATCSolutionMethod(int32_t v, std::string& msg) {
    if (v < 0 || v > 2)
        return refuse(msg, textutil::intToStr(v) + " not a valid ATC solution method setting");
    d().ATCSolutionMethod = v;
    return true;
}

int32_t TATCOptions::GetLinearCalcMethod() {
    int32_t& v = d().LinearCalcMethod;
    if (v < 0 || v > 2) v = ATCFactorySettings().LinearCalcMethod;
    return v;
}

bool TATCOptions::SetLinearCalcMethod(int32_t v, std::string& msg) {
    if (v < 0 || v > 2)
        return refuse(msg,
                      textutil::intToStr(v) + " not a valid linear calculation method setting");
    d().LinearCalcMethod = v;
    return true;
}

bool TATCOptions::SetTransferLimSave(int32_t v, std::string& msg) {
    if (v < 0) return refuse(msg, "Cannot specify negative transfer limiters to save");
    d().TransferLimSave = v;
    return true;
}

bool TATCOptions::SetMaxLimCtg(int32_t v, std::string& msg) {
    if (v < 0) return refuse(msg, "Cannot specify negative maximum limiting contingencies");
    d().MaxLimCtg = v;
    return true;
}

bool TATCOptions::SetMaxLimElement(int32_t v, std::string& msg) {
    if (v < 0) return refuse(msg, "Cannot specify negative maximum limiting elements");
    d().MaxLimElement = v;
    return true;
}

bool TATCOptions::SetMaxMWLimitation(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Cannot specify negative maximum MW limitation");
    d().MaxMWLimitation = static_cast<float>(v);
    return true;
}

bool TATCOptions::SetIgnoreOTDFBelow(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Cannot set ignore below OTDF % negative");
    d().IgnoreOTDFBelow = static_cast<float>(v);
    return true;
}

bool TATCOptions::SetIgnorePTDFBelow(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Cannot set ignore below PTDF % negative");
    d().IgnorePTDFBelow = static_cast<float>(v);
    return true;
}

bool TATCOptions::SetTransferTol(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Cannot set transfer tolerance negative");
    d().TransferTol = static_cast<float>(v);
    return true;
}

bool TATCOptions::SetLimitersToIterateOn(int32_t v, std::string& msg) {
    if (v < 1) return refuse(msg, "Cannot set Limiters To Iterate On to zero or less.");
    d().LimitersToIterateOn = v;
    return true;
}

bool TATCOptions::SetMaxIterations(int32_t v, std::string& msg) {
    if (v < 1) return refuse(msg, "Cannot set maximum iterations to zero or less.");
    d().MaxIterations = v;
    return true;
}

std::string TATCOptions::GetVariableNameToShowInMultiScenarioGrid() {
    const ClassInfo* cls = transferLimiterClass();
    if (!cls) return {};
    return GetVariableNameForClass(cls,
                                   static_cast<uint16_t>(d().sgFieldTypeToShowInMultiScenarioGrid),
                                   d().BuslocToShowInMultiScenarioGrid);
}

bool TATCOptions::SetVariableNameToShowInMultiScenarioGrid(const std::string& name) {
    uint16_t field = 0;
    int32_t loc = 0;
    const ClassInfo* cls = transferLimiterClass();
    if (!cls || !FindFieldForClassByVariableName(cls, name, field, loc)) {
        field = 0;
        loc = 0;
    }
    d().sgFieldTypeToShowInMultiScenarioGrid = static_cast<int16_t>(field);
    d().BuslocToShowInMultiScenarioGrid = loc;
    return true;
}

// ---------------------------------------------------------------------
// Scenario names

std::string TATCOptions::GetScenarioName(TATCScenarioAxis axis, int32_t index) {
    if (index < 0 || index >= kATCScenarioCount) return {};
    const std::string& s = namesOf(axis)[static_cast<std::size_t>(index)];
    if (!s.empty()) return s;
    return prefixOf(axis) + textutil::intToStr(index);
}

void TATCOptions::SetScenarioName(TATCScenarioAxis axis, int32_t index, const std::string& name) {
    if (index < 0 || index >= kATCScenarioCount) return;
    std::string& slot = namesOf(axis)[static_cast<std::size_t>(index)];
    const std::string prefix = prefixOf(axis);
    const std::string trimmed = textutil::trim(name);
    if (textutil::upper(name) == prefix + textutil::intToStr(index) || trimmed.empty()) {
        slot.clear();
        return;
    }
    if (trimmed.size() > prefix.size() && textutil::startsWithNoCase(trimmed, prefix)) {
        int32_t n = 0;
        if (textutil::tryParseInt(trimmed.substr(prefix.size()), n) && n >= 0 &&
            n < kATCScenarioCount) {
            // A default name of another index would be read as that index.
            slot = "_" + trimmed;
            return;
        }
    }
    slot = name;
}

void TATCOptions::ClearAllScenarioNames() {
    for (TATCScenarioNameArray* a :
         {&d().RLScenarioNames, &d().GScenarioNames, &d().IScenarioNames})
        for (std::string& s : *a)
            s.clear();
}

// ---------------------------------------------------------------------
// Resets

void TATCOptions::resetCaseSpecificOptions() {
    d().LinearCalcMethod = ATCFactorySettings().LinearCalcMethod;
    ClearAllScenarioNames();
}

void TATCOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    const TATCDefaults& f = ATCFactorySettings();
    TATCDefaults& v = d();
    // Everything that is not case-specific; the scenario names and the
    // linear method were set by the reset.
    const int32_t method = v.LinearCalcMethod;
    TATCScenarioNameArray rl, g, i;
    rl.swap(v.RLScenarioNames);
    g.swap(v.GScenarioNames);
    i.swap(v.IScenarioNames);
    v = f;
    v.LinearCalcMethod = method;
    v.RLScenarioNames.swap(rl);
    v.GScenarioNames.swap(g);
    v.IScenarioNames.swap(i);
}

// ---------------------------------------------------------------------
// SUBDATA

namespace {

bool isEndOfSubdata(const std::string& line) {
    return textutil::upper(line.substr(0, 10)) == "</SUBDATA>";
}

std::string subdataWarning(const std::string& keyStem, const std::string& objName,
                           const std::string& line) {
    return GetLOGCaption("ATCAppUnit", keyStem + ":1") + objName +
           GetLOGCaption("ATCAppUnit", keyStem + ":2") + line +
           GetLOGCaption("ATCAppUnit", keyStem + ":3");
}

bool scenarioAxisOf(const ClassInfo* cls, TATCScenarioAxis& axis) {
    if (cls == &TRLScenarioName::Class()) {
        axis = TATCScenarioAxis::RL;
        return true;
    }
    if (cls == &TGScenarioName::Class()) {
        axis = TATCScenarioAxis::G;
        return true;
    }
    if (cls == &TIScenarioName::Class()) {
        axis = TATCScenarioAxis::I;
        return true;
    }
    return false;
}

// The next line that is neither blank nor a comment, trimmed.
bool nextLine(TTextLineSource& file, std::string& line) {
    while (file.readLine(line)) {
        line = textutil::trim(line);
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        return true;
    }
    return false;
}

}  // namespace

bool TATCOptions::ReadSubObjectsFromLines(TTextLineSource& file, char delimiter,
                                          const ClassInfo* cls, TCircularListBoxGeneric* log) {
    TATCScenarioAxis axis{};
    const bool names = cls && scenarioAxisOf(cls, axis);
    if (!names && cls != &TATCMemo::Class()) return false;
    std::string line;
    if (names) {
        const std::string objName = cls->objectName();
        while (nextLine(file, line)) {
            if (isEndOfSubdata(line)) return true;
            auto fields = ReadFieldListString(line, delimiter);
            if (!fields || fields->size() < 2) {
                if (log)
                    log->Add(
                        subdataWarning("VmS_Log_WarningInATCOptionssubdatathelinedoesnothaveenough",
                                       objName, line),
                        true);
                continue;
            }
            int32_t index = 0;
            if (!textutil::tryParseInt(textutil::trim((*fields)[0]), index)) {
                if (log)
                    log->Add(
                        subdataWarning("VmS_Log_WarningInATCOptionssubdatathelinehasaninvalidsynta",
                                       objName, line),
                        true);
                continue;
            }
            SetScenarioName(axis, index, (*fields)[1]);
        }
        return false;
    }
    std::string memo;
    bool first = true;
    while (nextLine(file, line)) {
        if (isEndOfSubdata(line)) {
            d().Memo = DecodeLineBreaks(memo);
            return true;
        }
        if (!first) memo += "\r\n";
        memo += line;
        first = false;
    }
    return false;
}

bool TATCOptions::ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) {
    return ReadSubObjectsToMessageLog(
        reader, [&](TTextLineSource& lines, TCircularListBoxGeneric* log) {
            return ReadSubObjectsFromLines(lines, delimiter, cls, log);
        });
}

void TATCOptions::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                  const ClassInfo* cls, int indent) const {
    const std::string pad(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
    TATCScenarioAxis axis{};
    if (cls && scenarioAxisOf(cls, axis)) {
        const TATCScenarioNameArray& a = namesOf(axis);
        bool any = false;
        for (int32_t i = 0; i < kATCScenarioCount; ++i) {
            const std::string& s = a[static_cast<std::size_t>(i)];
            if (s.empty()) continue;
            if (!any) {
                lines.push_back(pad + "<SUBDATA " + cls->objectName() + ">");
                lines.push_back(pad + "  //index   Name");
                any = true;
            }
            lines.push_back(pad + "  " + textutil::intToStr(i) + delimiter + "\"" + s + "\"");
        }
        if (any) lines.push_back(pad + "</SUBDATA>");
        return;
    }
    if (cls == &TATCMemo::Class()) {
        const std::string memo = d().Memo;
        if (memo.empty()) return;
        lines.push_back(pad + "<SUBDATA ATCMemo>");
        lines.push_back(pad + "  //Memo");
        lines.push_back(pad + "  " + EncodeLineBreaks(memo));
        lines.push_back(pad + "</SUBDATA>");
    }
}

// ---------------------------------------------------------------------
// Registration

namespace {

void registerScenarioClass(Registry& r, ClassInfo& c, const char* name, const char* pretty) {
    if (c.sealed()) return;
    r.addClass(c);
    const std::string objName = name;
    const std::string prettyName = pretty ? pretty : "";
    c.hooks().objectName = [objName](const ClassInfo&) { return objName; };
    if (pretty) {
        c.hooks().objectNamePretty = [objName, prettyName](const ClassInfo&) {
            std::string s = GetCaseObjectNamePretty(objName);
            return s.empty() || s == objName ? prettyName : s;
        };
        c.hooks().objectPathPretty = [objName](const ClassInfo&, TVmGenericDataModel*) {
            std::string s = GetCaseObjectPathPretty(objName);
            return s.empty() ? std::string("ATC") : s;
        };
    }
    c.seal();
}

using A = TATCOptions;
using D = TATCDefaults;
constexpr auto R = &ATCDefaults;

// 664: "DC" 1, "DCPS" 2, else a number; written as its keyword (0 has
// none and is written as the number).
std::string linearMethodText(const A&, const FieldTextArgs&) {
    switch (A::GetLinearCalcMethod()) {
        case 0:
            return "0";
        case 2:
            return "DCPS";
        default:
            return "DC";
    }
}
bool putLinearMethod(A&, int32_t, const std::string& text, std::string& msg) {
    std::string u = textutil::upperTrim(text);
    if (u == "DC") return A::SetLinearCalcMethod(1, msg);
    if (u == "DCPS") return A::SetLinearCalcMethod(2, msg);
    return A::SetLinearCalcMethod(TextToInteger(u, A::GetLinearCalcMethod()), msg);
}

// 769: a keyword or a number 0 to 2; anything else is ignored.
bool putReactiveModel(A&, int32_t, const std::string& text, std::string&) {
    std::string u = textutil::upperTrim(text);
    uint8_t& m = d().ReactivePowerModel;
    if (u == "CONSTVOLT")
        m = 1;
    else if (u == "CONSTMVAR")
        m = 2;
    else if (u == "IGNORE")
        m = 0;
    else {
        int32_t v = TextToInteger(u, m);
        if (v >= 0 && v <= 2) m = static_cast<uint8_t>(v);
    }
    return true;
}

// 671: the PTDF and OTDF thresholds, shown and entered in percent and kept
// as fractions.
template <float D::*M>
std::optional<double> percentOf(const A&, int32_t) {
    return static_cast<double>(d().*M) * 100.0;
}
template <bool (*Set)(double, std::string&)>
bool setPercent(A&, int32_t, double v, std::string& msg) {
    return Set(v / 100.0, msg);
}

// Transfer limiters (how many are kept, the thresholds below which they
// are ignored, iteration and reporting), scenarios and merit-order
// ramping.
void limiterRows(FieldTable<A>& t) {
    t.integer<R, &D::TransferLimSave, &A::SetTransferLimSave>(665, 0, "ATC_LimitersSaved")
        .caption("Transfer Limiters Saved");
    t.integer<R, &D::MaxLimCtg, &A::SetMaxLimCtg>(666, 0, "ATC_MaxLimCtg")
        .caption("Max Limiting Contingencies");
    t.integer<R, &D::MaxLimElement, &A::SetMaxLimElement>(667, 0, "ATC_MaxLimElements")
        .caption("Max Limiting Elements");
    t.yesNo<R, &D::IncludeBranchCTG>(669, 0, "ATC_IncBranchCtg").caption("Include Contingencies");
    t.real<R, &D::MaxMWLimitation, &A::SetMaxMWLimitation>(668, 0, "ATC_MaxMWLimit")
        .caption("Max MW Limitation");
    t.real(671, 0, "ATC_IgnorePTDFBelow", percentOf<&D::IgnoreOTDFBelow>,
           setPercent<&A::SetIgnoreOTDFBelow>)
        .caption("Ignore PTDF Below");
    t.real(671, 1, nullptr, percentOf<&D::IgnorePTDFBelow>, setPercent<&A::SetIgnorePTDFBelow>);
    t.real<R, &D::TransferTol, &A::SetTransferTol>(672, 0, "ATC_TransferTol")
        .caption("Transfer Tolerance");
    t.yesNo<R, &D::MultipleScenarios>(723, 0, "ATC_MultipleScenarios")
        .caption("Multiple Scenarios");
    t.yesNo<R, &D::OnlyMonitorMultipleScenariosLimits>(723, 1, nullptr);
    t.real<R, &D::IgnoreLimitersBelow>(793, 0, "ATCIgnoreLimitersBelow")
        .caption("Ignore Limiters Below");
    t.integer<R, &D::LimitersToIterateOn, &A::SetLimitersToIterateOn>(792, 0,
                                                                      "ATCLimitersToIterateOn")
        .caption("Limiters To Iterate On");
    t.yesNo<R, &D::VaryLoadConstantPF>(832, 0, "VaryLoadConstantPF")
        .caption("Vary Load Constant PF");
    t.yesNo<R, &D::ReportGenLimits>(113, 0, "GenEnforceMWLimits").caption("Enforce MW Limits");
    t.yesNo<R, &D::AllowGenLimitEnforcementForSingleLinear>(113, 1, nullptr);
    t.yesNo<R, &D::ReportBaseCaseLimits>(902, 0, "ATC_IgnoreBaseLimitations")
        .caption("Report Base Case Limitations");
    t.text(
         655, 0, "VariableName",
         [](const A&, int32_t) { return A::GetVariableNameToShowInMultiScenarioGrid(); },
         &fieldrow::setTextThrough<&A::SetVariableNameToShowInMultiScenarioGrid, A>)
        .caption("Variable Name");
    t.keyword<R, &D::UseEconomicMeritOrderSource>(1393, 0, "UseMeritOrder",
                                                  {"NO", "YES", "MERITCLOSE"})
        .caption("Use Merit Order");
    t.keyword<R, &D::UseEconomicMeritOrderSink>(1393, 1, nullptr, {"NO", "YES", "MERITCLOSE"});
}

void declareATCRows(FieldTable<A>& t) {
    t.optionClass();
    t.captionTableTexts(true);
    t.text<R, &D::ATCSeller>(790, 0, "ATCTransactor").caption("Transactor").level(10);
    t.text<R, &D::ATCBuyer>(790, 1, nullptr).level(10);
    t.integer<R, &D::ATCSolutionMethod, &A::SetATCSolutionMethod>(663, 0, "ATC_SolMethod")
        .caption("Solution Method");
    t.yesNo<R, &D::ForcePreContingencyRamping>(1642, 0, "ATC_ForcePreContRamp")
        .caption("Force Pre-Contingency Ramping");
    t.yesNo<R, &D::IterateOnFailedContingency>(2637, 0, "ATCIterateOnFailedContingency")
        .caption("Iterate on Failed Contingency");
    t.integer(664, 0, "ATC_LinCalcMethod",
              [](const A&, int32_t) -> std::optional<double> { return A::GetLinearCalcMethod(); })
        .type(TSGFieldTypeType::SGFieldTypeString)
        .caption("Linear Calculation Method")
        .format(linearMethodText)
        .put(putLinearMethod)
        .toggle(
            [](const A&, int32_t, std::vector<std::string>& ch) {
                ch = {"DC", "DCPS"};
            },
            [](A&, int32_t) { d().LinearCalcMethod = A::GetLinearCalcMethod() == 1 ? 2 : 1; });
    t.yesNo<R, &D::IncludePSPostContingency>(1643, 0, "ATC_IncludePSPostCont")
        .caption("Include Phase Shifters Post-Contingency");
    t.keyword<R, &D::ReactivePowerModel>(769, 0, "ReactivePowerModel",
                                         {"Ignore", "ConstVolt", "ConstMvar"})
        .caption("Reactive Power Model")
        .put(putReactiveModel)
        .toggle(
            [](const A&, int32_t, std::vector<std::string>& ch) {
                ch = {"ConstVolt", "ConstMvar", "Ignore"};
            },
            nullptr);
    t.yesNo<R, &D::AllowAmpLimits>(770, 0, "AllowAmpLimits").caption("Allow Amp Limits");
    t.yesNo<R, &D::LinearizeMakeupPower>(3381, 0, "LinearizeMakeupPower")
        .caption("Linearize Makeup Power");
    limiterRows(t);
    for (uint16_t f : {113, 671, 723, 790, 1393}) {
        t.maxLoc(f, 1);
        t.acceptOtherLocations(f);
    }
}

}  // namespace

void registerATCOptions(Registry& r) {
    ClassInfo& c = TATCOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    registerScenarioClass(r, TRLScenarioName::Class(), "RLScenarioName", "RL Scenario Name");
    registerScenarioClass(r, TGScenarioName::Class(), "GScenarioName", "G Scenario Name");
    registerScenarioClass(r, TIScenarioName::Class(), "IScenarioName", "I Scenario Name");
    registerScenarioClass(r, TATCMemo::Class(), "ATCMemo", nullptr);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("ATC_Options"); };
    FieldTable<TATCOptions> t(c);
    declareATCRows(t);
    t.install();

    // Header and description of fields outside the table: none.
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
    setOptionSubObjectClasses(
        c,
        {&TRLScenarioName::Class(), &TGScenarioName::Class(), &TIScenarioName::Class(),
         &TATCMemo::Class()},
        {&TRLScenarioName::Class(), &TGScenarioName::Class(), &TIScenarioName::Class()});
    RegisterApplicationOptionsClass(makeOptionsClass<TATCOptions>(&ATCDefaults),
                                    TVmAppType::vmaATC);
    c.seal();
}

}  // namespace kx
