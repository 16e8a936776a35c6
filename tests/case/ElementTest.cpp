#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"

namespace kx {
namespace {

// An element class with owners, standing in for the device classes.
class TOwnedElement : public TPSElement {
    KX_VM_CLASS(TOwnedElement)
};
KX_VM_CLASS_DEFINE(TOwnedElement, TPSElement)

struct OwnersSetup {
    OwnersSetup() {
        test::ensureCaseRegistered();
        TPSElement::setOwnerLimitOfClass(TOwnedElement::Class(), 8);
    }
};

std::vector<uint8_t> storeElement(const TPSElement& e, int version) {
    TMemoryStream m;
    e.Store(m, version);
    return m.Bytes();
}

TEST(PSElement, RecordBlocksFollowTheirVersionGates) {
    OwnersSetup setup;
    TOwnedElement e;
    e.SetOwnerNumber(1, 5);
    e.SetOwnerPercent(1, 60.0f);
    e.SetOwnerNumber(2, 7);
    e.SetOwnerPercent(2, 40.0f);
    e.DynamicFormattingSubscription = {"Fmt"};
    // Bytes of the element part after the data-object part: the
    // subscriptions from 127 (8-bit names below 265), the 413 word, and the
    // owners (before that word) from 422.
    struct Row {
        int version;
        std::size_t elementPart;
    };
    for (Row r : {Row{126, 0}, Row{127, 9}, Row{264, 9}, Row{265, 11}, Row{412, 11}, Row{413, 15},
                  Row{421, 15}, Row{422, 35}}) {
        SCOPED_TRACE(r.version);
        TMemoryStream head;
        TVmDataObject d;
        d.Store(head, r.version);
        d.StoreLegacyMemoAndCustom(head, r.version);
        auto bytes = storeElement(e, r.version);
        EXPECT_EQ(bytes.size(), head.Bytes().size() + r.elementPart);
        if (r.version == 422) {  // owners come before the 413 word
            std::size_t at = head.Bytes().size() + 11;
            EXPECT_EQ(bytes[at], 2);
            EXPECT_EQ(bytes[at + 4], 5);
            EXPECT_EQ(bytes[bytes.size() - 4], 0);
        }
        TMemoryStream m(bytes);
        TOwnedElement back;
        back.LoadElement(m, r.version);
        EXPECT_EQ(m.Remaining(), 0);
        EXPECT_EQ(back.GetOwnerInfo(2).OwnerNumber, r.version >= 422 ? 7 : 0);
        EXPECT_EQ(back.PROTECTED_DerivedStatus, 0);
    }
}

TEST(PSElement, LoadDropsZeroOwnersAndKeepsAtMostTheClassLimit) {
    OwnersSetup setup;
    TMemoryStream m;
    TVmDataObject().Store(m, 422);
    StreamWriteInt32(0, m);  // subscriptions
    StreamWriteInt32(10, m);
    for (int i = 0; i < 10; ++i) {
        StreamWriteInt32(i == 2 ? 0 : i + 1, m);
        StreamWriteSingle(static_cast<float>(i), m);
    }
    StreamWriteInt32(3, m);
    StreamWriteByte(1, m);
    StreamWriteByte(2, m);
    StreamWriteByte(3, m);
    m.SetPosition(0);
    TOwnedElement e;
    e.LoadElement(m, 422);
    ASSERT_NE(e.GetDeviceOwnerList(), nullptr);
    ASSERT_EQ(e.GetDeviceOwnerList()->size(), 8u);
    EXPECT_EQ(e.GetOwnerInfo(2).OwnerNumber, 2);
    EXPECT_EQ(e.GetOwnerInfo(3).OwnerNumber, 4);  // the zero entry was dropped
    EXPECT_EQ(e.GetOwnerInfo(8).OwnerNumber, 9);
    EXPECT_EQ(m.Remaining(), 0);

    // A class without owners reads and discards them.
    m.SetPosition(0);
    TPSElement plain;
    plain.LoadElement(m, 422);
    EXPECT_EQ(plain.GetDeviceOwnerList(), nullptr);
    EXPECT_EQ(m.Remaining(), 0);
}

TEST(PSElement, CountsBeyondTheBytesLeftFailTheRead) {
    OwnersSetup setup;
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        TMemoryStream m;
        TVmDataObject().Store(m, 422);
        StreamWriteInt32(which == 0 ? 100000 : 0, m);
        StreamWriteInt32(which == 1 ? 50000 : 0, m);
        StreamWriteInt32(which == 2 ? 1 << 30 : 0, m);
        m.SetPosition(0);
        TOwnedElement e;
        EXPECT_THROW(e.LoadElement(m, 422), Exception);
    }
}

TEST(PSElement, StatusTextsAndOwnerFields) {
    OwnersSetup setup;
    TOwnedElement e;
    e.setInOutage(2);
    EXPECT_EQ(e.SGGetField(4086, 0, 0, 0), "INACTIVE");
    e.setInOutage(5);  // refused
    EXPECT_EQ(e.InOutage(), 2);
    EXPECT_EQ(TPSElement::InOutageText(5), "");
    e.ModificationStatus = TModStatusType::msModified;
    EXPECT_EQ(e.SGGetField(3230, 0, 0, 0), "Modified");
    EXPECT_EQ(e.SGGetField(1260, 0, 0, 0), "YES");
    EXPECT_TRUE(e.PutData(304, 0, "5"));
    EXPECT_TRUE(e.PutData(304, 1, "12"));
    EXPECT_TRUE(e.PutData(311, 1, "25.5"));
    EXPECT_EQ(e.SGGetField(304, 0, 0, 0), "5");
    EXPECT_EQ(e.SGGetField(304, 1, 4, 0), "  12");
    EXPECT_EQ(e.SGGetField(311, 1, 0, 1), "25.5");
    EXPECT_EQ(e.SGGetField(304, 2, 0, 0), "");  // no third owner
    bool valid = true;
    e.SGGetValue(304, 2, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(e.SGGetField(1260, 0, 0, 0), "NO ");
    EXPECT_EQ(e.EnterAuthorityLevel(305, 0), -1);
    EXPECT_EQ(e.EnterAuthorityLevel(304, 0), 1000);
    for (int n = 3; n <= 8; ++n)
        EXPECT_TRUE(e.SetOwnerNumber(n, 20 + n));
    EXPECT_FALSE(e.SetOwnerNumber(9, 3));  // beyond 8 owners
    EXPECT_EQ(e.OwnerCount(), 8);
    std::string msg;
    EXPECT_TRUE(e.PutDataWithMessage(304, 0, "abc", msg));  // not a number: refused
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(e.OwnerNumber(1), 5);
    TSGFieldList pri;
    TOwnedElement::Class().PriorityFields(pri, TAuxDataKeyTypes{});
    ASSERT_EQ(pri.Count(), 8);
    EXPECT_EQ(pri.item(0)->busloc, 7);
    EXPECT_EQ(pri.item(7)->busloc, 0);
}

}  // namespace
}  // namespace kx
