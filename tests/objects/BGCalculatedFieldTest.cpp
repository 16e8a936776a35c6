// Bus-group calculated fields: the operations, blank entries, integer
// results, the circular reference, their fields, the root field CalcField
// and the records in the case stream.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "objects/expr/BGCalculatedFields.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

// A group object: its members are the TGen objects it lists.
class TArea : public TVmObject {
    KX_VM_CLASS(TArea)
  public:
    std::vector<TGen*> members;
    void SecondaryFilterClassObjects(const ClassInfo* cls, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override {
        list.clear();
        if (cls != &TGen::Class()) return;
        for (TGen* g : members)
            if (!filter || g->MeetsFilter(filter)) list.push_back(g);
    }
};
KX_VM_CLASS_DEFINE(TArea, TVmObject)

class BGCalculatedFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        static bool once = false;
        if (!once) {
            once = true;
            TArea::Class().hooks().secondaryFilterClasses =
                [](const ClassInfo&, std::vector<const ClassInfo*>& which) {
                    which.push_back(&TGen::Class());
                };
        }
        BGCalculatedFields().ClearAll();
    }
    void TearDown() override {
        BGCalculatedFields().ClearAll();
        GetFilterList().ClearAll();
    }
    // An area of generators with the given outputs.
    TArea& area(std::initializer_list<double> mws) {
        int n = static_cast<int>(model.gens.size());
        for (double mw : mws) {
            TGen* g = model.addGen(++n, "1");
            g->mw = mw;
            theArea.members.push_back(g);
        }
        return theArea;
    }
    TBGCalculatedField& field(const std::string& name, TBGOperation op, uint16_t f = 3) {
        TBGCalculatedField* cf =
            BGCalculatedFields().Add(makeVm<TBGCalculatedField>(name, &model, &TGen::Class()));
        cf->Operation = op;
        cf->UseSGFieldType = f;
        return *cf;
    }
    TestModel model;
    TArea theArea;
};

TEST_F(BGCalculatedFieldTest, MedianOfEvenAndOddCounts) {
    TArea& a = area({1.00, 1.02, 0.98, 1.04});
    TBGCalculatedField& f = field("Median V", TBGOperation::Median);
    EXPECT_NEAR(f.GetTheValue(&a), 1.01, 1e-12);
    a.members.pop_back();
    EXPECT_NEAR(f.GetTheValue(&a), 1.00, 1e-12);
}

TEST_F(BGCalculatedFieldTest, OperationsOverValues) {
    const std::vector<double> v{1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(ApplyBGOperation(TBGOperation::Variance, v), 1.25);
    EXPECT_NEAR(ApplyBGOperation(TBGOperation::StdDev, v), 1.1180339887, 1e-9);
    EXPECT_DOUBLE_EQ(ApplyBGOperation(TBGOperation::Average, v), 2.5);
    EXPECT_DOUBLE_EQ(ApplyBGOperation(TBGOperation::Minimum, {3, -1, 2}), -1);
    EXPECT_DOUBLE_EQ(ApplyBGOperation(TBGOperation::Maximum, {3, -1, 2}), 3);
    EXPECT_DOUBLE_EQ(ApplyBGOperation(TBGOperation::Sum, {}), 0);
}

TEST_F(BGCalculatedFieldTest, IntegerFieldSumsAreIntegers) {
    TArea& a = area({0, 0, 0, 0});  // numbers 1 to 4
    TBGCalculatedField& sum = field("Sum N", TBGOperation::Sum, 1);
    EXPECT_EQ(sum.GetTheValueAsString(&a, 4, 2), "  10");
    TBGCalculatedField& avg = field("Avg N", TBGOperation::Average, 1);
    EXPECT_EQ(avg.GetTheValueAsString(&a, 6, 2), "  2.50");
    TBGCalculatedField& count = field("Count", TBGOperation::Count, 0);
    EXPECT_EQ(count.GetTheValueAsString(&a, 2, 0), " 4");
    // A text field cannot be aggregated.
    TBGCalculatedField& text = field("Ids", TBGOperation::Sum, 2);
    double v = 7;
    EXPECT_FALSE(text.GetTheValue(&a, v));
    EXPECT_EQ(text.GetTheValueAsString(&a, 4, 2), "");
}

TEST_F(BGCalculatedFieldTest, BlankEntriesIgnoredOrZero) {
    TArea& a = area({1, 2});
    TBGCalculatedField& f = field("Custom", TBGOperation::Sum, kFieldCustomFloat);
    f.TreatBlankEntries = 1;
    double v = 5;
    EXPECT_FALSE(f.GetTheValue(&a, v));
    EXPECT_EQ(f.GetTheValueAsString(&a, 6, 2), "");
    f.TreatBlankEntries = 0;
    EXPECT_TRUE(f.GetTheValue(&a, v));
    EXPECT_DOUBLE_EQ(v, 0.0);
    a.members[0]->SetCustomValue(0, -3.0);
    f.UseAbsoluteValue = true;
    f.TreatBlankEntries = 1;
    EXPECT_TRUE(f.GetTheValue(&a, v));
    EXPECT_DOUBLE_EQ(v, 3.0);
}

TEST_F(BGCalculatedFieldTest, GroupOfTheClassItselfTakesTheWholeModel) {
    area({1, 2, 3});
    model.addGen(9, "x")->mw = 10;
    TBGCalculatedField& f = field("All", TBGOperation::Sum);
    EXPECT_DOUBLE_EQ(f.GetTheValue(model.gens[0].get()), 16.0);
}

TEST_F(BGCalculatedFieldTest, SelfReferenceShowsCircularReference) {
    TArea& a = area({1, 2});
    TBGCalculatedField& loop = field("Loop", TBGOperation::Sum, 1436);
    loop.UseBusLoc = 0;  // its own location of CalcField
    EXPECT_EQ(loop.GetTheValueAsString(&a, 8, 2), "Circular Reference");
    EXPECT_FALSE(loop.Evaluating);
    // Another field may aggregate a calculated field that is not itself.
    TBGCalculatedField& mw = field("MW", TBGOperation::Sum);
    TBGCalculatedField& total = field("Total", TBGOperation::Maximum, 1436);
    total.UseBusLoc = static_cast<uint32_t>(BGCalculatedFields().IndexOf(&mw));
    double v = 0;
    EXPECT_TRUE(total.GetTheValue(&a, v));
    // A gen is itself of the class: "MW" of a gen sums the whole model.
    EXPECT_DOUBLE_EQ(v, 3.0);
    EXPECT_FALSE(total.CircularReferenceFound);
}

TEST_F(BGCalculatedFieldTest, RootFieldShowsEachCalculatedField) {
    TArea& a = area({1, 2, 3});
    field("Load Sum", TBGOperation::Sum);
    field("Load Max", TBGOperation::Maximum);
    EXPECT_EQ(a.SGGetField(1436, 1, 6, 1), "   3.0");
    EXPECT_EQ(a.SGGetField(1436, 2, 6, 1), "");
    bool valid = false;
    EXPECT_DOUBLE_EQ(a.SGGetValue(1436, 0, TOutputType::otPresent, valid), 6.0);
    EXPECT_TRUE(valid);
    const ClassInfo& cls = TArea::Class();
    EXPECT_EQ(cls.SGGetColHeader(1436, 1), "Load Max");
    int32_t maxLoc = 0;
    std::string caption = cls.SGGetFieldAvail(1436, 0, maxLoc);
    EXPECT_EQ(maxLoc, 1);
    EXPECT_NE(caption.find(" : Load Sum"), std::string::npos) << caption;
    // A class without the field's class among its secondary classes.
    EXPECT_EQ(TPlain::Class().SGGetFieldAvail(1436, 0).find("Load Sum"), std::string::npos);
    uint16_t fieldNo = 0;
    int32_t loc = -1;
    ASSERT_TRUE(FindFieldForClassByVariableName(&cls, "CalcField:'Load Max'", fieldNo, loc));
    EXPECT_EQ(fieldNo, 1436);
    EXPECT_EQ(loc, 1);
}

TEST_F(BGCalculatedFieldTest, FieldWrites) {
    TBGCalculatedField& f = field("Load Sum", TBGOperation::Sum);
    EXPECT_TRUE(f.PutData(1439, 0, "median"));
    EXPECT_EQ(f.Operation, TBGOperation::Median);
    EXPECT_TRUE(f.PutData(1439, 0, "Mode"));
    EXPECT_EQ(f.Operation, TBGOperation::Median);
    EXPECT_EQ(f.SGGetField(1439, 0, 0, 0), "Median");
    f.ToggleToNext(1439, 0);
    f.ToggleToNext(1439, 0);
    f.ToggleToNext(1439, 0);
    f.ToggleToNext(1439, 0);
    EXPECT_EQ(f.Operation, TBGOperation::Minimum);  // Count wraps to Minimum
    EXPECT_TRUE(f.PutData(1441, 0, " ignore"));
    EXPECT_EQ(f.SGGetField(1441, 0, 0, 0), "Ignore");
    EXPECT_TRUE(f.PutData(1441, 0, ""));
    EXPECT_EQ(f.TreatBlankEntries, 1);
    EXPECT_TRUE(f.PutData(1441, 0, "as zeros"));
    EXPECT_EQ(f.TreatBlankEntries, 0);
    EXPECT_TRUE(f.PutData(655, 0, "GenNumber"));
    EXPECT_EQ(f.UseSGFieldType, 1);
    const std::string name = f.SGGetField(655, 0, 0, 0);
    EXPECT_TRUE(f.PutData(655, 0, "NoSuchField"));
    EXPECT_EQ(f.UseSGFieldType, 0);
    EXPECT_TRUE(f.PutData(655, 0, name));
    EXPECT_EQ(f.UseSGFieldType, 1);
    EXPECT_EQ(f.EnterAuthorityLevel(499, 0), -1);
    EXPECT_EQ(f.EnterAuthorityLevel(469, 0), 10);
    EXPECT_EQ(f.EnterAuthorityLevel(1439, 0), 1000);
    EXPECT_EQ(f.whoAmI(TIDType::idName, 0), "Load Sum ( Gen)");
    EXPECT_EQ(f.SGGetField(469, 0, 0, 0), "Gen");
    EXPECT_EQ(TBGCalculatedField::Class().objectName(), "CalculatedField");
}

TEST_F(BGCalculatedFieldTest, UseFilterNamesAReferencedFilter) {
    TBGCalculatedField& f = field("Load Sum", TBGOperation::Sum);
    EXPECT_EQ(f.SGGetField(659, 0, 0, 0), "NO");  // the filter has no conditions
    GetFilterList().Add(&TGen::Class(), "Big");
    EXPECT_TRUE(f.PutData(659, 0, "Big"));
    EXPECT_TRUE(f.UseTheFilter);
    EXPECT_EQ(f.SGGetField(659, 0, 0, 0), "Big");
    EXPECT_EQ(f.SGGetField(469, 1, 0, 0), "");  // a single reference hides the filter
    std::vector<std::string> lines;
    f.WriteSubObjects(lines, ' ', &TCondition::Class(), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(f.PutData(659, 0, "no"));
    EXPECT_FALSE(f.UseTheFilter);
    EXPECT_EQ(f.SGGetField(659, 0, 0, 0), "NO");
    EXPECT_EQ(f.SGGetField(469, 1, 0, 0), "Gen");
    EXPECT_TRUE(f.PutData(659, 0, "maybe"));
    EXPECT_FALSE(f.UseTheFilter);
}

TEST_F(BGCalculatedFieldTest, ListLookupIgnoresCaseAndBlanks) {
    field("Load Sum", TBGOperation::Sum);
    field("Other", TBGOperation::Sum);
    EXPECT_EQ(BGCalculatedFields().FindCalculatedField("  load sum  "),
              BGCalculatedFields().Item(0));
    EXPECT_EQ(BGCalculatedFields().FindCalculatedFieldIndex("OTHER"), 1);
    EXPECT_EQ(BGCalculatedFields().FindCalculatedField("Load"), nullptr);
    TBGCalculatedField blank("   ", &model, nullptr);
    EXPECT_EQ(blank.Name, "");
    blank.SetName(" ");
    EXPECT_EQ(blank.Name, "");
}

TEST_F(BGCalculatedFieldTest, CountFieldsFromVersion199) {
    field("Load Sum", TBGOperation::Sum);
    field("Gens", TBGOperation::Count);
    TMemoryStream old;
    BGCalculatedFields().WriteInfo(old, 198);
    old.SetPosition(0);
    EXPECT_EQ(old.ReadValue<int32_t>(), 1);
    TMemoryStream now;
    BGCalculatedFields().WriteInfo(now, 199);
    now.SetPosition(0);
    EXPECT_EQ(now.ReadValue<int32_t>(), 2);
}

TEST_F(BGCalculatedFieldTest, RecordRoundTripsAcrossVersions) {
    TBGCalculatedField& f = field("Load Sum", TBGOperation::Average);
    f.UseBusLoc = 3;
    f.UseAbsoluteValue = true;
    f.TreatBlankEntries = 1;
    f.UseTheFilter = false;
    for (int version : {114, 115, 124, 125, 194, 195, 264, 265}) {
        TMemoryStream s;
        WriteBGCalculatedFieldBlock(s, version);
        s.SetPosition(0);
        ReadBGCalculatedFieldBlock(s, version, &model);
        EXPECT_EQ(s.Position(), s.Size()) << version;
        if (version <= 114) {
            EXPECT_EQ(BGCalculatedFields().Count(), 0);
            field("Load Sum", TBGOperation::Average);
            BGCalculatedFields().Item(0)->UseBusLoc = 3;
            BGCalculatedFields().Item(0)->UseAbsoluteValue = true;
            BGCalculatedFields().Item(0)->TreatBlankEntries = 1;
            BGCalculatedFields().Item(0)->UseTheFilter = false;
            continue;
        }
        ASSERT_EQ(BGCalculatedFields().Count(), 1) << version;
        const TBGCalculatedField& r = *BGCalculatedFields().Item(0);
        EXPECT_EQ(r.Name, "Load Sum");
        EXPECT_EQ(r.UseSGFieldType, 3);
        EXPECT_EQ(r.UseBusLoc, 3u);
        EXPECT_TRUE(r.UseAbsoluteValue);
        EXPECT_EQ(r.Operation, TBGOperation::Average);
        EXPECT_EQ(r.TreatBlankEntries, 1);
        if (version == 115) {
            EXPECT_EQ(r.VmObjectClass, TBGCalculatedField::DefaultBGCalculatedFieldClass(&model));
        }
        // Before 195 the flag is not stored and the filter is used.
        EXPECT_EQ(r.UseTheFilter, version < 195) << version;
        BGCalculatedFields().Item(0)->UseTheFilter = false;
    }
    // Version 115 stores no class (it reads back as the model's default
    // calculated-field class), 116 does.
    TMemoryStream s115, s116;
    BGCalculatedFields().Item(0)->VmObjectClass = &TGen::Class();
    BGCalculatedFields().Item(0)->WriteCalculatedField(s115, 115);
    BGCalculatedFields().Item(0)->WriteCalculatedField(s116, 116);
    EXPECT_EQ(s116.Size() - s115.Size(), 2 + 3);  // Int16 length and "Gen"
}

TEST_F(BGCalculatedFieldTest, LyingCountsRaise) {
    TMemoryStream s;
    s.WriteValue<int32_t>(1000000);
    s.SetPosition(0);
    EXPECT_THROW(ReadBGCalculatedFieldBlock(s, 300, &model), EReadError);
    TMemoryStream t;
    t.WriteValue<int32_t>(1);
    for (int i = 0; i < 13; ++i)
        t.WriteValue<uint8_t>(0);
    t.SetPosition(0);
    EXPECT_THROW(ReadBGCalculatedFieldBlock(t, 300, &model), EReadError);
}

TEST_F(BGCalculatedFieldTest, FieldsForgetAModelThatGoesAway) {
    TBGCalculatedField* f = nullptr;
    {
        TestModel other;
        f = BGCalculatedFields().Add(makeVm<TBGCalculatedField>("x", &other, nullptr));
    }
    EXPECT_EQ(f->getDataModel(), nullptr);
}

}  // namespace
}  // namespace kx::test
