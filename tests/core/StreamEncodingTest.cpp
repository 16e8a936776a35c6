#include "core/io/StreamEncoding.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace kx {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes written(const std::function<void(TStream&)>& write) {
    TMemoryStream s;
    write(s);
    return s.Bytes();
}

TEST(StreamEncoding, TextFormsByteForByte) {
    struct Case {
        std::string text;
        bool useUTF8;
        Bytes bytes;
    };
    const Case cases[] = {
        {"", true, {0, 0, 0, 0}},
        {"", false, {0, 0}},
        {"abc", true, {3, 0, 0, 0, 0x61, 0x62, 0x63}},
        {"abc", false, {3, 0, 0x61, 0x62, 0x63}},
        {"\u20AC\u00E9", true, {5, 0, 0, 0, 0xE2, 0x82, 0xAC, 0xC3, 0xA9}},
        {"\u20AC\u00E9", false, {2, 0, 0x80, 0xE9}},
    };
    for (const Case& c : cases) {
        Bytes b = written([&](TStream& s) { StreamWriteString(c.text, s, c.useUTF8); });
        EXPECT_EQ(b, c.bytes) << c.text << c.useUTF8;
        EXPECT_EQ(StringStreamSize(c.text, c.useUTF8), static_cast<int32_t>(c.bytes.size()));
        TMemoryStream in(b);
        EXPECT_EQ(StreamReadString(in, c.useUTF8), c.text);
        EXPECT_EQ(in.Remaining(), 0);
    }

    // A character outside the code page survives only the UTF-8 form.
    const std::string omega = "x\u03A9";
    TMemoryStream u(written([&](TStream& s) { StreamWriteUTF8String(omega, s); }));
    EXPECT_EQ(StreamReadUTF8String(u), omega);
    TMemoryStream a(written([&](TStream& s) { StreamWriteString(omega, s, false); }));
    EXPECT_EQ(StreamReadString(a, false), "x?");

    // Invalid UTF-8 from a stream is repaired; the raw reader keeps bytes.
    Bytes bad = {2, 0, 0, 0, 0x61, 0xFF};
    TMemoryStream r1(bad), r2(bad);
    EXPECT_EQ(StreamReadString(r1, true), "a\uFFFD");
    EXPECT_EQ(StreamReadUTF8Raw(r2), "a\xFF");
    EXPECT_EQ(written([](TStream& s) { StreamWriteAnsiString("hi", s); }),
              (Bytes{2, 0, 0, 0, 'h', 'i'}));
    EXPECT_EQ(UTF8StringStreamSize("\u00E9"), 6);
}

TEST(StreamEncoding, ByteCharacterForms) {
    // The low byte of each character; a byte reads as the character of its code.
    EXPECT_EQ(written([](TStream& s) { StreamWriteZeroTerminated("a\u0141\u00E9", s); }),
              (Bytes{0x61, 0x41, 0xE9, 0}));
    EXPECT_EQ(written([](TStream& s) {
                  StreamWriteLinesCRLF({"ab", ""}, s);
              }),
              (Bytes{0x61, 0x62, 13, 10, 13, 10}));
    TMemoryStream z(Bytes{0x61, 0xE9, 0, 0x62});
    EXPECT_EQ(StreamReadZeroTerminated(z), "a\u00E9");
    EXPECT_EQ(z.Position(), 3);
    TMemoryStream f(Bytes{0x41, 0, 0x42, 0, 0x43});
    EXPECT_EQ(StreamReadFixedText(f, 4), "AB");
    EXPECT_EQ(f.Position(), 4);
}

TEST(StreamEncoding, ScalarsAndBigEndianForms) {
    EXPECT_EQ(written([](TStream& s) { StreamWriteWordBigEndian(s, 0x1234); }),
              (Bytes{0x12, 0x34}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteWordNetworkOrder(s, 0x1234); }),
              (Bytes{0x12, 0x34}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteInt32BigEndian(s, 1); }), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteSingleBigEndian(s, 1.0f); }),
              (Bytes{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteDoubleBigEndian(s, -2.0); }),
              (Bytes{0xC0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteInt16(-2, s); }), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteInt32(0x01020304, s); }), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteExtended(s, 1.5); }),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteWordAndDouble(7, s, 1.0); }),
              (Bytes{7, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteWordAndString(0x0102, s, "a", false); }),
              (Bytes{2, 1, 1, 0, 'a'}));
    EXPECT_EQ(written([](TStream& s) {
                  StreamWritePointAsSingles({1.0, -2.0}, s);
              }),
              (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteWideStringBigEndian(s, "A\u00E9", false); }),
              (Bytes{0, 2, 0, 0x41, 0, 0xE9}));
    EXPECT_EQ(written([](TStream& s) { StreamWriteWideStringBigEndian(s, "A\u00E9", true); }),
              (Bytes{0, 2, 0x41, 0, 0xE9, 0}));
    TGUID g{0x03020100, 0x0504, 0x0706, {8, 9, 10, 11, 12, 13, 14, 15}};
    EXPECT_EQ(written([&](TStream& s) { StreamWriteGUIDReversed(s, g); }),
              (Bytes{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));

    // Everything reads back.
    TMemoryStream s;
    StreamWriteByte(200, s);
    StreamWriteWord(65535, s);
    StreamWriteInt64(-5, s);
    StreamWriteSingle(0.5f, s);
    StreamWriteDouble(M_PI, s);
    StreamWritePointAsSingles({0.25, 4}, s);
    StreamWriteExtended(s, -M_PI);
    StreamWriteUInt32BigEndian(s, 0xDEADBEEF);
    StreamWriteDoubleBigEndian(s, 1e300);
    StreamWriteSingleBigEndian(s, -3.5f);
    StreamWriteWideStringBigEndian(s, "x\U0001F600", false);
    StreamWriteGUIDReversed(s, g);
    s.SetPosition(0);
    EXPECT_EQ(StreamReadByte(s), 200);
    EXPECT_EQ(StreamReadWord(s), 65535);
    EXPECT_EQ(StreamReadInt64(s), -5);
    EXPECT_EQ(StreamReadSingle(s), 0.5f);
    EXPECT_EQ(StreamReadDouble(s), M_PI);
    TDoublePoint p = StreamReadPointFromSingles(s);
    EXPECT_EQ(p.x, 0.25);
    EXPECT_EQ(p.y, 4);
    double out = 0;
    EXPECT_EQ(StreamReadExtended(s, out), -M_PI);
    EXPECT_EQ(out, -M_PI);
    EXPECT_EQ(StreamReadUInt32BigEndian(s), 0xDEADBEEF);
    EXPECT_EQ(StreamReadDoubleBigEndian(s), 1e300);
    EXPECT_EQ(StreamReadSingleBigEndian(s), -3.5f);
    EXPECT_EQ(StreamReadWideStringBigEndian(s, false), "x\U0001F600");
    TGUID back{};
    StreamReadGUIDReversed(back, s);
    EXPECT_EQ(std::memcmp(&back, &g, 16), 0);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamEncoding, DamagedStreamsFailWithoutReadingPastTheEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(TStream&)> read;
    };
    const Case cases[] = {
        {"UTF-8 count beyond the end",
         {5, 0, 0, 0, 'a'},
         [](TStream& s) { StreamReadString(s, true); }},
        {"negative UTF-8 count",
         {0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](TStream& s) { StreamReadUTF8String(s); }},
        {"huge raw count", {0xFF, 0xFF, 0xFF, 0xFF}, [](TStream& s) { StreamReadUTF8Raw(s); }},
        {"8-bit count beyond the end",
         {0xFF, 0xFF, 'a'},
         [](TStream& s) { StreamReadString(s, false); }},
        {"cut count", {1, 0}, [](TStream& s) { StreamReadString(s, true); }},
        {"UTF-16 count beyond the end",
         {0, 2, 0, 'a'},
         [](TStream& s) { StreamReadWideStringBigEndian(s, false); }},
        {"no terminator", {'a', 'b'}, [](TStream& s) { StreamReadZeroTerminated(s); }},
        {"fixed text beyond the end", {'a'}, [](TStream& s) { StreamReadFixedText(s, 2); }},
        {"cut double", {0, 0, 0}, [](TStream& s) { StreamReadDouble(s); }},
        {"cut extended",
         {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF},
         [](TStream& s) {
             double d;
             StreamReadExtended(s, d);
         }},
        {"cut GUID", Bytes(15, 0),
         [](TStream& s) {
             TGUID g;
             StreamReadGUIDReversed(g, s);
         }},
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        EXPECT_THROW(c.read(s), EReadError) << c.name;
    }
}

TEST(StreamEncoding, TextsTooLongForTheirCountAreRefused) {
    std::string longText(70000, 'x');
    TMemoryStream s;
    EXPECT_THROW(StreamWriteString(longText, s, false), EWriteError);
    EXPECT_THROW(StreamWriteWordAndString(1, s, longText, false), EWriteError);
    EXPECT_THROW(StreamWriteWideStringBigEndian(s, longText, false), EWriteError);
    EXPECT_EQ(s.Size(), 0);
    StreamWriteString(longText, s, true);
    EXPECT_EQ(s.Size(), 70004);
}

TEST(StreamEncoding, SavesStringListsAsWindows1252Lines) {
    EXPECT_FALSE(SaveStringListToTextFile({"a"}, ""));
    auto path = std::filesystem::temp_directory_path() / "kx_stream_encoding_lines.txt";
    ASSERT_TRUE(SaveStringListToTextFile({"a\u00E9", "b"}, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "a\xE9\r\nb\r\n");
    std::filesystem::remove(path);
    EXPECT_THROW(SaveStringListToTextFile({"a"}, "/nonexistent-dir/x/y.txt"), Exception);
}

}  // namespace
}  // namespace kx
