// The data object's record in the case stream, byte for byte at the version
// boundaries, and its custom values.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"

namespace kx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A data object whose class keeps no labels.
class TNoLabels : public TVmDataObject {
    KX_VM_CLASS(TNoLabels)
};
KX_VM_CLASS_DEFINE(TNoLabels, TVmDataObject)

class DataObjectRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        static bool once = false;
        if (!once) {
            once = true;
            TNoLabels::Class().hooks().usesLabels = [](const ClassInfo&) { return false; };
        }
    }
    static Bytes head(const TVmDataObject& o, int version) {
        TMemoryStream s;
        o.Store(s, version);
        return s.Bytes();
    }
    static Bytes legacy(const TVmDataObject& o, int version) {
        TMemoryStream s;
        o.StoreLegacyMemoAndCustom(s, version);
        return s.Bytes();
    }
    static Bytes tail(const TVmDataObject& o, int version) {
        TMemoryStream s;
        o.finishStreamStore(s, version);
        return s.Bytes();
    }
};

TEST_F(DataObjectRecordTest, HeadBytesAtEachVersionBoundary) {
    TGen plain;
    EXPECT_EQ(head(plain, 168), Bytes{});
    EXPECT_EQ(head(plain, 169), Bytes{0x00});
    plain.SetDataMaintainerInherit(false);
    EXPECT_EQ(head(plain, 169), Bytes{0x04});

    TGen memo;
    memo.TheMemo = "\xC3\xA9";  // é
    EXPECT_EQ(head(memo, 264), (Bytes{0x01, 0x01, 0x00, 0xE9}));
    EXPECT_EQ(head(memo, 265), (Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9}));

    TGen empty;
    empty.ensureCustomFields();
    EXPECT_EQ(head(empty, 177), (Bytes{0x02, 0x00, 0x00}));
    EXPECT_EQ(head(empty, 178), (Bytes{0x02, 0x00, 0x00, 0x00}));

    TGen values;
    values.SetCustomInteger(0, 258);
    values.SetCustomString(0, "A");
    EXPECT_EQ(head(values, 178),
              (Bytes{0x02, 0x00, 0x01, 0x01, 0x00, 'A', 0x01, 0x01, 0x02, 0x01, 0x00, 0x00}));
}

TEST_F(DataObjectRecordTest, FloatsWidenFromSingleBelowVersion132) {
    TGen g;
    g.SetCustomValue(0, 1.5);
    g.SetCustomValue(2, 2.25);
    const Bytes v131{0x02, 0x03, 0x01, 0x00, 0x00, 0xC0, 0x3F,
                     0x00, 0x01, 0x00, 0x00, 0x10, 0x40, 0x00};
    const Bytes v132{0x02, 0x03, 0x01, 0, 0, 0, 0, 0, 0,    0xF8, 0x3F,
                     0x00, 0x01, 0,    0, 0, 0, 0, 0, 0x02, 0x40, 0x00};
    EXPECT_EQ(legacy(g, 131), v131);
    EXPECT_EQ(legacy(g, 132), v132);
    for (auto [version, bytes] : {std::pair{131, v131}, std::pair{132, v132}}) {
        TMemoryStream s(bytes);
        TGen back;
        back.LoadLegacyMemoAndCustom(s, version);
        bool defined = false;
        EXPECT_DOUBLE_EQ(back.GetCustomValue(0, defined), 1.5);
        EXPECT_TRUE(defined);
        back.GetCustomValue(1, defined);
        EXPECT_FALSE(defined);
        EXPECT_DOUBLE_EQ(back.GetCustomValue(2, defined), 2.25);
        EXPECT_EQ(s.Position(), s.Size());
    }
    TGen old;
    old.SetCustomValue(0, 1.1);
    TMemoryStream s(legacy(old, 100));
    TGen back;
    back.LoadLegacyMemoAndCustom(s, 100);
    bool defined = false;
    EXPECT_EQ(back.GetCustomValue(0, defined), static_cast<double>(1.1f));
}

TEST_F(DataObjectRecordTest, LabelTailAtEachVersionBoundary) {
    TestModel model;
    TGen* g = model.addGen(1, "1");
    model.objectLabels()->addLabelObject("\xC3\xA9", g, true);
    EXPECT_EQ(tail(*g, 116), Bytes{});
    EXPECT_EQ(tail(*g, 117), (Bytes{0x01, 0x00, 0x00, 0x00, 0xE9}));
    EXPECT_EQ(tail(*g, 265), (Bytes{0x01, 0x00, 0x00, 0x00, 0xE9}));
    EXPECT_EQ(tail(*g, 266), (Bytes{0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9}));
    EXPECT_EQ(tail(*g, 273), (Bytes{0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9}));
    TNoLabels n;
    EXPECT_EQ(tail(n, 272), Bytes{});
    EXPECT_EQ(tail(n, 273), (Bytes{0x00, 0x00, 0x00, 0x00}));

    for (int version : {117, 265, 266, 273}) {
        TestModel other;
        TGen* h = other.addGen(2, "1");
        TMemoryStream s(tail(*g, version));
        h->finishStreamLoad(s, version, &other, true);
        EXPECT_EQ(other.objectLabels()->getAssociatedVmObject(&TGen::Class(), "\xC3\xA9"), h)
            << version;
    }
}

TEST_F(DataObjectRecordTest, RecordRoundTripsAndReadsFlagsLast) {
    TGen g;
    g.TheMemo = "line1\r\nline2";
    g.SetCustomValue(1, -3.5);
    g.SetCustomString(2, "x");
    g.SetCustomInteger(0, 7);
    g.SetDataMaintainerInherit(false);
    for (int version : {169, 178, 264, 265, 300}) {
        TMemoryStream s(head(g, version));
        TGen back(7, "1");
        back.SetDataMaintainerInherit(true);
        back.LoadNonConstructor(s, version);
        EXPECT_EQ(s.Position(), s.Size()) << version;
        EXPECT_EQ(back.TheMemo, g.TheMemo);
        bool defined = false;
        EXPECT_DOUBLE_EQ(back.GetCustomValue(1, defined), -3.5);
        EXPECT_EQ(back.GetCustomString(2), "x");
        EXPECT_EQ(back.GetCustomInteger(0, defined), version >= 178 ? 7 : 0);
        EXPECT_FALSE(back.GetDataMaintainerInherit());
        EXPECT_EQ(back.customFields()->floatCount(), 2);
    }
}

TEST_F(DataObjectRecordTest, TruncatedAndLyingStreamsRaise) {
    TGen g;
    g.TheMemo = "memo";
    g.SetCustomValue(0, 1.0);
    Bytes full = head(g, 265);
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        TMemoryStream s(Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        TGen back;
        EXPECT_THROW(back.LoadNonConstructor(s, 265), EReadError) << cut;
    }
    // A memo that claims two gigabytes, and a label tail that claims a
    // thousand bytes, fail before anything is allocated.
    TMemoryStream memo(Bytes{0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    TGen back;
    EXPECT_THROW(back.LoadNonConstructor(memo, 265), EReadError);
    TMemoryStream lying(Bytes{0xE8, 0x03, 0x00, 0x00, 'a', 'b'});
    EXPECT_THROW(back.finishStreamLoad(lying, 200, nullptr, false), EReadError);
    TMemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(back.finishStreamLoad(negative, 200, nullptr, false), EReadError);
}

TEST_F(DataObjectRecordTest, CustomValueCountsStayWithinOneByte) {
    TGen g;
    EXPECT_TRUE(g.SetCustomValue(254, 1.0));
    EXPECT_FALSE(g.SetCustomValue(255, 1.0));
    EXPECT_FALSE(g.SetCustomString(1000, "x"));
    EXPECT_FALSE(g.SetCustomInteger(-1, 1));
    EXPECT_EQ(g.customFields()->floatCount(), 255);
    TMemoryStream s;
    g.Store(s, 300);
    EXPECT_EQ(s.Bytes()[1], 255);
    std::string message;
    EXPECT_FALSE(g.PutDataWithMessage(351, 70000, "2", message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(g.customFields()->floatCount(), 255);
    // A class never offers more than the record can hold.
    CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&TGen::Class(), kFieldCustomFloat,
                                                                100000);
    EXPECT_EQ(
        CustomFieldDescriptions().FindDescription(&TGen::Class(), kFieldCustomFloat)->MaxNumberOf,
        255);
    CustomFieldDescriptions().ClearCustom();
}

TEST_F(DataObjectRecordTest, LoadingMoreValuesRaisesTheClassOffer) {
    CustomFieldDescriptions().ClearCustom();
    TGen g;
    for (int i = 0; i < 7; ++i)
        g.ensureCustomFields().setFloat(i, i);
    TMemoryStream s(head(g, 300));
    CustomFieldDescriptions().ClearCustom();
    TGen back;
    back.LoadNonConstructor(s, 300);
    auto* d = CustomFieldDescriptions().FindDescription(&TGen::Class(), kFieldCustomFloat);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MaxNumberOf, 7);
    CustomFieldDescriptions().ClearCustom();
}

TEST_F(DataObjectRecordTest, AssignCopiesMemoAndValuesButKeepsTargetsWithoutSource) {
    TGen src, dst;
    src.TheMemo = "m";
    dst.SetCustomValue(0, 9);
    dst.Assign(src);
    bool defined = false;
    EXPECT_EQ(dst.TheMemo, "m");
    EXPECT_DOUBLE_EQ(dst.GetCustomValue(0, defined), 9.0);
    src.SetCustomString(0, "s");
    dst.Assign(src);
    EXPECT_EQ(dst.GetCustomString(0), "s");
    dst.GetCustomValue(0, defined);
    EXPECT_FALSE(defined);
}

}  // namespace
}  // namespace kx::test
