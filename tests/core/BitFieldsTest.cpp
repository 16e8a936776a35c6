#include "core/io/BitFields.hpp"

#include <gtest/gtest.h>

#include "core/io/Stream.hpp"

namespace kx {
namespace {

TEST(ByteBits, SingleBitsAreOneBasedAndIgnoreNumbersOutside1To8) {
    EXPECT_TRUE(IsBitSet(0x80, 8));
    EXPECT_TRUE(IsBitSet(0x01, 1));
    EXPECT_FALSE(IsBitSet(0x01, 2));
    EXPECT_FALSE(IsBitSet(0xFF, 9));
    EXPECT_FALSE(IsBitSet(0xFF, 0));

    uint8_t v = 0;
    SetBitInByte(v, 3, true);
    EXPECT_EQ(v, 0x04);
    SetBitInByte(v, 8, true);
    EXPECT_EQ(v, 0x84);
    SetBitInByte(v, 3, false);
    EXPECT_EQ(v, 0x80);
    SetBitInByte(v, 0, true);
    SetBitInByte(v, 9, true);
    EXPECT_EQ(v, 0x80);
}

TEST(ByteBits, TwoBitValues) {
    uint8_t v = 0;
    SetTwoBitValue(v, 2, 3);
    EXPECT_EQ(v, 0x06);
    EXPECT_EQ(GetTwoBitValue(v, 2), 3);
    SetTwoBitValue(v, 2, 2);
    EXPECT_EQ(v, 0x04);
    EXPECT_EQ(GetTwoBitValue(v, 2), 2);
    SetTwoBitValue(v, 2, 1);
    EXPECT_EQ(GetTwoBitValue(v, 2), 1);
    SetTwoBitValue(v, 2, 0);
    EXPECT_EQ(v, 0);
    // The pair at bit 8 has no second bit inside the byte.
    SetTwoBitValue(v, 8, 3);
    EXPECT_EQ(v, 0x80);
    EXPECT_EQ(GetTwoBitValue(v, 8), 1);
}

TEST(BitField, GrowsOnSetAndReadsNewBitsClear) {
    TBitField f;
    EXPECT_EQ(f.Size(), 0);
    EXPECT_TRUE(f.IsZero());
    EXPECT_EQ(f.OpenBit(), 0);
    EXPECT_EQ(f.ByteCount(), 0);

    f.SetBit(40, true);
    EXPECT_EQ(f.Size(), 41);
    EXPECT_EQ(f.ByteCount(), 8);
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(f[i]) << i;
    EXPECT_TRUE(f[40]);

    TBitField g;
    g.SetBit(3, 7, true);
    EXPECT_EQ(g.Size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g[i], i >= 3) << i;
    g.SetBit(5, 4, false);  // reversed range: nothing
    EXPECT_TRUE(g[4]);
}

TEST(BitField, IndexErrors) {
    TBitField f(10);
    EXPECT_THROW(f.GetBit(10), EBitFieldError);
    EXPECT_THROW(f.GetBit(-1), EBitFieldError);
    EXPECT_THROW(f.SetBit(-1, true), EBitFieldError);
    EXPECT_THROW(f.SetSize(-3), EBitFieldError);
    try {
        f.GetBit(99);
        FAIL();
    } catch (const EBitFieldError& e) {
        EXPECT_STREQ(e.what(), "Bitfield index out of range");
    }
    EXPECT_EQ(f.Size(), 10);
}

TEST(BitField, ShrinkingForgetsTheBitsBeyondTheNewSize) {
    TBitField f(10);
    f.SetBit(8, true);
    f.SetSize(4);
    f.SetSize(10);
    EXPECT_FALSE(f[8]);
    EXPECT_TRUE(f.IsZero());
}

TEST(BitField, HighBitsAndOpenBit) {
    for (int bit : {31, 63}) {
        TBitField f(bit + 1);
        f.SetBit(bit, true);
        EXPECT_FALSE(f.IsZero()) << bit;
    }
    TBitField f(40);
    f.SetBit(0, 34, true);
    EXPECT_EQ(f.OpenBit(), 35);
    f.SetBit(35, 39, true);
    EXPECT_EQ(f.OpenBit(), 40);  // all set: Size
    f.SetBit(2, false);
    EXPECT_EQ(f.OpenBit(), 2);
}

TEST(BitField, SetOperationsWordByWord) {
    TBitField a(40), b(40);
    a.SetBit(1, true);
    a.SetBit(35, true);
    b.SetBit(35, true);
    b.SetBit(2, true);
    auto andF = TBitField::AndField(a, b);
    auto orF = TBitField::OrField(a, b);
    auto xorF = TBitField::XOrField(a, b);
    auto impF = TBitField::ImpliesField(a, b);
    auto eqF = TBitField::EqualsField(a, b);
    auto notF = TBitField::NotField(a);
    for (int i = 0; i < 40; ++i) {
        const bool x = a[i], y = b[i];
        EXPECT_EQ((*andF)[i], x && y) << i;
        EXPECT_EQ((*orF)[i], x || y) << i;
        EXPECT_EQ((*xorF)[i], x != y) << i;
        EXPECT_EQ((*impF)[i], !x || y) << i;
        EXPECT_EQ((*eqF)[i], x == y) << i;
        EXPECT_EQ((*notF)[i], !x) << i;
    }
    EXPECT_EQ(notF->Size(), 40);
    // A negated field that grows shows the new bit clear.
    notF->SetBit(41, false);
    EXPECT_FALSE((*notF)[40]);

    TBitField c(41);
    try {
        TBitField::AndField(a, c);
        FAIL();
    } catch (const EBitFieldError& e) {
        EXPECT_STREQ(e.what(), "Bitfield operation arguments have different sizes");
    }
}

TEST(BitField, StreamRoundTripRoundsSizeUpToWholeWords) {
    TBitField f(31);
    f.SetBit(0, true);
    f.SetBit(30, true);
    TMemoryStream s;
    f.StoreToStream(s);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{31, 0, 0, 0, 0x01, 0, 0, 0x40}));

    s.SetPosition(0);
    TBitField g(3);
    g.LoadFromStream(s);
    EXPECT_EQ(g.Size(), 32);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(g[i], f[i]) << i;
    EXPECT_FALSE(g[31]);
    EXPECT_EQ(s.Remaining(), 0);

    TBitField wide(70);
    wide.SetBit(69, true);
    wide.SetBit(33, true);
    TMemoryStream w;
    wide.StoreToStream(w);
    w.SetPosition(0);
    TBitField back;
    back.LoadFromStream(w);
    EXPECT_EQ(back.Size(), 96);
    EXPECT_TRUE(back[69]);
    EXPECT_TRUE(back[33]);
    EXPECT_FALSE(back[68]);
}

TEST(BitField, DamagedStreamsFailWithoutChangingTheField) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated words", {64, 0, 0, 0, 1, 2, 3, 4, 5}},
        {"lying huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
        {"negative count", {0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
        {"no count", {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream s(c.bytes);
        TBitField f(5);
        f.SetBit(2, true);
        EXPECT_THROW(f.LoadFromStream(s), EReadError);
        EXPECT_EQ(f.Size(), 5);
        EXPECT_TRUE(f[2]);
    }
}

TEST(BitField, ByteBlocks) {
    TBitField f(16);
    f.SetBit(9, true);
    TMemoryStream s;
    f.StoreBytesToStream(s, 2);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0x00, 0x02}));
    EXPECT_THROW(f.StoreBytesToStream(s, 5), EBitFieldError);
    s.SetPosition(0);
    TBitField g;
    g.LoadBytesFromStream(s, 2);
    EXPECT_EQ(g.Size(), 16);
    EXPECT_TRUE(g[9]);
}

TEST(BitField, CopyIsIndependent) {
    TBitField f(10);
    f.SetBit(4, true);
    TBitField g(f);
    g.SetBit(4, false);
    EXPECT_TRUE(f[4]);
    EXPECT_EQ(g.Size(), 10);
}

}  // namespace
}  // namespace kx
