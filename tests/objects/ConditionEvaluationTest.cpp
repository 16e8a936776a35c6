// Conditions evaluated against real objects of the object base, and the
// shared condition core on the engine side (vectors).
#include <gtest/gtest.h>

#include <memory>

#include "ConditionFixture.hpp"
#include "core/captions/CaptionFile.hpp"
#include "core/captions/CaptionList.hpp"
#include "core/captions/Captions.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/expr/Condition.hpp"
#include "objects/expr/Filter.hpp"

namespace kx::test {
namespace {

struct EvalCase {
    const char* criteria;  // stand-alone condition text
    TFiltItem item;
    bool meets;
};

class ConditionEvaluation : public ::testing::Test {
  protected:
    void SetUp() override { ensureFilterTestClasses(); }
};

TEST_F(ConditionEvaluation, StandAloneConditionsOnRealObjects) {
    const EvalCase cases[] = {
        // numbers: bounds swapped, exact comparisons, about with a negative tolerance
        {"MW between 10 2", {0, "", 5.0}, true},
        {"MW between 10 2", {0, "", 10.5}, false},
        {"MW notbetween 10 2", {0, "", 10.5}, true},
        {"MW about 100 -0.5", {0, "", 99.6}, true},
        {"MW about 100 -0.5", {0, "", 99.4}, false},
        {"MW notabout 100 0.5", {0, "", 99.4}, true},
        {"MW = 7 ABS", {0, "", -7.0}, true},
        {"MW = 7", {0, "", -7.0}, false},
        {"MW > 100", {0, "", 100.0}, false},
        {"MW >= 100", {0, "", 100.0}, true},
        {"MW < -1", {0, "", -1.5}, true},
        {"MW<=3", {0, "", 3.0}, true},
        {"MW <> 3", {0, "", 3.0}, false},
        // integers: field value and constants rounded (ties to even)
        {"Num = 2.5", {2, "", 0}, true},
        {"Num inrange '1-5,9'", {9, "", 0}, true},
        {"Num inrange '1-5,9'", {7, "", 0}, false},
        {"Num notinrange '1-5,9'", {7, "", 0}, true},
        {"Num inrange 'x-y'", {3, "", 0}, false},
        {"Num notinrange 'x-y'", {3, "", 0}, false},
        // texts: upper-cased unless case sensitive
        {"Label contains 'abc'", {0, "xABCx", 0}, true},
        {"Label contains 'abc' ABS", {0, "xABCx", 0}, false},
        {"Label contains ''", {0, "abc", 0}, false},
        {"Label notcontains ''", {0, "abc", 0}, true},
        {"Label startswith ''", {0, "abc", 0}, true},
        {"Label startswith 'AB'", {0, "abc", 0}, true},
        {"Label notstartswith 'bc'", {0, "abc", 0}, true},
        {"Label between 'B' 'A'", {0, "AB", 0}, false},
        {"Label between 'A' 'C'", {0, "b", 0}, true},
        {"Label > 'a'", {0, "B", 0}, true},
        // texts order by UTF-16 units: U+FF21 comes after U+1F600 (a surrogate pair)
        {"Label > '\xF0\x9F\x98\x80'", {0, "\xEF\xBC\xA1", 0}, true},
        {"Label between '\xC3\xA9' '\xF0\x9F\x98\x80'", {0, "\xEF\xBC\xA1", 0}, false},
        {"Label isblank", {0, "", 0}, true},
        {"MW isblank", {0, "", 0.0}, false},
        {"MW ascending", {0, "", 1.0}, true},
        // a field-valued operand
        {"MW > '<Field>Limit'", {0, "", 5.0, -693594.0, 4.0}, true},
        {"MW > '<Field>Limit'", {0, "", 3.0, -693594.0, 4.0}, false},
        {"MW > '<Field>NoSuchField'", {0, "", 5.0}, false},
        // an expression that the case does not know: not met
        {"MW > '<Expression>Missing'", {0, "", 5.0}, false},
        // date-time field: only date types, blank dates never met
        {"Stamp after '1/1/2020 00:00'", {0, "", 0, 45000.0}, true},
        {"Stamp before '1/1/2020 00:00'", {0, "", 0, 45000.0}, false},
        {"Stamp after '1/1/2020 00:00'", {0, "", 0, -693594.0}, false},
        {"Stamp = 45000", {0, "", 0, 45000.0}, false},
        {"Stamp betweendates '1/1/2025 00:00' '1/1/2020 00:00'", {0, "", 0, 45000.0}, true},
        {"Stamp notbetweendates '1/1/2025 00:00' '1/1/2020 00:00'", {0, "", 0, 45000.0}, false},
    };
    for (const EvalCase& c : cases) {
        auto cond = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(), c.criteria);
        ASSERT_TRUE(cond) << c.criteria;
        EXPECT_EQ(cond->MeetsCriteria(c.item), c.meets) << c.criteria;
    }
}

TEST_F(ConditionEvaluation, FailedFieldLookupIsNotRepeatedUntilValueIsSet) {
    auto cond = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(), "MW > '<Field>Lim'");
    ASSERT_TRUE(cond);
    TFiltItem it(0, "", 5.0, -693594.0, 4.0);
    EXPECT_FALSE(cond->MeetsCriteria(it));
    EXPECT_TRUE(cond->TriedSavedStrLookup);
    EXPECT_NE(cond->ProcessVariableNamesInFilterConditions(&TFiltItem::Class()), "");
    EXPECT_EQ(cond->common().str, "Lim");
    cond->PutConditionValueString(0, "<Field>Limit");
    EXPECT_TRUE(cond->MeetsCriteria(it));
    EXPECT_EQ(cond->ProcessVariableNamesInFilterConditions(&TFiltItem::Class()), "");
}

TEST_F(ConditionEvaluation, FieldValueGivenByItsCaption) {
    // A value that names a field by its caption resolves through the
    // class's captions and is named by the variable name from then on.
    auto entry = std::make_unique<TVmVARCaption>();
    entry->SetID1(TFiltItem::Class().objectName());
    entry->SetID2("Limit");
    entry->SetField1("Limits\\MW Limit");
    std::unique_ptr<TVmGeneralEntryCaption> general(std::move(entry));
    ASSERT_TRUE(GetCaptionList().ListByType(TSGType::sgtVAR)->AddGeneralEntryCaption(general));
    struct Cleared {
        ~Cleared() { GetCaptionList().ClearLists(); }
    } cleared;
    const std::string caption = GetObjectFieldCaption(TFiltItem::Class(), kLimit, 0);
    ASSERT_EQ(caption, "Limits\\MW Limit");
    ASSERT_NE(textutil::upperTrim(caption), "LIMIT");
    auto cond = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(),
                                                        "MW > '<Field>" + caption + "'");
    ASSERT_TRUE(cond);
    EXPECT_EQ(cond->common().str, caption);
    EXPECT_TRUE(cond->MeetsCriteria(TFiltItem(0, "", 5.0, -693594.0, 4.0)));
    EXPECT_EQ(cond->common().str, "Limit");
    EXPECT_FALSE(cond->MeetsCriteria(TFiltItem(0, "", 3.0, -693594.0, 4.0)));
}

TEST_F(ConditionEvaluation, MetaDataIsTestedInsteadOfTheValue) {
    TFiltItem it(0, "x", 1.0);
    it.sgPutMetaData(kLabel, 0, TMetaType::mtQuality, "Good");
    it.sgPutMetaData(kMW, 0, TMetaType::mtPreviousValue, "4");
    auto quality = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(), "Label = 'good'");
    auto previous = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(), "MW > 3");
    ASSERT_TRUE(quality && previous);
    EXPECT_FALSE(quality->MeetsCriteria(it));
    EXPECT_FALSE(previous->MeetsCriteria(it));
    quality->UseMetaData = true;
    quality->SavedMetaType = TMetaType::mtQuality;
    previous->UseMetaData = true;
    previous->SavedMetaType = TMetaType::mtPreviousValue;
    EXPECT_TRUE(quality->MeetsCriteria(it));
    EXPECT_TRUE(previous->MeetsCriteria(it));
    // Meta data missing for the object: an empty text, which is no number.
    TFiltItem bare(0, "good", 9.0);
    EXPECT_FALSE(quality->MeetsCriteria(bare));
    EXPECT_FALSE(previous->MeetsCriteria(bare));
}

TEST_F(ConditionEvaluation, MeetsAnotherFilterThroughTheGlobalList) {
    TFilterList& list = GetFilterList();
    list.ClearAll();
    TFilter* big = list.Add(&TFiltItem::Class(), "Big");
    TCondition::ReadFromStringForSUBDATASection(big, 0, "MW > 100", ' ', nullptr);
    auto meets = TCondition::ReadFromStringForStandAlone(&TFiltItem::Class(), "MW > 0");
    ASSERT_TRUE(meets);
    meets->common().UseAnotherFilter = true;
    meets->common().condtype = TConditionType::condMeetsFilter;
    meets->common().str = " big ";
    TFiltItem small(0, "", 5.0), large(0, "", 500.0);
    EXPECT_FALSE(meets->MeetsCriteria(small));
    EXPECT_TRUE(meets->MeetsCriteria(large));
    meets->common().condtype = TConditionType::condNotMeetsFilter;
    EXPECT_TRUE(meets->MeetsCriteria(small));
    // The filter goes: the link is dropped, and a name that names no filter
    // is met.
    EXPECT_EQ(list.RemoveIt(big), 0);
    EXPECT_EQ(meets->ConditionFilter(), nullptr);
    meets->common().condtype = TConditionType::condMeetsFilter;
    EXPECT_TRUE(meets->MeetsCriteria(small));
    list.ClearAll();
}

// The engine side: a condition view over plain values.
class VectorSide : public IConditionObjectInterface {
  public:
    std::vector<double> values;
    bool IMeetsAnotherFilter(const IFilterableObjectInterface&) override { return true; }
    std::string IGetSGFieldString(const IFilterableObjectInterface&, uint16_t, int32_t, int,
                                  bool) override {
        return "x";
    }
    double IGetSGFieldValue(const IFilterableObjectInterface&, uint16_t, int32_t, int, bool, bool,
                            bool& valid, bool) override {
        valid = false;
        return 0;
    }
    void IGetValueVector(const IFilterableObjectInterface&, uint16_t, int32_t,
                         std::vector<double>& l) override {
        l.insert(l.end(), values.begin(), values.end());
    }
    bool IStrVariableIsValid(const IFilterableObjectInterface&) override { return true; }
    bool IOtherStrVariableIsValid(const IFilterableObjectInterface&) override { return true; }
    TSGFieldTypeType IGetFieldTypeTypeForConditionField() override {
        return TSGFieldTypeType::sgFieldTypeVector;
    }
    bool IGetTypeOfFieldSpecial(bool&, bool&) override { return false; }
    double IGetModelExpressionResult(const IFilterableObjectInterface&, const std::string&,
                                     bool& valid) override {
        valid = false;
        return 0;
    }
};

class NoDates : public IFilterableObjectInterface {
  public:
    bool FieldIsDateTime(uint16_t, int32_t) const override { return false; }
};

TEST(ConditionCore, VectorFieldMeetsWhenAnyElementMeets) {
    struct {
        std::vector<double> values;
        TConditionType t;
        bool meets;
    } cases[] = {
        {{1, 3, 5}, TConditionType::condEqual, true},
        {{1, 5}, TConditionType::condEqual, false},
        {{3, 3}, TConditionType::condNotEqual, false},
        {{3, 4}, TConditionType::condNotEqual, true},
        {{}, TConditionType::condNotEqual, false},
        {{2.6, 9}, TConditionType::condIntegerRange, true},
    };
    NoDates obj;
    for (auto& c : cases) {
        VectorSide side;
        side.values = c.values;
        TConditionCommon cc;
        cc.condtype = c.t;
        cc.value = 3.0f;
        cc.str = "3";
        EXPECT_EQ(cc.MeetsCriteria(obj, side), c.meets) << static_cast<int>(c.t);
    }
}

TEST(ConditionCore, KeywordsAndOptionByte) {
    struct {
        const char* text;
        bool ok;
        TConditionType t;
    } cases[] = {{"INCREASING", true, TConditionType::condAscending},
                 {"Descreasing", true, TConditionType::condDescending},
                 {"><", true, TConditionType::condBetween},
                 {"!=", true, TConditionType::condNotEqual},
                 {"decreasing", false, TConditionType::condBetween},
                 {" =", false, TConditionType::condBetween},
                 {"NotBetweenDates", true, TConditionType::condNotBetweenDateTimes}};
    for (auto& c : cases) {
        TConditionType t = TConditionType::condBetween;
        EXPECT_EQ(StringToConditionType(c.text, t), c.ok) << c.text;
        EXPECT_EQ(t, c.t) << c.text;
    }
    for (int i = 0; i < kConditionTypeCount - 1; ++i) {
        TConditionType t = TConditionType::condNone;
        ASSERT_TRUE(
            StringToConditionType(ConditionTypeToString(static_cast<TConditionType>(i)), t));
        EXPECT_EQ(static_cast<int>(t), i);
    }
    TConditionCommon c;
    c.setFieldopt(0xFF ^ 0x18);  // all bits but the second value type
    EXPECT_TRUE(c.UseAbs && c.UseAnotherFilter && c.EvaluateInRef && c.EvaluateEveryTimeStep);
    // Both value-type bits set name no value type: read as a constant.
    EXPECT_EQ(c.ValueType, TConditionValueType::condvaluetypeConstant);
    c.setFieldopt(0x01 | 0x04 | 0x08);
    EXPECT_EQ(c.ValueType, TConditionValueType::condvaluetypeExpression);
    EXPECT_EQ(c.OtherValueType, TConditionValueType::condvaluetypeVariable);
    EXPECT_EQ(c.fieldopt(), 0x01 | 0x04 | 0x08);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST(ConditionTypes, ValidForTheFieldKind) {
    ensureFilterTestClasses();
    TFilter f(&TFiltItem::Class(), "f");
    struct {
        const char* field;
        TConditionType t;
        bool ok;
        const char* reason;
    } cases[] = {
        {"MW", TConditionType::condAboutEqual, true, ""},
        {"MW", TConditionType::condIntegerRange, false,
         "Not supported for ObjectField = MW which is a FloatingPoint."},
        {"Num", TConditionType::condIntegerRange, true, ""},
        {"Label", TConditionType::condAboutEqual, false,
         "Not supported for ObjectField = Label which is a String."},
        {"Stamp", TConditionType::condBefore, true, ""},
        {"Stamp", TConditionType::condEqual, false,
         "Not supported for ObjectField = Stamp which is a DateTime."},
    };
    for (auto& c : cases) {
        TCondition* cond = TCondition::ReadFromStringForSUBDATASection(
            &f, 0, std::string(c.field) + " isblank", ' ', nullptr);
        ASSERT_TRUE(cond);
        std::string reason;
        EXPECT_EQ(cond->ConditionTypeValidForField(c.t, reason), c.ok) << c.field;
        EXPECT_EQ(reason, c.reason) << c.field;
    }
    TCondition* link = TCondition::ReadFromStringForSUBDATASection(
        &f, 0, "_UseAnotherFilter meets x", ' ', nullptr);
    std::string reason;
    EXPECT_FALSE(link->ConditionTypeValidForField(TConditionType::condEqual, reason));
    EXPECT_EQ(reason, "Not supported for ObjectField = UseAnotherFilter.");
    int dir = -1;
    TCondition* sortKey =
        TCondition::ReadFromStringForSUBDATASection(&f, 0, "Label descending ABS", ' ', nullptr);
    EXPECT_TRUE(sortKey->GetSortDir(dir));
    EXPECT_EQ(dir, 3);
    EXPECT_EQ(sortKey->GetSortFilterStringFromFilter(), "Label:-:1");
}

}  // namespace
}  // namespace kx::test
