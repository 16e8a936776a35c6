#include "core/captions/Captions.hpp"

#include <atomic>
#include <mutex>

#include "core/captions/FieldNameTable.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/TextUtil.hpp"
#include "core/captions/VariableNameManager.hpp"

namespace kx {

namespace {

struct UnitSettings {
    std::mutex mutex;
    std::atomic<int32_t> displayUnits{0};
    std::atomic<DisplayUnitSource> displayUnitSource{nullptr};
    bool currencySet = false;
    std::string currency;
    std::atomic<ObjectNameResolver> resolver{nullptr};
};

UnitSettings& unitSettings() {
    static UnitSettings s;
    return s;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// The text of the selected language: the primary one with selector 1,
// otherwise the secondary one, or the primary one where that is empty.
std::string selectText(const std::string& primary, const std::string& secondary) {
    if (GetCaptionLanguageSelector() == 1) return primary;
    return secondary.empty() ? primary : secondary;
}

enum class Part { Field, Header, Descr };

std::string entryText(const TVmGeneralEntryCaption* e, Part part) {
    if (!e) return {};
    switch (part) {
        case Part::Field:
            return selectText(e->Field1(), e->Field2());
        case Part::Header:
            return selectText(e->Header1(), e->Header2());
        case Part::Descr:
            return selectText(e->Descr1(), e->Descr2());
    }
    return {};
}

std::string fallback(std::string_view prefix, std::string_view a, std::string_view b) {
    std::string r(prefix);
    r.append(a);
    r.push_back('_');
    r.append(b);
    return r;
}

// The program's own text of a key that the caption list lacks: the
// built-in text of a log, message or dialog key; for a field variable
// ("Name" or "Name:loc") the field's caption in the global field table when
// the name is registered there with one, else the variable itself, the
// location kept either way. An empty variable has none.
std::optional<std::string> builtInText(TSGType list, std::string_view id) {
    if (list != TSGType::sgtVAR && list != TSGType::sgtDIS) {
        std::optional<std::string_view> t = BuiltInCaptionText(list, id);
        if (!t) return std::nullopt;
        return std::string(*t);
    }
    std::string_view variable = textutil::blankTrimmedView(id);
    std::string_view name = variable;
    std::string_view location;
    if (std::size_t colon = variable.find(':'); colon != std::string_view::npos) {
        name = variable.substr(0, colon);
        location = variable.substr(colon);
    }
    if (name.empty()) return std::nullopt;
    const int32_t number = FieldNameTable::FindByName(name);
    std::string caption = number > 0 ? FieldNameTable::Caption(number) : std::string();
    if (caption.empty()) return std::string(variable);
    caption.append(location);
    return caption;
}

// Plain lookup: entry by keys, selected text, placeholders replaced in a
// found text; fall-back (or empty) without one.
std::string lookup(TSGType list, std::string_view id1, std::string_view id2, Part part,
                   std::string_view prefix, bool useFallback, bool placeholders = true) {
    TVmGeneralEntryCaptionList* l = GetCaptionList().ListByType(list);
    std::string text = entryText(l->FindGeneralEntryCaption(id1, id2), part);
    if (text.empty()) {
        // A built-in text answers even when it is empty (a piece of a text
        // with inserted values may be).
        if (std::optional<std::string> own = builtInText(list, id2))
            return placeholders ? ReplaceUnitPlaceholders(*own) : *own;
    }
    if (!text.empty()) return placeholders ? ReplaceUnitPlaceholders(text) : text;
    if (!useFallback) return {};
    return fallback(prefix, id1, id2);
}

constexpr std::string_view kModelExplorerNodes = "ModelExplorerGUINodes";

std::string filterExplanation(std::string_view secondary, std::string_view objectClass, Part part,
                              std::string_view prefix) {
    TVmGeneralEntryCaptionList& cop = GetCaptionList().GetCOPCapList();
    std::string text = entryText(cop.FindGeneralEntryCaption("PREFIX", objectClass), part) +
                       entryText(cop.FindGeneralEntryCaption(secondary, objectClass), part);
    if (!text.empty()) return ReplaceUnitPlaceholders(text);
    std::string r(prefix);
    r.append(secondary);
    r.push_back('/');
    r.append(objectClass);
    return r;
}

std::string joinPieces(TSGType list, std::string_view prefix, std::string_view unit,
                       std::string_view key, std::initializer_list<std::string_view> values) {
    std::string out;
    std::size_t n = 1;
    auto piece = [&](std::size_t i) {
        std::string k(key);
        k += ':';
        k += std::to_string(i);
        return lookup(list, unit, k, Part::Field, prefix, true);
    };
    for (std::string_view v : values) {
        out += piece(n++);
        out.append(v);
    }
    out += piece(n);
    return out;
}

}  // namespace

std::string ReplaceUnitPlaceholders(std::string_view text) {
    std::string s(text);
    if (s.find("ppp") == std::string::npos && s.find("qqq") == std::string::npos &&
        s.find("sss") == std::string::npos && s.find("$$$") == std::string::npos) {
        return s;
    }
    const bool kilo = GetDisplayUnitOption() == 1;
    replaceAll(s, "ppp", kilo ? "kW" : "MW");
    replaceAll(s, "qqq", kilo ? "kvar" : "Mvar");
    replaceAll(s, "sss", kilo ? "kVA" : "MVA");
    replaceAll(s, "$$$", GetCurrencyText());
    return s;
}

int32_t GetDisplayUnitOption() {
    if (DisplayUnitSource source = unitSettings().displayUnitSource.load()) return source();
    return unitSettings().displayUnits.load();
}
void SetDisplayUnitOption(int32_t option) {
    unitSettings().displayUnits = option;
}
void SetDisplayUnitSource(DisplayUnitSource source) {
    unitSettings().displayUnitSource = source;
}

std::string GetCurrencyText() {
    auto& s = unitSettings();
    std::lock_guard lock(s.mutex);
    if (s.currencySet) return s.currency;
    return processFormatSettings().CurrencyString;
}

void SetCurrencyText(std::string text) {
    auto& s = unitSettings();
    std::lock_guard lock(s.mutex);
    s.currency = std::move(text);
    s.currencySet = true;
}

void SetObjectNameResolver(ObjectNameResolver resolver) {
    unitSettings().resolver = resolver;
}

std::string ObjectNameOfClass(const ClassInfo* objectClass) {
    ObjectNameResolver r = unitSettings().resolver.load();
    if (!r || !objectClass) return {};
    return r(objectClass);
}

std::string GetVARFieldCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtVAR, t, v, Part::Field, "FLD::", fb);
}
std::string GetVARHeaderCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtVAR, t, v, Part::Header, "HDR::", fb);
}
std::string GetVARDescriptionCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtVAR, t, v, Part::Descr, "DSC::", fb);
}
std::string GetDISFieldCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtDIS, t, v, Part::Field, "DFL::", fb);
}
std::string GetDISHeaderCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtDIS, t, v, Part::Header, "DHD::", fb);
}
std::string GetDISDescriptionCaptionEx(std::string_view t, std::string_view v, bool fb) {
    return lookup(TSGType::sgtDIS, t, v, Part::Descr, "DDS::", fb);
}

std::string GetVARFieldCaption(std::string_view t, std::string_view v) {
    return GetVARFieldCaptionEx(t, v, true);
}
std::string GetVARHeaderCaption(std::string_view t, std::string_view v) {
    return GetVARHeaderCaptionEx(t, v, true);
}
std::string GetVARDescriptionCaption(std::string_view t, std::string_view v) {
    return GetVARDescriptionCaptionEx(t, v, true);
}
std::string GetDISFieldCaption(std::string_view t, std::string_view v) {
    return GetDISFieldCaptionEx(t, v, true);
}
std::string GetDISHeaderCaption(std::string_view t, std::string_view v) {
    return GetDISHeaderCaptionEx(t, v, true);
}
std::string GetDISDescriptionCaption(std::string_view t, std::string_view v) {
    return GetDISDescriptionCaptionEx(t, v, true);
}

std::string GetLOGCaption(std::string_view unit, std::string_view id) {
    return lookup(TSGType::sgtLOG, unit, id, Part::Field, "LOG::", true);
}
std::string GetMSGCaption(std::string_view unit, std::string_view id) {
    return lookup(TSGType::sgtMSG, unit, id, Part::Field, "MSG::", true);
}
std::string GetPMICaption(std::string_view unit, std::string_view id) {
    return lookup(TSGType::sgtPMI, unit, id, Part::Field, "PMI::", true);
}
std::string GetBMCCaption(std::string_view unit, std::string_view id) {
    return lookup(TSGType::sgtBMC, unit, id, Part::Field, "BMC::", true);
}

std::string GetModelExplorerNodeCaption(std::string_view nodeKey) {
    return lookup(TSGType::sgtMEX, kModelExplorerNodes, nodeKey, Part::Field, "MEX_FLD::", true);
}
std::string GetModelExplorerNodeTabCaption(std::string_view nodeKey) {
    return lookup(TSGType::sgtMEX, kModelExplorerNodes, nodeKey, Part::Header, "MEX_TAB::", true);
}

std::string GetCaseObjectNamePretty(std::string_view name) {
    return lookup(TSGType::sgtCOP, "CaseObjectNamePretty", name, Part::Field, "", false, false);
}
std::string GetDisplayObjectNamePretty(std::string_view name) {
    return lookup(TSGType::sgtDOP, "DisplayObjectNamePretty", name, Part::Field, "", false, false);
}
std::string GetCaseObjectPathPretty(std::string_view) {
    return {};
}
std::string GetDisplayObjectPathPretty(std::string_view) {
    return {};
}

std::string GetSecondaryAdvancedFilterExplanation(std::string_view secondaryClassName,
                                                  std::string_view objectClassName) {
    return filterExplanation(secondaryClassName, objectClassName, Part::Field, "FILADV_EXP::");
}
std::string GetSecondaryDeviceFilterExplanation(std::string_view secondaryClassName,
                                                std::string_view objectClassName) {
    return filterExplanation(secondaryClassName, objectClassName, Part::Header, "FILDEV_EXP::");
}

std::string GetObjectFieldCaptionByName(std::string_view typeName, const ClassInfo* objectClass,
                                        int16_t field, int32_t location, FieldCaptionKind kind,
                                        bool displayObject) {
    using Fn = std::string (*)(std::string_view, std::string_view, bool);
    static constexpr Fn kObject[] = {GetVARFieldCaptionEx, GetVARHeaderCaptionEx,
                                     GetVARDescriptionCaptionEx};
    static constexpr Fn kDisplay[] = {GetDISFieldCaptionEx, GetDISHeaderCaptionEx,
                                      GetDISDescriptionCaptionEx};
    const Fn fn = (displayObject ? kDisplay : kObject)[static_cast<int>(kind)];

    std::string text;
    std::string variable;
    if (GetVariableNameManager().TryGetVariableName(objectClass, TSGFieldTypeRec{field, location},
                                                    variable)) {
        text = fn(typeName, variable, false);
    }
    if (text.empty()) {
        // The field number indexes the global field table; as a 16-bit
        // signed value it is read as its unsigned low bits.
        variable = FieldNameTable::VariableName(static_cast<uint16_t>(field));
        // Without a global name the class's own name at location 0 names
        // the field, so that its caption still names it.
        if (variable.empty() && location != 0)
            GetVariableNameManager().TryGetVariableName(objectClass, TSGFieldTypeRec{field, 0},
                                                        variable);
        if (location != 0) {
            variable += ':';
            variable += std::to_string(location);
        }
        text = fn(typeName, variable, true);
    }
    return text;
}

std::string GetObjectFieldCaption(const ClassInfo* c, int16_t field, int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Field);
}
std::string GetObjectHeaderCaption(const ClassInfo* c, int16_t field, int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Header);
}
std::string GetObjectDescriptionCaption(const ClassInfo* c, int16_t field, int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Description);
}
std::string GetDisplayObjectFieldCaption(const ClassInfo* c, int16_t field, int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Field, true);
}
std::string GetDisplayObjectHeaderCaption(const ClassInfo* c, int16_t field, int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Header, true);
}
std::string GetDisplayObjectDescriptionCaption(const ClassInfo* c, int16_t field,
                                               int32_t location) {
    return GetObjectFieldCaptionByName(ObjectNameOfClass(c), c, field, location,
                                       FieldCaptionKind::Description, true);
}

std::string JoinLOGCaptionPieces(std::string_view unit, std::string_view key,
                                 std::initializer_list<std::string_view> values) {
    return joinPieces(TSGType::sgtLOG, "LOG::", unit, key, values);
}
std::string JoinMSGCaptionPieces(std::string_view unit, std::string_view key,
                                 std::initializer_list<std::string_view> values) {
    return joinPieces(TSGType::sgtMSG, "MSG::", unit, key, values);
}

}  // namespace kx
