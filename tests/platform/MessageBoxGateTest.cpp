#include "platform/MessageBoxGate.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/MessageLoop.hpp"

namespace kx::platform {
namespace {

using namespace std::chrono_literals;

TEST(MessageBoxGate, DefaultAnswerIsTheButtonEnterWouldPress) {
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult expected;
    };
    for (Case c : {Case{mbOK | mbCancel, mrOk}, Case{mbYes | mbNo | mbCancel, mrYes},
                   Case{mbAbort | mbRetry | mbIgnore, mrRetry}, Case{mbNo | mbCancel, mrNo},
                   Case{mbClose, mrClose}, Case{0, mrNone}}) {
        EXPECT_EQ(MessageBoxGate::defaultResultOf(c.buttons), c.expected) << c.buttons;
    }
}

TEST(MessageBoxGate, HeadlessShowsNothingLogsTheTextAndAnswersTheDefault) {
    ASSERT_TRUE(MessageBoxGate::headless());
    std::vector<std::string> lines;
    auto old = MessageBoxGate::setLogSink([&](const std::string& l) { lines.push_back(l); });
    MessageBoxRequest r;
    r.text = "Overwrite the file?";
    r.caption = "Save";
    r.buttons = mbYes | mbNo;
    r.defaultResult = mrNo;
    EXPECT_EQ(MessageBoxGate::show(r), mrNo);
    std::string value = "10";
    EXPECT_FALSE(MessageBoxGate::inputQuery("Lines", "How many?", value));
    EXPECT_EQ(value, "10");
    std::string name = "keep";
    EXPECT_FALSE(MessageBoxGate::chooseFile(FileDialogRequest{}, name));
    EXPECT_EQ(name, "keep");
    MessageBoxGate::setLogSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Save: Overwrite the file?");
}

TEST(MessageBoxGate, PresenterRunsOnTheMainThreadForCallsFromWorkers) {
    bool onMain = false;
    MessageBoxGate::setMessagePresenter([&](const MessageBoxRequest& r) {
        onMain = MessageLoop::isMainThread();
        return r.buttons & mbCancel ? mrCancel : mrOk;
    });
    std::atomic<bool> done{false};
    TModalResult answer = mrNone;
    std::thread worker([&] {
        MessageBoxRequest r;
        r.buttons = mbOK | mbCancel;
        answer = MessageBoxGate::show(r);
        done = true;
    });
    EXPECT_TRUE(MessageLoop::main().runUntil([&] { return done.load(); }, 10s));
    worker.join();
    MessageBoxGate::setMessagePresenter(nullptr);
    EXPECT_TRUE(MessageBoxGate::headless());
    EXPECT_TRUE(onMain);
    EXPECT_EQ(answer, mrCancel);
}

}  // namespace
}  // namespace kx::platform
