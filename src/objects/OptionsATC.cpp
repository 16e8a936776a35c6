#include "objects/OptionsATC.hpp"

#include <cmath>

#include "core/Captions.hpp"
#include "core/MessageLog.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/FieldListText.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNames.hpp"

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

const std::vector<std::string>& meritTexts() {
    static const std::vector<std::string> t = {"NO", "YES", "MERITCLOSE"};
    return t;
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
        return refuse(msg, textutil::intToStr(v) + " not a valid linear calculation method setting");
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

void declareATCFields() {
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, I = TT::SGFieldTypeInteger, R = TT::SGFieldTypeSingle;
    declareOptionField(790, "ATCTransactor", "Transactor", S);
    declareOptionField(663, "ATC_SolMethod", "Solution Method", I);
    declareOptionField(1642, "ATC_ForcePreContRamp", "Force Pre-Contingency Ramping", S);
    declareOptionField(2637, "ATCIterateOnFailedContingency", "Iterate on Failed Contingency", S);
    declareOptionField(664, "ATC_LinCalcMethod", "Linear Calculation Method", S);
    declareOptionField(1643, "ATC_IncludePSPostCont", "Include Phase Shifters Post-Contingency", S);
    declareOptionField(769, "ReactivePowerModel", "Reactive Power Model", S);
    declareOptionField(770, "AllowAmpLimits", "Allow Amp Limits", S);
    declareOptionField(3381, "LinearizeMakeupPower", "Linearize Makeup Power", S);
    declareOptionField(665, "ATC_LimitersSaved", "Transfer Limiters Saved", I);
    declareOptionField(666, "ATC_MaxLimCtg", "Max Limiting Contingencies", I);
    declareOptionField(667, "ATC_MaxLimElements", "Max Limiting Elements", I);
    declareOptionField(669, "ATC_IncBranchCtg", "Include Contingencies", S);
    declareOptionField(668, "ATC_MaxMWLimit", "Max MW Limitation", R);
    declareOptionField(671, "ATC_IgnorePTDFBelow", "Ignore PTDF Below", R);
    declareOptionField(672, "ATC_TransferTol", "Transfer Tolerance", R);
    declareOptionField(723, "ATC_MultipleScenarios", "Multiple Scenarios", S);
    declareOptionField(793, "ATCIgnoreLimitersBelow", "Ignore Limiters Below", R);
    declareOptionField(792, "ATCLimitersToIterateOn", "Limiters To Iterate On", I);
    declareOptionField(832, "VaryLoadConstantPF", "Vary Load Constant PF", S);
    declareOptionField(113, "GenEnforceMWLimits", "Enforce MW Limits", S);
    declareOptionField(902, "ATC_IgnoreBaseLimitations", "Report Base Case Limitations", S);
    declareOptionField(655, "VariableName", "Variable Name", S);
    declareOptionField(1393, "UseMeritOrder", "Use Merit Order", S);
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
    declareATCFields();

    TOptionFieldTable t(c);
    t.captionTableTexts(true);
    TRecordOptionEntries<TATCDefaults> rec(t, &ATCDefaults);

    optText(
        t, 790, 0, [] { return TATCOptions::GetATCSeller(); },
        alwaysText([](const std::string& v) { TATCOptions::SetATCSeller(v); }))
        .withLevel(10);
    optText(
        t, 790, 1, [] { return TATCOptions::GetATCBuyer(); },
        alwaysText([](const std::string& v) { TATCOptions::SetATCBuyer(v); }))
        .withLevel(10);
    rec.integer(663, 0, -1, &TATCDefaults::ATCSolutionMethod, TATCOptions::SetATCSolutionMethod);
    rec.boolean(1642, 0, &TATCDefaults::ForcePreContingencyRamping);
    rec.boolean(2637, 0, &TATCDefaults::IterateOnFailedContingency);
    {
        TOptionEntry& e = t.add(664, 0);
        e.get = [](int32_t, int32_t) -> std::string {
            switch (TATCOptions::GetLinearCalcMethod()) {
                case 0:
                    return "0";  // no keyword of its own; the integer text writes it
                case 2:
                    return "DCPS";
                default:
                    return "DC";
            }
        };
        e.put = [](const std::string& text, std::string& msg) {
            std::string u = upTrim(text);
            if (u == "DC") return TATCOptions::SetLinearCalcMethod(1, msg);
            if (u == "DCPS") return TATCOptions::SetLinearCalcMethod(2, msg);
            return TATCOptions::SetLinearCalcMethod(
                TextToInteger(u, TATCOptions::GetLinearCalcMethod()), msg);
        };
        e.value = [] { return static_cast<double>(TATCOptions::GetLinearCalcMethod()); };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"DC", "DCPS"};
            },
            [] { d().LinearCalcMethod = TATCOptions::GetLinearCalcMethod() == 1 ? 2 : 1; });
    }
    rec.boolean(1643, 0, &TATCDefaults::IncludePSPostContingency);
    {
        TOptionEntry& e = t.add(769, 0);
        e.get = [](int32_t, int32_t) -> std::string {
            switch (d().ReactivePowerModel) {
                case 1:
                    return "ConstVolt";
                case 2:
                    return "ConstMvar";
                default:
                    return "Ignore";
            }
        };
        e.put = [](const std::string& text, std::string&) {
            std::string u = upTrim(text);
            if (u == "CONSTVOLT")
                d().ReactivePowerModel = 1;
            else if (u == "CONSTMVAR")
                d().ReactivePowerModel = 2;
            else if (u == "IGNORE")
                d().ReactivePowerModel = 0;
            else {
                int32_t v = TextToInteger(u, d().ReactivePowerModel);
                if (v >= 0 && v <= 2) d().ReactivePowerModel = static_cast<uint8_t>(v);
            }
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"ConstVolt", "ConstMvar", "Ignore"};
            },
            [] {
                d().ReactivePowerModel = static_cast<uint8_t>((d().ReactivePowerModel + 1) % 3);
            });
    }
    rec.boolean(770, 0, &TATCDefaults::AllowAmpLimits);
    rec.boolean(3381, 0, &TATCDefaults::LinearizeMakeupPower);
    rec.integer(665, 0, -1, &TATCDefaults::TransferLimSave, TATCOptions::SetTransferLimSave);
    rec.integer(666, 0, -1, &TATCDefaults::MaxLimCtg, TATCOptions::SetMaxLimCtg);
    rec.integer(667, 0, -1, &TATCDefaults::MaxLimElement, TATCOptions::SetMaxLimElement);
    rec.boolean(669, 0, &TATCDefaults::IncludeBranchCTG);
    rec.real(668, 0, &TATCDefaults::MaxMWLimitation, TATCOptions::SetMaxMWLimitation);
    for (int32_t loc : {0, 1}) {
        float TATCDefaults::*m =
            loc == 0 ? &TATCDefaults::IgnoreOTDFBelow : &TATCDefaults::IgnorePTDFBelow;
        auto set = loc == 0 ? TATCOptions::SetIgnoreOTDFBelow : TATCOptions::SetIgnorePTDFBelow;
        TOptionEntry& e = t.add(671, loc);
        // Shown and entered in percent, kept as a fraction.
        e.get = [m](int32_t digits, int32_t decimals) {
            return FormatReal(static_cast<double>(d().*m) * 100.0, digits, decimals);
        };
        e.put = [m, set](const std::string& text, std::string& msg) {
            return set(TextToReal(text, static_cast<double>(d().*m) * 100.0) / 100.0, msg);
        };
        e.value = [m] { return static_cast<double>(d().*m) * 100.0; };
    }
    rec.real(672, 0, &TATCDefaults::TransferTol, TATCOptions::SetTransferTol);
    rec.boolean(723, 0, &TATCDefaults::MultipleScenarios);
    rec.boolean(723, 1, &TATCDefaults::OnlyMonitorMultipleScenariosLimits);
    rec.real(793, 0, &TATCDefaults::IgnoreLimitersBelow,
             always([](double v) { d().IgnoreLimitersBelow = static_cast<float>(v); }));
    rec.integer(792, 0, -1, &TATCDefaults::LimitersToIterateOn,
                TATCOptions::SetLimitersToIterateOn);
    rec.boolean(832, 0, &TATCDefaults::VaryLoadConstantPF);
    rec.boolean(113, 0, &TATCDefaults::ReportGenLimits);
    rec.boolean(113, 1, &TATCDefaults::AllowGenLimitEnforcementForSingleLinear);
    rec.boolean(902, 0, &TATCDefaults::ReportBaseCaseLimits);
    optText(
        t, 655, 0, [] { return TATCOptions::GetVariableNameToShowInMultiScenarioGrid(); },
        alwaysText([](const std::string& v) {
            TATCOptions::SetVariableNameToShowInMultiScenarioGrid(v);
        }));
    for (int32_t loc : {0, 1}) {
        uint8_t TATCDefaults::*m = loc == 0 ? &TATCDefaults::UseEconomicMeritOrderSource
                                            : &TATCDefaults::UseEconomicMeritOrderSink;
        TOptionEntry& e = t.add(1393, loc);
        e.get = [m](int32_t, int32_t) -> std::string {
            uint8_t v = d().*m;
            return v < meritTexts().size() ? meritTexts()[v] : std::string();
        };
        e.put = [m](const std::string& text, std::string&) {
            int i = keywordIndex(upTrim(text), meritTexts());
            if (i >= 0) d().*m = static_cast<uint8_t>(i);
            return true;
        };
        e.toggled([](std::vector<std::string>& ch) { ch = meritTexts(); },
                  [m] {
                      uint8_t& v = d().*m;
                      if (v <= 2) v = static_cast<uint8_t>((v + 1) % 3);
                  });
    }
    for (uint16_t f : {113, 671, 723, 790, 1393}) {
        t.setMaxLoc(f, 1);
        t.acceptOtherLocations(f);
    }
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
