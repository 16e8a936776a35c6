// The two text forms of a condition: written and read back to the same
// condition, including values that hold quotes, comment marks and texts
// that look like value-type markers.
#include <gtest/gtest.h>

#include "ConditionFixture.hpp"
#include "objects/expr/Filter.hpp"

namespace kx::test {
namespace {

class ConditionText : public ::testing::Test {
  protected:
    void SetUp() override { ensureFilterTestClasses(); }
    const ClassInfo* cls() const { return &TFiltItem::Class(); }
};

TEST_F(ConditionText, WrittenFormsOfTheDescription) {
    TFilter f(cls(), "f");
    TCondition* c =
        TCondition::ReadFromStringForSUBDATASection(&f, 0, "MW > 100 ABS", ' ', nullptr);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->common().UseAbs);
    EXPECT_EQ(c->GetStringForStandAlone(), "MW > 100 ABS");
    EXPECT_EQ(c->GetStringForSUBDATASection(' '), "MW > 100 1");
    EXPECT_EQ(c->GetStringForSUBDATASection(','), "MW,>,100,1");
    c->PutConditionValueString(0, "<Field>Limit");
    EXPECT_EQ(c->GetStringForStandAlone(), "MW > '<Field>Limit' ABS");
    EXPECT_EQ(c->GetStringForSUBDATASection(' '), "MW > \"Limit\" 1 Field");
    TCondition* l = TCondition::ReadFromStringForSUBDATASection(
        &f, 0, "_USEanotherFILTER meets \"Big ones\"", ' ', nullptr);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->common().UseAnotherFilter);
    EXPECT_EQ(l->common().condsgFieldType, 0);
    EXPECT_EQ(l->GetStringForSUBDATASection(' '), "_UseAnotherFilter meets \"Big ones\"");
    EXPECT_FALSE(TCondition::ReadFromStringForStandAlone(cls(), "_UseAnotherFilter meets 'x'"));
}

TEST_F(ConditionText, ReaderProblemsGiveNoCondition) {
    struct {
        const char* line;
        bool made;
        std::size_t messages;
    } cases[] = {
        {"MW", false, 2},
        {"MW between 5", false, 2},
        {"Nothing > 5", false, 1},
        {"MW bigger 5", false, 1},
        {"MW > five", false, 1},
        {"MW>=5", true, 0},
        {"Label contains 'a>b'", true, 0},
        {"'MW'>5", false, 1},
        {"Num > 3 257", true, 0},
        {"MW isblank", true, 0},
        {"Label = 'x' // y", true, 0},
    };
    for (auto& c : cases) {
        TFilter f(cls(), "f");
        std::vector<std::string> messages;
        TCondition* made =
            TCondition::ReadFromStringForSUBDATASection(&f, 0, c.line, ' ', &messages);
        EXPECT_EQ(made != nullptr, c.made) << c.line;
        EXPECT_EQ(messages.size(), c.messages) << c.line;
    }
    TFilter f(cls(), "f");
    EXPECT_TRUE(TCondition::ReadFromStringForSUBDATASection(&f, 0, "Num > 3 257", ' ', nullptr)
                    ->common()
                    .UseAbs);
    EXPECT_FALSE(TCondition::ReadFromStringForSUBDATASection(&f, 0, "Num > 3 256", ' ', nullptr)
                     ->common()
                     .UseAbs);
    EXPECT_EQ(TCondition::ReadFromStringForSUBDATASection(&f, 0, "Label = 'x' // y", ' ', nullptr)
                  ->common()
                  .str,
              "x");
}

// Every condition text reads back to the same condition, in both forms and
// with a blank or a comma as delimiter, whatever its value texts hold.
TEST_F(ConditionText, EveryTextReadsBackToTheSameCondition) {
    struct Case {
        const char* field;
        TConditionType type;
        std::string v1, v2;
        bool abs;
    } cases[] = {
        {"Label", TConditionType::condEqual, "it's", "", false},
        {"Label", TConditionType::condEqual, "say \"hi\"", "", true},
        {"Label", TConditionType::condStringContain, "a//b", "", false},
        {"Label", TConditionType::condStringStart, "<Field>MW", "", false},
        {"Label", TConditionType::condEqual, " <expression>x", "", false},
        {"Label", TConditionType::condEqual, "<Constant>", "", false},
        {"Label", TConditionType::condBetween, "a, b", "'';\"\"", false},
        {"Label", TConditionType::condEqual, "", "", false},
        {"Label", TConditionType::condNotEqual, "  padded  ", "", false},
        {"Num", TConditionType::condIntegerRange, "1-5,9", "", false},
        {"Num", TConditionType::condGreater, "-17", "", true},
        {"MW", TConditionType::condAboutEqual, "1.0000001", "0.1", false},
        {"MW", TConditionType::condLess, "123456.7", "", false},
        {"MW", TConditionType::condGreater, "<Field>Limit", "", false},
        {"MW", TConditionType::condBetween, "<Expression>it's \"x\"", "<Field>Limit", false},
        {"Stamp", TConditionType::condBetweenDateTimes, "1/2/2020 03:04", "12/31/2021 23:59",
         false},
        {"MW", TConditionType::condDescending, "", "", true},
    };
    for (const Case& c : cases) {
        TFilter f(cls(), "f");
        TCondition* cond = TCondition::ReadFromStringForSUBDATASection(
            &f, 0, std::string(c.field) + " ascending", ' ', nullptr);
        ASSERT_TRUE(cond) << c.field;
        cond->common().condtype = c.type;
        cond->common().UseAbs = c.abs;
        cond->PutConditionValueString(0, c.v1);
        cond->PutConditionValueString(1, c.v2);
        for (char delim : {' ', ','}) {
            const std::string text = cond->GetStringForSUBDATASection(delim);
            std::vector<std::string> messages;
            TCondition* back =
                TCondition::ReadFromStringForSUBDATASection(&f, 0, text, delim, &messages);
            ASSERT_TRUE(back) << text;
            EXPECT_TRUE(back->SameAsOther(*cond)) << "[" << text << "]";
            EXPECT_EQ(back->common().str, cond->common().str) << text;
            EXPECT_EQ(back->common().otherstr, cond->common().otherstr) << text;
            EXPECT_EQ(back->GetStringForSUBDATASection(delim), text);
            f.RemoveCondition(back);
        }
        const std::string sa = cond->GetStringForStandAlone();
        auto back = TCondition::ReadFromStringForStandAlone(cls(), sa);
        ASSERT_TRUE(back) << sa;
        EXPECT_TRUE(back->SameAsOther(*cond)) << "[" << sa << "]";
        EXPECT_EQ(back->common().str, cond->common().str) << sa;
        EXPECT_EQ(back->common().otherstr, cond->common().otherstr) << sa;
        EXPECT_EQ(back->GetStringForStandAlone(), sa);
    }
}

TEST_F(ConditionText, ValueTextsSetTheValueType) {
    TFilter f(cls(), "f");
    TCondition* c = TCondition::ReadFromStringForSUBDATASection(&f, 0, "Num > 1", ' ', nullptr);
    ASSERT_TRUE(c);
    c->PutConditionValueString(0, " 2.5 ");
    EXPECT_EQ(c->common().intvalue, 2);
    EXPECT_EQ(c->common().str, "");
    c->PutConditionValueString(0, "<expression>Total");
    EXPECT_EQ(c->common().ValueType, TConditionValueType::condvaluetypeExpression);
    EXPECT_EQ(c->common().str, "Total");
    c->PutConditionValueString(0, "abc");
    EXPECT_EQ(c->common().ValueType, TConditionValueType::condvaluetypeConstant);
    EXPECT_EQ(c->common().intvalue, 0);
    c->PutConditionValueString(1, "9");  // ">" has no second value
    EXPECT_EQ(c->common().otherstr, "");
}

TEST_F(ConditionText, WhichValueTextsAreConvertedToNumbers) {
    struct {
        const char* line;
        bool mustConvert, strMayNeed, otherMayNeed;
        const char* text;
        float value;
        int32_t intValue;
        bool dated;
    } cases[] = {
        {"MW > 1", true, true, false, "2.5", 2.5f, 0, false},
        {"Num between 1 2", true, true, true, "3.5", 0, 4, false},
        {"Num inrange '1-3'", false, false, false, "3", 0, 3, false},
        {"MW contains '1'", false, true, false, "x", 0, 0, false},
        {"MW isblank", false, false, false, "1", 1.0f, 0, false},
        {"Label = 'a'", false, true, false, "7", 7.0f, 0, false},
        {"Stamp after '1/2/2020 00:00'", true, true, false, "1/2/2020 00:00", 0, 0, true},
        {"Stamp after '1/2/2020 00:00'", true, true, false, "no date", 0, 0, false},
        {"MW > 1", true, true, false, "no number", 0, 0, false},
    };
    for (auto& k : cases) {
        auto c = TCondition::ReadFromStringForStandAlone(cls(), k.line);
        ASSERT_TRUE(c) << k.line;
        EXPECT_EQ(c->MustConvertStringsToNumbersBasedOnConditionType(), k.mustConvert) << k.line;
        EXPECT_EQ(c->StrAndOtherStrMightNeedToBeConverted(), k.strMayNeed) << k.line;
        EXPECT_EQ(c->OtherStrMightNeedToBeConverted(), k.otherMayNeed) << k.line;
        float v = -1;
        int32_t i = -1;
        double d = 0;
        c->GetNumbersConvertedFromStringsBasedOnConditionType(k.text, v, i, d);
        EXPECT_EQ(v, k.value) << k.line << " " << k.text;
        EXPECT_EQ(i, k.intValue) << k.line << " " << k.text;
        EXPECT_EQ(d != -693594.0, k.dated) << k.line << " " << k.text;
    }
}

}  // namespace
}  // namespace kx::test
