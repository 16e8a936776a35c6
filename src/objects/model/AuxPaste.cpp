#include "objects/model/AuxPaste.hpp"

#include <cmath>

#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

std::string removeTrailingZeros(const std::string& text) {
    if (text.find('.') == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return text;
    std::string t = text;
    while (!t.empty() && t.back() == '0')
        t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// A real copied into an integer field keeps its integer part.
std::string floatToIntWhenNeeded(const ClassInfo* src, uint16_t srcField, int32_t srcLoc,
                                 const ClassInfo* dst, uint16_t dstField, int32_t dstLoc,
                                 const std::string& text) {
    if (!src || !dst || srcField == 0 || dstField == 0) return text;
    if (variableType(src, srcField, srcLoc) != TSGFieldTypeType::SGFieldTypeSingle ||
        variableType(dst, dstField, dstLoc) != TSGFieldTypeType::SGFieldTypeInteger)
        return text;
    double v = 0;
    if (!textutil::tryParseReal(text, v) || !std::isfinite(v) || std::fabs(v) > 9.0e15) return text;
    return textutil::intToStr(static_cast<int64_t>(std::trunc(v)));
}

}  // namespace

std::string auxClassSpecialValue(TVmGenericDataModel* model, const std::string& text) {
    if (!model || text.empty() || text[0] != '&') return text;
    std::string rest = textutil::trim(text.substr(1));
    uint16_t field = 0;
    int32_t loc = 0, width = -1, decimals = -1;
    TVmObject* obj = model->FindObjectFromSimpleStringAndField(rest, field, loc, width, decimals);
    if (!obj || field == 0) return text;
    bool strip = false;
    if (width < 0) width = 16;
    if (decimals < 0) {
        decimals = 7;
        strip = true;
    }
    std::string value = textutil::trim(obj->SGGetField(field, loc, width, decimals));
    if (strip && variableType(&obj->classInfo(), field, loc) == TSGFieldTypeType::SGFieldTypeSingle)
        value = removeTrailingZeros(value);
    return value;
}

std::string auxSpecialValue(TVmObject& obj, const std::string& text, uint16_t field, int32_t loc) {
    if (text.empty()) return text;
    if (text[0] == '@') {
        uint16_t f = 0;
        int32_t l = 0, width = -1, decimals = -1;
        if (!FindFieldByVariableName(&obj.classInfo(), text.substr(1), f, l, width, decimals, false,
                                     nullptr) ||
            f == 0)
            return text;
        if (width < 0) width = 32;
        if (decimals < 0) decimals = 16;
        std::string value = textutil::trim(obj.SGGetField(f, l, width, decimals));
        return floatToIntWhenNeeded(&obj.classInfo(), f, l, &obj.classInfo(), field, loc, value);
    }
    if (text[0] == '&') {
        TVmGenericDataModel* model = obj.getDataModel();
        std::string rest = textutil::trim(text.substr(1));
        uint16_t f = 0;
        int32_t l = 0, width = -1, decimals = -1;
        TVmObject* src =
            model ? model->FindObjectFromSimpleStringAndField(rest, f, l, width, decimals)
                  : nullptr;
        std::string value = auxClassSpecialValue(model, text);
        if (src && f != 0)
            value =
                floatToIntWhenNeeded(&src->classInfo(), f, l, &obj.classInfo(), field, loc, value);
        return value;
    }
    return text;
}

bool auxPasteData(TVmObject& obj, const TSGFieldList& fields,
                  const std::vector<std::string>& values, int32_t authorityLevel, bool fromExternal,
                  const std::vector<int32_t>* order, std::vector<std::string>* refusals) {
    bool any = false;
    const int32_t count = fields.Count();
    for (int32_t k = 0; k < count; ++k) {
        int32_t i = order && k < static_cast<int32_t>(order->size())
                        ? (*order)[static_cast<std::size_t>(k)]
                        : k;
        if (i < 0 || i >= count) continue;
        const TSGFieldTypeBusLoc* e = fields.item(i);
        auto field = static_cast<uint16_t>(e->TheField);
        int32_t loc = e->busloc;
        int32_t level = obj.EnterAuthorityLevel(field, loc);
        bool entered =
            level >= authorityLevel || (fromExternal && level == kLevelExternal && field != 0);
        if (field == 0 || level < 0) entered = false;
        if (!entered || !obj.DataMaintainersAllowEdit()) continue;
        any = true;
        if (i >= static_cast<int32_t>(values.size())) continue;
        const std::string& raw = values[static_cast<std::size_t>(i)];
        std::string trimmed = textutil::trim(raw);
        if (textutil::lower(trimmed) == "_same_") continue;
        std::string value = auxSpecialValue(obj, raw, field, loc);
        if (textutil::trim(value).empty() && !obj.PutDataAllowBlanksObject(field, loc)) continue;
        if (!refusals) {
            obj.PutData(field, loc, value);
            continue;
        }
        std::string message;
        obj.PutDataWithMessage(field, loc, value, message);
        if (!message.empty()) refusals->push_back(std::move(message));
    }
    return any;
}

std::optional<std::vector<int32_t>> auxPasteOrder(const ClassInfo& cls, TSGFieldList& fields,
                                                  TAuxDataKeyTypes keyType) {
    std::optional<std::vector<int32_t>> order;
    TSGFieldList priority;
    cls.PriorityFields(priority, keyType);
    if (priority.Count() > 0) {
        std::vector<int32_t> v(static_cast<std::size_t>(fields.Count()));
        for (std::size_t k = 0; k < v.size(); ++k)
            v[k] = static_cast<int32_t>(k);
        std::size_t placed = 0;
        for (int p = 0; p < priority.Count(); ++p) {
            const TSGFieldTypeBusLoc* pf = priority.item(p);
            for (std::size_t k = placed; k < v.size(); ++k) {
                const TSGFieldTypeBusLoc* e = fields.item(v[k]);
                if ((e->TheField & 0xFFFF) != (pf->TheField & 0xFFFF)) continue;
                if (e->busloc != pf->busloc &&
                    !cls.sgBusLocIncreasesDynamically(static_cast<uint16_t>(e->TheField)))
                    continue;
                int32_t moved = v[k];
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(placed), moved);
                ++placed;
            }
        }
        order = std::move(v);
    }
    auto clearMatching = [&fields](uint16_t field, int32_t loc) {
        for (int i = 0; i < fields.Count(); ++i) {
            TSGFieldTypeBusLoc* e = fields.item(i);
            if ((e->TheField & 0xFFFF) == field && e->busloc == loc) {
                e->TheField = 0;
                e->busloc = 0;
            }
        }
    };
    KeyFieldSet primary = cls.getKeyFields();
    KeyFieldSet secondary = cls.getKeyFieldsSecondary();
    auto clearPrimary = [&](bool keepSecondary) {
        for (int k = 0; k < primary.count; ++k) {
            const TSGFieldTypeRec& r = primary.items[static_cast<std::size_t>(k)];
            auto f = static_cast<uint16_t>(r.TheField);
            if (keepSecondary && secondary.contains(f, r.busloc)) continue;
            clearMatching(f, r.busloc);
        }
    };
    auto clearExtra = [&]() {
        for (const TSGFieldTypeRec& r : cls.getExtraKeyFields())
            clearMatching(static_cast<uint16_t>(r.TheField), r.busloc);
    };
    switch (keyType) {
        case TAuxDataKeyTypes::adktPrimary:
            clearMatching(867, 0);
            break;
        case TAuxDataKeyTypes::adktSecondary:
            clearMatching(867, 0);
            clearPrimary(true);
            break;
        case TAuxDataKeyTypes::adktLabel:
            clearPrimary(false);
            clearExtra();
            break;
        case TAuxDataKeyTypes::adktObjectID:
            clearPrimary(false);
            clearExtra();
            clearMatching(867, 0);
            break;
        case TAuxDataKeyTypes::adktNone:
            break;
    }
    return order;
}

}  // namespace kx
