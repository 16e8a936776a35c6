// The alarm sound thread: its four requests, its loop, and its end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "objects/monitor/AlarmSound.hpp"

namespace kx {
namespace {

using namespace std::chrono_literals;

// A sound player that records what it is asked to do.
class RecordingPlayer : public IAlarmSoundPlayer {
  public:
    void playLooped(const std::string& fileName) override { record("play " + fileName); }
    void stop() override { record("stop"); }

    // The calls so far, with consecutive stops folded into one.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> folded;
        for (const std::string& c : calls_)
            if (folded.empty() || !(c == "stop" && folded.back() == "stop")) folded.push_back(c);
        return folded;
    }
    std::size_t plays() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t n = 0;
        for (const std::string& c : calls_)
            n += c.rfind("play", 0) == 0 ? 1 : 0;
        return n;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.size();
    }
    // Waits until the last call is `what` (a generous limit keeps a broken
    // thread from hanging the test).
    bool waitForLast(const std::string& what) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s,
                                 [&] { return !calls_.empty() && calls_.back() == what; });
    }
    bool waitForCount(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return calls_.size() >= n; });
    }

  private:
    void record(std::string c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(c));
        }
        changed_.notify_all();
    }
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

TEST(AlarmSoundTest, PlayLoopsOnceUntilDoneAndPauseSilencesUntilUnPause) {
    auto player = std::make_shared<RecordingPlayer>();
    TRTAlarmSoundManager m(player, 20ms);
    m.PlaySound("alarm.wav");
    ASSERT_TRUE(player->waitForLast("play alarm.wav"));
    EXPECT_EQ(m.alarmSoundFileName(), "alarm.wav");

    // A second request while the loop sounds does not restart it.
    m.PlaySound("other.wav");
    // The thread must go on with its passes; a limit fails the test
    // instead of waiting for ever when it does not.
    const int64_t passes = m.passes();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (m.passes() < passes + 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(m.passes(), passes + 3) << "the sound thread stopped its passes";
    EXPECT_EQ(player->plays(), 1u);

    // Pause stops the sound; UnPause starts the (new) file again.
    m.Pause();
    ASSERT_TRUE(player->waitForLast("stop"));
    EXPECT_TRUE(m.paused());
    m.UnPause();
    ASSERT_TRUE(player->waitForLast("play other.wav"));
    EXPECT_FALSE(m.paused());

    m.Done();
    ASSERT_TRUE(player->waitForLast("stop"));
    std::vector<std::string> calls = player->calls();
    if (!calls.empty() && calls.front() == "stop") calls.erase(calls.begin());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"play alarm.wav", "stop", "play other.wav", "stop"}));
}

TEST(AlarmSoundTest, WhileNothingPlaysEveryPassAsksTheServiceToStop) {
    auto player = std::make_shared<RecordingPlayer>();
    TRTAlarmSoundManager m(player, 5ms);
    ASSERT_TRUE(player->waitForCount(3));
    for (const std::string& c : player->calls())
        EXPECT_EQ(c, "stop");
    // Done with nothing playing only repeats the stop.
    m.Done();
    const std::size_t n = player->count();
    ASSERT_TRUE(player->waitForCount(n + 2));
    EXPECT_EQ(player->plays(), 0u);
}

// Play and Done both pending before the first wait: the wait reports Play
// first, so the sound starts and is stopped at the next pass.
TEST(AlarmSoundTest, PendingPlayIsReportedBeforePendingDone) {
    auto player = std::make_shared<RecordingPlayer>();
    TRTAlarmSoundManager m(player, 1000ms, /*startSuspended=*/true);
    m.PlaySound("a.wav");
    m.Done();
    m.Start();
    ASSERT_TRUE(player->waitForCount(2));
    EXPECT_EQ(player->calls(), (std::vector<std::string>{"play a.wav", "stop"}));
}

// Ending the manager wakes its thread at once and joins it; a sound that
// still loops is stopped.
TEST(AlarmSoundTest, DestructionEndsTheThreadWithoutWaitingForTheTimeout) {
    auto player = std::make_shared<RecordingPlayer>();
    auto start = std::chrono::steady_clock::now();
    {
        TRTAlarmSoundManager m(player, std::chrono::milliseconds(60000));
        m.PlaySound("loop.wav");
        ASSERT_TRUE(player->waitForLast("play loop.wav"));
        EXPECT_TRUE(m.running());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(player->calls().back(), "stop");
}

TEST(AlarmSoundTest, TerminateAndWaitForEndTheLoopOnRequest) {
    auto player = std::make_shared<RecordingPlayer>();
    TRTAlarmSoundManager m(player, std::chrono::milliseconds(60000));
    m.Terminate();
    m.WaitFor();
    EXPECT_FALSE(m.running());
    // Requests after the end are harmless.
    m.PlaySound("late.wav");
    m.Done();
    EXPECT_EQ(player->plays(), 0u);
}

// A manager made without a player plays through the process's sound
// service, so its idle stop request also ends a sound another part of the
// program started there (the monitor dialog's test sound).
TEST(AlarmSoundTest, IdleManagerEndsASoundStartedThroughTheSameService) {
    auto service = std::make_shared<RecordingPlayer>();
    SetAlarmSoundService(service);
    {
        TRTAlarmSoundManager m(nullptr, 5ms);
        AlarmSoundService()->playLooped("test.wav");
        ASSERT_TRUE(service->waitForLast("stop"));
        EXPECT_EQ(service->plays(), 1u);
    }
    SetAlarmSoundService(nullptr);
    EXPECT_NE(AlarmSoundService(), service);
}

// A sound service that fails ends the thread's run, not the program; the
// requests are still taken and the manager still ends.
TEST(AlarmSoundTest, FailingServiceEndsTheRunOnly) {
    class FailingPlayer : public IAlarmSoundPlayer {
      public:
        void playLooped(const std::string&) override { throw std::runtime_error("no device"); }
        void stop() override {}
    };
    TRTAlarmSoundManager m(std::make_shared<FailingPlayer>(), 5ms);
    m.PlaySound("alarm.wav");
    for (int i = 0; i < 1000 && m.running(); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(m.running());
    m.Pause();
    m.UnPause();
}

}  // namespace
}  // namespace kx
