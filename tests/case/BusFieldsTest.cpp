#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "objects/base/FieldListText.hpp"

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
    EXPECT_EQ(copy->SGGetField(980, 0, 0, 0), "Maple_69.00");
}

}  // namespace
}  // namespace kx
