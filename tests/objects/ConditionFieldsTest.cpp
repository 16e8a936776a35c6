#include <gtest/gtest.h>

#include <algorithm>

#include "ConditionFixture.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {
namespace {

using test::kLabel;
using test::kMW;
using test::kNum;
using test::TFiltItem;
using CT = TConditionType;

class ConditionFieldsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureFilterTestClasses();
        TandrilUIHidden = true;
        TandrilMessageList.retrieveLastMessage(true);
    }
    void TearDown() override {
        objectSwitches().PutDataShowMessages = false;
        TandrilUIHidden = false;
    }
    TCondition* add(uint16_t field, CT t) {
        return new TCondition(&filter, 0, field, 0, t, 0, 0, "", "", 0, 0, 0, 0, 0);
    }
    TFilter filter{&TFiltItem::Class(), "High"};
};

TEST_F(ConditionFieldsTest, ShownValuesKeysAndIdentity) {
    TCondition* c = add(kMW, CT::condBetween);
    c->PutConditionValueString(0, "5");
    c->PutConditionValueString(1, "<Field>Limit");
    struct Case {
        uint16_t field;
        int32_t loc;
        const char* want;
    } cases[] = {{469, 0, "FiltItem"}, {659, 0, "High"},    {3086, 0, "1"},
                 {655, 0, "MW"},       {656, 0, "between"}, {658, 1, "<Field>Limit"},
                 {657, 0, "NO "},      {2257, 0, "None"}};
    for (const Case& k : cases)
        EXPECT_EQ(c->SGGetFieldObj(k.field, k.loc, 0, 0), k.want) << k.field;
    EXPECT_EQ(c->whoAmI(TIDType{}, 0), "FiltItem 'High ' 1");
    TCondition alone(nullptr, 4, kMW, 0, CT::condGreater, 0, 0, "", "", 0, 0, 0, 0, 0);
    EXPECT_EQ(alone.whoAmI(TIDType{}, 0), "None None 4");
    KeyFieldSet keys = TCondition::Class().getKeyFields();
    EXPECT_EQ(keys.count, 2);
    // A plain condition's grid offers no reference-state, time-step or state fields.
    for (uint16_t f : {3809, 4850, 2257})
        EXPECT_EQ(TCondition::Class().SGGetFieldAvail(f, 0), "") << f;
    EXPECT_NE(TModelConditionCondition::Class().SGGetFieldAvail(4850, 0), "");
    // A list of conditions filtered by a filter shows that filter's conditions.
    TFilter other(&TFiltItem::Class(), "Other");
    EXPECT_TRUE(c->MeetsFilter(&filter));
    EXPECT_FALSE(c->MeetsFilter(&other));
}

TEST_F(ConditionFieldsTest, ChangingTheFieldAdaptsTheType) {
    // Texts and numbers share "contains"; a date type does not fit an
    // integer field.
    TCondition* c = add(kLabel, CT::condBefore);
    objectSwitches().PutDataShowMessages = true;
    EXPECT_TRUE(c->PutData(655, 0, "Num"));
    EXPECT_EQ(c->common().condtype, CT::condIntegerRange);
    EXPECT_EQ(TandrilMessageList.retrieveLastMessage(true),
              "Because the ObjectField has changed, the ConditionType \"before\" is now no "
              "longer valid and has been changed to \"inrange\".");
    EXPECT_TRUE(c->PutData(655, 0, "_useanotherfilter"));
    EXPECT_TRUE(c->common().UseAnotherFilter);
    EXPECT_EQ(c->common().condtype, CT::condMeetsFilter);
    EXPECT_EQ(c->SGGetFieldObj(655, 0, 0, 0), "_UseAnotherFilter");
    EXPECT_FALSE(c->PutData(655, 0, "NoSuchField"));
    EXPECT_EQ(c->common().condsgFieldType, 0);
    EXPECT_EQ(TandrilMessageList.retrieveLastMessage(true).substr(0, 42),
              "Warning: Invalid ObjectField (NoSuchField)");

    // A type the field refuses is kept out with the refusal reason.
    c = add(kLabel, CT::condStringStart);
    EXPECT_TRUE(c->PutData(656, 0, "about"));
    EXPECT_EQ(c->common().condtype, CT::condStringStart);
    std::string msg = TandrilMessageList.retrieveLastMessage(true);
    EXPECT_NE(msg.find("Not supported for ObjectField = Label which is a String."),
              std::string::npos)
        << msg;
    EXPECT_FALSE(c->PutData(656, 0, "sideways"));
    EXPECT_TRUE(c->PutData(656, 0, "notcontains"));
    EXPECT_EQ(c->common().condtype, CT::condNotStringContain);
}

TEST_F(ConditionFieldsTest, TogglingAndAuthority) {
    TCondition* c = add(kNum, CT::condLessEqual);
    c->ToggleToNext(656, 0);
    EXPECT_EQ(c->common().condtype, CT::condStringContain);
    c->common().condtype = CT::condNotAboutEqual;
    c->ToggleToNext(656, 0);
    EXPECT_EQ(c->common().condtype, CT::condBetween);
    std::vector<std::string> choices;
    c->common().condtype = CT::condGreater;
    c->ToggleChoices(658, 1, choices);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(c->EnterAuthorityLevel(658, 1), -1);
    c->common().condtype = CT::condBetween;
    EXPECT_EQ(c->EnterAuthorityLevel(658, 1), 1000);
    c->ToggleChoices(658, 1, choices);
    EXPECT_EQ(choices.size(), 3u);
    c->ToggleToNext(657, 0);
    EXPECT_TRUE(c->common().UseAbs);
    // The options stay off on a plain condition.
    EXPECT_TRUE(c->PutData(3809, 0, "YES"));
    EXPECT_FALSE(c->common().EvaluateInRef);
}

TEST_F(ConditionFieldsTest, FilteringConditionsByTheirFilterAndOptionTexts) {
    TCondition* c = add(kMW, CT::condGreater);
    std::vector<const ClassInfo*> classes;
    TCondition::Class().SecondaryFilterClasses(classes);
    EXPECT_NE(std::find(classes.begin(), classes.end(), &TFilter::Class()), classes.end());
    classes.clear();
    TModelConditionCondition::Class().SecondaryFilterClasses(classes);
    EXPECT_EQ(std::find(classes.begin(), classes.end(), &TFilter::Class()), classes.end());
    std::vector<TVmObject*> objs;
    c->SecondaryFilterClassObjects(&TFilter::Class(), nullptr, objs);
    EXPECT_EQ(objs, (std::vector<TVmObject*>{&filter}));
    TFilter none(&TFilter::Class(), "None", TFilterType::filtOr);  // passes no filter
    c->SecondaryFilterClassObjects(&TFilter::Class(), &none, objs);
    EXPECT_TRUE(objs.empty());
    EXPECT_EQ(TCondition::Class().GetDataMaintainerHelpExplanation().rfind("Filter>", 0), 0u);

    // Why the every-time-step option of a model condition cannot be edited.
    auto* m = new TModelConditionCondition(&filter, 0, kMW, 0, CT::condGreater, 0, 0, "", "", 0, 0,
                                           0, 0, 0);
    m->SetEvaluateInRef(true);
    std::string why;
    EXPECT_EQ(m->GetFieldEnabled(TOutputType{}, 4850, 0, why), -1);
    EXPECT_EQ(why,
              "Condition field will be evaluated in the initial state because Condition "
              "EvalInRef = YES.");
    m->common().UseAnotherFilter = true;
    EXPECT_EQ(m->GetFieldEnabled(TOutputType{}, 4850, 0, why), -1);
    EXPECT_EQ(why, "Another filter is being used.");
}

TEST_F(ConditionFieldsTest, ValueChoicesThroughAChooser) {
    struct Chooser : IConditionValueChooser {
        std::string typed, field, expression, preset;
        TFilter* filter = nullptr;
        std::string InputString(const std::string&, const std::string&,
                                const std::string& p) override {
            preset = p;
            return typed.empty() ? p : typed;
        }
        std::string ChooseField(const ClassInfo*, TVmGenericDataModel*) override { return field; }
        std::string ChooseModelExpression(TVmGenericDataModel*) override { return expression; }
        TFilter* ChooseFilter(const ClassInfo*, const std::string&) override { return filter; }
    } chooser;
    TCondition* c = add(kMW, CT::condBetween);
    c->PutConditionValueString(1, "7");
    chooser.typed = "3";
    c->ValueChoiceDialogs(0, 0, chooser, nullptr);
    EXPECT_EQ(c->common().value, 3.0f);
    chooser.field = "Limit";
    c->ValueChoiceDialogs(1, 1, chooser, nullptr);
    EXPECT_EQ(c->common().OtherValueType, TConditionValueType::condvaluetypeVariable);
    EXPECT_EQ(c->common().otherstr, "Limit");
    chooser.typed.clear();  // cancelled: the present text is put back unchanged
    c->ValueChoiceDialogs(1, 0, chooser, nullptr);
    EXPECT_EQ(chooser.preset, "<Field>Limit");
    EXPECT_EQ(c->common().otherstr, "Limit");
    chooser.expression = "Total";
    c->ValueChoiceDialogs(0, 2, chooser, nullptr);
    EXPECT_EQ(c->common().ValueType, TConditionValueType::condvaluetypeExpression);
    EXPECT_EQ(c->common().str, "Total");

    // A filter link picks a filter of the global list by its name.
    GetFilterList().ClearAll();
    chooser.filter = GetFilterList().Add(&TFiltItem::Class(), "Picked");
    TCondition* link = add(kMW, CT::condGreater);
    link->PutData(655, 0, "_UseAnotherFilter");
    link->ValueChoiceDialogs(1, 0, chooser, nullptr);
    EXPECT_EQ(link->common().str, "");
    link->ValueChoiceDialogs(0, 0, chooser, nullptr);
    EXPECT_EQ(link->common().str, "Picked");
    GetFilterList().ClearAll();
}

}  // namespace
}  // namespace kx
