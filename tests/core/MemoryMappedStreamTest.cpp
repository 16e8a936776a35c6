#include "core/io/MemoryMappedStream.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kx {
namespace {

namespace fs = std::filesystem;

// A private folder per test, removed afterwards.
class MappedStream : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kx-mmap-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static void writeFile(const std::string& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

std::vector<uint8_t> pattern(std::size_t n) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
    return v;
}

TEST_F(MappedStream, GrowthStepIsAPowerOfTwoOfAtLeast16K) {
    EXPECT_EQ(TMappedFileMemoryStream::RoundMemoryDelta(0), 16384);
    EXPECT_EQ(TMappedFileMemoryStream::RoundMemoryDelta(1000), 16384);
    EXPECT_EQ(TMappedFileMemoryStream::RoundMemoryDelta(16384), 16384);
    EXPECT_EQ(TMappedFileMemoryStream::RoundMemoryDelta(20000), 32768);
    EXPECT_EQ(TMappedFileMemoryStream::RoundMemoryDelta(65536), 65536);
}

TEST_F(MappedStream, TemporaryStreamWritesAndReadsBackManyPages) {
    const auto data = pattern(100000);
    std::string tempName;
    {
        TMappedFileMemoryStream s(1000);
        tempName = s.FileName();
        EXPECT_TRUE(s.IsTempFile());
        EXPECT_TRUE(fs::exists(tempName));
        for (std::size_t i = 0; i < data.size(); i += 7000) {
            const std::size_t n = std::min<std::size_t>(7000, data.size() - i);
            s.WriteBuffer(data.data() + i, n);
        }
        EXPECT_EQ(s.Size(), 100000);
        EXPECT_EQ(s.Capacity() % 16384, 0);
        EXPECT_GE(s.Capacity(), 100000);
        s.SetPosition(0);
        std::vector<uint8_t> back(data.size());
        s.ReadBuffer(back.data(), back.size());
        EXPECT_EQ(back, data);

        // Reading past the end fails cleanly.
        EXPECT_EQ(s.Read(back.data(), 10), 0u);
        s.SetPosition(99990);
        EXPECT_EQ(s.Read(back.data(), 100), 10u);
        s.SetPosition(99990);
        EXPECT_THROW(s.ReadBuffer(back.data(), 11), EReadError);
    }
    EXPECT_FALSE(fs::exists(tempName));
}

TEST_F(MappedStream, FileIsCutBackToTheStreamSize) {
    const std::string target = path("saved.bin");
    std::string tempName;
    {
        TMappedFileMemoryStream s;
        tempName = s.FileName();
        s.WriteValue<uint8_t>(0x5A);
        EXPECT_EQ(s.Size(), 1);
        EXPECT_EQ(fs::file_size(tempName), 16384u);  // the mapped capacity
        s.SaveToFile(target);
        EXPECT_FALSE(fs::exists(tempName));
        EXPECT_EQ(s.FileName(), target);
        EXPECT_FALSE(s.IsTempFile());
        EXPECT_EQ(s.Position(), 1);
        EXPECT_EQ(fs::file_size(target), 1u);
        s.WriteValue<uint8_t>(0x6B);
    }
    EXPECT_EQ(readFile(target), "\x5A\x6B");
}

TEST_F(MappedStream, NamedFileIsReadAndWrittenInPlace) {
    const std::string p = path("data.bin");
    writeFile(p, "hello world");
    {
        TMappedFileMemoryStream s(p, TFileMode::fmOpen, TFileAccess::faReadWrite,
                                  TFileShare::fsNone);
        EXPECT_EQ(s.Size(), 11);
        char buf[5];
        s.ReadBuffer(buf, 5);
        EXPECT_EQ(std::string(buf, 5), "hello");
        s.Seek(0, SeekOrigin::End);
        s.WriteBuffer("!", 1);
    }
    EXPECT_EQ(readFile(p), "hello world!");

    // Read-only: reads, refuses to write or grow, leaves the file alone.
    TMappedFileMemoryStream r(p, TFileMode::fmOpen, TFileAccess::faRead, TFileShare::fsRead);
    EXPECT_EQ(r.Size(), 12);
    EXPECT_EQ(r.Write("x", 1), 0u);
    EXPECT_THROW(r.WriteBuffer("x", 1), EWriteError);
    EXPECT_THROW(r.SetSize(100), EInvalidOperation);
    r.SetSize(5);
    EXPECT_EQ(r.Size(), 5);
    EXPECT_EQ(readFile(p), "hello world!");
}

TEST_F(MappedStream, SeekIsClampedAndShrinkingMovesThePosition) {
    TMappedFileMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    EXPECT_EQ(s.Seek(-5, SeekOrigin::Begin), 0);
    EXPECT_EQ(s.Seek(10, SeekOrigin::End), 10);
    EXPECT_EQ(s.Seek(-3, SeekOrigin::Current), 7);
    s.SetSize(4);
    EXPECT_EQ(s.Position(), 4);
    EXPECT_THROW(s.SetSize(-1), EInvalidOperation);
}

TEST_F(MappedStream, EmptyFiles) {
    const std::string p = path("empty.bin");
    writeFile(p, "");
    try {
        TMappedFileMemoryStream s(p, TFileMode::fmOpen, TFileAccess::faRead, TFileShare::fsRead);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Cannot open zero length files for reading.");
    }
    TMappedFileMemoryStream s(p, TFileMode::fmOpen, TFileAccess::faReadWrite,
                              TFileShare::fsReadWrite);
    EXPECT_EQ(s.Capacity(), 16384);
    EXPECT_EQ(s.Size(), 0);
}

TEST_F(MappedStream, OpenFailuresRaiseTheSystemError) {
    EXPECT_THROW(TMappedFileMemoryStream(path("missing.bin"), TFileMode::fmOpen,
                                         TFileAccess::faReadWrite, TFileShare::fsNone),
                 EOSError);
    const std::string p = path("exists.bin");
    writeFile(p, "abc");
    EXPECT_THROW(TMappedFileMemoryStream(p, TFileMode::fmCreateNew, TFileAccess::faReadWrite,
                                         TFileShare::fsNone),
                 EOSError);
    TMappedFileMemoryStream owner(p, TFileMode::fmOpen, TFileAccess::faReadWrite,
                                  TFileShare::fsNone);
    EXPECT_THROW(
        TMappedFileMemoryStream(p, TFileMode::fmOpen, TFileAccess::faRead, TFileShare::fsRead),
        EOSError);
}

TEST_F(MappedStream, StreamCopiesAndSwitchingFiles) {
    TMemoryStream src;
    const auto data = pattern(40000);
    src.WriteBuffer(data.data(), data.size());
    TMappedFileMemoryStream s;
    s.WriteBuffer("xyz", 3);
    s.LoadFromStream(src);
    EXPECT_EQ(s.Size(), 40000);
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(std::vector<uint8_t>(s.Memory(), s.Memory() + 40000), data);
    TMemoryStream dst;
    s.SaveToStream(dst);
    EXPECT_EQ(dst.Bytes(), data);

    const std::string temp = s.FileName();
    const std::string p = path("other.bin");
    writeFile(p, "other");
    s.LoadFromFile(p, TFileMode::fmOpen, TFileAccess::faReadWrite, TFileShare::fsNone);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 0);

    s.Clear();
    EXPECT_TRUE(s.IsTempFile());
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(readFile(p), "other");
}

TEST_F(MappedStream, FailedSaveKeepsTheData) {
    TMappedFileMemoryStream s;
    s.WriteBuffer("keep me", 7);
    const std::string temp = s.FileName();
    EXPECT_THROW(s.SaveToFile(path("no/such/folder/x.bin")), EOSError);
    EXPECT_EQ(s.FileName(), temp);
    EXPECT_TRUE(s.IsTempFile());
    s.SetPosition(0);
    char buf[7];
    s.ReadBuffer(buf, 7);
    EXPECT_EQ(std::string(buf, 7), "keep me");
}

}  // namespace
}  // namespace kx
