#include <gtest/gtest.h>

#include "ExpressionFixture.hpp"
#include "core/io/Stream.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/expr/ModelExpression.hpp"

namespace kx {
namespace {

using test::kFlow;
using test::kStatus;
using test::kVal;
using test::TExprItem;
using CT = TConditionType;
using VT = TConditionValueType;
using ST = TCTGIteratedLinearSearchedObjectType;

class ConditionCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensureExpressionTestClasses(); }
    TCondition* add(uint16_t field, CT t, bool model = true) {
        if (model)
            return new TModelConditionCondition(&filter, 0, field, 0, t, 0, 0, "", "", 0, 0, 0, 0,
                                                0);
        return new TCondition(&filter, 0, field, 0, t, 0, 0, "", "", 0, 0, 0, 0, 0);
    }
    bool check(TCriteria& c, std::string& comment, bool& nonStatus) {
        return dynamic_cast<IRASToTxValidation&>(c).CheckEvaluateInRefForRASTx(pad, &dm, comment,
                                                                               nullptr, nonStatus);
    }
    TVmDataModel dm;
    TFilter filter{&TExprItem::Class(), "F"};
    TRASToTxScratchPadObject pad;
};

TEST_F(ConditionCheckTest, TransientCheckOfOneCondition) {
    struct Case {
        uint16_t field;
        bool everyStep, inRef;
        bool answer, nonStatus;
        TRASToTxValidType state;
        const char* comment;
    } cases[] = {
        {kVal, false, false, true, false, TRASToTxValidType::rastxInvalidField,
         "Invalid field: Val"},
        {kFlow, false, false, true, false, TRASToTxValidType::rastxNotSpecifiedEvalTransTime,
         "ModelConditionNotEvalTransTime"},
        {kFlow, true, false, false, true, TRASToTxValidType::rastxFullTS, ""},
        {kStatus, false, false, false, false, TRASToTxValidType::rastxFullTS, ""},
        {kVal, false, true, true, false, TRASToTxValidType::rastxFullTS, ""},
    };
    for (const Case& c : cases) {
        filter.FreeConditions();
        TCondition* cond = add(c.field, CT::condGreater);
        cond->SetEvaluateInRef(c.inRef);
        cond->SetEvaluateEveryTimeStep(c.everyStep);
        TRASToTxScratchPadObject fresh;
        std::string comment;
        bool nonStatus = false;
        EXPECT_EQ(cond->CheckEvaluateInRefForRASTx(fresh, &dm, comment, nullptr, nonStatus),
                  c.answer)
            << c.field;
        EXPECT_EQ(nonStatus, c.nonStatus) << c.field;
        EXPECT_EQ(cond->TSValid, c.state) << c.field;
        EXPECT_EQ(comment, c.comment) << c.field;
    }
}

TEST_F(ConditionCheckTest, ValueReasonsJoinAndThePadAnswersOnce) {
    TCondition* cond = add(kFlow, CT::condBetween);
    cond->SetEvaluateEveryTimeStep(true);
    cond->common().ValueType = VT::condvaluetypeVariable;
    cond->common().str = "Val";
    cond->common().OtherValueType = VT::condvaluetypeExpression;
    cond->common().otherstr = "Nope";
    std::string comment;
    bool nonStatus = false;
    // The field follows the time steps; both values are read in the
    // reference state.
    EXPECT_FALSE(check(*cond, comment, nonStatus));
    EXPECT_TRUE(nonStatus);
    EXPECT_EQ(comment, "Invalid field: Val|ExpressionNotFound: Nope");
    EXPECT_EQ(pad.ComponentAnswers(cond), (std::vector<bool>{false, true, true}));
    // The pad keeps the answer: a changed condition is not checked again.
    cond->common().ValueType = VT::condvaluetypeConstant;
    std::string again;
    EXPECT_FALSE(check(*cond, again, nonStatus));
    EXPECT_EQ(again, comment);

    // A link to another filter and meta data are evaluated in the reference state.
    TCondition* link = add(0, CT::condMeetsFilter);
    link->common().UseAnotherFilter = true;
    EXPECT_TRUE(check(*link, comment, nonStatus));
    EXPECT_EQ(comment, "UseAnotherFilter");
    EXPECT_EQ(link->TSValid, TRASToTxValidType::rastxUseAnotherFilter);
}

TEST_F(ConditionCheckTest, FilterCombinesItsConditions) {
    TCondition* follows = add(kStatus, CT::condEqual);
    TCondition* once = add(kVal, CT::condEqual);
    (void)follows;
    (void)once;
    std::string comment;
    bool nonStatus = false;
    EXPECT_FALSE(check(filter, comment, nonStatus));
    EXPECT_EQ(filter.TSValid, TRASToTxValidType::rastxSomeComponentsNotEvalInTS);
    EXPECT_EQ(comment, "Invalid field: Val");
    EXPECT_EQ(pad.ComponentAnswers(&filter), (std::vector<bool>{false, false}));

    TFilter off(&TExprItem::Class(), "Off");
    off.setEnabledFilter(false);
    EXPECT_TRUE(check(off, comment, nonStatus));
    EXPECT_EQ(comment, "NotEnabledFilter");
    EXPECT_EQ(off.TSValid, TRASToTxValidType::rastxFilterNotEnabled);
    filter.InitializeTSValid();
    EXPECT_EQ(filter.TSValid, TRASToTxValidType::rastxNone);
    EXPECT_EQ(once->TSValid, TRASToTxValidType::rastxNone);
}

TEST_F(ConditionCheckTest, EveryTimeStepOptionFollowsTheField) {
    // On a model condition a status field forces the option on; changing the
    // field re-applies it.
    TCondition* model = add(kFlow, CT::condEqual);
    model->SetEvaluateEveryTimeStep(false);
    EXPECT_FALSE(model->common().EvaluateEveryTimeStep);
    model->setField(kStatus);
    EXPECT_TRUE(model->common().EvaluateEveryTimeStep);
    TCondition* plain = add(kFlow, CT::condEqual, false);
    plain->setField(kStatus);
    EXPECT_FALSE(plain->common().EvaluateEveryTimeStep);

    // Reading the binary form re-applies it too and forgets the last check.
    model->setFieldopt(0);
    TMemoryStream s;
    model->WriteInfo(s, 600);
    for (bool isModel : {true, false}) {
        TCondition* back = add(kVal, CT::condBetween, isModel);
        back->TSValid = TRASToTxValidType::rastxFullTS;
        s.SetPosition(0);
        back->ReadInfo(s, 600, &TExprItem::Class());
        EXPECT_EQ(back->common().condsgFieldType, kStatus);
        EXPECT_EQ(back->common().EvaluateEveryTimeStep, isModel);
        EXPECT_EQ(back->TSValid, TRASToTxValidType::rastxNone);
    }
}

TEST_F(ConditionCheckTest, ReferenceStateValuesAreReadWhileTheModelAllowsIt) {
    TExprItem item(&dm, "A", 5.0);
    TCondition* inRef = add(kVal, CT::condGreater);
    inRef->common().value = 3.0f;
    inRef->SetEvaluateInRef(true);
    TCondition* live = add(kVal, CT::condGreater);
    live->common().value = 3.0f;
    TVariableObjectKeyValueDictionary& dict =
        ModelExpressionStore(&dm).CreateCTGReferenceValueDictionary();
    inRef->PopulateDictionaryIfEvaluateInRef(&item, dict);
    live->PopulateDictionaryIfEvaluateInRef(&item, dict);  // not a reference-state condition
    double v = 0;
    std::string text;
    ASSERT_TRUE(dict.FindValue(&item, kVal, 0, v, text));
    EXPECT_EQ(v, 5.0);
    item.val = 1.0;
    EXPECT_FALSE(inRef->MeetsCriteria(item));  // the model does not allow it yet
    dm.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = true;
    EXPECT_TRUE(inRef->MeetsCriteria(item));
    EXPECT_FALSE(live->MeetsCriteria(item));
    ModelExpressionStore(&dm).DestroyCTGReferenceValueDictionary();
    EXPECT_FALSE(inRef->MeetsCriteria(item));
    dm.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
}

TEST_F(ConditionCheckTest, IteratedLinearCheck) {
    TExprItem a(&dm, "A", 1.0);
    TCustomExpressionObject* e = ModelExpressionStore(&dm).Numeric().AddIt(VmPtr<TCustomExpression>(
                                     new TCustomExpressionObject("x1", {}, "Lim", &dm)))
                                     ? ModelExpressionStore(&dm).Numeric().FindExpression("Lim")
                                     : nullptr;
    ASSERT_NE(e, nullptr);
    e->BindVariable(1, &a, kStatus, 0);
    TCondition* cond = add(kFlow, CT::condBetween, false);
    cond->common().ValueType = VT::condvaluetypeVariable;
    cond->common().str = "Val";
    cond->common().OtherValueType = VT::condvaluetypeExpression;
    cond->common().otherstr = "Lim";
    std::vector<uint16_t> asked;
    TCTGValidFieldFunc fn = [&](const TVmObject*, TVmGenericDataModel*, uint16_t f, int32_t,
                                TCTGSearchedObjectDict&, std::vector<const TVmObject*>*,
                                TCTGFoundFieldList& found) {
        asked.push_back(f);
        found.push_back({nullptr, f, 0});
        return f == kStatus ? ST::ctgsotValidNeedIterated : ST::ctgsotValid;
    };
    TCTGSearchedObjectDict dict;
    TCTGFoundFieldList found;
    EXPECT_EQ(filter.ValidForCTGIteratedLinear(&a, &dm, dict, fn, nullptr, found),
              ST::ctgsotValidNeedIterated);
    EXPECT_EQ(asked, (std::vector<uint16_t>{kFlow, kVal, kStatus}));
    // An unresolved field operand is not valid.
    cond = add(kFlow, CT::condBetween, false);
    cond->common().ValueType = VT::condvaluetypeVariable;
    cond->common().str = "NoSuchField";
    cond->common().OtherValueType = VT::condvaluetypeExpression;
    cond->common().otherstr = "Lim";
    TCTGSearchedObjectDict dict2;
    TCTGFoundFieldList found2;
    EXPECT_EQ(cond->ValidForCTGIteratedLinear(&a, &dm, dict2, fn, nullptr, found2),
              ST::ctgsotNotValidNeedIterated);
    // A merge table of the tool's search types.
    struct M {
        ST stored, add, want;
    } merges[] = {
        {ST::ctgsotNone, ST::ctgsotValid, ST::ctgsotValid},
        {ST::ctgsotValid, ST::ctgsotNotValid, ST::ctgsotNotValid},
        {ST::ctgsotValidNeedIterated, ST::ctgsotNotValid, ST::ctgsotNotValidNeedIterated},
        {ST::ctgsotNotValid, ST::ctgsotValidNeedIterated, ST::ctgsotNotValidNeedIterated},
        {ST::ctgsotNotValid, ST::ctgsotValid, ST::ctgsotNotValid},
        {ST::ctgsotValid, ST::ctgsotValidNeedIterated, ST::ctgsotValidNeedIterated},
        {ST::ctgsotValidNeedIterated, ST::ctgsotValid, ST::ctgsotValidNeedIterated},
    };
    for (const M& m : merges) {
        ST s = m.stored;
        MergeIteratedLinearSearchType(s, m.add);
        EXPECT_EQ(s, m.want);
    }
}

}  // namespace
}  // namespace kx
