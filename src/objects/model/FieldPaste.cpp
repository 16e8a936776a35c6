#include "objects/model/FieldPaste.hpp"

#include <algorithm>
#include <cstring>

#include "core/io/Stream.hpp"
#include "core/text/Utf16Units.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

bool PasteData(TVmObject& obj, const TSGFieldList& fields, const std::vector<std::string>& values,
               int32_t authorityLevel, bool comingFromExternal,
               const std::vector<int32_t>* permutation) {
    return auxPasteData(obj, fields, values, authorityLevel, comingFromExternal, permutation);
}

std::optional<std::vector<int32_t>>
GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(const ClassInfo& cls,
                                                                         TSGFieldList& fields,
                                                                         TAuxDataKeyTypes keyType) {
    return auxPasteOrder(cls, fields, keyType);
}

std::string CheckForSpecialStringBeforePutData(TVmObject& obj, const std::string& text,
                                               uint16_t field, int32_t loc) {
    return auxSpecialValue(obj, text, field, loc);
}

namespace {

// The part of a caption up to and including its last single backslash.
std::string pathPart(const std::string& caption) {
    for (std::size_t i = caption.size(); i-- > 0;) {
        if (caption[i] != '\\') continue;
        bool doubled =
            (i > 0 && caption[i - 1] == '\\') || (i + 1 < caption.size() && caption[i + 1] == '\\');
        if (!doubled) return caption.substr(0, i + 1);
    }
    return {};
}

// Runs `visit` for every available (field, location, caption) of the class.
template <class Visit>
void forEachAvailable(const ClassInfo& cls, TVmGenericDataModel* dm, int32_t cap, Visit visit) {
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        int32_t maxLoc = 0;
        for (int32_t loc = 0;; ++loc) {
            std::string caption = cls.SGGetFieldAvail(static_cast<uint16_t>(f), loc, maxLoc, dm);
            int32_t last = cap >= 0 ? std::min(maxLoc, cap) : maxLoc;
            if (!visit(static_cast<uint16_t>(f), loc, caption, maxLoc)) break;
            if (loc >= last) break;
        }
    }
}

}  // namespace

std::vector<CaptionEntry> FillAvailFieldList(const ClassInfo& cls,
                                             const std::vector<TSGFieldTypeType>& types,
                                             TVmGenericDataModel* dm, bool buildAddresses) {
    std::vector<CaptionEntry> list;
    ObjectSwitches& sw = objectSwitches();
    sw.SGShowAllAvailableFields = false;
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        auto field = static_cast<uint16_t>(f);
        TSGFieldTypeType type = variableType(&TVmObject::Class(), field, 0);
        if (std::find(types.begin(), types.end(), type) == types.end()) continue;
        const bool dynamic = cls.sgBusLocIncreasesDynamically(field);
        int32_t maxLoc = 0;
        for (int32_t loc = 0;; ++loc) {
            std::string caption = cls.SGGetFieldAvail(field, loc, maxLoc, dm);
            if (!caption.empty()) {
                list.push_back({caption, TSGFieldTypeRec{field, loc}, buildAddresses});
                if (dynamic && loc == kFillAvailFieldListMaxBusLoc) {
                    int32_t more = maxLoc > kFillAvailFieldListMaxBusLoc
                                       ? maxLoc - kFillAvailFieldListMaxBusLoc
                                       : 0;
                    list.push_back({pathPart(caption) + "..." + std::to_string(more) +
                                        " more fields accessible from AUX or Tandril",
                                    TSGFieldTypeRec{field, kFillAvailFieldListMaxBusLoc + 1},
                                    buildAddresses});
                }
            }
            int32_t last = dynamic ? std::min(maxLoc, kFillAvailFieldListMaxBusLoc) : maxLoc;
            if (loc >= last) break;
        }
    }
    sw.SGShowAllAvailableFields = true;
    return list;
}

bool FindFieldListValue(const ClassInfo& cls, const std::string& text, uint16_t& field,
                        int32_t& loc, TVmGenericDataModel* dm) {
    field = 0;
    loc = 0;
    const std::string key = textutil::upperTrim(text);
    if (key.empty()) return false;
    bool found = false;
    forEachAvailable(cls, dm, -1, [&](uint16_t f, int32_t l, const std::string& caption, int32_t) {
        if (!caption.empty() && textutil::upperTrim(caption) == key) {
            field = f;
            loc = l;
            found = true;
        }
        return true;
    });
    return found;
}

bool SGFindSGFieldType(const ClassInfo& cls, const std::string& text, uint16_t& field, int32_t& loc,
                       TVmGenericDataModel* dm) {
    bool found = false;
    const std::string key = textutil::upperTrim(text);
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        auto ff = static_cast<uint16_t>(f);
        int32_t maxLoc = 0;
        std::string caption0 = cls.SGGetFieldAvail(ff, 0, maxLoc, dm);
        if (caption0.empty() && maxLoc <= 0) continue;
        int32_t last = found ? 0 : maxLoc;
        for (int32_t l = 0; l <= last; ++l) {
            if (textutil::upperTrim(cls.SGGetColHeader(ff, l, dm)) == key) {
                field = ff;
                loc = l;
                found = true;
                break;
            }
        }
    }
    return found;
}

std::vector<CaptionEntry> sgBuildListOfValidFields(const ClassInfo& cls) {
    std::vector<CaptionEntry> list;
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        auto ff = static_cast<uint16_t>(f);
        int32_t maxLoc = 0;
        std::string caption0 = cls.SGGetFieldAvail(ff, 0, maxLoc, nullptr);
        if (caption0.empty() && maxLoc <= 0) continue;
        for (int32_t l = 0; l <= maxLoc; ++l)
            list.push_back(
                {textutil::upperTrim(cls.SGGetColHeader(ff, l)), TSGFieldTypeRec{ff, l}, true});
    }
    return list;
}

std::string ConvertFieldAvailToVariableName(const ClassInfo& cls, const std::string& caption,
                                            TVmGenericDataModel* dm) {
    uint16_t field = 0;
    int32_t loc = 0;
    FindFieldListValue(cls, caption, field, loc, dm);
    return field != 0 ? GetVariableNameForClass(&cls, field, loc) : std::string();
}

std::string ConvertVariableNameToFieldAvail(const ClassInfo& cls, const std::string& name,
                                            TVmGenericDataModel* dm) {
    uint16_t field = 0;
    int32_t loc = 0;
    if (!FindFieldForClassByVariableName(&cls, name, field, loc)) return {};
    int32_t maxLoc = 0;
    return cls.SGGetFieldAvail(field, loc, maxLoc, dm);
}

bool IsCommonlyUsedField(const ClassInfo& cls, uint16_t field, int32_t loc) {
    TSGFieldList list;
    cls.GetListOfCommonlyUsedFieldTypes(list);
    return list.findfield(field, loc) >= 0;
}

void FindFieldTypeAndLocationByCaption(const ClassInfo& cls, const std::string& text,
                                       TVmGenericDataModel* dm, int32_t& field, int32_t& loc) {
    field = kCaptionNotFound;
    loc = kCaptionNotFound;
    if (text.empty()) return;
    for (int f = 1; f <= kMaxFieldNumber; ++f) {
        auto ff = static_cast<uint16_t>(f);
        int32_t maxLoc = 0;
        std::string caption = cls.SGGetFieldAvail(ff, 0, maxLoc, dm);
        if (maxLoc < 0) continue;
        bool matched = false;
        for (int32_t l = 0; l <= maxLoc; ++l) {
            std::string c = l == 0 ? caption : cls.SGGetFieldAvail(ff, l, maxLoc, dm);
            if (c == text) {
                field = f;
                loc = l;
                matched = true;
            }
        }
        if (matched) return;
    }
}

int32_t FindFieldTypeByCaption(const ClassInfo& cls, const std::string& text,
                               TVmGenericDataModel* dm) {
    int32_t field = 0, loc = 0;
    FindFieldTypeAndLocationByCaption(cls, text, dm, field, loc);
    return field;
}

int32_t FindFieldLocationByCaption(const ClassInfo& cls, const std::string& text,
                                   TVmGenericDataModel* dm) {
    int32_t field = 0, loc = 0;
    FindFieldTypeAndLocationByCaption(cls, text, dm, field, loc);
    return loc;
}

namespace {

void addCaption(std::vector<std::string>& items, const std::string& caption,
                bool allowDuplicates) {
    if (caption.empty()) return;
    if (!allowDuplicates && std::find(items.begin(), items.end(), caption) != items.end()) return;
    items.push_back(caption);
}

// Every non-empty caption of one field's locations.
void addFieldCaptions(std::vector<std::string>& items, const ClassInfo& cls, uint16_t field,
                      TVmGenericDataModel* dm, bool allowDuplicates) {
    int32_t maxLoc = 0;
    std::string first = cls.SGGetFieldAvail(field, 0, maxLoc, dm);
    for (int32_t l = 0; l <= maxLoc; ++l) {
        int32_t ignored = 0;
        addCaption(items, l == 0 ? first : cls.SGGetFieldAvail(field, l, ignored, dm),
                   allowDuplicates);
    }
}

}  // namespace

std::vector<std::string> FieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                           TVmGenericDataModel* dm) {
    std::vector<std::string> items;
    for (int f = 1; f <= kMaxFieldNumber; ++f)
        addFieldCaptions(items, cls, static_cast<uint16_t>(f), dm, allowDuplicates);
    return items;
}

std::vector<std::string> CustomFieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                                 TVmGenericDataModel* dm, bool stringFields) {
    std::vector<std::string> items{"None"};
    addFieldCaptions(items, cls, stringFields ? 1176 : 351, dm, allowDuplicates);
    return items;
}

std::vector<std::string> AvailableFieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                                    const std::vector<TSGFieldTypeType>& types,
                                                    TVmGenericDataModel* dm) {
    std::vector<std::string> captions;
    for (const CaptionEntry& e : FillAvailFieldList(cls, types, dm, false))
        captions.push_back(e.caption);
    // A sorted string list orders without regard to case.
    std::stable_sort(captions.begin(), captions.end(), [](const std::string& a, const std::string& b) {
        return textutil::compareNoCase(a, b) < 0;
    });
    std::vector<std::string> items;
    for (const std::string& c : captions)
        addCaption(items, c, allowDuplicates);
    return items;
}

TMetaType MetaTypeFromText(const std::string& text) {
    const std::string key = textutil::upper(text);
    for (int i = 0; i < kMetaTypeCount; ++i)
        if (textutil::upper(metaTypeText(static_cast<TMetaType>(i))) == key)
            return static_cast<TMetaType>(i);
    return TMetaType::mtNone;
}

std::vector<std::string> KeyIdentifierChoices(bool allowLabel) {
    std::vector<std::string> c{"Primary (Number)", "Secondary (Name)"};
    if (allowLabel) c.push_back("Label (Use Primary if no label)");
    return c;
}

void ChooseKeyIdentifiers(bool allowLabel) {
    if (!allowLabel && objectSwitches().KeyIdentifierChoice == 2)
        objectSwitches().KeyIdentifierChoice = 0;
}

void WriteJavaByte(TStream& s, int32_t value) {
    s.WriteValue<uint8_t>(static_cast<uint8_t>(value & 0xFF));
}

void WriteJavaShort(TStream& s, int32_t value) {
    uint8_t b[2] = {static_cast<uint8_t>((value >> 8) & 0xFF), static_cast<uint8_t>(value & 0xFF)};
    s.WriteBuffer(b, 2);
}

void WriteJavaInt(TStream& s, int32_t value) {
    auto u = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
    s.WriteBuffer(b, 4);
}

void WriteJavaFloat(TStream& s, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    WriteJavaInt(s, static_cast<int32_t>(bits));
}

// The viewer counts and codes characters (16-bit units), not the bytes of
// the UTF-8 text: "\u00e9" is one character of code 233, written as 01 69.
void WriteJavaString(TStream& s, const std::string& text) {
    std::vector<uint16_t> units;
    appendUtf16Units(text, units);
    const std::size_t n = units.size() % 256;
    s.WriteValue<uint8_t>(static_cast<uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        s.WriteValue<uint8_t>(static_cast<uint8_t>((units[i] + 256u - 128u) % 256u));
}

float ReadJavaFloat(TStream& s) {
    uint8_t b[4];
    s.ReadBuffer(b, 4);
    uint32_t bits = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace kx
