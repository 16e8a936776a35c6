// Limit names (process-wide lists per kind, their fields and case-stream
// block) and the base-case copies of limit names and data maintainers.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "objects/model/BaseCaseCopies.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/model/LimitNames.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Rebuilds a list with blank texts (a stored count of 0).
void blank(TGenericLimitNameListBase& list) {
    TMemoryStream s;
    s.WriteValue<int32_t>(0);
    s.SetPosition(0);
    list.Load(s, 300);
}

class LimitNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        resetAll();
    }
    void TearDown() override {
        resetAll();
        DataMaintainers().Clear();
    }
    static void resetAll() {
        blank(BusLimitNames());
        blank(BusPairLimitNames());
        blank(BranchLimitNames());
        blank(InterfaceLimitNames());
    }
};

TEST_F(LimitNamesTest, NewListsHoldTheLettersOfTheirKind) {
    TBusLimitNameList bus;
    ASSERT_EQ(bus.Count(), 4);
    EXPECT_EQ(bus.item(0)->Name(), "A");
    EXPECT_EQ(bus.item(3)->Name(), "D");
    EXPECT_EQ(bus.GetLimitColHeader(0), "A");
    EXPECT_EQ(bus.GetLimitDescription(3), "D");
    TBranchLimitNameList branch;
    ASSERT_EQ(branch.Count(), 15);
    EXPECT_EQ(branch.item(14)->Name(), "O");
    EXPECT_EQ(InterfaceLimitNames().Count(), 15);
    EXPECT_EQ(BusPairLimitNames().Count(), 4);
}

TEST_F(LimitNamesTest, DescriptionFallsBackToHeader) {
    TBranchLimitNameList list;
    list.item(2)->PutData(4170, 1, "Emergency");
    EXPECT_EQ(list.GetLimitColHeader(2), "C: Emergency");
    list.item(0)->PutData(4170, 1, "Normal");
    EXPECT_EQ(list.GetLimitDescription(0), "A: Normal");
    list.item(0)->PutData(4170, 2, "Normal rating");
    EXPECT_EQ(list.GetLimitDescription(0), "A: Normal rating");
    EXPECT_EQ(list.GetLimitColHeader(0), "A: Normal");

    std::vector<std::string> lines;
    list.PopulateItems(lines);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "A: Normal rating");
    EXPECT_EQ(lines[1], "B");
    list.item(1)->PutData(4170, 1, "Summer");
    list.UpdateItems(lines);
    EXPECT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "B: Summer");
}

TEST_F(LimitNamesTest, FindByNameIsExact) {
    TBusLimitNameList list;
    EXPECT_EQ(list.FindByName("b"), nullptr);
    EXPECT_EQ(list.FindByName(" B"), nullptr);
    EXPECT_EQ(list.FindByName("B"), list.item(1));
}

TEST_F(LimitNamesTest, FieldsTrimHeadersAndKeepTheName) {
    TBusLimitNameList list;
    TBusLimitName& n = *list.item(1);
    EXPECT_TRUE(n.PutData(4170, 1, "  Normal  "));
    EXPECT_EQ(n.SGGetField(4170, 1, 0, 0), "Normal");
    EXPECT_TRUE(n.PutData(4170, 0, "Z"));
    EXPECT_EQ(n.SGGetField(4170, 0, 0, 0), "B");
    EXPECT_TRUE(n.PutData(4170, 2, " Hint "));
    EXPECT_EQ(n.SGGetField(4170, 2, 0, 0), "Hint");
    EXPECT_EQ(n.SGGetField(4170, 3, 0, 0), "");

    EXPECT_EQ(n.EnterAuthorityLevel(4170, 0), -1);
    EXPECT_EQ(n.EnterAuthorityLevel(4170, 1), 10000);
    EXPECT_EQ(n.EnterAuthorityLevel(4170, 2), 10000);
    EXPECT_EQ(n.EnterAuthorityLevel(4170, 3), -1);

    const ClassInfo& c = TBusLimitName::Class();
    int32_t maxLoc = 0;
    EXPECT_EQ(c.SGGetFieldAvail(4170, 1, maxLoc), "Header");
    EXPECT_EQ(maxLoc, 2);
    EXPECT_EQ(c.SGGetFieldAvail(4170, 3), "");
    EXPECT_EQ(c.sgGetFieldDescription(4170, 0), "Name of Limit.  Either A, B, C, D, etc...");
    for (uint16_t hidden : {865, 867, 3074, 3808, 4086})
        EXPECT_EQ(c.SGGetFieldAvail(hidden, 0), "") << hidden;

    uint16_t field = 0;
    int32_t loc = -1;
    ASSERT_TRUE(FindFieldForClassByVariableName(&c, "Description", field, loc));
    EXPECT_EQ(field, 4170);
    EXPECT_EQ(loc, 2);
    const KeyFieldSet keys = c.getKeyFields();
    ASSERT_EQ(keys.count, 1);
    EXPECT_TRUE(keys.contains(4170, 0));
    EXPECT_EQ(n.WhoAmISimpleString(), "RatingSetNameBus 'B'");
}

TEST_F(LimitNamesTest, ClassNames) {
    EXPECT_EQ(TBusPairLimitName::Class().objectName(), "RatingSetNameBusPair");
    EXPECT_EQ(TBranchLimitName::Class().objectName(), "RatingSetNameBranch");
    EXPECT_EQ(TInterfaceLimitName::Class().objectNamePretty(), "Rating Set Name Interface");
    EXPECT_EQ(TBusLimitName::Class().objectPathPretty(nullptr), "Limit Monitoring");
    EXPECT_EQ(TGenericLimitName::NumberOfLimitNames(TBusPairLimitName::Class()), 4);
    EXPECT_THROW(TGenericLimitName::ElementTypeName(TGenericLimitName::Class()), Exception);
    EXPECT_EQ(TBusLimitName::Class().getBCasePointerClass(), &TBCGenericLimitName::Class());
}

TEST_F(LimitNamesTest, RecordBytesFollowTheStringForm) {
    TBusLimitNameList list;
    list.item(0)->fColHeader = "N";
    TMemoryStream old;
    list.item(0)->Store(old, 264);
    EXPECT_EQ(old.Bytes(), (Bytes{0x00, 0x01, 0x00, 'N', 0x00, 0x00}));
    TMemoryStream utf;
    list.item(0)->Store(utf, 265);
    EXPECT_EQ(utf.Bytes(), (Bytes{0x00, 0x01, 0, 0, 0, 'N', 0, 0, 0, 0}));

    TMemoryStream whole;
    list.Store(whole, 265);
    EXPECT_EQ(whole.Size(), 4 + 10 + 3 * 9);
    list.item(0)->fColHeader.clear();
    whole.SetPosition(0);
    list.Load(whole, 265);
    EXPECT_EQ(list.item(0)->fColHeader, "N");
    EXPECT_EQ(whole.Position(), whole.Size());
}

TEST_F(LimitNamesTest, LoadKeepsTheKindsNumberOfNames) {
    // 20 branch records: the first 15 are kept, the other 5 consumed.
    TMemoryStream s;
    s.WriteValue<int32_t>(20);
    for (int i = 0; i < 20; ++i) {
        TBranchLimitName rec("x");
        rec.fColHeader = "H" + std::to_string(i);
        rec.Store(s, 300);
    }
    s.WriteValue<int32_t>(77);
    s.SetPosition(0);
    TBranchLimitNameList branch;
    branch.Load(s, 300);
    ASSERT_EQ(branch.Count(), 15);
    EXPECT_EQ(branch.item(0)->Name(), "A");
    EXPECT_EQ(branch.item(14)->Name(), "O");
    EXPECT_EQ(branch.item(14)->fColHeader, "H14");
    EXPECT_EQ(s.ReadValue<int32_t>(), 77);

    // 2 bus records: the list is rebuilt, C and D blank.
    TBusLimitNameList bus;
    bus.item(2)->fColHeader = "old";
    TMemoryStream t;
    t.WriteValue<int32_t>(2);
    for (const char* h : {"first", "second"}) {
        TBusLimitName rec("?");
        rec.fColHeader = h;
        rec.Store(t, 300);
    }
    t.SetPosition(0);
    bus.Load(t, 300);
    ASSERT_EQ(bus.Count(), 4);
    EXPECT_EQ(bus.item(1)->Name(), "B");
    EXPECT_EQ(bus.item(1)->fColHeader, "second");
    EXPECT_EQ(bus.item(2)->Name(), "C");
    EXPECT_EQ(bus.item(2)->fColHeader, "");
}

TEST_F(LimitNamesTest, TruncatedOrNegativeCountsRaise) {
    TMemoryStream s;
    s.WriteValue<int32_t>(4);
    s.WriteValue<uint8_t>(0);
    s.SetPosition(0);
    TBusLimitNameList bus;
    EXPECT_THROW(bus.Load(s, 300), EReadError);
    TMemoryStream n;
    n.WriteValue<int32_t>(-3);
    n.SetPosition(0);
    EXPECT_THROW(bus.Load(n, 300), EReadError);
}

TEST_F(LimitNamesTest, CaseStreamBlockByVersion) {
    BusLimitNames().item(0)->fColHeader = "bus";
    BusPairLimitNames().item(0)->fColHeader = "pair";
    TMemoryStream none;
    StoreLimitNameLists(none, 380);
    EXPECT_EQ(none.Size(), 0);
    TMemoryStream three;
    StoreLimitNameLists(three, 444);
    TMemoryStream four;
    StoreLimitNameLists(four, 445);
    EXPECT_EQ(four.Size() - three.Size(), 4 + 4 * 9 + 4);  // count, 4 empty records, "pair"

    resetAll();
    three.SetPosition(0);
    LoadLimitNameLists(three, 444);
    EXPECT_EQ(BusLimitNames().item(0)->fColHeader, "bus");
    EXPECT_EQ(BusPairLimitNames().item(0)->fColHeader, "");
    four.SetPosition(0);
    LoadLimitNameLists(four, 445);
    EXPECT_EQ(BusPairLimitNames().item(0)->fColHeader, "pair");
    EXPECT_EQ(four.Position(), four.Size());
}

TEST_F(LimitNamesTest, CaseModelFindsButNeverCreatesOrDeletes) {
    ClassHandlers h = limitNameClassHandlers(TBusLimitName::Class());
    EXPECT_EQ(h.createAuthorityLevel, -1);
    TestModel model;
    std::vector<std::string> values = {"C"};
    KeyLookup a;
    a.objectType = &TBusLimitName::Class();
    a.values = &values;
    a.keyFields = {0, -1, -1};
    a.keyCount = 1;
    EXPECT_EQ(h.findObjectFromKeyFields(model, a), BusLimitNames().item(2));
    auto all = h.getListOf(model, &TBusLimitName::Class(), TAuxDataFilterMethod::auxdatafilterNONE,
                           nullptr);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_FALSE(h.deleteObject(model, BusLimitNames().item(0)));
}

// ---------------------------------------------------------------------
// Base-case copies

TEST_F(LimitNamesTest, SnapshotCopiesAndLinks) {
    BranchLimitNames().item(0)->PutData(4170, 1, "Normal");
    TSimAppBaseCase snapshot;
    FillSimAppBaseCase(snapshot, nullptr);
    ASSERT_EQ(snapshot.BCBranchLimitNameList.size(), 15u);
    const TBCGenericLimitName& a = *snapshot.BCBranchLimitNameList[0];
    EXPECT_EQ(a.ColHeader, "Normal");
    EXPECT_EQ(a.Description, "Normal");
    EXPECT_EQ(BranchLimitNames().item(0)->getBCasePointer(), &a);
    EXPECT_EQ(a.SGGetField(4170, 2, 0, 0), "Normal");
    EXPECT_EQ(a.SGGetField(4170, 3, 0, 0), "");
    EXPECT_EQ(TBCGenericLimitName::Class().SGGetFieldAvail(4170, 1), "Header");

    TBCGenericLimitName::SetLinksToBaseCase(TBranchLimitName::Class(), nullptr, snapshot);
    for (const auto& copy : snapshot.BCBranchLimitNameList)
        EXPECT_EQ(copy->LinkValidString(), "valid");

    // Header changed since: the difference shows, the name (key) does not.
    BranchLimitNames().item(0)->PutData(4170, 1, "Summer");
    const TVmObject& present = *BranchLimitNames().item(0);
    const ClassInfo& twin = TBCBranchLimitName::Class();
    EXPECT_EQ(TBCVmObject::CompareSGGetField(twin, present, TOutputType::otBase, 4170, 1, 0, 0),
              "Normal");
    EXPECT_NE(TBCVmObject::CompareSGGetField(twin, present, TOutputType::otChange, 4170, 1, 0, 0),
              TBCVmObject::CompareSGGetField(twin, present, TOutputType::otChange, 4170, 2, 0, 0));

    // Freeing the copies leaves no dangling link behind.
    snapshot.BCBranchLimitNameList.clear();
    EXPECT_EQ(BranchLimitNames().item(0)->getBCasePointer(), nullptr);
}

TEST_F(LimitNamesTest, UnlinkedCopiesNameTheirKind) {
    TSimAppBaseCase snapshot;
    auto copy = makeVm<TBCBusPairLimitName>(*BusPairLimitNames().item(0));
    copy->Name = "Q";
    snapshot.BCBusPairLimitNameList.push_back(std::move(copy));
    TBCGenericLimitName::SetLinksToBaseCase(TBusPairLimitName::Class(), nullptr, snapshot);
    EXPECT_EQ(snapshot.BCBusPairLimitNameList[0]->LinkValidString(), "No Rating Set Name BusPair");
    EXPECT_EQ(BusPairLimitNames().item(0)->getBCasePointer(), nullptr);
}

TEST_F(LimitNamesTest, DataMaintainerCopies) {
    TDataMaintainer* kept = DataMaintainers().CreateDataMaintainer("Kept", nullptr);
    kept->PutData(4170, 1, "Ann");
    TDataMaintainer* gone = DataMaintainers().CreateDataMaintainer("Gone", nullptr);
    TSimAppBaseCase snapshot;
    FillSimAppBaseCase(snapshot, nullptr);
    ASSERT_EQ(snapshot.BCDataMaintainerList.size(), 2u);
    TBCDataMaintainer* keptCopy = nullptr;
    TBCDataMaintainer* goneCopy = nullptr;
    for (auto& c : snapshot.BCDataMaintainerList)
        (c->fName == "Kept" ? keptCopy : goneCopy) = c.get();
    ASSERT_TRUE(keptCopy && goneCopy);
    EXPECT_EQ(keptCopy->SGGetField(4170, 1, 0, 0), "Ann");
    EXPECT_EQ(keptCopy->SGGetField(4170, 6, 0, 0), "");
    EXPECT_EQ(kept->getBCasePointer(), keptCopy);

    // A base-case object maintained by Kept finds the present maintainer
    // through the copy.
    TBCGen twin;
    twin.fBCDataMaintainer = keptCopy;
    std::string d = "x";
    EXPECT_EQ(twin.GetDataMaintainerUsed(d), kept);
    EXPECT_EQ(d, "");

    DataMaintainers().RemoveDataMaintainer(gone);
    EXPECT_EQ(goneCopy->fPointerToPresentDataMaintainer, nullptr);
    TBCDataMaintainer::SetLinksToBaseCase(nullptr, snapshot);
    EXPECT_EQ(keptCopy->LinkValidString(), "Valid");
    EXPECT_EQ(goneCopy->LinkValidString(), "No Data Maintainer");
    EXPECT_EQ(goneCopy->fPointerToPresentDataMaintainer, nullptr);

    const ClassInfo& twinClass = TBCDataMaintainer::Class();
    kept->PutData(4170, 1, "Bob");
    EXPECT_EQ(TBCVmObject::CompareSGGetField(twinClass, *kept, TOutputType::otBase, 4170, 1, 0, 0),
              "Ann");
    snapshot.BCDataMaintainerList.clear();
    EXPECT_EQ(kept->getBCasePointer(), nullptr);
}

}  // namespace
}  // namespace kx::test
