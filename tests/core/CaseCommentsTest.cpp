#include <gtest/gtest.h>

#include "core/files/CaseComments.hpp"
#include "platform/Exception.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"

namespace kx {
namespace {

TEST(CaseComments, ListRoundTripsAndDropsUndatedComments) {
    for (int32_t version : {264, 265}) {
        SCOPED_TRACE(version);
        TVmCaseCommentList list;
        list.Add(std::make_unique<TVmCaseComment>(45000.25, "alice", "first \xC3\xA9"));
        list.Add(std::make_unique<TVmCaseComment>(0.0, "bob", "no date"));
        list.Add(std::make_unique<TVmCaseComment>(5.5, "carol", ""));
        list.Add(std::make_unique<TVmCaseComment>(5.0, "dave", "day five"));
        TMemoryStream ms;
        list.Store(ms, version);
        // count + per comment: date, two texts, extension length
        const int64_t textBytes = version > 264 ? 4 : 2;
        // texts: alice, bob, no date, carol, dave, day five = 32 bytes, and
        // "first é" in 8 UTF-8 or 7 Windows-1252 bytes
        EXPECT_EQ(ms.Size(), 4 + 4 * (8 + 2 * textBytes + 4) + 32 + (version > 264 ? 8 : 7));
        ms.SetPosition(0);
        auto loaded = TVmCaseCommentList::Load(ms, version);
        EXPECT_EQ(ms.Position(), ms.Size());
        ASSERT_EQ(loaded->Count(), 2);
        EXPECT_EQ(loaded->Item(0)->User, "alice");
        EXPECT_EQ(loaded->Item(0)->Comment, "first \xC3\xA9");  // survives both forms
        EXPECT_EQ(loaded->Item(1)->DateTime, 5.5);
    }
}

TEST(CaseComments, ExtensionsAreSkippedAndDamageRaises) {
    TMemoryStream ms;
    StreamWriteInt32(2, ms);
    StreamWriteDouble(45000.0, ms);
    StreamWriteString("u1", ms, true);
    StreamWriteString("c1", ms, true);
    StreamWriteInt32(3, ms);
    ms.WriteBuffer("xyz", 3);
    StreamWriteDouble(45001.0, ms);
    StreamWriteString("u2", ms, true);
    StreamWriteString("c2", ms, true);
    StreamWriteInt32(0, ms);
    const std::vector<uint8_t> bytes = ms.Bytes();
    ms.SetPosition(0);
    auto list = TVmCaseCommentList::Load(ms, 300);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1)->User, "u2");

    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TMemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_THROW(TVmCaseCommentList::Load(cut, 300), EReadError) << n;
    }
    struct Patch {
        std::size_t offset;
        uint8_t value;
    };
    // A lying count, a huge text length, a negative and a huge extension.
    for (Patch p : {Patch{3, 0x7F}, Patch{15, 0x7F}, Patch{27, 0x80}, Patch{26, 0x40}}) {
        std::vector<uint8_t> bad = bytes;
        bad[p.offset] = p.value;
        TMemoryStream s(bad);
        EXPECT_THROW(TVmCaseCommentList::Load(s, 300), EReadError) << p.offset;
    }
}

TEST(CaseComments, OrderSearchAndInsert) {
    const double t = 45000.5;
    const double sameMs = t + 0.0001 / 86400000.0;  // rounds to the same millisecond
    TVmCaseComment a(t, "Bob", ""), b(sameMs, "bob", ""), c(t, "carol", ""),
        d(t + 2.0 / 86400000.0, "aaron", "");
    EXPECT_EQ(TVmCaseCommentComparer::Compare(a, b), 0);
    EXPECT_LT(TVmCaseCommentComparer::Compare(a, c), 0);
    EXPECT_LT(TVmCaseCommentComparer::Compare(c, d), 0);  // the date decides first
    EXPECT_GT(TVmCaseCommentComparer::Compare(d, a), 0);

    TVmCaseCommentList list;
    const struct {
        double dt;
        const char* user;
    } adds[] = {{t, "carol"}, {t - 1, "zed"}, {t, "Bob"}, {t + 1, "amy"}};
    for (const auto& x : adds) {
        int32_t index = -1;
        ASSERT_EQ(list.BinarySearchFor(x.dt, x.user, index), nullptr);
        list.InsertNewCommentAtIndex(index, x.dt, x.user, "text");
    }
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(0)->User, "zed");
    EXPECT_EQ(list.Item(1)->User, "Bob");
    EXPECT_EQ(list.Item(2)->User, "carol");
    EXPECT_EQ(list.Item(3)->User, "amy");
    int32_t index = -1;
    TVmCaseComment* found = list.BinarySearchFor(sameMs, "BOB", index);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->User, "Bob");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.BinarySearchFor(t, "caroline", index), nullptr);
    EXPECT_EQ(index, 3);
}

TEST(CaseComments, FieldBehaviour) {
    FieldNameTable::Reset();
    FieldNameTable::RegisterCoreFieldNames();
    TVmCaseComment c(45000.75, "alice", "hello");
    EXPECT_EQ(c.SGGetFieldObj(3330, 0), "hello");
    EXPECT_EQ(c.SGGetFieldObj(3332, 0), "alice");
    EXPECT_EQ(c.SGGetFieldObj(3747, 0), "3/15/2023 6:00:00 PM");
    EXPECT_EQ(c.SGGetFieldObj(1, 0), "");
    EXPECT_EQ(TVmCaseComment(45000.0, "", "").SGGetFieldObj(3747, 0), "3/15/2023");
    // The user's format settings decide the text.
    const TFormatSettings saved = processFormatSettings();
    TFormatSettings de = saved;
    de.ShortDateFormat = "dd/MM/yyyy";
    de.DateSeparator = '.';
    de.LongTimeFormat = "HH:mm:ss";
    setProcessFormatSettings(de);
    EXPECT_EQ(TVmCaseComment(45000.0 + 1.0 / 1440, "", "").SGGetFieldObj(3747, 0),
              "15.03.2023 00:01:00");
    setProcessFormatSettings(saved);
    bool ok = false;
    EXPECT_EQ(c.SGGetValueObj(3747, 0, ok), 45000.75);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.SGGetValueObj(3330, 0, ok), 0.0);
    EXPECT_FALSE(ok);

    EXPECT_TRUE(c.PutData(3330, 0, "changed"));
    EXPECT_EQ(c.Comment, "changed");
    EXPECT_FALSE(c.PutData(3332, 0, "mallory"));
    EXPECT_FALSE(c.PutData(3747, 0, "1"));
    EXPECT_EQ(c.User, "alice");
    EXPECT_EQ(TVmCaseComment::EnterAuthorityLevel(3330), 1000);
    EXPECT_EQ(TVmCaseComment::EnterAuthorityLevel(3747), -1);
    EXPECT_TRUE(TVmCaseComment::isDateTime(3747));
    EXPECT_FALSE(TVmCaseComment::isDateTime(3330));
    const auto keys = TVmCaseComment::getKeyFields();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], (TSGFieldTypeRec{3747, 0}));
    EXPECT_EQ(keys[1], (TSGFieldTypeRec{3332, 0}));

    EXPECT_EQ(TVmCaseComment::objectNamePretty(), "Case Comment");
    EXPECT_EQ(TVmCaseComment::objectPathPretty(), "Case Information");
    int32_t avail = 5;
    EXPECT_EQ(c.SGGetFieldAvail(3330, 0, avail), "CaseComment");
    EXPECT_EQ(avail, 1);
    EXPECT_EQ(c.SGGetFieldAvail(4, 0, avail), "");
    EXPECT_EQ(avail, 0);
    EXPECT_EQ(c.SGGetColHeader(3747, 0), "Datetime");
    EXPECT_EQ(c.sgGetFieldDescription(3330, 1), "CaseComment:1");
    FieldNameTable::Reset();
}

TEST(CaseComments, LoggedOnUserName) {
    EXPECT_FALSE(GetWindowsUserName().empty());
}

}  // namespace
}  // namespace kx
