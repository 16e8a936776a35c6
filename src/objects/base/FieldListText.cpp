#include "objects/base/FieldListText.hpp"

#include <cctype>

#include "objects/base/BaseCase.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Removes the zeros that end the mantissa of a number text (and the point
// when no digit follows it); a text without "." is unchanged.
std::string removeTrailingZerosAfterDecimal(const std::string& text) {
    if (text.find('.') == std::string::npos) return text;
    std::size_t e = text.find_first_of("eE");
    std::string mant = e == std::string::npos ? text : text.substr(0, e);
    std::string exp = e == std::string::npos ? std::string() : text.substr(e);
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    return mant + exp;
}

}  // namespace

void addAllFields(const ClassInfo& cls, TSGFieldList& list, TVmGenericDataModel* dm) {
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        int32_t maxLoc = 0;
        for (int32_t loc = 0;; ++loc) {
            std::string caption = cls.SGGetFieldAvail(static_cast<uint16_t>(f), loc, maxLoc, dm);
            if (!caption.empty()) list.addfield(f, loc);
            if (loc >= maxLoc) break;
        }
    }
}

void addAllFieldsExcept(const ClassInfo& cls, TSGFieldList& list,
                        const std::vector<const ClassInfo*>& except) {
    for (int f = 0; f <= kMaxFieldNumber; ++f) {
        int32_t maxLoc = 0;
        for (int32_t loc = 0;; ++loc) {
            std::string caption =
                cls.SGGetFieldAvail(static_cast<uint16_t>(f), loc, maxLoc, nullptr);
            if (!caption.empty()) {
                bool offeredElsewhere = false;
                for (const ClassInfo* other : except) {
                    if (other && !other->SGGetFieldAvail(static_cast<uint16_t>(f), loc).empty()) {
                        offeredElsewhere = true;
                        break;
                    }
                }
                if (!offeredElsewhere) list.addfield(f, loc);
            }
            if (loc >= maxLoc) break;
        }
    }
}

std::optional<std::vector<std::string>> ReadFieldListString(const std::string& line,
                                                            char delimiter) {
    if (line.empty()) return std::nullopt;
    const bool white = isWhite(delimiter);
    std::vector<std::string> items;
    std::string cur;
    bool open = false;        // an item has begun (possibly empty)
    bool afterQuote = false;  // the last item was a quoted one
    auto isDelim = [&](char c) { return white ? isWhite(c) : c == delimiter; };
    auto pushCur = [&](bool force) {
        std::string t = textutil::trim(cur);
        if (force || !t.empty()) items.push_back(t);
        cur.clear();
    };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == '/' && i + 1 < n && line[i + 1] == '/') break;
        if (c == '"') {
            if (!textutil::trim(cur).empty()) pushCur(false);
            cur.clear();
            std::string q;
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        q += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                q += line[i++];
            }
            items.push_back(q);
            open = false;
            afterQuote = true;
            continue;
        }
        if (isDelim(c)) {
            if (white) {
                pushCur(false);
            } else if (afterQuote) {
                pushCur(false);
                open = true;
            } else if (open || !items.empty() || !textutil::trim(cur).empty()) {
                pushCur(true);
                open = true;
            }
            afterQuote = false;
            ++i;
            continue;
        }
        cur += c;
        if (!isWhite(c)) open = true;
        ++i;
    }
    if (white)
        pushCur(false);
    else
        pushCur(open && !afterQuote);
    return items;
}

void ReadFieldListVariables(const ClassInfo& cls, const std::string& text,
                            const std::string& delimiters, TSGFieldList& list,
                            std::vector<std::string>* warnings, bool allowCheckAllFields,
                            TVmGenericDataModel* dm) {
    std::string delims = delimiters;
    if (delims.find('\t') == std::string::npos && delims.find(' ') != std::string::npos)
        delims += '\t';
    std::vector<std::string> names;
    std::string cur;
    for (char c : text) {
        if (delims.find(c) != std::string::npos) {
            if (!cur.empty()) names.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) names.push_back(cur);
    if (names.empty()) return;
    ReadFieldListVariablesFromStringList(cls, names, list, warnings, allowCheckAllFields, dm);
}

void ReadFieldListVariablesFromStringList(const ClassInfo& cls,
                                          const std::vector<std::string>& names, TSGFieldList& list,
                                          std::vector<std::string>* warnings,
                                          bool allowCheckAllFields, TVmGenericDataModel* dm) {
    for (const std::string& raw : names) {
        std::string name = textutil::trim(raw);
        if (name.empty()) continue;
        uint16_t field = 0;
        int32_t loc = 0, width = -1, decimals = -1;
        if (!FindFieldByVariableName(&cls, name, field, loc, width, decimals, allowCheckAllFields,
                                     nullptr)) {
            if (warnings)
                warnings->push_back("Variable name '" + name + "'" + " is not defined for " +
                                    cls.objectName() + " objects.");
            list.addfield(0, 0, 0, 0);
            continue;
        }
        if (loc == -1 && field != 0) {
            int32_t maxLoc = 0;
            std::string c0 = cls.SGGetFieldAvail(field, 0, maxLoc, dm);
            if (maxLoc < 1) {
                if (!c0.empty()) list.addfield(field, 0);
            } else {
                for (int32_t j = 0; j <= maxLoc; ++j) {
                    int32_t m = 0;
                    if (!cls.SGGetFieldAvail(field, j, m, dm).empty()) list.addfield(field, j);
                }
            }
        } else if (loc == -2) {
            addAllFields(cls, list, dm);
        } else {
            list.addfield(field, loc, width, decimals);
        }
    }
}

std::vector<std::string> WriteFieldListVariables(const ClassInfo& cls, const TSGFieldList& list,
                                                 const std::string& delimiter, int maxCharsPerLine,
                                                 int indentLines,
                                                 const std::vector<std::string>* extraHeaders,
                                                 bool useColHeaders, TVmGenericDataModel* dm,
                                                 bool returnActualHeaders, char encloser) {
    std::string indent(static_cast<std::size_t>(indentLines > 0 ? indentLines : 0), ' ');
    std::vector<std::string> items;
    if (extraHeaders) items = *extraHeaders;
    for (int i = 0; i < list.Count(); ++i) {
        const TSGFieldTypeBusLoc* e = list.item(i);
        uint16_t f = static_cast<uint16_t>(e->TheField);
        std::string h = useColHeaders ? cls.SGGetColHeader(f, e->busloc, dm)
                                      : GetVariableNameForClass(&cls, f, e->busloc);
        if (!delimiter.empty() && h.find(delimiter) != std::string::npos)
            h = textutil::quoteDoubling(h, encloser);
        items.push_back(h);
    }
    std::vector<std::string> result;
    if (returnActualHeaders) return items;
    std::string line;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) line += delimiter;
        const std::string& item = items[k];
        bool fits =
            maxCharsPerLine < 0 || static_cast<int>(line.size() + item.size()) <= maxCharsPerLine;
        if (fits) {
            line += item;
        } else {
            result.push_back(line);
            line = indent + item;
        }
    }
    result.push_back(line);
    return result;
}

std::string writeFieldListSingleField(const TVmObject& obj, uint16_t field, int32_t loc, int width,
                                      int decimals, int defWidth, int defDecimals,
                                      const std::string& delimiter, bool spacePadUpToDigits,
                                      bool removeExtra) {
    int w = 0, dec = 0;
    bool strip = false;
    if (width >= 0) {
        w = width;
        if (decimals >= 0) {
            dec = decimals;
        } else {
            dec = -decimals;
            strip = true;
        }
    } else {
        w = defWidth;
        dec = decimals >= 0 ? decimals : defDecimals;
    }
    std::string text = obj.sgGetFieldNonBlank(field, loc, static_cast<uint8_t>(w),
                                              static_cast<uint8_t>(dec), obj.getDataModel());
    int pad = obj.sgGetFieldPadSpacesForAUX(field, loc);
    pad = pad > 0 ? pad - static_cast<int>(text.size()) : 0;
    if (pad < 0) pad = 0;
    TSGFieldTypeType type = variableType(&obj.classInfo(), field, loc);
    std::string trimmed = textutil::trim(text);
    bool containsDelim = !delimiter.empty() && trimmed.find(delimiter) != std::string::npos;
    bool enclose = type == TSGFieldTypeType::SGFieldTypeString ||
                   type == TSGFieldTypeType::SGFieldTypeSingleComplexMag || trimmed.empty() ||
                   containsDelim;
    if (enclose && removeExtra)
        enclose = !delimiter.empty() && text.find(delimiter) != std::string::npos;
    if (enclose) {
        text = textutil::quoteDoubling(text, '"');
    } else if (strip) {
        if (type == TSGFieldTypeType::SGFieldTypeSingle)
            text = removeTrailingZerosAfterDecimal(textutil::trim(text));
        else if (type == TSGFieldTypeType::SGFieldTypeInteger)
            text = textutil::trim(text);
    }
    if (type == TSGFieldTypeType::SGFieldTypeInteger)
        text.insert(0, static_cast<std::size_t>(pad), ' ');
    else
        text.append(static_cast<std::size_t>(pad), ' ');
    if (removeExtra)
        text = textutil::trim(text);
    else if (spacePadUpToDigits && static_cast<int>(text.size()) < w)
        text.append(static_cast<std::size_t>(w) - text.size(), ' ');
    return text;
}

std::string writeFieldList(const TVmObject& obj, const TSGFieldList& list,
                           const std::string& delimiter, int defDigits, int defRod,
                           const std::vector<std::string>* extraValues, bool spacePadUpToDigits,
                           bool removeExtra, const TSGFieldList* keyFieldList) {
    std::string result;
    bool hasExtra = extraValues && !extraValues->empty();
    if (extraValues) result = textutil::joinStrings(*extraValues, delimiter);
    bool filter = !hasExtra && keyFieldList && obj.GetOutputType() == TOutputType::otChange;
    bool changed = !filter;
    for (int i = 0; i < list.Count(); ++i) {
        const TSGFieldTypeBusLoc* e = list.item(i);
        uint16_t f = static_cast<uint16_t>(e->TheField);
        std::string value =
            writeFieldListSingleField(obj, f, e->busloc, e->digits, e->rod, defDigits, defRod,
                                      delimiter, spacePadUpToDigits, removeExtra);
        if (i > 0 || hasExtra) result += delimiter;
        result += value;
        if (!changed && obj.EnterAuthorityLevel(f, e->busloc) != kLevelNever &&
            GetVmVariableNameManager().TryGetBaseCaseStorage(
                &obj.classInfo(), TSGFieldTypeRec{f, e->busloc}) != TBCFieldStorage::bcfsNone) {
            int k = keyFieldList->findfield(f, e->busloc);
            if (k < 0 || keyFieldList->item(k)->digits == 2) {
                std::string v = textutil::trim(value);
                textutil::unquote(v, '"');
                std::string marker = TBCVmObject::UnchangedFieldMarker(obj, f, e->busloc);
                if (!textutil::sameText(textutil::trim(v), textutil::trim(marker))) changed = true;
            }
        }
    }
    return changed ? result : std::string();
}

void GetCompleteObjectDescription(const TVmObject& obj, TSGFieldList& list,
                                  std::vector<std::string>& values) {
    addAllFields(obj.classInfo(), list, nullptr);
    for (int i = 0; i < list.Count(); ++i) {
        const TSGFieldTypeBusLoc* e = list.item(i);
        values.push_back(
            textutil::trim(obj.SGGetField(static_cast<uint16_t>(e->TheField), e->busloc, 20, 12)));
    }
}

void GetCompleteObjectDescriptionFromStrings(const ClassInfo& cls, TSGFieldList& list,
                                             std::vector<std::string>& values,
                                             const std::string& fieldString,
                                             const std::string& valueString, char delim) {
    if (textutil::trim(fieldString).empty() || textutil::trim(valueString).empty()) return;
    auto names = ReadFieldListString(fieldString, delim);
    auto vals = ReadFieldListString(valueString, delim);
    if (!names || !vals) return;
    std::size_t n = std::min(names->size(), vals->size());
    for (std::size_t i = 0; i < n; ++i) {
        uint16_t field = 0;
        int32_t loc = 0;
        if (FindFieldForClassByVariableName(&cls, (*names)[i], field, loc)) {
            values.push_back((*vals)[i]);
            list.addfield(field, loc);
        }
    }
}

std::string SetCompleteObjectDescriptionFromStrings(TVmObject& obj, const std::string& fieldString,
                                                    const std::string& valueString, char delim) {
    auto names = ReadFieldListString(fieldString, delim);
    auto vals = ReadFieldListString(valueString, delim);
    std::vector<std::string> unknown;
    if (names && vals) {
        PutDataMessagesOff quiet;
        std::size_t n = std::min(names->size(), vals->size());
        for (std::size_t i = 0; i < n; ++i) {
            uint16_t field = 0;
            int32_t loc = 0;
            if (FindFieldForObjectByVariableName(&obj, (*names)[i], field, loc))
                obj.PutData(field, loc, (*vals)[i]);
            else
                unknown.push_back((*names)[i]);
        }
    }
    if (unknown.empty()) return {};
    return "The following unknown variable names were found: " +
           textutil::joinStrings(unknown, ", ");
}

}  // namespace kx
