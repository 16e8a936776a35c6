#include <gtest/gtest.h>

#include "AuxFixture.hpp"
#include "ExpressionFixture.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/expr/BGCalculatedFields.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"

namespace kx {
namespace {

using test::TExprItem;

class FilterSubdataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureExpressionTestClasses();
        GetFilterList().ClearAll();
    }
    void TearDown() override { GetFilterList().ClearAll(); }
    bool load(const std::string& text) {
        TAuxTextLineReader source(text);
        std::string err;
        bool ok = TCustomAuxFileData::ReadAuxLines(
            source, "test", &dm, TCreateIfNotFoundOption::cinfAlways, nullptr, nullptr,
            TAuxFileSectionTypeSet::all(), "", err, true);
        EXPECT_EQ(err, "");
        return ok;
    }
    TVmDataModel dm;
};

TEST_F(FilterSubdataTest, FilterRecordWithConditionsReadsThroughTheAuxReader) {
    ASSERT_TRUE(load(R"(DATA (Filter, [ObjectType, Name, Logic, FilterPre, Enabled])
{
"ExprItem" "Big" "OR" "NO" "YES"
<SUBDATA Condition>
  // conditions of the filter
  Val > 10
  Txt contains "ab"
</SUBDATA>
}
)"));
    TFilter* f = GetFilterList().FindFilter(&TExprItem::Class(), "Big");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FilterType(), TFilterType::filtOr);
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->GetFilterCondition(1)->MyConditionNumber(), 2);
    TExprItem big(&dm, "A", 20.0, "zz"), text(&dm, "B", 1.0, "xaby"), none(&dm, "C", 1.0, "q");
    EXPECT_TRUE(f->MeetsCriteria(big));
    EXPECT_TRUE(f->MeetsCriteria(text));
    EXPECT_FALSE(f->MeetsCriteria(none));

    // A second record for the same filter replaces its conditions; the
    // written sub-data reads back to the same conditions.
    std::vector<std::string> lines;
    f->WriteSubObjects(lines, ' ', &TCondition::Class(), 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "   <SUBDATA Condition>");
    std::string text2 =
        "DATA (Filter, [ObjectType, Name, Logic])\n{\n\"ExprItem\" \"Big\" \"AND\"\n";
    for (const auto& l : lines)
        text2 += l + "\n";
    text2 += "}\n";
    TFilter before(&TExprItem::Class(), "Big");
    before.Assign(*f);
    ASSERT_TRUE(load(text2));
    EXPECT_EQ(GetFilterList().Count(), 1);
    EXPECT_EQ(f->FilterType(), TFilterType::filtAnd);
    ASSERT_EQ(f->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(f->GetFilterCondition(i)->SameAsOther(*before.GetFilterCondition(i))) << i;
}

TEST_F(FilterSubdataTest, ModelExpressionWithLookupTableSubdata) {
    TExprItem a(&dm, "A", 12.0);
    ASSERT_TRUE(load(R"(DATA (ModelExpression, [Name, Type, Object1, x1])
{
"Look" "Lookup" "ExprItem 'A'" "Val"
<SUBDATA LookupTable>
x1     value
0, 1.5
10, 2.5
</SUBDATA>
}
)"));
    TCustomExpressionObject* e = ModelExpressionStore(&dm).Numeric().FindExpression("Look");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Style(), TCustomExpressionObjectStyle::ceosLookup);
    ASSERT_NE(e->VariableObject(1), nullptr);
    EXPECT_EQ(e->VariableObject(1)->vmobject(), &a);
    bool valid = false;
    std::string err;
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 2.5);
    EXPECT_TRUE(valid) << err;
}

// A model expression may refer to one that the same block defines later;
// the load binds every such reference at its end, and the writer's own
// output reads back into a fresh case with the references bound.
TEST_F(FilterSubdataTest, ModelExpressionsReferringToLaterOnesBindOnLoadAndReadBack) {
    ASSERT_TRUE(load(R"(DATA (ModelExpression, [Name, Type, Expression, Object1, x1, Object2, x2])
{
"A" "Expression" "x1 * 2 + x2" "ModelExpression 'B'" "Result" "ModelExpression 'C'" "Result"
"B" "Expression" "3.5" "" "" "" ""
"C" "Expression" "x1 + 1" "ModelExpression 'B'" "Result" "" ""
}
)"));
    auto check = [](TVmDataModel& model) {
        TCustomExpressionObjectList& l = ModelExpressionStore(&model).Numeric();
        TCustomExpressionObject* a = l.FindExpression("A");
        TCustomExpressionObject* b = l.FindExpression("B");
        TCustomExpressionObject* c = l.FindExpression("C");
        ASSERT_TRUE(a && b && c);
        ASSERT_NE(a->VariableObject(1), nullptr);
        ASSERT_NE(a->VariableObject(2), nullptr);
        EXPECT_EQ(a->VariableObject(1)->vmobject(), b);
        EXPECT_EQ(a->VariableObject(2)->vmobject(), c);
        EXPECT_EQ(b->VariableObject(1), nullptr);  // blank columns bind nothing
        bool valid = false;
        std::string err;
        EXPECT_DOUBLE_EQ(a->Evaluate(valid, false, err), 11.5);
        EXPECT_TRUE(valid) << err;
        EXPECT_FALSE(model.AllowUnlinkedCustomExpressionObjectVariables);
    };
    check(dm);

    auxtest::TempDir dir;
    TSGFieldList fields;
    for (uint16_t f : {469, 908, 787})
        fields.addfield(f, 0);
    for (int32_t loc : {0, 1}) {
        fields.addfield(499, loc);
        fields.addfield(655, loc);
    }
    std::vector<TVmObject*> objects;
    TCustomExpressionObjectList& l = ModelExpressionStore(&dm).Numeric();
    for (int i = 0; i < l.Count(); ++i)
        objects.push_back(l.Item(i));
    TAuxOutputFile out;
    out.rewrite(dir.file("expr.aux"));
    std::string error;
    ASSERT_TRUE(TCustomAuxFileData::writeToFile(out, &dm, &TCustomExpressionObject::Class(),
                                                &fields, &objects, nullptr, 0, 4, false, error,
                                                false))
        << error;
    out.close();
    TVmDataModel fresh;
    std::string text = dir.read("expr.aux");
    TAuxTextLineReader source(text);
    ASSERT_TRUE(TCustomAuxFileData::ReadAuxLines(source, "expr.aux", &fresh,
                                                 TCreateIfNotFoundOption::cinfAlways, nullptr,
                                                 nullptr, TAuxFileSectionTypeSet::all(), "", error,
                                                 true))
        << error;
    check(fresh);
}

// The process-wide custom expressions read through a case model: the
// record names its object type and number, and the load recompiles once at
// its end.
TEST_F(FilterSubdataTest, CustomExpressionsReadIntoTheProcessWideList) {
    CreateGlobalCustomExpressionLists();
    GlobalCustomExpressionList()->ClearAll();
    ASSERT_TRUE(load(R"(DATA (CustomExpression, [ObjectType, Name, Expression, x1])
{
"ExprItem:2" "Twice" "x1 * 2" "Val"
}
)"));
    TCustomExpressionList& l = *GlobalCustomExpressionList();
    ASSERT_EQ(l.Count(), 2);  // the first of the type is made to reach number 2
    TCustomExpression* e = l.Item(1);
    EXPECT_EQ(e->MyExpName, "Twice");
    EXPECT_EQ(e->VmObjectClass, &TExprItem::Class());
    EXPECT_FALSE(RecompileSuspended());
    TExprItem item(&dm, "I", 4.0);
    bool valid = false;
    EXPECT_DOUBLE_EQ(l.Evaluate(item, 1, valid), 8.0);
    EXPECT_TRUE(valid);
    GlobalCustomExpressionList()->ClearAll();
}

TEST_F(FilterSubdataTest, ConditionClassToCreateAndModelConditionOptions) {
    // Conditions read into a model condition's filter take both options;
    // a plain condition keeps them off.
    TFilter model(&TExprItem::Class(), "M");
    model.ConditionClassToCreate = &TModelConditionCondition::Class();
    TFilter plain(&TExprItem::Class(), "P");
    for (TFilter* f : {&model, &plain}) {
        std::vector<std::string> lines = {"Val > 5 1 REF", "</SUBDATA>"};
        std::size_t pos = 0;
        ASSERT_TRUE(f->ReadConditionLines(lines, pos, ' ', nullptr));
        ASSERT_EQ(f->Count(), 1);
    }
    EXPECT_TRUE(model.GetFilterCondition(0)->IsModelCondition());
    EXPECT_TRUE(model.GetFilterCondition(0)->common().EvaluateInRef);
    EXPECT_TRUE(model.GetFilterCondition(0)->common().UseAbs);
    EXPECT_FALSE(plain.GetFilterCondition(0)->common().EvaluateInRef);
    // A copy makes conditions of the copying filter's class.
    TFilter copy(&TExprItem::Class(), "C");
    copy.ConditionClassToCreate = &TModelConditionCondition::Class();
    copy.Assign(plain);
    EXPECT_TRUE(copy.GetFilterCondition(0)->IsModelCondition());

    // A model condition on a transient status field always follows the
    // time steps.
    TCondition* c = model.GetFilterCondition(0);
    c->SetEvaluateEveryTimeStep(false);
    EXPECT_FALSE(c->common().EvaluateEveryTimeStep);
    c->setField(test::kStatus);
    c->SetEvaluateEveryTimeStep(false);
    EXPECT_TRUE(c->common().EvaluateEveryTimeStep);

    // A calculated field's filter makes its own condition class.
    TBGCalculatedField cf("CF", &dm, &TExprItem::Class());
    std::vector<std::string> lines = {"Val > 5", "</SUBDATA>"};
    std::size_t pos = 0;
    ASSERT_TRUE(cf.Filter->ReadConditionLines(lines, pos, ' ', nullptr));
    EXPECT_EQ(&cf.Filter->GetFilterCondition(0)->classInfo(),
              &TBGCalculatedFieldCondition::Class());
    // Its filter's logic and flags show through the calculated field.
    EXPECT_TRUE(cf.PutData(660, 0, "nor"));
    EXPECT_EQ(cf.SGGetFieldObj(660, 0, 0, 0), "NOR");
    EXPECT_TRUE(cf.PutData(661, 0, "yes"));
    EXPECT_EQ(cf.SGGetFieldObj(661, 0, 0, 0), "YES");
    EXPECT_TRUE(cf.PutData(2577, 0, "no"));
    EXPECT_EQ(cf.SGGetFieldObj(2577, 0, 0, 0), "NO ");
}

}  // namespace
}  // namespace kx
