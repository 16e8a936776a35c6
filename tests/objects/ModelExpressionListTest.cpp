// A case model reaches its own model expression lists through its list
// slots: finding, evaluating and dropping references by name and object.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExpressionFixture.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {
namespace {

using test::kTxt;
using test::kVal;
using test::TExprItem;

class ModelExpressionListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureExpressionTestClasses();
        installModelExpressionListFactory();
        dm = std::make_unique<TVmDataModel>();
    }
    TCustomExpressionObject* make(TCustomExpressionObjectList& l, const std::string& name,
                                  const std::string& text) {
        bool created = false;
        TCustomExpressionObject* e = l.FindExpression(name, true, created);
        e->Expression = text;
        return e;
    }
    std::unique_ptr<TVmDataModel> dm;
};

TEST_F(ModelExpressionListTest, CaseModelFindsAndEvaluatesItsOwnExpressions) {
    IModelExpressionObjectList* numeric = dm->CustomExpressionObjectList();
    IModelExpressionObjectList* text = dm->CustomExpressionObjectStrList();
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(text, nullptr);
    // Asking before any expression exists finds nothing and creates nothing.
    EXPECT_EQ(numeric->FindExpression("Double"), nullptr);
    EXPECT_EQ(FindModelExpressionStore(dm.get()), nullptr);

    TExprItem a(dm.get(), "A", 3.0, "abc");
    TModelExpressionStore& st = ModelExpressionStore(dm.get());
    TCustomExpressionObject* twice = make(st.Numeric(), "Double", "x1 * 2");
    twice->BindVariable(1, &a, kVal, 0);
    TCustomExpressionObject* label = make(st.Strings(), "Label", "x1 + \"!\"");
    label->BindVariable(1, &a, kTxt, 0);
    TCustomExpressionObject* broken = make(st.Numeric(), "Broken", "x1 +");
    RecompileAllCustomExpressions();

    // Names are found without regard to case, each in its own list.
    EXPECT_EQ(numeric->FindExpression(" double "), twice);
    EXPECT_EQ(numeric->FindExpression("Label"), nullptr);
    EXPECT_EQ(text->FindExpression("LABEL"), label);
    EXPECT_EQ(text->FindExpression("Double"), nullptr);

    EXPECT_DOUBLE_EQ(numeric->evaluate(twice), 6.0);
    a.val = 5.0;
    EXPECT_DOUBLE_EQ(numeric->evaluate(twice), 10.0);
    EXPECT_DOUBLE_EQ(numeric->evaluate(broken), 0.0);
    EXPECT_DOUBLE_EQ(numeric->evaluate(&a), 0.0);

    // References by name ("<Expression>" or bare) reach the same values.
    std::string ref = "double";
    EXPECT_DOUBLE_EQ(EvaluateExpressionOrFieldReference(&a, dm.get(), ref), 10.0);
    EXPECT_EQ(ref, "<Expression>double");
    ref = "<EXPRESSION> Double";
    EXPECT_DOUBLE_EQ(EvaluateExpressionOrFieldReference(&a, dm.get(), ref), 10.0);
}

TEST_F(ModelExpressionListTest, ReferencesToObjectsAreSeenAndDropped) {
    TExprItem a(dm.get(), "A", 3.0), b(dm.get(), "B", 4.0);
    TModelExpressionStore& st = ModelExpressionStore(dm.get());
    TCustomExpressionObject* e = make(st.Numeric(), "Sum", "x1 + x2");
    e->BindVariable(1, &a, kVal, 0);
    e->BindVariable(2, &b, kVal, 0);
    TCustomExpressionObject* s = make(st.Strings(), "Name", "x1");
    s->BindVariable(1, &b, kTxt, 0);
    RecompileAllCustomExpressions();

    IModelExpressionObjectList* numeric = dm->CustomExpressionObjectList();
    IModelExpressionObjectList* text = dm->CustomExpressionObjectStrList();
    EXPECT_TRUE(numeric->FoundObjectReference(&a));
    EXPECT_FALSE(text->FoundObjectReference(&a));
    EXPECT_TRUE(text->FoundObjectReference(&b));
    EXPECT_TRUE(dm->FoundReferenceToObjectRelevantForSavingConsolidatedCase(&a));

    dm->CleanUpObjectReferences(&a);
    EXPECT_FALSE(numeric->FoundObjectReference(&a));
    EXPECT_FALSE(dm->FoundReferenceToObjectRelevantForSavingConsolidatedCase(&a));
    EXPECT_EQ(e->Variable(1), nullptr);
    // The slot left empty reads as 0.
    EXPECT_DOUBLE_EQ(numeric->evaluate(e), 4.0);
}

TEST_F(ModelExpressionListTest, EachCaseModelHasItsOwnLists) {
    TVmDataModel other;
    make(ModelExpressionStore(dm.get()).Numeric(), "Mine", "1");
    make(ModelExpressionStore(&other).Numeric(), "Theirs", "2");
    RecompileAllCustomExpressions();
    EXPECT_NE(dm->CustomExpressionObjectList()->FindExpression("Mine"), nullptr);
    EXPECT_EQ(dm->CustomExpressionObjectList()->FindExpression("Theirs"), nullptr);
    TVmObject* theirs = other.CustomExpressionObjectList()->FindExpression("Theirs");
    ASSERT_NE(theirs, nullptr);
    EXPECT_DOUBLE_EQ(other.CustomExpressionObjectList()->evaluate(theirs), 2.0);
}

TEST_F(ModelExpressionListTest, ResultOverridesOfTheModelReplaceAndFollowTheExpression) {
    TExprItem a(dm.get(), "A", 3.0);
    TCustomExpressionObject* e = make(ModelExpressionStore(dm.get()).Numeric(), "E", "x1 +");
    e->BindVariable(1, &a, kVal, 0);
    RecompileAllCustomExpressions();
    bool added = false;
    TModelResultOverride* mro =
        dm->ModelResultOverrideDict().AddOrReturnModelResultOverride("O", dm.get(), added);
    mro->ModelObject = e;
    mro->AnalogValue = 2.5f;

    // The override answers although the formula does not compile.
    EXPECT_DOUBLE_EQ(dm->CustomExpressionObjectList()->evaluate(e), 2.5);
    std::vector<TVmObject*> deps;
    e->GetDependencies(deps, dm.get());
    EXPECT_NE(std::find(deps.begin(), deps.end(), &a), deps.end());
    EXPECT_NE(std::find(deps.begin(), deps.end(), mro), deps.end());

    mro->Enabled = false;
    EXPECT_DOUBLE_EQ(dm->CustomExpressionObjectList()->evaluate(e), 0.0);
    deps.clear();
    e->GetDependencies(deps, dm.get());
    EXPECT_NE(std::find(deps.begin(), deps.end(), mro), deps.end());
}

TEST_F(ModelExpressionListTest, RecompilingTheGlobalCaseReachesOnlyItsLists) {
    EXPECT_NO_THROW(RecompileCaseModelExpressions());  // no global case
    SetGlobalPowerSystem(std::make_unique<TVmDataModel>());
    TVmDataModel* global = GetGlobalPowerSystem();
    TCustomExpressionObject *mine = nullptr, *other = nullptr, *text = nullptr;
    {
        RecompileSuspension hold;
        mine = make(ModelExpressionStore(global).Numeric(), "G", "1 + 1");
        text = make(ModelExpressionStore(global).Strings(), "T", "\"a\"");
        other = make(ModelExpressionStore(dm.get()).Numeric(), "O", "2");
    }
    EXPECT_FALSE(mine->Compiled());
    RecompileCaseModelExpressions();
    EXPECT_TRUE(mine->Compiled());
    EXPECT_TRUE(text->Compiled());
    EXPECT_FALSE(other->Compiled());
    EXPECT_DOUBLE_EQ(global->CustomExpressionObjectList()->evaluate(mine), 2.0);
    SetGlobalPowerSystem(nullptr);
}

}  // namespace
}  // namespace kx
