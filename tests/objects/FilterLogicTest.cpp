// Filter logic over conditions of real objects, nested filters, the
// cycle check, keywords and the step routine over time.
#include <gtest/gtest.h>

#include "ConditionFixture.hpp"
#include "objects/expr/Filter.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

class FilterLogic : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureFilterTestClasses();
        GetFilterList().ClearAll();
    }
    void TearDown() override { GetFilterList().ClearAll(); }

    // A condition met by the item (MW is 5) for 'T', not met for 'F'.
    static void addConditions(TFilter& f, const std::string& pattern) {
        for (char ch : pattern)
            ASSERT_TRUE(TCondition::ReadFromStringForSUBDATASection(
                &f, 0, ch == 'T' ? "MW > 0" : "MW < 0", ' ', nullptr));
    }
    const TFiltItem item{1, "a", 5.0};
};

TEST_F(FilterLogic, SevenLogicsOverMetAndUnmetConditions) {
    using FT = TFilterType;
    struct {
        const char* pattern;
        FT logic;
        int numTrue;
        bool passes;
    } cases[] = {
        {"", FT::filtAnd, 0, true},         {"", FT::filtOr, 0, false},
        {"", FT::filtNand, 0, false},       {"", FT::FiltNOr, 0, true},
        {"", FT::filtXOR, 0, false},        {"", FT::filtOneTrue, 0, false},
        {"", FT::filtNumTrue, 0, true},     {"TTT", FT::filtAnd, 0, true},
        {"TFT", FT::filtAnd, 0, false},     {"FFT", FT::filtOr, 0, true},
        {"FFF", FT::filtOr, 0, false},      {"TFT", FT::filtNand, 0, true},
        {"TT", FT::filtNand, 0, false},     {"FFF", FT::FiltNOr, 0, true},
        {"FTF", FT::FiltNOr, 0, false},     {"TT", FT::filtXOR, 0, false},
        {"TTT", FT::filtXOR, 0, true},      {"FTF", FT::filtOneTrue, 0, true},
        {"TFT", FT::filtOneTrue, 0, false}, {"TFT", FT::filtNumTrue, 2, true},
        {"TTT", FT::filtNumTrue, 2, false}, {"FFF", FT::filtNumTrue, 0, true},
    };
    for (auto& c : cases) {
        TFilter f(&TFiltItem::Class(), "f", c.logic);
        f.setLogicNumTrue(c.numTrue);
        addConditions(f, c.pattern);
        EXPECT_EQ(f.MeetsCriteria(item), c.passes)
            << c.pattern << " " << FilterLogicToString(c.logic);
        // Through the object base's own entry point as well.
        EXPECT_EQ(item.MeetsFilter(&f), c.passes) << c.pattern;
    }
}

TEST_F(FilterLogic, DisabledAndCircularFilters) {
    TFilter f(&TFiltItem::Class(), "f");
    addConditions(f, "F");
    EXPECT_FALSE(f.MeetsCriteria(item));
    f.setEnabledFilter(false);
    EXPECT_TRUE(f.MeetsCriteria(item));
    f.SetCriteriaHasCircularReference(true);
    EXPECT_FALSE(f.MeetsCriteria(item));  // the circular test comes first
    f.setLogicNumTrue(-3);
    EXPECT_EQ(f.LogicNumTrue(), 0);
}

TEST_F(FilterLogic, NestedFiltersAndConditionsThatCannotBeEvaluated) {
    TFilterList& list = GetFilterList();
    TFilter* inner = list.Add(&TFiltItem::Class(), "Inner", TFilterType::filtOr);
    addConditions(*inner, "FT");
    TFilter* outer = list.Add(&TFiltItem::Class(), "Outer");
    ASSERT_TRUE(TCondition::ReadFromStringForSUBDATASection(
        outer, 0, "_UseAnotherFilter meets inner", ' ', nullptr));
    addConditions(*outer, "T");
    EXPECT_TRUE(outer->MeetsCriteria(item));
    inner->GetFilterCondition(1)->common().value = 100.0f;  // now MW > 100: not met
    EXPECT_FALSE(outer->MeetsCriteria(item));
    // A disabled inner filter passes everything: AND still evaluates that
    // condition, OR skips it.
    inner->setEnabledFilter(false);
    EXPECT_TRUE(outer->MeetsCriteria(item));
    TFilter* orFilter = list.Add(&TFiltItem::Class(), "Either", TFilterType::filtOr);
    TCondition::ReadFromStringForSUBDATASection(orFilter, 0, "_UseAnotherFilter meets Inner", ' ',
                                                nullptr);
    addConditions(*orFilter, "FF");
    EXPECT_FALSE(orFilter->MeetsCriteria(item));
    orFilter->setFilterType(TFilterType::filtAnd);
    EXPECT_FALSE(orFilter->MeetsCriteria(item));
}

TEST_F(FilterLogic, CycleCheckFlagsLoopsAndWhatReachesThem) {
    TFilterList& list = GetFilterList();
    TFilter* a = list.Add(&TFiltItem::Class(), "A");
    TFilter* b = list.Add(&TFiltItem::Class(), "B");
    TFilter* c = list.Add(&TFiltItem::Class(), "C");
    TFilter* d = list.Add(&TFiltItem::Class(), "D");
    TFilter* self = list.Add(&TFiltItem::Class(), "Self");
    auto link = [](TFilter* from, const char* to) {
        ASSERT_TRUE(TCondition::ReadFromStringForSUBDATASection(
            from, 0, std::string("_UseAnotherFilter meets ") + to, ' ', nullptr));
    };
    link(a, "B");
    link(b, "A");
    link(c, "A");
    link(d, "C");
    link(self, "Self");
    TFilter* e = list.Add(&TFiltItem::Class(), "E");
    addConditions(*e, "T");
    link(d, "E");
    list.PerformCircularReferenceChecks();
    EXPECT_TRUE(a->CriteriaHasCircularReference());
    EXPECT_TRUE(b->CriteriaHasCircularReference());
    EXPECT_TRUE(self->CriteriaHasCircularReference());
    EXPECT_TRUE(c->CriteriaHasCircularReference());
    EXPECT_TRUE(d->CriteriaHasCircularReference());
    EXPECT_FALSE(e->CriteriaHasCircularReference());
    EXPECT_NE(c->DescribeCircularReferenceProblem, a->DescribeCircularReferenceProblem);
    EXPECT_FALSE(a->MeetsCriteria(item));
    EXPECT_TRUE(e->MeetsCriteria(item));
    // Breaking the loop clears the flags at the next check.
    b->FreeConditions();
    list.PerformCircularReferenceChecks();
    EXPECT_FALSE(a->CriteriaHasCircularReference());
    EXPECT_FALSE(d->CriteriaHasCircularReference());
    EXPECT_TRUE(self->CriteriaHasCircularReference());
}

TEST_F(FilterLogic, ListLookupRenameAndRemove) {
    TFilterList& list = GetFilterList();
    TFilter* hv = list.Add(&TFiltItem::Class(), " High Voltage ");
    EXPECT_EQ(hv->Name(), "High Voltage");
    EXPECT_EQ(list.FindFilter(&TFiltItem::Class(), "  high voltage "), hv);
    EXPECT_EQ(list.FindFilter(&TFilter::Class(), "High Voltage"), nullptr);
    EXPECT_EQ(list.FindFilter(nullptr, "High Voltage"), nullptr);
    EXPECT_EQ(list.FindFilter(&TFiltItem::Class(), "  "), nullptr);
    TFilter* user = list.Add(&TFiltItem::Class(), "User");
    TCondition* link = TCondition::ReadFromStringForSUBDATASection(
        user, 0, "_UseAnotherFilter meets 'high voltage'", ' ', nullptr);
    ASSERT_TRUE(link);
    list.PerformCircularReferenceChecks();
    list.RenameFilter(hv, "HV");
    EXPECT_EQ(link->common().str, "HV");
    EXPECT_EQ(hv->whoAmIText(), "<FiltItem> HV");
    std::string rest;
    EXPECT_TRUE(TFilter::GetDeviceWhoAmIFromString(" <device>Bus '5' ", rest));
    EXPECT_EQ(rest, "Bus '5'");
    EXPECT_FALSE(TFilter::GetDeviceWhoAmIFromString("<DEVICE", rest));
    TFilter outside(&TFiltItem::Class(), "x");
    EXPECT_EQ(list.RemoveIt(&outside), -1);
    EXPECT_EQ(list.RemoveIt(hv), 0);
    EXPECT_EQ(link->ConditionFilter(), nullptr);
    EXPECT_EQ(link->common().str, "HV");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(FilterLogic, ConditionNumbersAndCopies) {
    TFilter f(&TFiltItem::Class(), "f", TFilterType::filtXOR);
    for (int n : {1, 2, 4})
        TCondition::ReadFromStringForSUBDATASection(&f, n, "MW > " + std::to_string(n), ' ',
                                                    nullptr);
    TCondition* c3 = TCondition::ReadFromStringForSUBDATASection(&f, 0, "Num = 7", ' ', nullptr);
    ASSERT_TRUE(c3);
    EXPECT_EQ(c3->MyConditionNumber(), 3);
    EXPECT_EQ(f.GetFilterCondition(2), c3);
    TFilter copy;
    copy.Assign(f);
    EXPECT_TRUE(copy.SameAsOther(f, true));
    TFiltItem seven(7, "", 3.0);
    EXPECT_EQ(copy.MeetsCriteria(seven), f.MeetsCriteria(seven));
    copy.GetFilterCondition(2)->common().intvalue = 8;
    EXPECT_FALSE(copy.SameAsOther(f, true));
    std::vector<std::string> lines;
    f.WriteConditionLines(lines, ' ', 2);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "  <SUBDATA Condition>");
    EXPECT_EQ(lines[5], "  </SUBDATA>");
    lines.push_back("after");
    TFilter back(&TFiltItem::Class(), "f", TFilterType::filtXOR);
    std::size_t pos = 1;
    EXPECT_TRUE(back.ReadConditionLines(lines, pos, ' ', nullptr));
    EXPECT_EQ(pos, 6u);
    EXPECT_TRUE(back.SameAsOther(f, true));
}

TEST(FilterLogicWords, KeywordsReadByFirstLetters) {
    using FT = TFilterType;
    struct {
        const char* text;
        FT expect;
    } cases[] = {{"and", FT::filtAnd},         {" nand ", FT::filtNand},
                 {"Or", FT::filtOr},           {"NOT", FT::FiltNOr},
                 {"nu", FT::filtNumTrue},      {"NARROW", FT::FiltNOr},
                 {"onetrue", FT::filtOneTrue}, {"x", FT::filtXOR},
                 {"Q", FT::filtXOR},           {"", FT::filtXOR}};
    FT t = FT::filtXOR;
    for (auto& c : cases) {
        if (std::string(c.text) == "Q" || std::string(c.text).empty()) t = FT::filtXOR;
        StringToFilterLogic(c.text, t);
        EXPECT_EQ(t, c.expect) << c.text;
    }
    EXPECT_EQ(NextFilterLogic(FT::filtNumTrue), FT::filtAnd);
    EXPECT_EQ(FilterLogicToString(static_cast<FT>(7)), "");
}

TEST(FilterLogicWords, CombineOverTimeKeepsLatestForAndEarliestForOr) {
    auto run = [](TFilterType t, std::vector<std::pair<bool, int>> steps, int numTrue,
                  TVmTimeStamp& time, bool& decided) {
        bool acc = t == TFilterType::filtAnd || t == TFilterType::FiltNOr;
        bool set = false;
        int32_t count = 0;
        time = ZeroTimeStamp();
        for (auto [met, minutes] : steps) {
            acc = CombineFilterLogicOverTime(t, acc, met, MakeTimeStamp(minutes, 0), time, set,
                                             decided, count, numTrue);
            if (decided) break;
        }
        return acc;
    };
    TVmTimeStamp time;
    bool decided = false;
    EXPECT_TRUE(run(TFilterType::filtAnd, {{true, 5}, {true, 2}}, 0, time, decided));
    EXPECT_EQ(time, MakeTimeStamp(5, 0));
    EXPECT_TRUE(run(TFilterType::filtOr, {{true, 5}, {true, 2}}, 0, time, decided));
    EXPECT_EQ(time, MakeTimeStamp(2, 0));
    EXPECT_FALSE(run(TFilterType::filtAnd, {{true, 5}, {false, 2}, {true, 9}}, 0, time, decided));
    EXPECT_TRUE(decided);
    EXPECT_EQ(time, ZeroTimeStamp());
    EXPECT_FALSE(
        run(TFilterType::filtNumTrue, {{true, 1}, {true, 2}, {true, 3}}, 2, time, decided));
    EXPECT_TRUE(decided);
    EXPECT_TRUE(
        run(TFilterType::filtOneTrue, {{false, 1}, {true, 4}, {false, 3}}, 1, time, decided));
    EXPECT_EQ(time, MakeTimeStamp(4, 0));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST(FilterFields, ReadWriteAndToggleThroughTheFieldProtocol) {
    ensureFilterTestClasses();
    TFilter f(&TFiltItem::Class(), "Big", TFilterType::filtNumTrue);
    struct {
        const char* name;
        const char* put;  // null: read only
        const char* after;
    } cases[] = {
        {"ObjectType", nullptr, "FiltItem"}, {"Name", "  ", "Big"},
        {"Name", " Huge ", "Huge"},          {"Logic", "Q", "NUMTRUE"},
        {"Logic", "nand", "NAND"},           {"LogicNumTrue", "3", "3"},
        {"LogicNumTrue", "x", "3"},          {"FilterPre", "y", "YES"},
        {"FilterPre", "TRUE", "NO"},         {"Enabled", "N", "NO"},
        {"Enabled", "Yes", "YES"},
    };
    for (auto& c : cases) {
        uint16_t field = 0;
        int32_t loc = 0;
        ASSERT_TRUE(FindFieldForClassByVariableName(&TFilter::Class(), c.name, field, loc))
            << c.name;
        if (c.put) {
            EXPECT_TRUE(f.PutData(field, loc, c.put)) << c.name;
        }
        EXPECT_EQ(textutil::trim(f.SGGetField(field, loc, 0, 0)), c.after) << c.name;
    }
    uint16_t logic = 0;
    int32_t loc = 0;
    ASSERT_TRUE(FindFieldForClassByVariableName(&TFilter::Class(), "Logic", logic, loc));
    f.setFilterType(TFilterType::filtNumTrue);
    f.ToggleToNext(logic, 0);
    EXPECT_EQ(f.FilterType(), TFilterType::filtAnd);
    EXPECT_TRUE(TFilter::Class().getKeyFields().contains(659, 0));
    // The grid offers the seven filter fields and the root's selection and
    // data-maintainer fields, at location 0 only; nothing else of the root.
    for (uint16_t offered : {469, 659, 660, 4673, 661, 2577, 1710, 505, 4449, 4453}) {
        EXPECT_NE(TFilter::Class().SGGetFieldAvail(offered, 0), "") << offered;
        EXPECT_EQ(TFilter::Class().SGGetFieldAvail(offered, 1), "") << offered;
    }
    for (uint16_t hidden : {1436, 4065, 4588})
        EXPECT_EQ(TFilter::Class().SGGetFieldAvail(hidden, 0), "") << hidden;
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST(FilterOrCondition, HoldsAFilterOrAStandAloneCondition) {
    ensureFilterTestClasses();
    TFilterList& list = GetFilterList();
    list.ClearAll();
    TFilter* big = list.Add(&TFiltItem::Class(), "Big");
    TCondition::ReadFromStringForSUBDATASection(big, 0, "MW > 100", ' ', nullptr);
    const TFiltItem small(1, "", 5.0), large(2, "", 500.0);
    TFilterOrConditionRecord r;
    EXPECT_TRUE(r.CriteriaResult(small));
    r.SetCriteriaString(&TFiltItem::Class(), " big ");
    EXPECT_EQ(r.item(), big);
    EXPECT_EQ(r.GetCriteriaString(&TFiltItem::Class()), "Big");
    EXPECT_FALSE(r.CriteriaResult(small));
    r.SetCriteriaString(&TFiltItem::Class(), "neither a filter nor a condition");
    EXPECT_EQ(r.item(), big);
    r.SetCriteriaString(&TFiltItem::Class(), "MW < 10");
    EXPECT_TRUE(r.CriteriaResult(small));
    EXPECT_FALSE(r.CriteriaResult(large));
    EXPECT_EQ(r.GetCriteriaString(&TFiltItem::Class()), "MW < 10");
    EXPECT_TRUE(TFilterOrConditionRecord::ValidateCriteriaString(&TFiltItem::Class(), "Big"));
    EXPECT_FALSE(TFilterOrConditionRecord::ValidateCriteriaString(&TFiltItem::Class(), "Bog"));
    EXPECT_FALSE(TFilterOrConditionRecord::ValidateCriteriaString(nullptr, "Big"));
    // A held filter that is removed empties the record.
    r.SetCriteriaString(&TFiltItem::Class(), "Big");
    list.RemoveIt(big);
    EXPECT_FALSE(r.HasCriteria());
    EXPECT_TRUE(r.CriteriaResult(small));
    r.SetCriteriaString(&TFiltItem::Class(), "MW < 10");
    r.SetCriteriaString(&TFiltItem::Class(), "  ");
    EXPECT_FALSE(r.HasCriteria());
}

}  // namespace
}  // namespace kx::test
