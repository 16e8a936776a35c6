#include "core/base/Sha1.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kx {
namespace {

std::string hex(const TSHA1Digest& d) {
    std::string s;
    char buf[3];
    for (uint8_t b : d) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        s += buf;
    }
    return s;
}

std::string digestOf(const std::string& message, std::size_t chunk) {
    TSHA1Context c;
    SHA1Init(c);
    for (std::size_t i = 0; i < message.size(); i += chunk) {
        std::size_t n = std::min(chunk, message.size() - i);
        SHA1Update(c, message.data() + i, static_cast<int64_t>(n));
    }
    TSHA1Digest d;
    SHA1Final(c, d);
    return hex(d);
}

TEST(Sha1, StandardTestVectorsInOneAndManyChunks) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        EXPECT_EQ(digestOf(c.message, c.message.size() + 1), c.digest);
        EXPECT_EQ(digestOf(c.message, 7), c.digest);
    }
}

TEST(Sha1, NonPositiveCountAddsNothing) {
    TSHA1Context c;
    SHA1Init(c);
    SHA1Update(c, "abc", 3);
    SHA1Update(c, "zzz", 0);
    SHA1Update(c, "zzz", -5);
    TSHA1Digest d;
    SHA1Final(c, d);
    EXPECT_EQ(hex(d), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha1, FinalWipesTheWholeContext) {
    TSHA1Context c;
    SHA1Init(c);
    SHA1Update(c, "secret password", 15);
    TSHA1Digest d;
    SHA1Final(c, d);
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    for (std::size_t i = 0; i < sizeof c; ++i)
        ASSERT_EQ(p[i], 0) << "byte " << i;
}

TEST(Sha1, TextDigestCoversOneByteForEachCodeUnit) {
    TSHA1Digest d;
    SHA1OfText("", d);
    EXPECT_EQ(hex(d), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    SHA1OfText("a", d);  // the single byte 0x61
    EXPECT_EQ(hex(d), "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8");
    SHA1OfText("ab", d);  // the bytes 'a', 0 of the UTF-16 form
    EXPECT_EQ(hex(d), "0a04b971b03da607ce6c455184037b660ca89f78");
    SHA1OfText("\xC3\xA9", d);  // U+00E9: its low byte only
    EXPECT_EQ(hex(d), "1599e9fa41ec68c80230491902786bee889f5bcb");
}

TEST(Sha1, DigestHelpers) {
    TSHA1Digest d;
    SHA1OfText("x", d);
    EXPECT_FALSE(DigestIsZero(d));
    TSHA1Digest e = d;
    EXPECT_TRUE(DigestsEqual(d, e));
    e[19] ^= 1;
    EXPECT_FALSE(DigestsEqual(d, e));
    ClearDigest(d);
    EXPECT_TRUE(DigestIsZero(d));
    d[7] = 1;
    EXPECT_FALSE(DigestIsZero(d));
}

TEST(Sha1, RotationsTakeTheCountModuloTheWidth) {
    EXPECT_EQ(RotateLeft16(0x8001, 1), 0x0003);
    EXPECT_EQ(RotateLeft16(0x8001, 17), RotateLeft16(0x8001, 1));
    EXPECT_EQ(RotateRight16(0x0003, 1), 0x8001);
    EXPECT_EQ(RotateLeft32(0x80000001u, 4), 0x00000018u);
    EXPECT_EQ(RotateRight32(0x12345678u, 32), 0x12345678u);
    EXPECT_EQ(RotateRight32(0x12345678u, 8), 0x78123456u);
    EXPECT_EQ(RotateLeft32(0x12345678u, 0), 0x12345678u);
}

}  // namespace
}  // namespace kx
