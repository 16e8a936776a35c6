#pragma once
// The shared core of conditions: the condition types and value types with
// their keywords and sets, the data record of one condition and the one
// routine that decides whether an object meets it. The routine sees neither
// the case model nor the engine: it reads the object and the condition
// through the two interfaces below, so every side decides identically.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

enum class TConditionType : uint8_t {
    condBetween,
    condNotBetween,
    condEqual,
    condNotEqual,
    condGreater,
    condLess,
    condGreaterEqual,
    condLessEqual,
    condStringContain,
    condStringStart,
    condIntegerRange,
    condAscending,
    condDescending,
    condNotStringContain,
    condNotStringStart,
    condNotIntegerRange,
    condMeetsFilter,
    condNotMeetsFilter,
    condIsBlank,
    condIsNotBlank,
    condAboutEqual,
    condNotAboutEqual,
    condBefore,
    condAfter,
    condBeforeOn,
    condAfterOn,
    condBetweenDateTimes,
    condNotBetweenDateTimes,
    condNone
};
inline constexpr int kConditionTypeCount = 29;

enum class TConditionValueType : uint8_t {
    condvaluetypeConstant,
    condvaluetypeVariable,
    condvaluetypeExpression
};
extern const char* const ConditionValueTypeNames[3];

// A set of condition types: bit n stands for the type of ordinal n.
using TConditionTypeSet = uint32_t;
constexpr TConditionTypeSet condSet(std::initializer_list<TConditionType> types) {
    TConditionTypeSet s = 0;
    for (TConditionType t : types)
        s |= TConditionTypeSet(1) << static_cast<int>(t);
    return s;
}
inline bool inSet(TConditionTypeSet set, TConditionType t) {
    return static_cast<int>(t) < 32 && (set >> static_cast<int>(t)) & 1u;
}

extern const TConditionTypeSet FloatingPointConditionTypes;
extern const TConditionTypeSet IntegerConditionTypes;
extern const TConditionTypeSet StringConditionTypes;
extern const TConditionTypeSet DateTimeConditionTypes;
extern const TConditionTypeSet AnotherFilterConditionTypes;
extern const TConditionTypeSet IntegerRangeConditionTypes;
extern const TConditionTypeSet NoValueConditionTypes;
extern const TConditionTypeSet SubstringConditionTypes;
extern const TConditionTypeSet TwoValueConditionTypes;
extern const TConditionTypeSet TextValueConditionTypes;

// The keyword written for a type (empty for condNone).
std::string ConditionTypeToString(TConditionType t);
// Reads a keyword (any letter case, no trimming); false when unknown.
bool StringToConditionType(const std::string& text, TConditionType& t);
// The word shown between the two value boxes ("and", "tol." or empty).
std::string ConditionValueConnector(TConditionType t);

bool isNumericFieldKind(TSGFieldTypeType k);
bool isTextFieldKind(TSGFieldTypeType k);
// Rounds to the nearest integer, ties to even, clamped to 32 bits.
int32_t roundHalfEven(double v);
// Upper-cases the letters a to z only (textutil::upper).
std::string upperAZ(std::string s);
// Orders two texts by their UTF-16 code units, the order in which the
// system's texts compare: below 0, 0 or above 0.
int compareTextUnits(std::string_view a, std::string_view b);

// What the evaluation needs of an object.
class IFilterableObjectInterface {
  public:
    virtual ~IFilterableObjectInterface() = default;
    virtual bool FieldIsDateTime(uint16_t field, int32_t loc) const = 0;
};

// What the evaluation needs of a condition's side (case or engine). An
// object is passed as its filterable view.
class IConditionObjectInterface {
  public:
    virtual ~IConditionObjectInterface() = default;
    virtual bool IMeetsAnotherFilter(const IFilterableObjectInterface& o) = 0;
    // FieldRole: 0 the condition's field, 1 the first value's, 2 the second's.
    virtual std::string IGetSGFieldString(const IFilterableObjectInterface& o, uint16_t field,
                                          int32_t loc, int fieldRole, bool allowNumeric) = 0;
    virtual double IGetSGFieldValue(const IFilterableObjectInterface& o, uint16_t field,
                                    int32_t loc, int fieldRole, bool viaText, bool blankIsValid,
                                    bool& isValid, bool isDateTime) = 0;
    virtual void IGetValueVector(const IFilterableObjectInterface& o, uint16_t field, int32_t loc,
                                 std::vector<double>& list) = 0;
    virtual bool IStrVariableIsValid(const IFilterableObjectInterface& o) = 0;
    virtual bool IOtherStrVariableIsValid(const IFilterableObjectInterface& o) = 0;
    virtual TSGFieldTypeType IGetFieldTypeTypeForConditionField() = 0;
    virtual bool IGetTypeOfFieldSpecial(bool& isNumeric, bool& isString) = 0;
    virtual double IGetModelExpressionResult(const IFilterableObjectInterface& o,
                                             const std::string& name, bool& isValid) = 0;
};

// The blank date of conditions and filters.
inline constexpr double kConditionBlankDate = -693594.0;

// The data of one condition.
class TConditionCommon {
  public:
    bool UseAbs = false;
    TConditionValueType ValueType = TConditionValueType::condvaluetypeConstant;
    TConditionValueType OtherValueType = TConditionValueType::condvaluetypeConstant;
    bool EvaluateInRef = false;
    bool UseAnotherFilter = false;
    uint16_t condsgFieldType = 0;
    int32_t condBusLoc = 0;
    TConditionType condtype = TConditionType::condBetween;
    float value = 0.0f;
    float othervalue = 0.0f;
    int32_t intvalue = 0;
    int32_t intothervalue = 0;
    std::string str;
    std::string otherstr;
    double datetime = 0.0;
    double otherdatetime = 0.0;
    uint16_t SavedstrSGFieldType = 0;
    int32_t SavedstrBusLoc = 0;
    uint16_t SavedotherstrSGFieldType = 0;
    int32_t SavedotherstrBusLoc = 0;
    bool EvaluateEveryTimeStep = false;

    // The option byte (see the binary form of a condition).
    uint8_t fieldopt() const;
    void setFieldopt(uint8_t b);

    bool MeetsCriteria(const IFilterableObjectInterface& o, IConditionObjectInterface& c) const;

  private:
    // Field-valued operands must resolve (except for the range and no-value
    // tests).
    bool fieldOperandsResolve(const IFilterableObjectInterface& o,
                              IConditionObjectInterface& c) const;
    bool meetsDateTime(const IFilterableObjectInterface& o, IConditionObjectInterface& c) const;
    // The field's value, or every element of a vector field; false when a
    // single value is not valid.
    bool readFieldValues(const IFilterableObjectInterface& o, IConditionObjectInterface& c,
                         TSGFieldTypeType kind, std::vector<double>& values) const;
    // Replaces the first (role 1) or second (role 2) numeric operand when it
    // is a field or an expression; false when that does not resolve.
    bool numberOperand(const IFilterableObjectInterface& o, IConditionObjectInterface& c, int role,
                       double& operand) const;
    bool meetsNumber(const IFilterableObjectInterface& o, IConditionObjectInterface& c,
                     TSGFieldTypeType kind) const;
    bool meetsText(const IFilterableObjectInterface& o, IConditionObjectInterface& c) const;
};

}  // namespace kx
