// Filters and conditions in the case stream, across format versions.
#include <gtest/gtest.h>

#include "ConditionFixture.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "objects/expr/Filter.hpp"

namespace kx::test {
namespace {

class FilterStream : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureFilterTestClasses();
        GetFilterList().ClearAll();
    }
    void TearDown() override { GetFilterList().ClearAll(); }
    static TCondition* cond(TFilter& f, const std::string& line) {
        TCondition* c = TCondition::ReadFromStringForSUBDATASection(&f, 0, line, ' ', nullptr);
        EXPECT_TRUE(c) << line;
        return c;
    }
};

TEST_F(FilterStream, FilterRoundTripsAndSizeAgreesAcrossVersions) {
    struct {
        int32_t version;
        TFilterType logic;
        bool keepsConditions;
    } cases[] = {{120, TFilterType::filtOr, true},       {200, TFilterType::filtNand, true},
                 {264, TFilterType::filtAnd, true},      {300, TFilterType::filtOr, true},
                 {424, TFilterType::filtXOR, false},     {425, TFilterType::filtXOR, true},
                 {495, TFilterType::filtNumTrue, false}, {496, TFilterType::filtNumTrue, true},
                 {600, TFilterType::filtOneTrue, true}};
    for (auto& c : cases) {
        TFilter f(&TFiltItem::Class(), "Mixed \xC3\xA9", c.logic);
        f.setLogicNumTrue(2);
        f.PreFilter = true;
        f.setEnabledFilter(false);
        cond(f, "Label contains 'it''s'");
        cond(f, "Num inrange '1-5,9' ABS");
        cond(f, "MW between 2.5 -1");
        cond(f, "Stamp after '3/4/2021 05:06'");
        TMemoryStream s;
        f.WriteInfoFilter(s, c.version);
        EXPECT_EQ(s.Size(), f.WriteInfoMemoryRequired(c.version)) << c.version;
        s.SetPosition(0);
        TFilter back(&TFiltItem::Class());
        if (c.version >= 125) {
            // The list reads the name and the object name itself.
            StreamReadString(s, c.version >= 265);
            StreamReadString(s, c.version >= 265);
            back.SetName_BECAREFULWITHTHIS(f.Name());
        }
        back.TSValid = TRASToTxValidType::rastxFullTS;
        back.ReadInfo(s, c.version);
        EXPECT_EQ(s.Remaining(), 0) << c.version;
        EXPECT_EQ(back.TSValid, TRASToTxValidType::rastxNone);
        EXPECT_EQ(back.Count(), c.keepsConditions ? 4 : 0) << c.version;
        EXPECT_EQ(back.FilterType(), c.keepsConditions ? c.logic : TFilterType::filtAnd);
        EXPECT_TRUE(back.PreFilter);
        EXPECT_EQ(back.EnabledFilter(), c.version < 210);
        if (c.keepsConditions && c.version >= 496) {
            EXPECT_TRUE(back.SameAsOther(f, true)) << c.version;
        }
        if (c.keepsConditions) {
            EXPECT_EQ(back.GetFilterCondition(3)->common().datetime,
                      f.GetFilterCondition(3)->common().datetime);
            EXPECT_EQ(back.GetFilterCondition(0)->common().str, "it's");
        }
    }
}

TEST_F(FilterStream, AboutIsWrittenAsBetweenForOldVersions) {
    TFilter f(&TFiltItem::Class(), "f");
    TCondition* c = cond(f, "MW about 10 -2");
    TMemoryStream s;
    c->WriteInfo(s, 348);
    s.SetPosition(0);
    TCondition* back = TCondition::CreateBlank(&f, 0);
    back->ReadInfo(s, 348, &TFiltItem::Class());
    EXPECT_EQ(back->common().condtype, TConditionType::condBetween);
    EXPECT_EQ(back->common().value, 8.0f);
    EXPECT_EQ(back->common().othervalue, 12.0f);

    // A sort key on a date-time field writes its blank dates as 0/0/0000.
    TCondition* sortKey = cond(f, "Stamp ascending");
    TMemoryStream d;
    sortKey->WriteInfo(d, 600);
    d.SetPosition(0);
    TCondition asText(nullptr, 1, 0, 0, TConditionType::condBetween, 0, 0, "", "", 0, 0, 0, 0, 0);
    asText.ReadInfo(d, 600, nullptr);
    EXPECT_EQ(asText.common().str, "0/0/0000");
    EXPECT_EQ(asText.common().otherstr, "0/0/0000");
    d.SetPosition(0);
    TCondition asDate(nullptr, 1, 0, 0, TConditionType::condBetween, 0, 0, "", "", 0, 0, 0, 0, 0);
    asDate.ReadInfo(d, 600, &TFiltItem::Class());
    EXPECT_EQ(asDate.common().datetime, -693594.0);
    EXPECT_EQ(asDate.common().otherdatetime, -693594.0);
    EXPECT_EQ(asDate.common().str, "");
}

TEST_F(FilterStream, ListReadRefillsExistingFiltersAndRechecksCycles) {
    TFilterList& list = GetFilterList();
    TFilter* a = list.Add(&TFiltItem::Class(), "A");
    cond(*a, "_UseAnotherFilter meets B");
    TFilter* b = list.Add(&TFiltItem::Class(), "B");
    cond(*b, "_UseAnotherFilter meets A");
    TMemoryStream s;
    std::vector<std::string> warnings;
    list.WriteInfo(s, 600, &warnings);
    EXPECT_TRUE(warnings.empty());
    b->FreeConditions();
    cond(*b, "MW > 1");
    list.PerformCircularReferenceChecks();
    EXPECT_FALSE(a->CriteriaHasCircularReference());
    s.SetPosition(0);
    list.ReadInfo(s, 600);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), b);  // refilled, not duplicated
    EXPECT_TRUE(a->CriteriaHasCircularReference());
    EXPECT_TRUE(b->CriteriaHasCircularReference());
    // A version that cannot hold XOR leaves the filter out with a warning.
    a->setFilterType(TFilterType::filtXOR);
    TMemoryStream old;
    list.WriteInfo(old, 400, &warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "     A: XOR logical comparison is not supported");
}

TEST_F(FilterStream, DamagedStreamsRaiseWithoutHarm) {
    TFilterList& list = GetFilterList();
    TFilter* a = list.Add(&TFiltItem::Class(), "A");
    cond(*a, "MW > 1");
    TMemoryStream s;
    list.WriteInfo(s, 600);
    const std::vector<uint8_t> bytes = s.Bytes();
    for (std::size_t cut = 0; cut + 1 < bytes.size(); cut += 3) {
        TMemoryStream part;
        part.WriteBuffer(bytes.data(), cut);
        part.SetPosition(0);
        list.ClearAll();
        EXPECT_THROW(list.ReadInfo(part, 600), Exception) << cut;
    }
    TMemoryStream huge;
    huge.WriteValue<int32_t>(0x7fffffff);
    huge.SetPosition(0);
    EXPECT_THROW(list.ReadInfo(huge, 600), Exception);
}

}  // namespace
}  // namespace kx::test
