// What filters and the filter list offer other subsystems: identity and
// dependencies, the one-link filters, the filters and fields a filter uses,
// the report of unknown field names, and writing a chosen set of filters.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConditionFixture.hpp"
#include "core/captions/FieldList.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/io/Stream.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/model/ModelCaches.hpp"

namespace kx::test {
namespace {

using CT = TConditionType;

class FilterServices : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureFilterTestClasses();
        GetFilterList().ClearAll();
    }
    void TearDown() override { GetFilterList().ClearAll(); }

    TFilter* add(const char* name) { return GetFilterList().Add(&TFiltItem::Class(), name); }
    static void line(TFilter* f, const std::string& text) {
        ASSERT_TRUE(TCondition::ReadFromStringForSUBDATASection(f, 0, text, ' ', nullptr)) << text;
    }
};

TEST_F(FilterServices, IdentityShownNameAndDependencies) {
    TFilter* f = add("High Voltage");
    EXPECT_EQ(f->whoAmI(TIDType{}, 0), "<FiltItem> High Voltage");
    EXPECT_EQ(TFilter::Class().objectNamePretty(), "Filter");
    EXPECT_EQ(TFilter::Class().objectPathPretty(nullptr), "Case Information");
    EXPECT_EQ(TCondition::Class().objectPathPretty(nullptr), "Case Information");
    TFilter loose(nullptr, "Bus Filter");
    EXPECT_EQ(loose.whoAmI(TIDType{}, 0), "<> Bus Filter");
    // A filter made for a model condition shows that condition's name.
    struct Named : TModelCriteria {
        Named() : TModelCriteria("ModelCond") {}
        bool MeetsCriteriaAfterTimeDelay(TVmTimeStamp&, bool&) override { return false; }
    } model;
    f->MyModelCondition = &model;
    EXPECT_EQ(f->whoAmI(TIDType{}, 0), "<FiltItem> ModelCond");
    EXPECT_EQ(f->SGGetFieldObj(659, 0, 0, 0), "High Voltage");
    f->MyModelCondition = nullptr;

    line(f, "MW > 1");
    line(f, "Num = 3");
    std::vector<TVmObject*> deps;
    f->GetDependencies(deps, nullptr);
    for (int i = 0; i < f->Count(); ++i)
        EXPECT_NE(std::find(deps.begin(), deps.end(), f->GetFilterCondition(i)), deps.end());
}

TEST_F(FilterServices, FilterThatIsOnlyALinkToAnother) {
    TFilter* target = add("Target");
    TFilter* link = add("Link");
    link->SetToOnlyOneMeetsFilterCondition(target);
    ASSERT_EQ(link->Count(), 1);
    EXPECT_EQ(link->GetFilterCondition(0)->GetStringForSUBDATASection(' '),
              "_UseAnotherFilter meets \"Target\"");
    EXPECT_EQ(link->HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(&TFiltItem::Class()),
              "Target");
    // Each departure from "one enabled link, no pre-filter, of this class" answers empty.
    EXPECT_EQ(link->HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(&TVmObject::Class()),
              "");
    link->PreFilter = true;
    EXPECT_EQ(link->HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(&TFiltItem::Class()),
              "");
    link->PreFilter = false;
    link->setEnabledFilter(false);
    EXPECT_EQ(link->HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(&TFiltItem::Class()),
              "");
    // Replacing the conditions resets the flags and keeps the logic.
    link->setFilterType(TFilterType::filtOr);
    link->PreFilter = true;
    link->SetToOnlyOneMeetsFilterCondition(target);
    EXPECT_TRUE(link->EnabledFilter());
    EXPECT_FALSE(link->PreFilter);
    EXPECT_EQ(link->FilterType(), TFilterType::filtOr);
    link->GetFilterCondition(0)->common().condtype = CT::condNotMeetsFilter;
    EXPECT_EQ(link->HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(&TFiltItem::Class()),
              "");
    link->SetToOnlyOneMeetsFilterCondition(nullptr);
    EXPECT_EQ(link->Count(), 1);

    // The single condition of a filter can stand in for it, for its own class only.
    TFilter* one = add("One");
    line(one, "MW > 5");
    EXPECT_EQ(TFilter::GetConditionStringForSingleConditionFilter(one, &TFiltItem::Class(), false),
              "MW > 5");
    TandrilUIHidden = true;
    EXPECT_EQ(TFilter::GetConditionStringForSingleConditionFilter(one, &TFiltItem::Class(), true),
              "MW > 5");
    TandrilUIHidden = false;
    EXPECT_EQ(TFilter::GetConditionStringForSingleConditionFilter(one, &TVmObject::Class(), false),
              "");
    line(one, "Num = 2");
    EXPECT_EQ(TFilter::GetConditionStringForSingleConditionFilter(one, &TFiltItem::Class(), false),
              "");
}

TEST_F(FilterServices, FiltersAndFieldsThatAFilterUses) {
    TFilter* a = add("A");
    TFilter* b = add("B");
    TFilter* c = add("C");
    line(a, "MW between 1 '<Field>Limit'");
    line(a, "_UseAnotherFilter meets B");
    line(b, "Num = 3");
    line(b, "_UseAnotherFilter notmeets C");
    line(b, "MW > 2");
    line(c, "_UseAnotherFilter meets A");  // a loop the cycle check has not seen yet

    std::map<TFilter*, int> used;
    b->PopulateWithFiltersUsed(used);
    EXPECT_EQ(used.size(), 3u);

    TSGFieldList fields;
    a->PopulateSGFieldList(fields, nullptr);
    EXPECT_EQ(fields.Count(), 3);  // MW, Limit (the second value) and Num, each once
    for (uint16_t f : {kMW, kLimit, kNum})
        EXPECT_GE(fields.findfield(f, 0), 0) << f;

    std::vector<TFieldUsedRecord> records;
    b->GetFieldsUsedByFilter(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (TFieldUsedRecord{kNum, 0, &TFiltItem::Class()}));
    EXPECT_EQ(records[2], (TFieldUsedRecord{kMW, 0, &TFiltItem::Class()}));

    // Once flagged, circular filters are passed over.
    GetFilterList().PerformCircularReferenceChecks();
    used.clear();
    b->PopulateWithFiltersUsed(used);
    EXPECT_TRUE(used.empty());
    TSGFieldList none;
    a->PopulateSGFieldList(none, nullptr);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(FilterServices, UnknownFieldNamesAreReportedUnderAHeader) {
    TFilter* f = add("Names");
    line(f, "MW > 1");
    line(f, "MW > '<Field>NoSuch'");
    line(f, "MW between '<Field>Bad1' '<Field>Bad2'");
    std::vector<std::string> messages;
    EXPECT_TRUE(f->ProcessVariableNamesInFilterConditions(&messages, "", nullptr));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("\"Names\""), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("FiltItem"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("2: "), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("\"NoSuch\""), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("3: "), std::string::npos) << messages[2];
    EXPECT_NE(messages[2].find("\"Bad1\", \"Bad2\""), std::string::npos) << messages[2];
    messages.clear();
    EXPECT_TRUE(f->ProcessVariableNamesInFilterConditions(&messages, "My header", nullptr));
    EXPECT_NE(messages[0].find("My header"), std::string::npos);
    EXPECT_EQ(messages[0].find("\"Names\""), std::string::npos);

    TFilter* clean = add("Clean");
    line(clean, "MW > '<Field>Limit'");
    messages.clear();
    EXPECT_FALSE(clean->ProcessVariableNamesInFilterConditions(&messages, "", nullptr));
    EXPECT_TRUE(messages.empty());
    GetFilterList().ProcessVariableNamesInFilterConditions(&messages, nullptr);
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(FilterServices, ListOperations) {
    TFilterList& list = GetFilterList();
    TFilter* a = add("A");
    list.Add(VmPtr<TFilter>(new TFilter(nullptr, "Loose")));
    EXPECT_EQ(list.GetObjectTypeFor(0), "FiltItem");
    EXPECT_EQ(list.GetObjectTypeFor(1), "");
    EXPECT_EQ(list.GetObjectTypeFor(2), "");
    EXPECT_EQ(list.GetObjectTypeFor(-1), "");

    line(a, "MW > '<Expression>Old'");
    line(a, "Num = 1");
    TFilterList::RemoveCondition(a->GetFilterCondition(1));
    EXPECT_EQ(a->Count(), 1);
    list.DoingRenameOfCustomExpressionObject("Old", "New");
    EXPECT_EQ(a->GetFilterCondition(0)->common().str, "New");

    // Conditions have the filter class among their secondary filter classes,
    // so filters of filters are listed and found for them as <Filter>Name.
    list.Add(&TFilter::Class(), "Of Filters");
    list.Add(&TCondition::Class(), "B Cond");
    list.Add(&TCondition::Class(), "A Cond");
    EXPECT_EQ(list.GetListOfFiltersOfType(&TCondition::Class(), false),
              (std::vector<std::string>{"A Cond", "B Cond"}));
    std::vector<TFilter*> entries;
    EXPECT_EQ(list.GetListOfFiltersOfType(&TCondition::Class(), true, &entries),
              (std::vector<std::string>{"A Cond", "B Cond", "<Filter>Of Filters"}));
    TFilter* ofFilters = list.FindFilter(&TCondition::Class(), " <filter>of filters");
    ASSERT_NE(ofFilters, nullptr);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Name(), "A Cond");
    EXPECT_EQ(entries[2], ofFilters);
    EXPECT_EQ(list.FindFilter(&TCondition::Class(), "Of Filters"), nullptr);
    EXPECT_EQ(list.FindFilterOrDevice(&TCondition::Class(), "<Filter>Of Filters", nullptr),
              ofFilters);
    EXPECT_EQ(list.FindFilterOrDevice(&TCondition::Class(), "<DEVICE>Filter 'x'", nullptr),
              nullptr);

    // A list that does not store itself writes an empty block.
    TMemoryStream empty;
    list.DisableStoring = true;
    list.WriteInfo(empty, 600);
    list.DisableStoring = false;
    EXPECT_EQ(empty.Size(), 4);

    // A chosen set is written whatever the version supports, and reads back.
    TFilter* x = add("X");
    x->setFilterType(TFilterType::filtXOR);
    line(x, "MW > 1");
    TMemoryStream s;
    TFilterList::WriteInfoThisList({x}, s, 600);
    s.SetPosition(0);
    list.ClearAll();
    list.ReadInfo(s, 600);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->Name(), "X");
    EXPECT_EQ(list.Item(0)->FilterType(), TFilterType::filtXOR);
    EXPECT_EQ(list.Item(0)->Count(), 1);
}

}  // namespace
}  // namespace kx::test
