// Text options are read by worker threads while the main thread changes
// them: every read gets one whole value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "objects/options/OptionsCTG.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {
namespace {

TEST(OptionsTextTest, ReadersOnOtherThreadsSeeWholeValues) {
    TOptionText text("start");
    const std::string a(1000, 'a');
    const std::string b(3, 'b');
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            std::string v = text.get();
            if (v != a && v != b && v != "start") ++bad;
            ++reads;
        }
    });
    for (int i = 0; i < 20000; ++i)
        text = (i % 2 ? a : b);
    // A time limit fails the test instead of waiting for ever on a reader
    // that stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reads.load() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_GE(reads.load(), 100);
    EXPECT_EQ(bad.load(), 0);
}

// The option records hold their texts this way: a worker reading the
// contingency result file name while the main thread changes it.
TEST(OptionsTextTest, OptionRecordTextsAreSafeToReadWhileWritten) {
    TCTGDefaults& rec = TCTGOptions::GetCTGDefaultsRecord();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            std::string v = rec.CTGResultStorageFile.get();
            if (!v.empty() && v != "first.txt" && v != std::string(200, 'x') + ".txt") ++bad;
        }
    });
    std::string err;
    for (int i = 0; i < 5000; ++i)
        TCTGOptions::Options().setCTGResultStorageFile(
            i % 2 ? "first.txt" : std::string(200, 'x') + ".txt", err);
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    // Copies of a record copy the texts.
    TCTGDefaults copy = rec;
    EXPECT_EQ(copy.CTGResultStorageFile.get(), rec.CTGResultStorageFile.get());
}

}  // namespace
}  // namespace kx
