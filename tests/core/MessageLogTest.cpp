#include "core/captions/MessageLog.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<std::string> rowsOf(const TCircularListBoxGeneric& l) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < l.ItemsCount(); ++i)
        rows.push_back(l.Item(i));
    return rows;
}

// A message log window registered as the program's, a scratch folder and a
// quiet headless box gate.
class MessageLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kx_log_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        oldSink_ = platform::MessageBoxGate::setLogSink([](const std::string&) {});
        form_ = std::make_unique<TCircularListForm>(nullptr, true, true);
        MessageLogForm = form_.get();
    }
    void TearDown() override {
        form_.reset();
        EXPECT_EQ(MessageLogForm, nullptr);
        platform::MessageBoxGate::setLogSink(oldSink_);
        platform::MessageBoxGate::setInputPresenter(nullptr);
        platform::MessageBoxGate::setMessagePresenter(nullptr);
        fs::remove_all(dir_);
    }
    TCircularListBox& list() { return *form_->List; }
    std::string file(const std::string& n) const { return (dir_ / n).string(); }

    fs::path dir_;
    std::unique_ptr<TCircularListForm> form_;
    platform::MessageBoxGate::LogSink oldSink_;
};

TEST(SplitLogText, CutsAtLineBreaksAndBlanksWithinTheRowLimit) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    std::string b200 = std::string(199, 'a') + " ";
    std::string late = std::string(254, 'c') + "\r\n" + "tail";  // pair starts at 255
    std::string lateBlank = std::string(100, 'd') + " " + std::string(153, 'd') + "\r\nz";
    std::string utf = std::string(254, 'e') + "\xC3\xA9" + "f";  // no blank; 257 bytes
    Case cases[] = {
        {std::string(254, 'x'), {std::string(254, 'x')}},
        {std::string(255, 'y'), {std::string(255, 'y')}},
        {b200 + std::string(100, 'b'), {b200, std::string(100, 'b')}},
        {"A\r\nB\r\nC", {"A", "B", "C"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {late, {std::string(254, 'c') + "\r", "\ntail"}},
        {lateBlank, {std::string(100, 'd') + " ", std::string(153, 'd'), "z"}},
        {utf,
         {std::string(254, 'e'),
          "\xC3\xA9"
          "f"}},
    };
    // A pair at 255 or later is not the cut: it stays in the rest.
    EXPECT_EQ(TCircularListBoxGeneric::SplitLogText(lateBlank).rest,
              std::string(153, 'd') + "\r\nz");
    for (const Case& c : cases) {
        TCircularListBoxGeneric l(nullptr, false);
        l.Add(c.text, false);
        EXPECT_EQ(rowsOf(l), c.rows) << c.text.substr(0, 20);
    }
}

TEST_F(MessageLogTest, SplitRowsShareColoursIndentAndTheCopyGetsTheWholeText) {
    std::vector<std::string> copy;
    list().CopyToStringList(&copy);
    IncreaseMessageLogIndent();
    IncreaseMessageLogIndent();
    AddToMessageLogColoredFill("A\r\nB\r\nC", clRed, clWhite, true);
    DecreaseMessageLogIndent();
    DecreaseMessageLogIndent();
    AddToMessageLogColored("warn", clOrangeWarning);
    AddToMessageLog("plain");
    list().CopyToStringList(nullptr);
    AddToMessageLog("not copied");
    EXPECT_EQ(copy, (std::vector<std::string>{"A\r\nB\r\nC", "warn", "plain"}));
    ASSERT_EQ(list().ItemsCount(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list().RowInfo(i)->IndentLevel, 2);
        EXPECT_EQ(list().RowInfo(i)->Color, clRed);
        EXPECT_EQ(list().RowInfo(i)->FillColor, clWhite);
    }
    EXPECT_EQ(list().RowInfo(3)->IndentLevel, 0);
    EXPECT_EQ(list().RowInfo(3)->Color, clOrangeWarning);
    EXPECT_EQ(list().RowInfo(3)->FillColor, clNoFill);
    EXPECT_EQ(list().RowInfo(4)->Color, list().theFColor);
    EXPECT_EQ(list().RowInfo(99), nullptr);
    EXPECT_EQ(list().Item(-1), "");
}

TEST_F(MessageLogTest, MaximumRowCountDropsTheOldestAndReusesItsRecord) {
    list().MaxEntries = 3;
    for (const char* s : {"1", "2", "3"})
        AddToMessageLog(s);
    const TCircularListBoxGenericRowInfo* oldest = list().RowInfo(0);
    AddToMessageLogColored("4", clRed);
    EXPECT_EQ(list().RowInfo(2), oldest);  // the same record, now the newest row's
    EXPECT_EQ(oldest->Color, clRed);
    AddToMessageLog("5");
    EXPECT_EQ(rowsOf(list()), (std::vector<std::string>{"3", "4", "5"}));
    // Lowering the maximum keeps the list at its count.
    list().MaxEntries = 2;
    AddToMessageLog("6");
    EXPECT_EQ(rowsOf(list()), (std::vector<std::string>{"4", "5", "6"}));
}

TEST_F(MessageLogTest, FocusFlagsAndLoggingOff) {
    AddToMessageLog("a", true);
    AddToMessageLog("b", false);
    EXPECT_EQ(list().CurrentRow(), 0);
    list().NeverSetFocusOnAdd = true;
    AddToMessageLog("c", true);
    EXPECT_EQ(list().CurrentRow(), 0);
    list().AlwaysForceSetFocusOnAdd = true;
    AddToMessageLog("d", false);
    EXPECT_EQ(list().CurrentRow(), 3);

    std::vector<std::string> copy;
    list().CopyToStringList(&copy);
    list().DoToggleContinueAdding();
    EXPECT_TRUE(list().getDisableLogging());
    AddToMessageLog("lost");
    list().AddToLastLine("lost", true);
    EXPECT_EQ(list().ItemsCount(), 4);
    EXPECT_TRUE(copy.empty());
    list().CopyToStringList(nullptr);
}

TEST_F(MessageLogTest, AddToLastLineExtendsTheLastRowAndItsPendingLine) {
    list().AddToLastLine("first", true);  // empty list: a row of its own
    list().setSaveFileName(file("a.log"));
    list().setEnableTimedSaving(true);
    AddToMessageLog("Solving...");
    list().AddToLastLine(" done", true);
    EXPECT_EQ(rowsOf(list()), (std::vector<std::string>{"first", "Solving... done"}));
    list().WritePendingLines();
    EXPECT_EQ(readFile(file("a.log")), "Solving... done\r\n");
}

TEST_F(MessageLogTest, LogFileIsWrittenInBatchesOfLines) {
    list().setSaveFileName(file("run.log"));
    list().setWriteEveryXLines(10);
    list().setEnableTimedSaving(true);
    for (int i = 1; i <= 25; ++i)
        AddToMessageLog("row " + std::to_string(i));
    std::string expected;
    for (int i = 1; i <= 20; ++i)
        expected += "row " + std::to_string(i) + "\r\n";
    EXPECT_EQ(readFile(file("run.log")), expected);
    EXPECT_EQ(list().LineNumber(), 5);
    // The timer's tick writes the rest; the file is appended to, in 8-bit text.
    list().DoSaveTimer();
    AddToMessageLog("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
    list().DoSaveTimer();
    for (int i = 21; i <= 25; ++i)
        expected += "row " + std::to_string(i) + "\r\n";
    expected += "caf\xE9 \x80 ?\r\n";
    EXPECT_EQ(readFile(file("run.log")), expected);
    EXPECT_EQ(list().LineNumber(), 0);
}

TEST_F(MessageLogTest, TimeStampsPrefixNonBlankRowsInTheFileAndCopies) {
    list().setSaveFileName(file("ts.log"));
    list().setEnableTimedSaving(true);
    list().setUseTimeStamps(true);
    AddToMessageLog("stamped");
    AddToMessageLog("  ");
    std::string shown = list().GetStringWithTimeStamp(0);
    ASSERT_GT(shown.size(), std::string(" stamped").size());
    EXPECT_EQ(shown.substr(shown.size() - 8), " stamped");
    EXPECT_EQ(shown.substr(0, shown.size() - 8), LogTimeStampText(list().RowInfo(0)->TimeStamp));
    EXPECT_EQ(list().GetStringWithTimeStamp(1), "  ");
    list().DoSaveTimer();
    EXPECT_EQ(readFile(file("ts.log")), shown + "\r\n  \r\n");
}

TEST(LogTimeStampText, ShortDateAndLongTimeWithoutTimeAtMidnight) {
    EXPECT_EQ(LogTimeStampText(45000.0), "3/15/2023");
    EXPECT_EQ(LogTimeStampText(45000.5), "3/15/2023 12:00:00 PM");
    EXPECT_EQ(LogTimeStampText(2.0 + 3723.0 / 86400), "1/1/1900 1:02:03 AM");
    EXPECT_EQ(LogTimeStampText(-1.0), "12/29/1899");
}

TEST_F(MessageLogTest, PendingRowsAreWrittenWhenTheListIsDestroyed) {
    {
        TCircularListBoxGeneric l(nullptr, false);
        l.setSaveFileName(file("end.log"));
        l.setEnableTimedSaving(true);
        l.Add("last words", false);
        EXPECT_EQ(l.LineNumber(), 1);
    }
    EXPECT_EQ(readFile(file("end.log")), "last words\r\n");
}

TEST_F(MessageLogTest, AllRowsReachTheFileEvenWhenTheListHoldsFewer) {
    list().setSaveFileName(file("max.log"));
    list().MaxEntries = 2;
    list().setWriteEveryXLines(4);
    list().setEnableTimedSaving(true);
    for (const char* s : {"a", "b", "c", "d", "e"})
        AddToMessageLog(s);
    list().Clear();
    list().DoSaveTimer();
    EXPECT_EQ(readFile(file("max.log")), "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

TEST_F(MessageLogTest, AFileThatCannotBeWrittenNeverReachesTheCallerOfAdd) {
    std::ofstream(file("plain")) << "x";
    list().setSaveFileName(file("plain/sub/x.log"));  // below a plain file: never writable
    list().setWriteEveryXLines(2);
    list().setEnableTimedSaving(true);
    EXPECT_NO_THROW({
        for (int i = 1; i <= 5; ++i)
            AddToMessageLog("r" + std::to_string(i));
        list().DoSaveTimer();
    });
    EXPECT_NE(list().LastSaveError().find("x.log"), std::string::npos);
    // One report row in red, not one per attempt; the rows stay pending.
    int reports = 0;
    for (int32_t i = 0; i < list().ItemsCount(); ++i) {
        if (list().Item(i) == list().LastSaveError()) {
            ++reports;
            EXPECT_EQ(list().RowInfo(i)->Color, clRed);
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(list().LineNumber(), list().ItemsCount());
    // The explicit write still raises.
    EXPECT_THROW(list().WritePendingLines(), EWriteError);
    // Once the file can be written, every pending row goes into it.
    list().setSaveFileName(file("ok.log"));
    list().DoSaveTimer();
    std::string text = readFile(file("ok.log"));
    EXPECT_EQ(text.find("r1\r\nr2\r\n"), 0u);
    EXPECT_NE(text.find("r5\r\n"), std::string::npos);
    EXPECT_EQ(list().LastSaveError(), "");
}

TEST_F(MessageLogTest, TimerWritesPendingRowsOnTheMainLoop) {
    list().setSaveFileName(file("timed.log"));
    list().setEnableTimedSaving(true);
    list().setTimerIntervalInSeconds(1);
    EXPECT_EQ(list().getTimerIntervalInSeconds(), 1);
    AddToMessageLog("tick");
    EXPECT_TRUE(
        platform::MessageLoop::main().runUntil([&] { return list().LineNumber() == 0; }, 10s));
    EXPECT_EQ(readFile(file("timed.log")), "tick\r\n");
}

TEST_F(MessageLogTest, SavingSwitches) {
    // Switching saving on without a file asks for one (headless: no answer).
    list().DoEnableSaving();
    EXPECT_FALSE(list().getEnableTimedSaving());
    platform::MessageBoxGate::setFilePresenter(
        [&](const platform::FileDialogRequest& r, std::string& name) {
            EXPECT_EQ(r.defaultExtension, ".log");
            name = file("chosen.log");
            return true;
        });
    list().DoEnableSaving();
    platform::MessageBoxGate::setFilePresenter(nullptr);
    EXPECT_TRUE(list().getEnableTimedSaving());
    EXPECT_EQ(list().getSaveFileName(), file("chosen.log"));
    AddToMessageLog("kept");
    // Switching saving off first writes what is pending.
    list().DoDisableSaving();
    EXPECT_FALSE(list().getEnableTimedSaving());
    EXPECT_EQ(readFile(file("chosen.log")), "kept\r\n");
    AddToMessageLog("not saved");
    EXPECT_EQ(list().LineNumber(), 0);
}

TEST_F(MessageLogTest, MaximumDialogAsksAgainUntilTheAnswerIsAnInteger) {
    std::vector<std::string> answers = {"abc", "1.5", " 25 "};
    std::size_t asked = 0;
    int infoBoxes = 0;
    platform::MessageBoxGate::setInputPresenter(
        [&](const std::string&, const std::string&, std::string& value) {
            value = answers[asked++];
            return true;
        });
    platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        ++infoBoxes;
        EXPECT_EQ(r.type, platform::mtInformation);
        return platform::mrOk;
    });
    list().DoChangeMaxEntries();
    EXPECT_EQ(list().getMaximumEntries(), 25);
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(infoBoxes, 2);
    // Headless the box answers its default, the present value.
    platform::MessageBoxGate::setInputPresenter(nullptr);
    list().DoDefineSaveLines();
    EXPECT_EQ(list().getWriteEveryXLines(), 10);
}

TEST_F(MessageLogTest, MirrorListGetsEachWholeTextOnceWithThePaleFill) {
    TCircularListBoxGeneric mirror(nullptr, false);
    list().RepeatAllAddCallsInThisGrid = &mirror;
    mirror.RepeatAllAddCallsInThisGrid = &list();  // a cycle must not recurse
    AddToMessageLogColored("x\r\ny", clRed);
    EXPECT_EQ(rowsOf(mirror), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(mirror.RowInfo(0)->FillColor, RelatedMessageColor());
    EXPECT_EQ(mirror.RowInfo(0)->Color, clRed);
    EXPECT_EQ(list().ItemsCount(), 2);
    list().RepeatAllAddCallsInThisGrid = nullptr;
}

TEST_F(MessageLogTest, LinesQueuedFromOtherThreadsArriveInTheirOrder) {
    constexpr int kThreads = 6, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                QueueMessageLogLine(std::to_string(t) + ":" + std::to_string(i), false);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(list().ItemsCount(), 0);  // nothing is added off the main thread
    EXPECT_TRUE(platform::MessageLoop::main().runUntil(
        [&] { return list().ItemsCount() == kThreads * kLines; }, 20s));
    std::vector<int> next(kThreads, 0);
    for (int32_t r = 0; r < list().ItemsCount(); ++r) {
        std::string s = list().Item(r);
        int t = std::stoi(s.substr(0, s.find(':')));
        int i = std::stoi(s.substr(s.find(':') + 1));
        ASSERT_EQ(i, next[t]++) << s;
    }
    // On the main thread the line is added at once.
    QueueMessageLogLine("direct", false);
    EXPECT_EQ(list().Item(list().ItemsCount() - 1), "direct");
}

TEST_F(MessageLogTest, EntryPointsDoNothingWithoutTheWindow) {
    std::thread([] { QueueMessageLogLine("late", false); }).join();
    form_.reset();
    EXPECT_NO_THROW({
        AddToMessageLog("nobody");
        IncreaseMessageLogIndent();
        platform::MessageLoop::main().processPending();  // the late line finds no window
    });
}

TEST_F(MessageLogTest, FontChangesReachTheModuleSettingsWhenAsked) {
    AddToMessageLog("default colour");
    AddToMessageLogColored("red", clRed);
    list().SaveFontChangesInCirListFontFields = true;
    list().DoFontChange(12, "Courier New", 0x808000, true, false);
    EXPECT_EQ(MessageLogFontSize, 12);
    EXPECT_TRUE(MessageLogFontBold);
    EXPECT_EQ(MessageLogFontName, "Courier New");
    EXPECT_EQ(list().FontHeight, -16);
    EXPECT_EQ(list().RowInfo(0)->Color, 0x808000);  // took the new default colour
    EXPECT_EQ(list().RowInfo(1)->Color, clRed);
    // A new log window starts with the module's font.
    TCircularListForm other(nullptr, true, false);
    int32_t size = 0, colour = 0;
    std::string name;
    bool bold = false, italic = true;
    other.List->GetFont(size, name, colour, bold, italic);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(colour, 0x808000);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    MessageLogFontSize = 0;
    MessageLogFontName.clear();
    MessageLogFontBold = false;
    MessageLogFontColor = 0;
}

TEST_F(MessageLogTest, ClosingTheWindowAsksTheMainWindowToHideTheLog) {
    auto& loop = platform::MessageLoop::main();
    std::vector<std::pair<uint32_t, intptr_t>> got;
    platform::WindowHandle mainWindow =
        loop.registerWindow([&](uint32_t msg, intptr_t, intptr_t lp) -> intptr_t {
            got.emplace_back(msg, lp);
            return 0;
        });
    loop.setMainWindow(mainWindow);
    form_->FormClose();
    TCircularListForm quiet(nullptr, true, false);
    quiet.FormClose();
    loop.unregisterWindow(mainWindow);
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, intptr_t>>{{1147, 0}}));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

std::string selectionOf(const TCircularListBoxGeneric& l) {
    return l.TheSelection.Display();
}

TEST(MessageLogSelection, MouseClicksBuildTheSelection) {
    TCircularListBoxGeneric l(nullptr, true);
    for (int i = 0; i < 8; ++i)
        l.Add("row " + std::to_string(i), false);
    l.LeftClickRow(2, false, false);
    EXPECT_EQ(selectionOf(l), "2");
    EXPECT_EQ(l.CurrentRow(), 2);
    l.LeftClickRow(5, false, true);  // Shift: the range from the anchor
    EXPECT_EQ(selectionOf(l), "2-5");
    l.LeftClickRow(7, true, false);  // Ctrl: toggles one more row
    EXPECT_EQ(selectionOf(l), "2-5,7");
    l.LeftClickRow(3, true, false);  // Ctrl on a selected row: the anchor is now unselected
    EXPECT_EQ(selectionOf(l), "2,4-5,7");
    l.LeftClickRow(6, true, true);  // Ctrl+Shift from an unselected anchor removes
    EXPECT_EQ(selectionOf(l), "2,7");
    l.RightClickRow(7);  // a selected row keeps the selection
    EXPECT_EQ(selectionOf(l), "2,7");
    l.RightClickRow(0);
    EXPECT_EQ(selectionOf(l), "0");
    l.DoSelectAll();
    EXPECT_EQ(selectionOf(l), "0-7");
    l.Clear();
    EXPECT_EQ(selectionOf(l), "");
}

TEST(MessageLogSelection, CopyTakesTheSelectionOrEverything) {
    TCircularListBoxGeneric multi(nullptr, true), single(nullptr, false);
    for (auto* l : {&multi, &single}) {
        for (const char* s : {"a", "b", "c"})
            l->Add(s, true);
    }
    EXPECT_EQ(multi.CopyText(), "a\r\nb\r\nc\r\n");
    multi.LeftClickRow(1, false, false);
    EXPECT_EQ(multi.CopyText(), "b\r\n");
    single.DoSelectAll();  // nothing in single-select mode
    single.LeftClickRow(1, false, false);
    EXPECT_EQ(single.CopyText(), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(single.IsRowSelected(1));
    EXPECT_FALSE(single.IsRowSelected(0));
}

TEST(MessageLogSelection, FindMovesFromTheSelectionWithoutWrapping) {
    std::vector<std::string> boxes;
    auto old =
        platform::MessageBoxGate::setLogSink([&](const std::string& l) { boxes.push_back(l); });
    TCircularListBoxGeneric l(nullptr, true);
    for (const char* s : {"Bus 1 open", "ok", "bus 2 OPEN", "ok"})
        l.Add(s, false);
    EXPECT_TRUE(l.FindNext("open", true, false));
    EXPECT_EQ(selectionOf(l), "0");
    EXPECT_TRUE(l.FindNext("open", true, false));
    EXPECT_EQ(selectionOf(l), "2");
    EXPECT_EQ(l.CurrentRow(), 2);
    EXPECT_FALSE(l.FindNext("open", true, false));  // no wrapping
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(l.FindNext("OPEN", false, true));  // up from row 2, case kept
    EXPECT_TRUE(l.FindNext("Bus", false, true));
    EXPECT_EQ(selectionOf(l), "0");
    // With nothing selected, a search upwards tests row 0 only.
    l.ClearSelected();
    EXPECT_FALSE(l.FindNext("ok", false, false));
    EXPECT_TRUE(l.FindNext("ok", true, false));
    EXPECT_EQ(selectionOf(l), "1");
    platform::MessageBoxGate::setLogSink(old);
}

}  // namespace
}  // namespace kx
