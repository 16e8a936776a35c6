#include "core/captions/MessageBoxes.hpp"

#include <gtest/gtest.h>

#include "platform/Exception.hpp"

namespace kx {
namespace {

using namespace platform;

// Runs each test with the interface hidden or shown as asked, an empty
// automation list and a quiet headless log, and restores them afterwards.
class MessageBoxesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TandrilMessageList.Clear();
        oldSink_ =
            MessageBoxGate::setLogSink([this](const std::string& l) { shown_.push_back(l); });
    }
    void TearDown() override {
        TandrilUIHidden = false;
        TandrilMessageList.Clear();
        MessageBoxGate::setLogSink(oldSink_);
        MessageBoxGate::setMessagePresenter(nullptr);
    }
    std::vector<std::string> shown_;
    MessageBoxGate::LogSink oldSink_;
};

TEST(TVmGeneralMessageList, KeepsTheNewestFirstUpToItsMaximum) {
    TVmGeneralMessageList l(3);
    for (const char* s : {"A", "B", "C", "D"})
        EXPECT_EQ(l.Add(s), 0);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Strings(0), "D");
    EXPECT_EQ(l.Strings(1), "C");
    EXPECT_EQ(l.Strings(2), "B");
    // Lowering the maximum does not shorten the list, nor does it let it grow.
    l.setMaxCount(2);
    l.Insert(3, "E");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Strings(2), "E");
    int tag = 0;
    l.AddObject("F", &tag);
    EXPECT_EQ(l.Objects(0), &tag);
    EXPECT_THROW(l.Insert(5, "X"), Exception);
    EXPECT_THROW(l.Strings(3), Exception);
}

TEST(TVmTandrilMessageList, RetrieveLastMessageKeepsOrClears) {
    TVmTandrilMessageList l(10);
    EXPECT_EQ(l.retrieveLastMessage(false), "");
    l.Add("old");
    l.Add("new");
    EXPECT_EQ(l.retrieveLastMessage(false), "new");
    EXPECT_EQ(l.retrieveLastMessage(true), "new");
    EXPECT_EQ(l.retrieveLastMessage(true), "");
}

TEST_F(MessageBoxesTest, HiddenInterfaceAnswersTheDefaultAndRecordsOnRequest) {
    TandrilUIHidden = true;
    EXPECT_EQ(ShowMessageDlg("quiet", mtWarning, mbYes | mbNo, 0, mrYes, false), mrYes);
    EXPECT_EQ(TandrilMessageList.Count(), 0);
    EXPECT_EQ(ShowMessageDlgPlain("kept", mtError, mbOK, 0, mrOk, true), mrOk);
    ShowMessageOrLog("logged", true);
    EXPECT_EQ(ShowMessageBoxOK("never", "c"), mrNone);
    ShowOKMessage("never");
    EXPECT_EQ(TandrilMessageList.Count(), 2);
    EXPECT_EQ(TandrilMessageList.Strings(0), "logged");
    EXPECT_TRUE(shown_.empty());
    // Eleven recorded texts leave the ten newest.
    for (int i = 1; i <= 11; ++i)
        ShowMessageDlg("t" + std::to_string(i), mtInformation, mbOK, 0, 1, true);
    ASSERT_EQ(TandrilMessageList.Count(), 10);
    EXPECT_EQ(TandrilMessageList.Strings(0), "t11");
    EXPECT_EQ(TandrilMessageList.Strings(9), "t2");
}

TEST_F(MessageBoxesTest, ShownInterfaceGoesThroughTheGate) {
    // Headless gate: the text is logged and the caller's default comes back.
    EXPECT_EQ(ShowMessageDlg("Continue?", mtConfirmation, mbYes | mbNo, 0, mrNo, true), mrNo);
    EXPECT_EQ(TandrilMessageList.Count(), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("Continue?"), std::string::npos);
    // With a presenter the user's answer comes back and the buttons match the kind.
    TMsgDlgButtons offered = 0;
    MessageBoxGate::setMessagePresenter([&](const MessageBoxRequest& r) {
        offered = r.buttons;
        return mrCancel;
    });
    EXPECT_EQ(MessageBoxDialog("Save?", "Case", 3), mrCancel);
    EXPECT_EQ(offered, mbYes | mbNo | mbCancel);
    EXPECT_EQ(MessageBoxDialogButtons(5), mbRetry | mbCancel);
    EXPECT_EQ(MessageBoxDialogButtons(9), 0);
}

TEST_F(MessageBoxesTest, InputBoxesKeepTheDefaultHeadless) {
    EXPECT_EQ(InputStringBox("Lines", "How many?", "10"), "10");
    std::string v = "x";
    EXPECT_FALSE(InputQueryDialog("c", "p", v));
    EXPECT_EQ(v, "x");
}

}  // namespace
}  // namespace kx
