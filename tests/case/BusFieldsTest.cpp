#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/Island.hpp"
#include "objects/FieldListText.hpp"
#include "objects/ObjectSwitches.hpp"

namespace kx {
namespace {

const char* const kNames =
    "Number,Name,NomkV,Vpu,Vangle,AreaNumber,ZoneNumber,Slack,EMSID,"
    "Latitude,Longitude,Datum,Priority,SlackPriority,LongName";

// Buses go out as field-list lines and come back through the field
// protocol, the way auxiliary files carry them.
TEST(BusFields, WrittenAndReadThroughTheFieldProtocol) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(14, "Maple", 69.0f, 1.021, -3.5);
    b->fareanum = 2;
    b->fzonenum = 7;
    b->SetToSlack();
    b->fBusEMSID = "E 14";
    b->flatitude = 40.25;
    b->flongitude = -88.5;
    b->fdatum = "NAD83";
    b->UserBusZBRNodePriority = 3;
    b->fSlackBusPriority = 2;
    b->fLongName = "Maple long";

    TSGFieldList list;
    std::vector<std::string> warnings;
    ReadFieldListVariables(TBus::Class(), kNames, ",", list, &warnings, true, nullptr);
    ASSERT_EQ(list.Count(), 15);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_NE(list.item(i)->TheField, 0) << i;
    const std::string line = writeFieldList(*b, list, ",", 10, 4, nullptr, false, true, nullptr);

    test::SmallCase other;  // the number is taken in the first case
    auto copy = TBus::Create(&other.ps, "x", 1, 1, 1, 1, 1.0, 0.0, 1.0f, 0, 0);
    std::string msg = SetCompleteObjectDescriptionFromStrings(*copy, kNames, line, ',');
    EXPECT_EQ(msg, "");
    EXPECT_EQ(copy->fnum, 14);
    EXPECT_EQ(copy->fname, "Maple");
    EXPECT_EQ(copy->fnomvoltage, 69.0f);
    EXPECT_NEAR(copy->fvolt, 1.021, 1e-6);
    EXPECT_NEAR(copy->fangle * 180 / 3.14159265358979, -3.5, 1e-4);
    EXPECT_EQ(copy->fareanum, 2);
    EXPECT_EQ(copy->fzonenum, 7);
    EXPECT_TRUE(copy->IsSlack());
    EXPECT_EQ(copy->fBusEMSID, "E 14");
    EXPECT_NEAR(copy->flatitude, 40.25, 1e-9);
    EXPECT_NEAR(copy->flongitude, -88.5, 1e-9);
    EXPECT_EQ(copy->fdatum, "NAD83");
    EXPECT_EQ(copy->UserBusZBRNodePriority, 3u);
    EXPECT_EQ(copy->fSlackBusPriority, 2);
    EXPECT_EQ(copy->fLongName, "Maple long");
    EXPECT_EQ(copy->SGGetField(980, 0, 0, 0), "Maple_ 69.0");
}

TEST(BusFields, EntryRulesRefuseBadValues) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    c.ps.AddBus(2, "B", 1.0f);
    PutDataMessagesOff quiet;
    struct Row {
        uint16_t field;
        const char* text;
        bool taken;
    };
    for (Row r : {Row{1, "2", false}, Row{1, "0", false}, Row{1, "x", false}, Row{1, "3", true},
                  Row{3, "-1", false}, Row{5, "0", false}, Row{2, "  ", false},
                  Row{33, "1.5", false}, Row{4, "100", false}, Row{272, "PV", false}}) {
        EXPECT_EQ(b->PutData(r.field, 0, r.text), r.taken) << r.field << " " << r.text;
    }
    EXPECT_EQ(b->fnum, 3);
    EXPECT_EQ(b->fname, "A");
    EXPECT_EQ(b->EnterAuthorityLevel(4, 0), -1);
    EXPECT_EQ(b->EnterAuthorityLevel(3, 0), 100);
    // Coordinates outside their ranges are no value.
    EXPECT_EQ(b->SGGetField(1526, 0, 8, 2), "");
    bool valid = true;
    b->SGGetValue(1527, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(b->SGGetField(272, 0, 0, 0), "PQ");
    EXPECT_EQ(b->SGGetField(1118, 0, 0, 0), "Connected");
    EXPECT_EQ(b->SGGetField(207, 0, 0, 0), "NO ");
}

}  // namespace
}  // namespace kx
