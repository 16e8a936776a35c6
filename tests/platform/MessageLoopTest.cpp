#include "platform/MessageLoop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Exception.hpp"
#include "platform/Timer.hpp"

namespace kx::platform {
namespace {

using namespace std::chrono_literals;

TEST(MessageLoop, MainLoopBelongsToTheStartupThread) {
    EXPECT_TRUE(MessageLoop::isMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = MessageLoop::isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(MessageLoop, SendFromAnotherThreadGetsTheLoopThreadsAnswer) {
    MessageLoop loop;
    std::atomic<bool> finished{false};
    int answer = 0;
    bool ranOnLoop = false;
    std::string error;
    std::thread worker([&] {
        answer = loop.send([&] {
            ranOnLoop = loop.isLoopThread();
            return 42;
        });
        try {
            loop.send([]() -> int { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        finished = true;
    });
    EXPECT_TRUE(loop.runUntil([&] { return finished.load(); }, 10s));
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(ranOnLoop);
    EXPECT_EQ(error, "refused");
}

TEST(MessageLoop, SendOnTheLoopThreadRunsAtOnce) {
    MessageLoop loop;
    // Nobody pumps the loop here: a queued call would wait for ever.
    EXPECT_EQ(loop.send([] { return 7; }), 7);
    int ran = 0;
    loop.queueCall([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    loop.post([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(loop.processPending(), 1u);
    EXPECT_EQ(ran, 2);
}

TEST(MessageLoop, SendToALoopThatClosesRaisesInsteadOfHanging) {
    MessageLoop loop;
    std::string error;
    std::thread worker([&] {
        try {
            loop.send([] {});
        } catch (const Exception& e) {
            error = e.what();
        }
    });
    while (loop.pendingCalls() == 0)
        std::this_thread::sleep_for(1ms);
    loop.close();
    worker.join();
    EXPECT_NE(error.find("closed"), std::string::npos);
    EXPECT_FALSE(loop.post([] {}));
    bool refused = false;
    std::thread([&] {
        try {
            loop.send([] {});
        } catch (const Exception&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
}

TEST(MessageLoop, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
    MessageLoop loop;
    constexpr int kThreads = 8, kPosts = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                loop.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    auto total = [&] {
        std::size_t n = 0;
        for (auto& s : seen)
            n += s.size();
        return n;
    };
    EXPECT_TRUE(loop.runUntil([&] { return total() == kThreads * kPosts; }, 20s));
    for (auto& w : workers)
        w.join();
    loop.processPending();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MessageLoop, QuitFromAnotherThreadEndsRunWithItsCode) {
    MessageLoop loop;
    int before = 0;
    std::thread worker([&] {
        loop.post([&] { ++before; });
        loop.quit(3);
    });
    EXPECT_EQ(loop.run(), 3);
    worker.join();
    EXPECT_EQ(before, 1);
}

TEST(MessageLoop, ErrorsOfPostedCallsGoToTheHandlerAndTheLoopGoesOn) {
    MessageLoop loop;
    std::vector<std::string> errors;
    loop.setExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });
    int after = 0;
    loop.post([] { throw Exception("bad call"); });
    loop.post([&] { ++after; });
    EXPECT_EQ(loop.processPending(), 2u);
    EXPECT_EQ(errors, std::vector<std::string>{"bad call"});
    EXPECT_EQ(after, 1);
}

TEST(MessageLoop, MessagesReachRegisteredWindowsOnly) {
    MessageLoop loop;
    std::vector<uint32_t> got;
    WindowHandle w = loop.registerWindow([&](uint32_t msg, intptr_t wp, intptr_t lp) -> intptr_t {
        EXPECT_TRUE(loop.isLoopThread());
        got.push_back(msg);
        return wp + lp;
    });
    intptr_t answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = loop.sendMessage(w, 1147, 0, 5);
        loop.postMessage(w, 1148, 0, 0);
        done = true;
    });
    EXPECT_TRUE(loop.runUntil([&] { return done.load(); }, 10s));
    worker.join();
    loop.processPending();  // the posted message may still be queued
    // A message posted to a window that goes away before delivery is dropped.
    loop.postMessage(w, 1149, 0, 0);
    loop.unregisterWindow(w);
    loop.processPending();
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(got, (std::vector<uint32_t>{1147, 1148}));
    EXPECT_FALSE(loop.postMessage(w, 1, 0, 0));
    EXPECT_EQ(loop.sendMessage(w, 1, 0, 0), 0);
}

TEST(Timer, TicksRunOnTheLoopUntilStopped) {
    MessageLoop loop;
    int ticks = 0;
    bool allOnLoop = true;
    Timer timer(loop);
    timer.setInterval(5);
    timer.setOnTimer([&] {
        allOnLoop = allOnLoop && loop.isLoopThread();
        if (++ticks == 3) timer.setEnabled(false);
    });
    EXPECT_TRUE(timer.running());
    EXPECT_TRUE(loop.runUntil([&] { return ticks >= 3; }, 10s));
    EXPECT_FALSE(timer.running());
    loop.runUntil([] { return false; }, 30ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(allOnLoop);
}

TEST(Timer, IdleLoopWakesForATimerStartedFromAnotherCall) {
    MessageLoop loop;
    std::unique_ptr<Timer> timer;
    int ticks = 0;
    // A running loop must notice a timer that a call starts while it waits;
    // the timer destroys itself from its own tick.
    std::thread worker([&] {
        loop.post([&] {
            timer = std::make_unique<Timer>(loop);
            timer->setInterval(5);
            timer->setOnTimer([&] {
                ++ticks;
                timer.reset();
                loop.quit();
            });
        });
    });
    EXPECT_EQ(loop.run(), 0);
    worker.join();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(Timer, NeedsIntervalHandlerAndEnabled) {
    MessageLoop loop;
    Timer timer(loop);
    EXPECT_FALSE(timer.running());  // no handler yet
    timer.setOnTimer([] {});
    EXPECT_TRUE(timer.running());
    timer.setInterval(0);
    EXPECT_FALSE(timer.running());
    timer.setInterval(100);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(loop.timerCount(), 0u);
}

}  // namespace
}  // namespace kx::platform
