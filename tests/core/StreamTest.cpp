#include "core/io/Stream.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace kx {
namespace {

TEST(MemoryStream, ReadsWhatWasWrittenAndRefusesShortReads) {
    TMemoryStream s;
    s.WriteValue<int32_t>(0x01020304);
    s.WriteValue<double>(2.5);
    EXPECT_EQ(s.Size(), 12);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadValue<int32_t>(), 0x01020304);
    EXPECT_EQ(s.ReadValue<double>(), 2.5);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_THROW(s.ReadValue<int32_t>(), EReadError);
    EXPECT_THROW(s.RequireRemaining(1), EReadError);
    EXPECT_THROW(s.RequireRemaining(-1), EReadError);
}

TEST(FileStream, RoundTripsAndReportsMissingFiles) {
    auto path = std::filesystem::temp_directory_path() / "kx_stream_test.bin";
    {
        TFileStream f(path.string(), FileMode::Create);
        f.WriteValue<uint16_t>(0xBEEF);
    }
    {
        TFileStream f(path.string(), FileMode::OpenRead);
        EXPECT_EQ(f.Size(), 2);
        EXPECT_EQ(f.ReadValue<uint16_t>(), 0xBEEF);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(TFileStream(path.string(), FileMode::OpenRead), Exception);
}

}  // namespace
}  // namespace kx
