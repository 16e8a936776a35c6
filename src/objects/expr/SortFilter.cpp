#include "objects/expr/SortFilter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/DateTimeText.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

using CT = TConditionType;

TSortKey ReturnValueForSort(const TCondition& c, const TVmObject& obj, bool& ascending) {
    const TConditionCommon& cc = c.common();
    ascending = cc.condtype == CT::condAscending;
    const TSGFieldTypeType kind =
        variableType(c.GetMyFilterObjectClass(), cc.condsgFieldType, cc.condBusLoc);
    std::string t = textutil::trim(obj.SGGetField(cc.condsgFieldType, cc.condBusLoc, 32, 16));
    if (isTextFieldKind(kind) || inSet(SubstringConditionTypes, cc.condtype))
        return cc.UseAbs ? upperAZ(std::move(t)) : t;
    if (!isNumericFieldKind(kind)) return std::monostate{};
    const bool isInt = kind == TSGFieldTypeType::SGFieldTypeInteger;
    bool have = false;
    double v = 0.0;
    if (!t.empty()) {
        if (StringClass::isNumericD(t, v))
            have = true;
        else if (isInt && t[0] == '$') {
            int64_t h = 0;
            std::string digits = t.substr(1);
            if (!digits.empty() && digits.size() <= 8 &&
                digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                h = std::stoll(digits, nullptr, 16);
                v = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(h)));
                have = true;
            }
        } else {
            double d = 0.0;
            if (TryTextToDateTime(t, d)) {
                v = d;
                have = true;
            }
        }
    }
    if (have && cc.UseAbs) v = std::fabs(v);
    if (isInt) return have ? roundHalfEven(v) : std::numeric_limits<int32_t>::min();
    return have ? v : -1e19;
}

namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Keys of different kinds order by the kind; none comes first.
int compareKeys(const TSortKey& a, const TSortKey& b) {
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    if (auto* x = std::get_if<double>(&a)) {
        double y = std::get<double>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    if (auto* x = std::get_if<int32_t>(&a)) {
        int32_t y = std::get<int32_t>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    if (auto* x = std::get_if<std::string>(&a)) {
        int r = compareTextUnits(*x, std::get<std::string>(b));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return 0;
}

struct SortRecord {
    std::vector<TSortKey> values;
    std::vector<bool> ascending;
    std::intptr_t pointerIndex = 0;
};

SortRecord makeRecord(const TVmObject& obj, std::intptr_t value, const TFilter& f) {
    SortRecord r;
    r.pointerIndex = value;
    for (int i = 0; i < f.Count(); ++i) {
        bool asc = false;
        r.values.push_back(ReturnValueForSort(*f.GetFilterCondition(i), obj, asc));
        r.ascending.push_back(asc);
    }
    return r;
}

int compareRecords(const SortRecord& a, const SortRecord& b) {
    for (std::size_t p = 0; p < a.values.size() && p < b.values.size(); ++p) {
        int c = compareKeys(a.values[p], b.values[p]);
        if (c != 0) return a.ascending[p] ? c : -c;
    }
    return 0;
}

void sortRecords(std::vector<SortRecord>& records) {
    std::sort(records.begin(), records.end(),
              [](const SortRecord& a, const SortRecord& b) { return compareRecords(a, b) < 0; });
}

}  // namespace

VmPtr<TFilter> CreateSortFilterFromString(const std::string& text, const ClassInfo* objectType,
                                          char argDelim, std::string& errMsg) {
    errMsg.clear();
    VmPtr<TFilter> f;
    std::vector<std::string> tokens;
    if (auto list = StringClass::tokenize(text, static_cast<char32_t>(argDelim)))
        tokens.assign(list->begin(), list->end());
    for (std::size_t j = 0; j < tokens.size() && errMsg.empty(); ++j) {
        const std::string& tok = tokens[j];
        std::vector<std::string> parts;
        std::string cur;
        for (char ch : tok) {
            if (ch == ':') {
                parts.push_back(cur);
                cur.clear();
            } else
                cur += ch;
        }
        parts.push_back(cur);
        if (parts.size() < 2 || parts.size() > 4) {
            errMsg = "Invalid format in sort definition " + quoted(tok) + ".";
            break;
        }
        std::string name, dir;
        bool abs = false;
        const std::string second = textutil::trim(parts[1]);
        if (second == "+" || second == "-") {
            name = parts[0];
            dir = second;
            if (parts.size() >= 3) {
                std::string third = textutil::trim(parts[2]);
                if (third.size() != 1) {
                    errMsg = "Invalid format in sort definition " + quoted(tok) + ".";
                    break;
                }
                abs = third == "1";
            }
        } else {
            int32_t loc = 0;
            if (!textutil::tryParseInt(second, loc)) {
                errMsg = "Invalid field location specified in sort definition " + quoted(tok) + ".";
                break;
            }
            name = parts[0] + ":" + parts[1];
            if (parts.size() < 3) {
                errMsg = "Invalid format in sort defintion " + quoted(tok) + ".";
                break;
            }
            dir = textutil::trim(parts[2]);
            if (dir != "+" && dir != "-") {
                errMsg = "Invalid sort order defined in " + quoted(tok) + ".";
                break;
            }
            if (parts.size() == 4) {
                std::string fourth = textutil::trim(parts[3]);
                if (fourth != "0" && fourth != "1") {
                    errMsg = "Invalid absolute value/case senstivity flag set in sort definition " +
                             quoted(tok) + ".";
                    break;
                }
                abs = fourth == "1";
            }
        }
        uint16_t field = 0;
        int32_t loc = 0;
        const std::string trimmedName = textutil::trim(name);
        if (!FindFieldForClassByVariableName(objectType, trimmedName, field, loc) || field == 0) {
            errMsg = "Invalid sort field , " + quoted(trimmedName) +
                     ", entered in sort definition " + quoted(tok) + ".";
            break;
        }
        if (!f) f = makeVm<TFilter>(objectType, "TempSort");
        TCondition* c = new TCondition(f.get(), static_cast<int32_t>(j + 1), field, loc,
                                       dir == "-" ? CT::condDescending : CT::condAscending, 0, 0,
                                       "", "", 0, 0, 0, kConditionBlankDate, kConditionBlankDate);
        c->common().UseAbs = abs;
    }
    return f;
}

std::string GetSortFilterStringFromFilter(const TFilter& f, char argDelim) {
    std::string r;
    for (int i = 0; i < f.Count(); ++i) {
        if (i > 0) r += argDelim;
        r += f.GetFilterCondition(i)->GetSortFilterStringFromFilter();
    }
    return r;
}

std::vector<std::string> PopulateStringsWithSortOrderDescription(TFilter& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.Count(); ++i)
        out.push_back(f.GetFilterCondition(i)->GetStringForSUBDATASection(' '));
    return out;
}

bool GetSortDirAndPriority(const TFilter& f, uint16_t field, int32_t loc, int& sortDir,
                           int& priority) {
    sortDir = 0;
    priority = 0;
    bool result = false;
    for (int i = 0; i < f.Count(); ++i) {
        const TCondition* c = f.GetFilterCondition(i);
        if (c->common().condsgFieldType != field || c->common().condBusLoc != loc) continue;
        priority = i + 1;
        int dir = 0;
        if (!c->GetSortDir(dir)) {
            sortDir = 0;
            return false;
        }
        sortDir = dir;
        result = true;
    }
    return result;
}

bool GetIsFilteredOn(const TFilter& f, uint16_t field, int32_t loc) {
    return f.FindConditionBySGFieldType(field, loc) != nullptr;
}

void TSortingVmObjectList::SortMyList(std::vector<TVmObject*>& list, const TFilter& sortFilter) {
    std::vector<SortRecord> records;
    records.reserve(list.size());
    for (TVmObject* o : list)
        records.push_back(makeRecord(*o, reinterpret_cast<std::intptr_t>(o), sortFilter));
    sortRecords(records);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = reinterpret_cast<TVmObject*>(records[i].pointerIndex);
}

void TSortingVmObjectList::SortMyListByOneField(std::vector<TVmObject*>& list, uint16_t field,
                                                int32_t loc, int directionCode) {
    TFilter f(nullptr, "TempSort");
    TCondition* c = new TCondition(
        &f, 1, field, loc, (directionCode % 2) != 0 ? CT::condAscending : CT::condDescending, 0, 0,
        "", "", 0, 0, 0, kConditionBlankDate, kConditionBlankDate);
    c->common().UseAbs = directionCode > 1;
    SortMyList(list, f);
}

void TSortingVmObjectList::SortMyMatrixColObjects(const std::vector<TVmObject*>& matrixColObjects,
                                                  int n, const TFilter& sortFilter,
                                                  std::vector<int32_t>& matrixBusLocIndex) {
    n = std::clamp(n, 0, static_cast<int>(matrixBusLocIndex.size()));
    std::vector<SortRecord> records;
    for (int k = 0; k < n; ++k) {
        const int32_t pos = matrixBusLocIndex[static_cast<std::size_t>(k)];
        // A position outside the objects cannot be sorted: it keeps its place.
        if (pos < 1 || pos > static_cast<int32_t>(matrixColObjects.size()) ||
            !matrixColObjects[static_cast<std::size_t>(pos - 1)])
            return;
        records.push_back(
            makeRecord(*matrixColObjects[static_cast<std::size_t>(pos - 1)], pos, sortFilter));
    }
    sortRecords(records);
    for (int k = 0; k < n; ++k)
        matrixBusLocIndex[static_cast<std::size_t>(k)] =
            static_cast<int32_t>(records[static_cast<std::size_t>(k)].pointerIndex);
}

void TSortingVmObjectList::SortMyPointerIndex(const std::vector<TVmObject*>& objects,
                                              std::vector<int32_t>& index, int n,
                                              const TFilter& sortFilter) {
    n = std::clamp(n, 0, static_cast<int>(objects.size()));
    std::vector<SortRecord> records;
    for (int k = 0; k < n; ++k)
        records.push_back(makeRecord(*objects[k], k + 1, sortFilter));
    sortRecords(records);
    index.assign(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        index[k] = static_cast<int32_t>(records[k].pointerIndex);
}

}  // namespace kx
