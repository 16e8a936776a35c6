#include "objects/expr/ConditionCommon.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/IntegerList.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

using CT = TConditionType;

const char* const ConditionValueTypeNames[3] = {"Constant", "Field", "Expression"};

const TConditionTypeSet FloatingPointConditionTypes =
    condSet({CT::condBetween, CT::condNotBetween, CT::condEqual, CT::condNotEqual, CT::condGreater,
             CT::condLess, CT::condGreaterEqual, CT::condLessEqual, CT::condStringContain,
             CT::condStringStart, CT::condNotStringContain, CT::condNotStringStart, CT::condIsBlank,
             CT::condIsNotBlank, CT::condAboutEqual, CT::condNotAboutEqual});
const TConditionTypeSet IntegerConditionTypes =
    FloatingPointConditionTypes | condSet({CT::condIntegerRange, CT::condNotIntegerRange});
const TConditionTypeSet StringConditionTypes =
    condSet({CT::condBetween, CT::condNotBetween, CT::condEqual, CT::condNotEqual, CT::condGreater,
             CT::condLess, CT::condGreaterEqual, CT::condLessEqual, CT::condStringContain,
             CT::condStringStart, CT::condNotStringContain, CT::condNotStringStart, CT::condIsBlank,
             CT::condIsNotBlank});
const TConditionTypeSet DateTimeConditionTypes =
    condSet({CT::condBefore, CT::condAfter, CT::condBeforeOn, CT::condAfterOn,
             CT::condBetweenDateTimes, CT::condNotBetweenDateTimes});
const TConditionTypeSet AnotherFilterConditionTypes =
    condSet({CT::condMeetsFilter, CT::condNotMeetsFilter});
const TConditionTypeSet IntegerRangeConditionTypes =
    condSet({CT::condIntegerRange, CT::condNotIntegerRange});
const TConditionTypeSet NoValueConditionTypes =
    condSet({CT::condAscending, CT::condDescending, CT::condIsBlank, CT::condIsNotBlank});
const TConditionTypeSet SubstringConditionTypes = condSet(
    {CT::condStringContain, CT::condStringStart, CT::condNotStringContain, CT::condNotStringStart});
const TConditionTypeSet TwoValueConditionTypes =
    condSet({CT::condBetween, CT::condNotBetween, CT::condAboutEqual, CT::condNotAboutEqual,
             CT::condBetweenDateTimes, CT::condNotBetweenDateTimes});
const TConditionTypeSet TextValueConditionTypes =
    condSet({CT::condStringContain, CT::condStringStart, CT::condIntegerRange,
             CT::condNotStringContain, CT::condNotStringStart, CT::condNotIntegerRange});

namespace {
const char* const kKeywords[kConditionTypeCount] = {"between",
                                                    "notbetween",
                                                    "=",
                                                    "<>",
                                                    ">",
                                                    "<",
                                                    ">=",
                                                    "<=",
                                                    "contains",
                                                    "startswith",
                                                    "inrange",
                                                    "ascending",
                                                    "descending",
                                                    "notcontains",
                                                    "notstartswith",
                                                    "notinrange",
                                                    "meets",
                                                    "notmeets",
                                                    "isblank",
                                                    "notisblank",
                                                    "about",
                                                    "notabout",
                                                    "before",
                                                    "after",
                                                    "beforeon",
                                                    "afteron",
                                                    "betweendates",
                                                    "notbetweendates",
                                                    ""};

struct Alias {
    const char* text;
    CT type;
};
const Alias kAliases[] = {{"><", CT::condBetween},
                          {"~><", CT::condNotBetween},
                          {"equal", CT::condEqual},
                          {"==", CT::condEqual},
                          {"notequal", CT::condNotEqual},
                          {"~=", CT::condNotEqual},
                          {"!=", CT::condNotEqual},
                          {"greaterthan", CT::condGreater},
                          {"lessthan", CT::condLess},
                          {"greaterthanorequal", CT::condGreaterEqual},
                          {"lessthanorequal", CT::condLessEqual},
                          {"increasing", CT::condAscending},
                          {"descreasing", CT::condDescending}};

}  // namespace

std::string ConditionTypeToString(TConditionType t) {
    int i = static_cast<int>(t);
    return (i >= 0 && i < kConditionTypeCount) ? kKeywords[i] : "";
}

bool StringToConditionType(const std::string& text, TConditionType& t) {
    std::string l = textutil::lower(text);
    if (l.empty()) return false;
    for (int i = 0; i < kConditionTypeCount - 1; ++i)
        if (l == kKeywords[i]) {
            t = static_cast<CT>(i);
            return true;
        }
    for (const Alias& a : kAliases)
        if (l == a.text) {
            t = a.type;
            return true;
        }
    return false;
}

std::string ConditionValueConnector(TConditionType t) {
    switch (t) {
        case CT::condBetween:
        case CT::condNotBetween:
        case CT::condBetweenDateTimes:
        case CT::condNotBetweenDateTimes:
            return "and";
        case CT::condAboutEqual:
        case CT::condNotAboutEqual:
            return "tol.";
        default:
            return "";
    }
}

bool isNumericFieldKind(TSGFieldTypeType k) {
    return k == TSGFieldTypeType::SGFieldTypeSingle || k == TSGFieldTypeType::SGFieldTypeInteger ||
           k == TSGFieldTypeType::sgFieldTypeVector;
}
bool isTextFieldKind(TSGFieldTypeType k) {
    return k == TSGFieldTypeType::SGFieldTypeString ||
           k == TSGFieldTypeType::SGFieldTypeSingleComplexMag;
}

int32_t roundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);  // the default rounding mode: nearest, ties to even
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

std::string upperAZ(std::string s) {
    return textutil::upper(s);
}

int compareTextUnits(std::string_view a, std::string_view b) {
    // UTF-8 bytes order as code points; UTF-16 units differ from that only
    // where a character beyond U+FFFF (a surrogate pair) meets one from
    // U+E000 to U+FFFF, so the characters are decoded where they differ.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80) {
            if (x != y) return x < y ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const std::size_t si = i, sj = j;
        const char32_t cx = platform::decodeUtf8(a, i);
        const char32_t cy = platform::decodeUtf8(b, j);
        if (cx != cy) {
            auto firstUnit = [](char32_t c) -> uint32_t {
                return c >= 0x10000 ? 0xD800u + ((static_cast<uint32_t>(c) - 0x10000u) >> 10) : c;
            };
            const uint32_t ux = firstUnit(cx), uy = firstUnit(cy);
            if (ux != uy) return ux < uy ? -1 : 1;
            return cx < cy ? -1 : 1;
        }
        // Malformed bytes decode alike: their bytes decide.
        const std::string_view bx = a.substr(si, i - si), by = b.substr(sj, j - sj);
        if (bx != by) return bx < by ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

uint8_t TConditionCommon::fieldopt() const {
    uint8_t b = 0;
    if (UseAbs) b |= 0x01;
    b |= static_cast<uint8_t>((static_cast<uint8_t>(ValueType) & 3u) << 1);
    b |= static_cast<uint8_t>((static_cast<uint8_t>(OtherValueType) & 3u) << 3);
    if (UseAnotherFilter) b |= 0x20;
    if (EvaluateInRef) b |= 0x40;
    if (EvaluateEveryTimeStep) b |= 0x80;
    return b;
}

void TConditionCommon::setFieldopt(uint8_t b) {
    auto vt = [](unsigned v) {
        // The value 3 has no meaning; it reads as a constant.
        return v <= 2 ? static_cast<TConditionValueType>(v)
                      : TConditionValueType::condvaluetypeConstant;
    };
    UseAbs = (b & 0x01) != 0;
    ValueType = vt((b >> 1) & 3u);
    OtherValueType = vt((b >> 3) & 3u);
    UseAnotherFilter = (b & 0x20) != 0;
    EvaluateInRef = (b & 0x40) != 0;
    EvaluateEveryTimeStep = (b & 0x80) != 0;
}

// ---------------------------------------------------------------------------
// Evaluation

namespace {

// Whether the condition's field is read as a number or as a text: the
// substring tests always read text; otherwise the side may decide, and
// else the field's kind does.
void classifyConditionField(TConditionType t, IConditionObjectInterface& c, TSGFieldTypeType kind,
                            bool& isNumeric, bool& isString) {
    isNumeric = false;
    isString = false;
    if (inSet(SubstringConditionTypes, t)) {
        isString = true;
    } else if (!c.IGetTypeOfFieldSpecial(isNumeric, isString)) {
        if (isNumericFieldKind(kind))
            isNumeric = true;
        else if (isTextFieldKind(kind))
            isString = true;
    }
}

// One date and time against the operands (blank dates already refused).
bool dateTimeMeets(TConditionType t, double v, double d1, double d2) {
    switch (t) {
        case CT::condBefore:
            return v < d1;
        case CT::condAfter:
            return v > d1;
        case CT::condBeforeOn:
            return v <= d1;
        case CT::condAfterOn:
            return v >= d1;
        case CT::condBetweenDateTimes:
        case CT::condNotBetweenDateTimes: {
            if (d1 > d2) std::swap(d1, d2);
            bool in = d1 <= v && v <= d2;
            return t == CT::condBetweenDateTimes ? in : !in;
        }
        default:
            return false;
    }
}

// One value against the operands of a numeric condition; types without a
// numeric test are met.
bool numberMeets(TConditionType t, double x, double d1, double d2) {
    switch (t) {
        case CT::condBetween:
        case CT::condNotBetween: {
            double lo = d1, hi = d2;
            if (lo > hi) std::swap(lo, hi);
            bool in = lo <= x && x <= hi;
            return t == CT::condBetween ? in : !in;
        }
        case CT::condEqual:
            return x == d1;
        case CT::condNotEqual:
            return x != d1;
        case CT::condGreater:
            return x > d1;
        case CT::condLess:
            return x < d1;
        case CT::condGreaterEqual:
            return x >= d1;
        case CT::condLessEqual:
            return x <= d1;
        case CT::condAboutEqual:
        case CT::condNotAboutEqual: {
            double tol = std::fabs(d2);
            bool in = d1 - tol <= x && x <= d1 + tol;
            return t == CT::condAboutEqual ? in : !in;
        }
        default:
            return true;
    }
}

// The field's text s0 against the operands s1 and s2; types without a text
// test are met.
bool textMeets(TConditionType t, const std::string& s0, const std::string& s1,
               const std::string& s2) {
    const int c01 = compareTextUnits(s0, s1);
    switch (t) {
        case CT::condBetween:
            return c01 >= 0 && compareTextUnits(s0, s2) <= 0;
        case CT::condNotBetween:
            return c01 < 0 || compareTextUnits(s0, s2) > 0;
        case CT::condEqual:
            return s0 == s1;
        case CT::condNotEqual:
            return s0 != s1;
        case CT::condGreater:
            return c01 > 0;
        case CT::condLess:
            return c01 < 0;
        case CT::condGreaterEqual:
            return c01 >= 0;
        case CT::condLessEqual:
            return c01 <= 0;
        case CT::condStringContain:
        case CT::condNotStringContain: {
            bool in = !s1.empty() && s0.find(s1) != std::string::npos;
            return t == CT::condStringContain ? in : !in;
        }
        case CT::condStringStart:
        case CT::condNotStringStart: {
            bool st = s0.compare(0, s1.size(), s1) == 0 && s0.size() >= s1.size();
            return t == CT::condStringStart ? st : !st;
        }
        default:
            return true;
    }
}

}  // namespace

bool TConditionCommon::MeetsCriteria(const IFilterableObjectInterface& o,
                                     IConditionObjectInterface& c) const {
    const CT t = condtype;
    if (UseAnotherFilter) {
        bool m = c.IMeetsAnotherFilter(o);
        return t == CT::condNotMeetsFilter ? !m : m;
    }
    // The blank tests read the text whatever the field.
    if (t == CT::condIsBlank || t == CT::condIsNotBlank) {
        bool empty = c.IGetSGFieldString(o, condsgFieldType, condBusLoc, 0, true).empty();
        return t == CT::condIsBlank ? empty : !empty;
    }
    if (!fieldOperandsResolve(o, c)) return false;
    const TSGFieldTypeType kind = c.IGetFieldTypeTypeForConditionField();
    bool isNumeric = false, isString = false;
    classifyConditionField(t, c, kind, isNumeric, isString);
    if (o.FieldIsDateTime(condsgFieldType, condBusLoc)) return meetsDateTime(o, c);
    if (isNumeric) return meetsNumber(o, c, kind);
    if (isString) return meetsText(o, c);
    return false;
}

bool TConditionCommon::fieldOperandsResolve(const IFilterableObjectInterface& o,
                                            IConditionObjectInterface& c) const {
    using VT = TConditionValueType;
    if (inSet(IntegerRangeConditionTypes, condtype) || inSet(NoValueConditionTypes, condtype))
        return true;
    if (ValueType == VT::condvaluetypeVariable && !c.IStrVariableIsValid(o)) return false;
    if (OtherValueType == VT::condvaluetypeVariable && !c.IOtherStrVariableIsValid(o)) return false;
    return true;
}

bool TConditionCommon::meetsDateTime(const IFilterableObjectInterface& o,
                                     IConditionObjectInterface& c) const {
    using VT = TConditionValueType;
    double d1 = datetime, d2 = otherdatetime;
    bool valid = false;
    double v = c.IGetSGFieldValue(o, condsgFieldType, condBusLoc, 0, false, false, valid, true);
    if (ValueType == VT::condvaluetypeVariable) {
        bool ok = false;
        d1 = c.IGetSGFieldValue(o, SavedstrSGFieldType, SavedstrBusLoc, 1, false, false, ok, true);
        if (!ok) d1 = kConditionBlankDate;
    }
    if (OtherValueType == VT::condvaluetypeVariable) {
        bool ok = false;
        d2 = c.IGetSGFieldValue(o, SavedotherstrSGFieldType, SavedotherstrBusLoc, 2, false, false,
                                ok, true);
        if (!ok) d2 = kConditionBlankDate;
    }
    if (!valid || v == kConditionBlankDate || d1 == kConditionBlankDate) return false;
    if (d2 == kConditionBlankDate && inSet(TwoValueConditionTypes, condtype)) return false;
    return dateTimeMeets(condtype, v, d1, d2);
}

bool TConditionCommon::readFieldValues(const IFilterableObjectInterface& o,
                                       IConditionObjectInterface& c, TSGFieldTypeType kind,
                                       std::vector<double>& values) const {
    if (kind == TSGFieldTypeType::sgFieldTypeVector) {
        c.IGetValueVector(o, condsgFieldType, condBusLoc, values);
        return true;
    }
    bool valid = false;
    double v = c.IGetSGFieldValue(o, condsgFieldType, condBusLoc, 0, true, false, valid, false);
    if (!valid) return false;
    values.push_back(v);
    return true;
}

bool TConditionCommon::numberOperand(const IFilterableObjectInterface& o,
                                     IConditionObjectInterface& c, int role,
                                     double& operand) const {
    using VT = TConditionValueType;
    const bool first = role == 1;
    const VT type = first ? ValueType : OtherValueType;
    bool valid = true;  // a constant operand stays as it is
    if (type == VT::condvaluetypeVariable) {
        valid = false;
        double v = first ? c.IGetSGFieldValue(o, SavedstrSGFieldType, SavedstrBusLoc, 1, true, true,
                                              valid, false)
                         : c.IGetSGFieldValue(o, SavedotherstrSGFieldType, SavedotherstrBusLoc, 2,
                                              true, true, valid, false);
        if (valid) operand = v;
    } else if (type == VT::condvaluetypeExpression) {
        valid = false;
        operand = c.IGetModelExpressionResult(o, first ? str : otherstr, valid);
    }
    return valid;
}

bool TConditionCommon::meetsNumber(const IFilterableObjectInterface& o,
                                   IConditionObjectInterface& c, TSGFieldTypeType kind) const {
    const CT t = condtype;
    std::vector<double> values;
    if (t == CT::condIntegerRange || t == CT::condNotIntegerRange) {
        auto R = TIntegerRangeList::CreateThis(str, true);
        if (!R || !R->ReadSuccessful) return false;
        if (!readFieldValues(o, c, kind, values)) return false;
        bool found = false;
        for (double x : values)
            if (R->FindInt(roundHalfEven(x)) >= 0) {
                found = true;
                break;
            }
        return t == CT::condIntegerRange ? found : !found;
    }
    if (!readFieldValues(o, c, kind, values)) return false;
    const bool isInt = kind == TSGFieldTypeType::SGFieldTypeInteger;
    double d1 = isInt ? intvalue : value;
    double d2 = isInt ? intothervalue : othervalue;
    if (!numberOperand(o, c, 1, d1)) return false;
    if (!numberOperand(o, c, 2, d2)) return false;
    if (isInt) {
        d1 = roundHalfEven(d1);
        d2 = roundHalfEven(d2);
    }
    for (double x : values) {
        if (isInt) x = roundHalfEven(x);
        if (UseAbs) x = std::fabs(x);
        if (numberMeets(t, x, d1, d2)) return true;
    }
    return false;
}

bool TConditionCommon::meetsText(const IFilterableObjectInterface& o,
                                 IConditionObjectInterface& c) const {
    using VT = TConditionValueType;
    std::string s0 = c.IGetSGFieldString(o, condsgFieldType, condBusLoc, 0, true);
    std::string s1 = ValueType == VT::condvaluetypeVariable
                         ? c.IGetSGFieldString(o, SavedstrSGFieldType, SavedstrBusLoc, 1, true)
                         : str;
    std::string s2 =
        OtherValueType == VT::condvaluetypeVariable
            ? c.IGetSGFieldString(o, SavedotherstrSGFieldType, SavedotherstrBusLoc, 2, true)
            : otherstr;
    // UseAbs makes a text test case-sensitive.
    if (!UseAbs)
        return textMeets(condtype, textutil::upper(s0), textutil::upper(s1), textutil::upper(s2));
    return textMeets(condtype, s0, s1, s2);
}

}  // namespace kx
