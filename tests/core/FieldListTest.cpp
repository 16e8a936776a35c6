#include <gtest/gtest.h>

#include "platform/Exception.hpp"
#include "core/captions/FieldList.hpp"
#include "core/captions/FieldNameTable.hpp"

namespace kx {
namespace {

class FieldTable : public ::testing::Test {
  protected:
    void SetUp() override {
        FieldNameTable::Reset();
        FieldNameTable::RegisterCoreFieldNames();
    }
    void TearDown() override { FieldNameTable::Reset(); }
};

TEST_F(FieldTable, RegistrationAndLookups) {
    EXPECT_EQ(FieldNameTable::VariableName(0), "None");
    EXPECT_EQ(FieldNameTable::VariableName(1), "BusNum");
    EXPECT_EQ(FieldNameTable::VariableName(3747), "Datetime");
    EXPECT_EQ(FieldNameTable::VariableName(5092), "RegBusNomkV");
    EXPECT_EQ(FieldNameTable::VariableName(4), "");  // never invented
    EXPECT_EQ(FieldNameTable::VariableName(5093), "");
    EXPECT_EQ(FieldNameTable::VariableName(-1), "");
    EXPECT_EQ(FieldNameTable::FindByName("busnum"), 1);
    EXPECT_EQ(FieldNameTable::FindByName("CASECOMMENT"), 3330);
    EXPECT_EQ(FieldNameTable::FindByName(" BusNum"), -1);
    EXPECT_EQ(FieldNameTable::RegisteredCount(), 7);

    // A later, fuller declaration completes the entry; same call twice is fine.
    FieldNameTable::Register(1, {"BusNum", "Number", FieldValueKind::Integer, ""});
    FieldNameTable::RegisterCoreFieldNames();
    FieldNameEntry e = FieldNameTable::Entry(1);
    EXPECT_EQ(e.caption, "Number");
    EXPECT_EQ(e.kind, FieldValueKind::Integer);
    FieldNameTable::Register(4, {"BusKVVolt", "kV", FieldValueKind::Real, "kV"});
    EXPECT_EQ(FieldNameTable::Entry(4).unit, "kV");
    EXPECT_EQ(FieldNameTable::RegisteredCount(), 8);
}

TEST_F(FieldTable, RefusesWhatWouldBreakTheTable) {
    struct Case {
        int32_t number;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {10, "BUSNUM", "Duplicate variable name = BUSNUM"},
        {1, "BusNumber", "already registered"},
        {0, "Zero", "outside"},
        {5093, "TooFar", "outside"},
        {11, "", "without a variable name"},
    };
    for (const Case& c : cases) {
        try {
            FieldNameTable::Register(c.number, {c.name, "", FieldValueKind::Unknown, ""});
            ADD_FAILURE() << c.number << " " << c.name;
        } catch (const EFieldNameTable& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(FieldNameTable::VariableName(10), "");
    EXPECT_EQ(FieldNameTable::VariableName(1), "BusNum");
}

TEST_F(FieldTable, SortedNamesIgnoreCase) {
    FieldNameTable::Register(20, {"aLPHA", "", FieldValueKind::Unknown, ""});
    auto names = GetSortedFieldNames();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], (std::pair<std::string, int32_t>{"aLPHA", 20}));
    EXPECT_EQ(names[1].first, "BusName");
    EXPECT_EQ(names[6].first, "RegBusNomkV");
}

TEST_F(FieldTable, FieldListFindsRemovesAndCopies) {
    TSGFieldList list;
    TSGFieldTypeBusLoc* a = list.addfield(1, 0);
    EXPECT_EQ(a->digits, -1000);
    EXPECT_EQ(a->rod, -1000);
    list.addfield(2, 2, 8, 3);
    list.addfield(1, 0);
    list.addfield(1, 2);
    list.insertfield(0, 3, 0);
    // list: (3,0) (1,0) (2,2) (1,0) (1,2)
    EXPECT_EQ(list.findfield(1, 0), 1);
    EXPECT_EQ(list.findfield(1 + 65536, 0), 1);  // only the low 16 bits count
    EXPECT_EQ(list.findfield(1, 5), -1);
    EXPECT_EQ(list.findfieldAnyBusLoc(2), 2);
    EXPECT_EQ(list.findfield("busnum", 2), 1);
    EXPECT_EQ(list.findfield("busname", 2), 2);
    EXPECT_EQ(list.findfield("NoSuchName", 0), 0);
    EXPECT_EQ(list.getAbbrev(1), "BusNum");
    EXPECT_EQ(list.getAbbrev(4), "BusNum__2");
    EXPECT_EQ(list.item(5), nullptr);
    EXPECT_THROW(list.item(-1), Exception);

    TSGFieldList copy;
    copy.addfield(99, 0);
    copy.CopyListFrom(list);
    ASSERT_EQ(copy.Count(), 5);
    EXPECT_EQ(copy.item(2)->digits, 8);
    EXPECT_NE(copy.item(2), list.item(2));  // new items, not shared

    list.removeField(1, 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.findfield(1, 0), -1);
    list.RemoveFieldAnyBusLoc(1);
    EXPECT_EQ(list.Count(), 2);
    TSGFieldList empty;
    copy.CopyListFrom(empty);
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(FieldTable, CompareByNameThenLocation) {
    TSGFieldList list;
    list.addfield(3, 0);  // BusPUVolt
    list.addfield(1, 2);  // BusNum
    list.addfield(2, 0);  // BusName
    list.addfield(1, 1);
    list.Sort();
    EXPECT_EQ(list.getAbbrev(0), "BusName");
    EXPECT_EQ(list.getAbbrev(1), "BusNum__1");
    EXPECT_EQ(list.getAbbrev(2), "BusNum__2");
    EXPECT_EQ(list.getAbbrev(3), "BusPUVolt");
    EXPECT_EQ(CompareFieldTypeBusLoc(TSGFieldTypeBusLoc(1, 0), TSGFieldTypeBusLoc(1, 0)), 0);
    EXPECT_EQ(CompareFieldTypeBusLoc(TSGFieldTypeBusLoc(3, 0), TSGFieldTypeBusLoc(1, 0)), 1);
}

}  // namespace
}  // namespace kx
