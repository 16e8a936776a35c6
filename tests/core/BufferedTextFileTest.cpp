#include "core/files/BufferedTextFile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/files/FileUtils.hpp"

namespace kx {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class TextFileStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kx_tfs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string put(const std::string& bytes, const std::string& name = "f.txt") {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string get(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    Lines readAll(const std::string& p, int32_t buffer, TTextFileType type, bool detect = false) {
        TTextFileStream s(p, buffer, type, detect);
        s.Reset();
        Lines lines;
        while (!s.Eof())
            lines.push_back(s.ReadLn());
        return lines;
    }
    fs::path dir_;
};

TEST_F(TextFileStreamTest, LinesAreTheSameForEveryBufferSize) {
    std::string longLine(40, 'L');
    std::string p = put("one\r\ntwo\rthree\n\n" + longLine + "\r\n\xE9t\xE9\r\nlast");
    Lines expected = {"one", "two", "three", "", longLine, "\xC3\xA9t\xC3\xA9", "last"};
    for (int32_t buffer : {1, 2, 3, 4, 5, 7, 8, 16, 39, 64, 16 * 1024 * 1024}) {
        EXPECT_EQ(readAll(p, buffer, TTextFileType::tftANSI), expected) << "buffer " << buffer;
    }
    // A final break adds no empty line.
    EXPECT_EQ(readAll(put("a\nb\n"), 3, TTextFileType::tftAuto), (Lines{"a", "b"}));
    EXPECT_EQ(readAll(put(""), 8, TTextFileType::tftAuto), Lines{});
}

TEST_F(TextFileStreamTest, Utf8MarkIsDetectedAndSkipped) {
    std::string p = put("\xEF\xBB\xBFna\xC3\xAFve\r\nx");
    for (bool detect : {false, true}) {
        TTextFileStream s(p, 4, TTextFileType::tftAuto, detect);
        s.Reset();
        EXPECT_EQ(s.FileType(), TTextFileType::tftUTF8);
        EXPECT_EQ(s.ReadLn(), "na\xC3\xAFve");
        EXPECT_EQ(s.ReadLn(), "x");
        EXPECT_TRUE(s.Eof());
    }
}

TEST_F(TextFileStreamTest, Utf16BigEndianReadsLikeItsLittleEndianTwin) {
    Lines text = {"bus \xE2\x82\xAC", "\xF0\x9F\x98\x80 pair", "", "end"};
    for (TTextFileType t : {TTextFileType::tftUTF16LE, TTextFileType::tftUTF16BE}) {
        std::string p = (dir_ / "u16.txt").string();
        {
            TTextFileStream w(p, 5, t, false);
            w.Rewrite();
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (i + 1 < text.size()) {
                    w.WriteLn(text[i]);
                } else {
                    w.Write(text[i]);
                }
            }
        }
        std::string bytes = get(p);
        EXPECT_EQ(bytes.substr(0, 2), t == TTextFileType::tftUTF16LE ? "\xFF\xFE" : "\xFE\xFF");
        for (int32_t buffer : {2, 3, 6, 1024}) {
            EXPECT_EQ(readAll(p, buffer, TTextFileType::tftAuto, true), text) << buffer;
        }
    }
}

TEST_F(TextFileStreamTest, DetectedLineBreakIsUsedForWriting) {
    std::string p = put("a\nb\n");
    TTextFileStream s(p, 64, TTextFileType::tftAuto, true);
    s.Reset();
    EXPECT_EQ(s.LineBreak(), "\n");
    s.Append();
    s.WriteLn("c");
    s.Flush();
    EXPECT_EQ(get(p), "a\nb\nc\n");
}

TEST_F(TextFileStreamTest, RewriteAndAppendKeepTheEncoding) {
    std::string p = (dir_ / "new.txt").string();
    {
        TTextFileStream s(p, 64, TTextFileType::tftAuto, false);
        s.Rewrite();
        EXPECT_EQ(s.FileType(), TTextFileType::tftUTF8);
        s.WriteLn("x");
    }  // destruction writes what is pending
    EXPECT_EQ(get(p), "\xEF\xBB\xBFx\r\n");
    std::string q = (dir_ / "le.txt").string();
    {
        TTextFileStream s(q, 64, TTextFileType::tftUTF16LE, false);
        s.Rewrite();
        s.WriteLn("a");
    }
    {
        TTextFileStream s(q, 64, TTextFileType::tftAuto, false);
        s.Append();
        EXPECT_EQ(s.FileType(), TTextFileType::tftUTF16LE);
        s.Write("b");
    }
    EXPECT_EQ(get(q), std::string("\xFF\xFE"
                                  "a\0\r\0\n\0b\0",
                                  10));
    // Append to a missing file creates it with its mark; ANSI has none.
    std::string r = (dir_ / "ansi.txt").string();
    {
        TTextFileStream s(r, 1, TTextFileType::tftANSI, false);
        s.Append();
        s.WriteLn("caf\xC3\xA9");
        EXPECT_EQ(get(r), "caf\xE9\r\n");  // more than the buffer: written at once
    }
}

TEST_F(TextFileStreamTest, PeekReadAndTheErrorsOfTheWrongState) {
    std::string p = put(std::string("a\0b\nlast", 8));
    TTextFileStream s(p, 64, TTextFileType::tftAuto, false);
    EXPECT_THROW(s.Eof(), EStreamError);
    EXPECT_THROW(s.Write("x"), EStreamError);
    s.Reset();
    EXPECT_EQ(s.PeekLn(), std::string("a\0b", 3));
    EXPECT_EQ(s.PeekLn(), std::string("a\0b", 3));
    EXPECT_TRUE(s.FoundNULLs);
    EXPECT_EQ(s.ReadLn(), std::string("a\0b", 3));
    EXPECT_EQ(s.ReadLn(), "last");
    EXPECT_THROW(s.PeekLn(), EStreamError);
    try {
        s.ReadLn();
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "End of file reached");
    }
    EXPECT_THROW(s.SetFileType(TTextFileType::tftUTF8), EStreamError);
    EXPECT_THROW(s.Write("x"), EStreamError);
    s.Rewrite();
    EXPECT_THROW(s.ReadLn(), EStreamError);
    TTextFileStream missing((dir_ / "none").string(), 8, TTextFileType::tftAuto, false);
    EXPECT_THROW(missing.Reset(), EFOpenError);
}

TEST_F(TextFileStreamTest, AnyTextCanBeTheLineBreak) {
    std::string p = put("a||b||c|d");
    TTextFileStream s(p, 3, TTextFileType::tftANSI, false);
    s.SetLineBreak("||");
    s.Reset();
    Lines lines;
    while (!s.Eof())
        lines.push_back(s.ReadLn());
    EXPECT_EQ(lines, (Lines{"a", "b", "c|d"}));
}

}  // namespace
}  // namespace kx
