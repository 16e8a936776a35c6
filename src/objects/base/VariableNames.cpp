#include "objects/base/VariableNames.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/SupplementalData.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

std::map<uint16_t, SpecialFieldLocations>& specialFields() {
    static std::map<uint16_t, SpecialFieldLocations> m;
    return m;
}

using SubstKey = std::tuple<const ClassInfo*, uint16_t, int32_t>;
std::map<SubstKey, std::pair<uint16_t, int32_t>>*& substitutions() {
    static std::map<SubstKey, std::pair<uint16_t, int32_t>>* table = nullptr;
    return table;
}

const ClassInfo* orRoot(const ClassInfo* cls) {
    return cls ? cls : &TVmObject::Class();
}

// 2256 is the name field of the supplemental data classes themselves.
bool supplementalNameField(const ClassInfo* cls) {
    return cls == &TVmSupplementalData::Class() || cls == &TVmSupplementalDataAssignment::Class() ||
           !cls->AllowContainmentInSupplementalData();
}

std::string tableNameWithLocation(uint16_t field, int32_t loc, bool force) {
    std::string name = globalFieldName(field);
    if (loc != 0 || force) name += ":" + std::to_string(loc);
    return name;
}

void fail(uint16_t& field, int32_t& loc, int32_t& width, int32_t& decimals) {
    field = 0;
    loc = 0;
    width = 0;
    decimals = 0;
}

int32_t parseOrMinusOne(const std::string& s) {
    int32_t v = 0;
    return textutil::tryParseInt(s, v) ? v : -1;
}

// Resolves a location text; false when it stays unresolved.
bool resolveLocationText(const ClassInfo* cls, uint16_t field, const std::string& text,
                         int32_t& loc, bool allowCheckAllFields, const TVmObject* owner) {
    int32_t v = 0;
    if (textutil::tryParseInt(text, v)) {
        loc = v;
        return loc >= 0;
    }
    std::string t = textutil::trim(text);
    if (!textutil::unquote(t, '\'')) textutil::unquote(t, '"');
    loc = -1;
    if (textutil::upperTrim(t) == "ALL") return allowCheckAllFields;
    if (cls == &TVmObject::Class()) return false;
    auto it = specialFields().find(field);
    if (it != specialFields().end() && it->second.find) {
        loc = it->second.find(cls, field, t);
    } else if (owner) {
        if (TVmGenericDataModel* dm = owner->getDataModel())
            if (TVmObject* obj = dm->FindObjectFromSimpleString(t))
                loc = owner->getBusLocFromObject(obj);
    }
    return loc >= 0;
}

}  // namespace

void registerSpecialFieldLocations(uint16_t field, SpecialFieldLocations s) {
    specialFields()[field] = std::move(s);
}

std::string GetLocationNameForField(const ClassInfo* cls, uint16_t field, int32_t loc) {
    auto it = specialFields().find(field);
    if (it == specialFields().end() || !it->second.name) return {};
    return it->second.name(orRoot(cls), field, loc);
}

std::string BuildVariableName(const ClassInfo* clsIn, uint16_t field, int32_t loc,
                              bool forceLocation) {
    const ClassInfo* cls = orRoot(clsIn);
    const ObjectSwitches& sw = objectSwitches();
    if ((sw.UseNewVariableNames || cls->AlwaysUseRegisteredVariableNames(field, loc)) &&
        !cls->NeverUseRegisteredVariableNames()) {
        std::string name;
        if (GetVmVariableNameManager().TryGetVariableName(cls, TSGFieldTypeRec{field, loc}, name))
            return name;
    }
    if (field == 2256) {
        if (supplementalNameField(cls)) return tableNameWithLocation(field, loc, forceLocation);
        TVmSupplementalClassification* c = SupplementalClassifications().item(loc);
        return c && c->CanContainVmObjectType(cls) ? c->ClassificationObjectName() : std::string();
    }
    if (field == 4357 || field == 4358) {
        TVmSupplementalClassification* c = SupplementalClassifications().item(loc);
        if (c && c->CanAssignVmObjectType(cls))
            return c->ClassificationObjectName() + (field == 4357 ? "_Append" : "_Assign");
        return {};
    }
    std::string name = globalFieldName(field);
    std::string suffix;
    if (sw.UseDefinedNamesInVariableNames) suffix = GetLocationNameForField(cls, field, loc);
    if (suffix.empty() && (loc != 0 || forceLocation)) suffix = std::to_string(loc);
    if (!suffix.empty()) name += ":" + suffix;
    return name;
}

std::string GetVariableNameForClass(const ClassInfo* cls, uint16_t field, int32_t loc) {
    return BuildVariableName(orRoot(cls), field, loc, false);
}

std::string GetVariableNameForClassEx(const ClassInfo* cls, uint16_t field, int32_t loc,
                                      bool forceLocation) {
    return BuildVariableName(orRoot(cls), field, loc, forceLocation);
}

std::string GetVariableNameForObject(const TVmObject* obj, uint16_t field, int32_t loc) {
    return BuildVariableName(obj ? &obj->classInfo() : &TVmObject::Class(), field, loc, false);
}

bool FindFieldByVariableName(const ClassInfo* clsIn, const std::string& nameIn, uint16_t& field,
                             int32_t& loc, int32_t& width, int32_t& decimals,
                             bool allowCheckAllFields, const TVmObject* owner) {
    const ClassInfo* cls = orRoot(clsIn);
    field = 0;
    loc = 0;
    width = -1;
    decimals = -1;
    std::string name = nameIn;
    textutil::unquote(name, '"');
    if (allowCheckAllFields && textutil::upper(textutil::replaceAll(name, " ", "")) == "ALL") {
        loc = -2;
        return true;
    }
    std::vector<std::string> parts = textutil::splitQuoted(name, ':', '"');
    if (parts.empty() || (parts.size() == 1 && textutil::trim(parts[0]).empty())) {
        fail(field, loc, width, decimals);
        return false;
    }
    std::string locText;
    bool hasLocText = false;
    TSGFieldTypeRec rec;
    const bool registered =
        GetVmVariableNameManager().TryGetFieldRec(cls, textutil::trim(parts[0]), rec);
    if (registered) {
        field = static_cast<uint16_t>(rec.TheField);
        loc = rec.busloc;
        if (parts.size() == 2) {
            locText = parts[1];
            hasLocText = true;
        } else if (parts.size() == 3) {
            width = parseOrMinusOne(parts[1]);
            decimals = parseOrMinusOne(parts[2]);
        } else if (parts.size() >= 4) {
            locText = parts[1];
            hasLocText = true;
            width = parseOrMinusOne(parts[2]);
            decimals = parseOrMinusOne(parts[3]);
        }
    } else {
        std::string key = textutil::upperTrim(parts[0]);
        if (key == "CUSTOMSINGLE") key = "CUSTOMFLOAT";
        if (key == "BGCALCFIELD") key = "CALCFIELD";
        int number = findGlobalFieldByName(key);
        if (number < 0 && textutil::startsWithNoCase(key, "VM")) {
            key = key.substr(2);
            number = findGlobalFieldByName(key);
        }
        if (number <= 0) {
            // A supplemental classification named by its variable name.
            uint16_t f = 2256;
            if (textutil::endsWithNoCase(key, "_APPEND")) {
                f = 4357;
                key = key.substr(0, key.size() - 7);
            } else if (textutil::endsWithNoCase(key, "_ASSIGN")) {
                f = 4358;
                key = key.substr(0, key.size() - 7);
            }
            int pos = -1;
            if (SupplementalClassifications().FindByVariableName(key, pos) && pos >= 0) {
                field = f;
                loc = pos;
                return true;
            }
            fail(field, loc, width, decimals);
            return false;
        }
        field = static_cast<uint16_t>(number);
        if (parts.size() >= 2) {
            locText = parts[1];
            hasLocText = true;
        }
        if (parts.size() >= 3) width = parseOrMinusOne(parts[2]);
        if (parts.size() >= 4) decimals = parseOrMinusOne(parts[3]);
    }
    if (hasLocText && !resolveLocationText(cls, field, locText, loc, allowCheckAllFields, owner)) {
        fail(field, loc, width, decimals);
        return false;
    }
    cls->sgFieldChangeVariableForOldFileSupport(field, loc);
    // A name the class registered, at its registered location, is a field
    // the class answers even where no chooser offers it (retired options
    // such as the DC var correction): only other names and locations must
    // be offered.
    if (registered && !hasLocText) return true;
    if (loc != -1 && cls != &TVmObject::Class() && !cls->sgBusLocIncreasesDynamically(field) &&
        !cls->sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(field, loc)) {
        int32_t maxLoc = 0;
        std::string caption = cls->SGGetFieldAvail(field, loc, maxLoc, nullptr);
        if (caption.empty() || loc > maxLoc) {
            fail(field, loc, width, decimals);
            return false;
        }
    }
    return true;
}

bool FindFieldByVariableNameForObject(const TVmObject* obj, const std::string& name,
                                      uint16_t& field, int32_t& loc, int32_t& width,
                                      int32_t& decimals, bool allowCheckAllFields,
                                      const TVmObject* owner) {
    return FindFieldByVariableName(obj ? &obj->classInfo() : nullptr, name, field, loc, width,
                                   decimals, allowCheckAllFields, owner);
}

bool FindFieldForClassByVariableName(const ClassInfo* cls, const std::string& name, uint16_t& field,
                                     int32_t& loc, const TVmObject* owner) {
    int32_t w = 0, d = 0;
    return FindFieldByVariableName(cls, name, field, loc, w, d, false, owner);
}

bool FindFieldForObjectByVariableName(const TVmObject* obj, const std::string& name,
                                      uint16_t& field, int32_t& loc, const TVmObject* owner) {
    return FindFieldForClassByVariableName(obj ? &obj->classInfo() : nullptr, name, field, loc,
                                           owner);
}

TVmObject* FindObjectForSpecialField(uint16_t field, int32_t loc, const TVmObject* obj) {
    auto it = specialFields().find(field);
    if (it == specialFields().end() || !it->second.object) return nullptr;
    return it->second.object(field, loc, obj);
}

void RegisterFieldSubstitution(const ClassInfo* cls, uint16_t field, uint16_t newField, int32_t loc,
                               int32_t newLoc) {
    auto*& table = substitutions();
    if (!table) table = new std::map<SubstKey, std::pair<uint16_t, int32_t>>();
    table->emplace(SubstKey{cls, field, loc}, std::make_pair(newField, newLoc));
}

bool ApplyFieldSubstitution(const ClassInfo* cls, uint16_t& field, int32_t& loc) {
    auto* table = substitutions();
    if (!objectSwitches().FieldSubstitutionEnabled || !table) return false;
    auto it = table->find(SubstKey{cls, field, loc});
    if (it == table->end()) return false;
    field = it->second.first;
    loc = it->second.second;
    return true;
}

void clearFieldSubstitutions() {
    delete substitutions();
    substitutions() = nullptr;
}

namespace {

// Inserts line breaks between words so that no line is wider than the
// larger of round(sqrt(length * ratio)) and the minimum width.
std::string keepWidthLessThan(const std::string& text, double ratio, int minWidth) {
    std::string t = textutil::trim(text);
    if (t.find(' ') == std::string::npos) return text;
    int width = static_cast<int>(std::lround(std::sqrt(static_cast<double>(text.size()) * ratio)));
    if (width < minWidth) width = minWidth;
    std::string out, line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find(' ', i);
        std::string word = text.substr(i, j == std::string::npos ? std::string::npos : j - i);
        i = j == std::string::npos ? text.size() : j + 1;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            out += line + "\r\n";
            line = word;
        } else {
            line += line.empty() ? word : " " + word;
        }
    }
    return out + line;
}

}  // namespace

std::string SetFieldDescriptionHint(const std::string& description, const ClassInfo* cls,
                                    uint16_t field, int32_t loc) {
    std::string text = description;
    if (text.empty() && cls) text = cls->sgGetFieldDescription(field, loc);
    if (!textutil::trim(text).empty() && cls)
        text += " \r\n\r\nObjecttype=" + cls->objectName() +
                " VariableName=" + GetVariableNameForClass(cls, field, loc);
    return keepWidthLessThan(text, 8.0, 40);
}

}  // namespace kx
