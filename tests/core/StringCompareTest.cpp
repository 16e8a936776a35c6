#include "core/text/StringCompare.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace kx {
namespace {

using Eq = TCaseInsensitiveStringEqualityComparer;
using Cmp = TCaseInsensitiveStringComparer;

TEST(CaseInsensitiveEquality, TrimsAndMapsAsciiOnly) {
    EXPECT_TRUE(Eq::ClassEquals(" abc", "ABC "));
    EXPECT_TRUE(Eq::ClassEquals("Abc", "aBC"));
    EXPECT_TRUE(Eq::ClassEquals("", "   "));
    EXPECT_TRUE(Eq::ClassEquals("\tx\r\n", "X"));
    EXPECT_FALSE(Eq::ClassEquals("é", "É"));
    EXPECT_FALSE(Eq::ClassEquals("a b", "ab"));
    EXPECT_EQ(Eq::ClassGetHashCode(""), Eq::ClassGetHashCode("   "));
    EXPECT_EQ(Eq::ClassGetHashCode(""), static_cast<int32_t>(0xDEADBEEFu));
    EXPECT_EQ(Eq::ClassGetHashCode(" Bus One "), Eq::ClassGetHashCode("BUS ONE"));
    EXPECT_NE(Eq::ClassGetHashCode("Bus One"), Eq::ClassGetHashCode("Bus Two"));
    Eq comparer;
    EXPECT_TRUE(comparer.Equals("x", " X"));
    EXPECT_EQ(comparer.GetHashCode("q"), Eq::ClassGetHashCode("Q"));
}

TEST(CaseInsensitiveHash, UsesUtf16Units) {
    // "AB" as UTF-16LE is 41 00 42 00.
    const unsigned char ab[] = {0x41, 0, 0x42, 0};
    EXPECT_EQ(Eq::ClassGetHashCode("ab"), static_cast<int32_t>(HashLittle(ab, 4, 0)));
    // U+00E9 is one unit, U+1F600 two (a surrogate pair).
    const unsigned char e[] = {0xE9, 0};
    EXPECT_EQ(HashKeyText("é"), HashLittle(e, 2, 0));
    const unsigned char smile[] = {0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(HashKeyText("\U0001F600"), HashLittle(smile, 4, 0));
}

TEST(CaseInsensitiveOrdering, UnitOrderAfterAsciiMapping) {
    EXPECT_LT(Cmp::ClassCompare("a", "B"), 0);
    EXPECT_EQ(Cmp::ClassCompare("a", "A"), 0);
    EXPECT_GT(Cmp::ClassCompare("_", "a"), 0);
    EXPECT_LT(Cmp::ClassCompare(" a", "a"), 0);
    EXPECT_LT(Cmp::ClassCompare("ab", "abc"), 0);
    EXPECT_GT(Cmp::ClassCompare("abc", "AB"), 0);
    EXPECT_EQ(Cmp::ClassCompare("", ""), 0);
    // Code-unit order: U+FF21 sorts after a supplementary character, whose
    // first unit is a high surrogate (0xD83D).
    EXPECT_GT(Cmp::ClassCompare("\uFF21", "\U0001F600"), 0);
    EXPECT_GT(Cmp::ClassCompare("xé", "xz"), 0);
}

TEST(CaseInsensitiveFunctors, WorkInStandardContainers) {
    std::unordered_map<std::string, int, CaseInsensitiveStringHash, CaseInsensitiveStringEqual> m;
    m["Bus"] = 1;
    m[" BUS "] = 2;
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.at("bus"), 2);
    std::map<std::string, int, CaseInsensitiveStringLess> ordered{{"b", 1}, {"A", 2}, {"_", 3}};
    EXPECT_EQ(ordered.begin()->first, "A");
    EXPECT_EQ(ordered.rbegin()->first, "_");
}

TEST(ObjectIdentityComparer, IdentityAndPointerHash) {
    int a = 0, b = 0;
    using C = TObjectAsPointerEqualityComparer<int>;
    EXPECT_TRUE(C::ClassEquals(&a, &a));
    EXPECT_TRUE(C::ClassEquals(nullptr, nullptr));
    EXPECT_FALSE(C::ClassEquals(&a, &b));
    uint64_t bits = reinterpret_cast<uintptr_t>(&a);
    EXPECT_EQ(C::ClassGetHashCode(&a), static_cast<int32_t>(HashLittle(&bits, 8, 0)));
}

TEST(WhiteSpaceTables, Contents) {
    const auto& latin = Latin1WhiteSpaceChars();
    EXPECT_EQ(latin, (std::u32string{9, 10, 11, 12, 13, 32, 0x85, 0xA0}));
    EXPECT_EQ(std::count(latin.begin(), latin.end(), 0x1C), 0);
    const auto& all = AllWhiteSpaceChars();
    EXPECT_TRUE(std::equal(latin.begin(), latin.end(), all.begin()));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x3000), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x2028), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x200B), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x180E), 0);
    EXPECT_EQ(all.size(), 8u + 17u);
}

TEST(Utf8, DecodesEveryByteOnceAndRoundTripsUtf16) {
    const std::string bad = "a\xC3\xA9\xFF\xE2\x82";
    std::size_t pos = 0;
    std::u32string got;
    while (pos < bad.size())
        got += decodeUtf8(bad, pos);
    EXPECT_EQ(got, (std::u32string{U'a', 0xE9, 0xFFFD, 0xFFFD, 0xFFFD}));
    const std::string text = "x\u00e9\u3000\U0001F600";
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    EXPECT_EQ(utf8ToUtf16(text).size(), 5u);
    EXPECT_EQ(utf8Of(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kx
