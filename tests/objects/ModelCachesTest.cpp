// Evaluation caches of a case model, results of model criteria, the
// base-case reference pass, result overrides and colour maps.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/model/ObjectExtras.hpp"

namespace kx::test {
namespace {

// A model criteria whose result is set by the test; it counts evaluations.
class TTestCriteria : public TModelCriteria {
  public:
    TTestCriteria(std::string name, bool result, bool inRef = false)
        : TModelCriteria(std::move(name)), result(result), inRef(inRef) {}
    bool MeetsCriteriaAfterTimeDelay(TVmTimeStamp& delay, bool& disable) override {
        ++evaluations;
        delay = ZeroTimeStamp();
        disable = false;
        return result;
    }
    bool evaluatedInReferenceState() const override { return inRef; }
    void populateReferenceValues(TVariableObjectKeyValueDictionary& dict) override {
        if (object) dict.AddOne(object, 3, 0, 7.5, "7.5");
    }
    void renameCustomExpression(const std::string& o, const std::string& n) override {
        renamed = o + ">" + n;
    }
    bool result;
    bool inRef;
    int evaluations = 0;
    TVmObject* object = nullptr;
    std::string renamed;
};

TTestCriteria* addCriteria(TModelCriteriaList& list, const std::string& name, bool result,
                           bool inRef = false) {
    return static_cast<TTestCriteria*>(
        list.AddOrInsert(makeVm<TTestCriteria>(name, result, inRef)));
}

class ModelCachesTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRegistered(); }
    TVmDataModel model;
    TPlain a, b;
};

TEST_F(ModelCachesTest, NestedExpressionCacheLivesWithTheOutermostPass) {
    double v = 0;
    model.StoreExpressionObjectValue(&a, 1.0);  // no cache: nothing kept
    EXPECT_FALSE(model.CanGetExpressionObjectValue(&a, v));

    model.CreateExpressionObjectEvalDict();
    model.CreateExpressionObjectEvalDict();
    model.StoreExpressionObjectValue(&a, 2.5);
    model.DestroyExpressionObjectEvalDict();
    EXPECT_EQ(model.ExpressionObjectEvalLevel(), 1);
    ASSERT_TRUE(model.CanGetExpressionObjectValue(&a, v));
    EXPECT_EQ(v, 2.5);
    model.DestroyExpressionObjectEvalDict();
    EXPECT_FALSE(model.hasExpressionObjectEvalDict());
    EXPECT_FALSE(model.CanGetExpressionObjectValue(&a, v));

    // An unbalanced destroy leaves the level below 0; a create then makes
    // no cache until the level is back at 0.
    model.DestroyExpressionObjectEvalDict();
    EXPECT_EQ(model.ExpressionObjectEvalLevel(), -1);
    model.CreateExpressionObjectEvalDict();
    EXPECT_FALSE(model.hasExpressionObjectEvalDict());
}

TEST_F(ModelCachesTest, ContingencyCacheIsPreferredAndBothAreFilled) {
    model.CreateExpressionObjectEvalDict();
    bool orig = true;
    model.CreateCTGExpressionObjectEvalDictAndAllowUse(orig);
    EXPECT_FALSE(orig);
    EXPECT_TRUE(model.UseCTGExpressionObjectEvalDict);
    model.StoreExpressionObjectValue(&a, 4.0);

    // Clearing the contingency cache leaves the pass cache's value.
    model.ClearCTGExpressionObjectEvalDictAndAllowUse();
    EXPECT_TRUE(model.UseCTGExpressionObjectEvalDict);
    double v = 0;
    ASSERT_TRUE(model.CanGetExpressionObjectValue(&a, v));
    EXPECT_EQ(v, 4.0);
    model.StoreExpressionObjectValue(&a, 5.0);
    model.StoreExpressionObjectValue(&b, 6.0);

    // A second opening while in use changes nothing and reports the flag.
    model.CreateCTGExpressionObjectEvalDictAndAllowUse(orig);
    EXPECT_TRUE(orig);
    ASSERT_TRUE(model.CanGetExpressionObjectValue(&b, v));
    EXPECT_EQ(v, 6.0);

    model.DestroyCTGExpressionObjectEvalDict();
    EXPECT_FALSE(model.UseCTGExpressionObjectEvalDict);
    ASSERT_TRUE(model.CanGetExpressionObjectValue(&a, v));
    EXPECT_EQ(v, 5.0);

    // Without a contingency cache, clearing marks nothing in use.
    model.ClearCTGExpressionObjectEvalDictAndAllowUse();
    EXPECT_FALSE(model.UseCTGExpressionObjectEvalDict);
    model.DestroyExpressionObjectEvalDict();
}

TEST_F(ModelCachesTest, CriteriaResultsKeepTheFirstAndNeedTheirDictionary) {
    bool value = true;
    model.AddModelCriteriaForBaseCaseValue(&a, true);  // no dictionary
    EXPECT_FALSE(model.CanGetModelCriteriaForBaseCaseValue(&a, value));
    EXPECT_FALSE(value);

    model.createModelCriteriaForBaseCaseDict();
    model.AddModelCriteriaForBaseCaseValue(&a, true);  // not in use
    model.UseModelCriteriaForBaseCaseDict = true;
    EXPECT_FALSE(model.CanGetModelCriteriaForBaseCaseValue(&a, value));
    model.AddModelCriteriaForBaseCaseValue(&a, true);
    model.AddModelCriteriaForBaseCaseValue(&a, false);
    ASSERT_TRUE(model.CanGetModelCriteriaForBaseCaseValue(&a, value));
    EXPECT_TRUE(value);

    // During a contingency: created on first use while in use.
    TVmTimeStamp delay = MakeTimeStamp(3, 0);
    model.AddModelCriteriaDuringCTGValue(&a, true, MakeTimeStamp(1, 5));
    EXPECT_FALSE(model.hasModelCriteriaDuringCTGDict());
    bool orig = true;
    model.ClearModelCriteriaDuringCTGDictAndAllowUse(orig);
    EXPECT_FALSE(orig);
    model.AddModelCriteriaDuringCTGValue(&a, true, MakeTimeStamp(1, 5));
    model.AddModelCriteriaDuringCTGValue(&a, false, MakeTimeStamp(2, 0));
    ASSERT_TRUE(model.CanGetModelCriteriaDuringCTGValue(&a, value, delay));
    EXPECT_TRUE(value);
    EXPECT_EQ(delay, MakeTimeStamp(1, 5));
    EXPECT_FALSE(model.CanGetModelCriteriaDuringCTGValue(&b, value, delay));
    EXPECT_TRUE(TimeStampIsZero(delay));

    model.ClearModelCriteriaDuringCTGDict();
    EXPECT_FALSE(model.CanGetModelCriteriaDuringCTGValue(&a, value, delay));
    model.DestroyModelCriteriaDuringCTGDict();
    EXPECT_FALSE(model.UseModelCriteriaDuringCTGDict);
    EXPECT_FALSE(model.hasModelCriteriaDuringCTGDict());
}

TEST_F(ModelCachesTest, AnObjectThatGoesAwayLeavesTheCaches) {
    model.CreateExpressionObjectEvalDict();
    model.createModelCriteriaForBaseCaseDict();
    model.UseModelCriteriaForBaseCaseDict = true;
    model.StoreExpressionObjectValue(&a, 1.0);
    model.AddModelCriteriaForBaseCaseValue(&a, true);
    bool added = false;
    model.AddOrReturnModelResultOverride("O", added)->ModelObject = &a;

    model.CleanUpObjectReferences(&a);
    double v = 0;
    bool value = false;
    EXPECT_FALSE(model.CanGetExpressionObjectValue(&a, v));
    EXPECT_FALSE(model.CanGetModelCriteriaForBaseCaseValue(&a, value));
    EXPECT_EQ(model.ReturnModelResultOverride("O")->ModelObject, nullptr);
    model.DestroyExpressionObjectEvalDict();
}

TEST_F(ModelCachesTest, CriteriaListsFindByNameAndInOrder) {
    addCriteria(model.DataModelConditionList(), "Shared", true);
    addCriteria(model.DataModelFilterList(), " shared ", true);
    addCriteria(model.DataModelPlaneList(), "Plane", true);
    addCriteria(model.DataModelConditionList(), "Beta", true);
    addCriteria(model.DataModelConditionList(), "alpha", true);
    EXPECT_EQ(addCriteria(model.DataModelConditionList(), "ALPHA", true), nullptr);

    const TModelCriteriaList& conds = model.DataModelConditionList();
    ASSERT_EQ(conds.Count(), 3);
    EXPECT_EQ(conds.Item(0)->Name(), "alpha");
    EXPECT_EQ(conds.Item(2)->Name(), "Shared");
    int pos = -1;
    EXPECT_EQ(conds.FindModelCriteria("Gamma", pos), nullptr);
    EXPECT_EQ(pos, 2);

    // The filter list is asked first.
    EXPECT_EQ(model.FindModelCriteriaFromAnyList("SHARED"), model.DataModelFilterList().Item(0));
    EXPECT_EQ(model.FindModelCriteriaFromAnyList("plane"), model.DataModelPlaneList().Item(0));
    EXPECT_EQ(model.FindModelCriteriaFromAnyList("none"), nullptr);

    model.DoingRenameOfCustomExpressionObject("E1", "E2");
    EXPECT_EQ(static_cast<TTestCriteria*>(conds.Item(0))->renamed, "E1>E2");
    EXPECT_EQ(static_cast<TTestCriteria*>(model.DataModelFilterList().Item(0))->renamed, "");
}

TEST_F(ModelCachesTest, BaseCasePassEvaluatesWhatTheReferenceStateNeeds) {
    auto* condRef = addCriteria(model.DataModelConditionList(), "c1", true, true);
    auto* condDisable = addCriteria(model.DataModelConditionList(), "c2", true);
    condDisable->fDisableIfTrueInCTGReferenceState = true;
    auto* condSkipped = addCriteria(model.DataModelConditionList(), "c3", true);
    auto* condFalse = addCriteria(model.DataModelConditionList(), "c4", false, true);
    auto* filter = addCriteria(model.DataModelFilterList(), "f", true);
    auto* plane = addCriteria(model.DataModelPlaneList(), "p", true, true);

    EXPECT_TRUE(model.CheckModelConditionsAndFiltersForBaseCase());
    EXPECT_TRUE(condRef->fTrueInCTGRef);
    EXPECT_TRUE(condDisable->fTrueInCTGRef);
    EXPECT_EQ(condSkipped->evaluations, 0);
    EXPECT_FALSE(condSkipped->fTrueInCTGRef);
    EXPECT_EQ(condFalse->evaluations, 1);
    EXPECT_FALSE(condFalse->fTrueInCTGRef);
    EXPECT_EQ(filter->evaluations, 1);
    EXPECT_FALSE(filter->fTrueInCTGRef);
    EXPECT_TRUE(plane->fTrueInCTGRef);

    for (TTestCriteria* c : {condRef, filter, plane})
        c->fDisableForContingency = true;
    filter->fTrueInCTGRef = true;
    model.ResetModelConditionsAndFiltersForBaseCase();
    for (TTestCriteria* c : {condRef, filter, plane})
        EXPECT_FALSE(c->fDisableForContingency);
    EXPECT_FALSE(condRef->fTrueInCTGRef);
    EXPECT_FALSE(plane->fTrueInCTGRef);
    EXPECT_TRUE(filter->fTrueInCTGRef);  // filters keep it

    TVmDataModel empty;
    EXPECT_FALSE(empty.CheckModelConditionsAndFiltersForBaseCase());
}

// A process-wide expression list with one linked and one class variable.
class RefExpressions : public ICustomExpressionList {
  public:
    std::string getFieldAvail(const ClassInfo&, int32_t, int32_t&) const override { return {}; }
    std::string getColHeader(const ClassInfo&, int32_t) const override { return {}; }
    double evaluate(const TVmObject&, int32_t, bool& valid) const override {
        valid = false;
        return 0;
    }
    std::string evaluateString(const TVmObject&, int32_t, int32_t, int32_t) const override {
        return {};
    }
    std::string nameFromBusLoc(const ClassInfo&, int32_t) const override { return {}; }
    int32_t busLocFromName(const ClassInfo&, const std::string&) const override { return -1; }
    TVmObject* kthInstanceOfObjectType(const TVmObject&, int32_t) const override { return nullptr; }
    void forEachEvaluateInRefVariable(
        const std::function<void(const ClassInfo*, const TVariable&)>& fn) const override {
        for (const TVariable* v : vars)
            fn(objectClass, *v);
    }
    const ClassInfo* objectClass = nullptr;
    std::vector<const TVariable*> vars;
};

TEST_F(ModelCachesTest, ReferenceValuesOfConditionsAndExpressionVariables) {
    // Without a dictionary the pass does nothing.
    auto* cond = addCriteria(model.DataModelConditionList(), "c", true);
    TPlain target;
    cond->object = &target;
    model.CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase();

    model.CTGReferenceValueDictionary = std::make_unique<TVariableObjectKeyValueDictionary>();
    TGen linked(7, "1");
    linked.mw = 12.25;
    TVariableObject linkedVar(&linked, "E", 3, 0, false, true);
    TVariableObject unlinkedVar(nullptr, "E", 3, 0, false, true);

    RefExpressions list;
    list.vars = {&linkedVar, &unlinkedVar};
    ExternalLists saved = externalLists();
    externalLists().expressions = &list;
    model.CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase();
    externalLists() = saved;

    double v = 0;
    std::string t;
    ASSERT_TRUE(model.CTGReferenceValueDictionary->FindValue(&target, 3, 0, v, t));
    EXPECT_EQ(t, "7.5");
    ASSERT_TRUE(model.CTGReferenceValueDictionary->FindValue(&linked, 3, 0, v, t));
    EXPECT_DOUBLE_EQ(v, 12.25);
}

// An expression list that refers to one object until told to drop it.
class ReferringExpressions : public IModelExpressionObjectList {
  public:
    explicit ReferringExpressions(const TVmObject* target) : target(target) {}
    TVmObject* FindExpression(const std::string&) const override { return nullptr; }
    double evaluate(TVmObject*) override { return 0; }
    void RemoveObjectReferences(const TVmObject* obj) override {
        if (obj == target) target = nullptr;
    }
    bool FoundObjectReference(const TVmObject* obj) const override { return obj && obj == target; }
    const TVmObject* target;
};

class TReferringCriteria : public TTestCriteria {
  public:
    using TTestCriteria::TTestCriteria;
    bool FoundObjectReference(const TVmObject* obj) const override { return obj == object; }
};

TEST_F(ModelCachesTest, ReferencesHeldByExpressionsAndModelConditions) {
    TPlain used, named, free;
    const ModelExpressionListFactory installed = modelExpressionListFactory();
    modelExpressionListFactory() = [&](TVmDataModel&, bool text) {
        return std::make_unique<ReferringExpressions>(text ? nullptr : &used);
    };
    TVmDataModel withLists;
    modelExpressionListFactory() = nullptr;
    TVmDataModel withoutLists;
    modelExpressionListFactory() = installed;
    ASSERT_NE(withLists.CustomExpressionObjectList(), nullptr);
    auto* cond = static_cast<TReferringCriteria*>(
        withLists.DataModelConditionList().AddOrInsert(makeVm<TReferringCriteria>("c", true)));
    cond->object = &named;

    EXPECT_TRUE(withLists.FoundReferenceToObjectRelevantForSavingConsolidatedCase(&used));
    EXPECT_TRUE(withLists.FoundReferenceToObjectRelevantForSavingConsolidatedCase(&named));
    EXPECT_FALSE(withLists.FoundReferenceToObjectRelevantForSavingConsolidatedCase(&free));
    withLists.CleanUpObjectReferences(&used);
    EXPECT_FALSE(withLists.FoundReferenceToObjectRelevantForSavingConsolidatedCase(&used));
    // Without the expression subsystem a model has no expression lists.
    EXPECT_EQ(withoutLists.CustomExpressionObjectList(), nullptr);
}

TEST_F(ModelCachesTest, CaseLevelHooksAnswerOrRaiseAtThisLevel) {
    std::string name = "kept";
    double start = 0, end = 0;
    EXPECT_EQ(model.FindScheduledOutageForObject(&a, 1.0, name, start, end), nullptr);
    EXPECT_EQ(name, "");
    EXPECT_EQ(model.GetCompanionPSObjectFromVmObjectForTS(&a), &a);
    EXPECT_EQ(model.GetCompanionPSObjectClassForTS(&TPlain::Class()), &TPlain::Class());
    EXPECT_EQ(model.GetScheduledOutageList(), nullptr);
    std::string err;
    EXPECT_THROW(model.GetCaseStatus(), Exception);
    EXPECT_THROW(model.TandrilRestoreCase(err), Exception);
    EXPECT_THROW(model.CreateKMLExportFormatDescription("k"), Exception);
}

TEST_F(ModelCachesTest, ResultOverridesByName) {
    bool added = false;
    TModelResultOverride* o1 = model.AddOrReturnModelResultOverride(" Over ", added);
    EXPECT_TRUE(added);
    EXPECT_EQ(o1->Name(), "Over");
    EXPECT_EQ(model.AddOrReturnModelResultOverride("OVER", added), o1);
    EXPECT_FALSE(added);
    TModelResultOverride* o2 = model.AddOrReturnModelResultOverride("Second", added);

    o1->ModelObject = o2->ModelObject = &a;
    o1->Enabled = false;
    o2->AnalogValue = 2.5f;
    o2->BooleanValue = true;
    float analog = 0;
    bool boolean = false;
    ASSERT_TRUE(model.GetAnalogAndBooleanValueFromModelResultOverride(&a, analog, boolean));
    EXPECT_EQ(analog, 2.5f);
    EXPECT_TRUE(boolean);
    std::vector<TModelResultOverride*> all;
    model.ReturnMROListForModelObject(&a, all);
    EXPECT_EQ(all.size(), 2u);

    EXPECT_TRUE(model.RemoveModelResultOverride(o2));
    EXPECT_FALSE(model.ModelObjectHasEnabledModelResultOverride(&a));
    EXPECT_FALSE(model.GetAnalogAndBooleanValueFromModelResultOverride(&b, analog, boolean));
    EXPECT_EQ(model.ReturnModelResultOverride("second"), nullptr);
}

TEST_F(ModelCachesTest, ColourMapsByNameAndKind) {
    auto add = [&](const std::string& name, bool valueMap) {
        auto m = makeVm<TColorMap>();
        m->Name = name;
        m->valueMap = valueMap;
        m->Points = {{0.0, 1}, {100.0, 2}};
        return model.DataModelColorMaps().Add(std::move(m));
    };
    TColorMap* pct = add("Percent", false);
    add("Values", true);

    ASSERT_EQ(PreDefinedColorMapNames().size(), 36u);
    std::vector<std::string> names;
    model.FillColorMapString(names, TColorMapColorByType::cmcbValue);
    EXPECT_EQ(names, std::vector<std::string>{"Values"});
    model.FillColorMapString(names, TColorMapColorByType::cmcbPercentage);
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names[0], "Percent");
    EXPECT_EQ(names[1], "Blue=low, Red=High");
    EXPECT_EQ(names[36], "Deadband, Discrete 10 Brown/Purple");
    model.FillColorMapString(names, TColorMapColorByType::cmcbBoth);
    EXPECT_EQ(names.size(), 38u);

    EXPECT_EQ(model.FindColorMap("  percent "), pct);
    EXPECT_EQ(model.FindColorMap("Cyclic 24"), nullptr);  // predefined: not a case map

    TColorMap dest;
    dest.Name = "Dest";
    model.SetColorMapTo(dest, "PERCENT", -1);
    EXPECT_EQ(dest.Name, "Dest");
    EXPECT_EQ(dest.Points, pct->Points);
    model.SetColorMapTo(dest, " Cyclic 24 ", -1);
    EXPECT_EQ(dest.PredefinedIndex, 29);
    EXPECT_TRUE(dest.Points.empty());
    model.SetColorMapTo(dest, "Unknown", 3);
    EXPECT_EQ(dest.PredefinedIndex, 3);
    model.SetColorMapTo(dest, "Unknown", -1);
    EXPECT_EQ(dest.PredefinedIndex, 3);
    EXPECT_EQ(FindStandardColorMapIndex("cyclic 24"), -1);
}

}  // namespace
}  // namespace kx::test
