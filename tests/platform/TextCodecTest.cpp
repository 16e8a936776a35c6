#include "platform/TextCodec.hpp"

#include <gtest/gtest.h>

namespace kx::platform {
namespace {

TEST(TextCodec, Windows1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = windows1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    bool lossless = false;
    EXPECT_EQ(utf8ToWindows1252(utf8, &lossless), all);
    EXPECT_TRUE(lossless);

    EXPECT_EQ(windows1252ToUtf8("\x80\x9F\xE9\x81"), "\u20AC\u0178\u00E9\u0081");
    EXPECT_EQ(utf8ToWindows1252("\u201Cx\u201D \u2122"), "\x93x\x94 \x99");
}

TEST(TextCodec, UnmappableAndInvalidInput) {
    bool lossless = true;
    EXPECT_EQ(utf8ToWindows1252("a\u03A9b\U0001F600", &lossless), "a?b?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(windows1252ByteOf(U'\u20AC'), 0x80);
    EXPECT_EQ(windows1252ByteOf(U'\u0100'), -1);

    // Overlong, surrogate, beyond U+10FFFF, truncated, stray continuation.
    for (const char* bad :
         {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xF5\x80\x80\x80"}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
        std::string fixed = toValidUtf8(bad);
        EXPECT_TRUE(isValidUtf8(fixed));
        EXPECT_EQ(fixed.substr(0, 3), "\uFFFD");
    }
    EXPECT_EQ(toValidUtf8("a\xFF"
                          "b"),
              "a\uFFFD"
              "b");
    EXPECT_TRUE(isValidUtf8("\uFFFD \U0010FFFF"));
}

TEST(TextCodec, Utf16ConversionsHandleSurrogates) {
    std::u16string units = utf8ToUtf16("A\u00E9\U0001F600");
    EXPECT_EQ(units, (std::u16string{u'A', u'\u00E9', char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(utf16ToUtf8(units), "A\u00E9\U0001F600");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\uFFFDx");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\uFFFD");
}

}  // namespace
}  // namespace kx::platform
