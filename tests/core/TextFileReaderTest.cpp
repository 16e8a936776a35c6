#include "core/files/TextFileReader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Exception.hpp"
#include "core/files/FileUtils.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Writes files into a scratch folder and gives the loader a message log to
// report in; boxes are answered headless and counted.
class TextFileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kx_tfsl_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        form_ = std::make_unique<TCircularListForm>(nullptr, true, false);
        MessageLogForm = form_.get();
        oldSink_ = platform::MessageBoxGate::setLogSink(
            [this](const std::string& l) { boxes_.push_back(l); });
    }
    void TearDown() override {
        form_.reset();
        platform::MessageBoxGate::setLogSink(oldSink_);
        fs::remove_all(dir_);
    }
    std::unique_ptr<TFileStringList> load(const std::string& bytes) {
        std::string name = (dir_ / "in.txt").string();
        std::ofstream(name, std::ios::binary) << bytes;
        return TFileStringList::CreateAndLoad(name);
    }
    std::vector<std::string> logRows() const {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < form_->List->ItemsCount(); ++i)
            rows.push_back(form_->List->Item(i));
        return rows;
    }
    std::vector<std::string> linesOf(const TFileStringList& l) const {
        std::vector<std::string> v;
        for (int32_t i = 0; i < l.Count(); ++i)
            v.push_back(l.Strings(i));
        return v;
    }

    fs::path dir_;
    std::unique_ptr<TCircularListForm> form_;
    std::vector<std::string> boxes_;
    platform::MessageBoxGate::LogSink oldSink_;
};

TEST_F(TextFileReaderTest, LineEndsOfEveryKindAndNoFinalNewline) {
    auto l = load("a\r\nb\rc\nd\r\r\ne");
    EXPECT_EQ(linesOf(*l), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_TRUE(logRows().empty());
    EXPECT_EQ(l->GetFileName(), (dir_ / "in.txt").string());
    EXPECT_TRUE(load("")->Eof());
    EXPECT_EQ(load("\n")->Count(), 1);
    // 8-bit text becomes UTF-8; a byte-order mark is not recognised.
    EXPECT_EQ(load("\xEF\xBB\xBFz\xE9")->Strings(0), "\xC3\xAF\xC2\xBB\xC2\xBFz\xC3\xA9");
    EXPECT_THROW(TFileStringList::CreateAndLoad((dir_ / "missing").string()), EFOpenError);
}

TEST_F(TextFileReaderTest, NulCharactersAreDroppedAndReported) {
    const char bytes[] = "one\ntwo\nth\0ree\n\0\0\nfive";
    auto l = load(std::string(bytes, sizeof bytes - 1));
    // The line of NULs only is not added; the reported numbers still count it.
    EXPECT_EQ(linesOf(*l), (std::vector<std::string>{"one", "two", "three", "five"}));
    EXPECT_EQ(logRows(), (std::vector<std::string>{
                             "The file contains NULL #0 characters. These are being ignored.",
                             "The lines containing NULL #0 characters: 3, 4"}));
    EXPECT_EQ(form_->List->RowInfo(0)->Color, 0x0000FF);
    EXPECT_EQ(form_->List->RowInfo(0)->FillColor, 0xFFFFFF);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TextFileReaderTest, ControlCharactersAreDroppedAndTheLineListIsCappedAndWrapped) {
    std::string bytes;
    for (int i = 1; i <= 150; ++i)
        bytes += "v\x01" + std::to_string(i) + "\t\x1F\n";
    auto l = load(bytes);
    ASSERT_EQ(l->Count(), 150);
    EXPECT_EQ(l->Strings(0), "v1\t");  // the tab stays
    std::vector<std::string> rows = logRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "The file contains special control characters.  Some data may be invalid.");
    EXPECT_EQ(rows[1].rfind("First 100 lines containing special control characters: 1, 2,", 0), 0u);
    std::string all;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].size(), 150u) << rows[i];
        all += rows[i] + (i + 1 < rows.size() ? " " : "");
    }
    EXPECT_NE(all.find(", 99, 100"), std::string::npos);
    EXPECT_EQ(all.find("101"), std::string::npos);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TextFileReaderTest, BytesUndefinedInTheCodePageRaiseTheWarningBox) {
    auto l = load("ok\nbad\x81\n");
    EXPECT_EQ(l->Count(), 2);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("A list of line numbers within the file"), std::string::npos);
    std::vector<std::string> rows = logRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), "The lines containing invalid characters: 2");
    EXPECT_EQ(rows[0].rfind("The file contains invalid characters for the character encoding", 0),
              0u);
}

TEST_F(TextFileReaderTest, CursorMovesByLinesAndColumns) {
    auto l = load("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10");
    l->PositionToLine(1000);
    EXPECT_EQ(l->GetLineNumber(), 10);
    EXPECT_EQ(l->ReadLn(), "l10");
    EXPECT_TRUE(l->Eof());
    EXPECT_THROW(l->ReadLn(), Exception);
    EXPECT_THROW(l->EOLn(), Exception);
    l->PositionToLine(2);
    EXPECT_EQ(l->ReadChar(), 'l');
    EXPECT_EQ(l->InspectLine(), "2");
    EXPECT_EQ(l->ReadChar(), '2');
    EXPECT_TRUE(l->EOLn());
    EXPECT_EQ(l->ReadChar(), '\0');
    l->NextLine();
    EXPECT_EQ(l->InspectLine(), "l3");
}

TEST_F(TextFileReaderTest, TokensFollowQuotesCommasAndBlanks) {
    auto l = load("'abc' ,x\n'abc\n12, 3.5\n12 ,3.5\n5.,1.2.3, .5 ,1e3\n'\n1, 'BUS 1', a/b\n");
    EXPECT_EQ(l->ReadString(), "ABC");
    EXPECT_EQ(l->ReadString(), "");
    EXPECT_EQ(l->ReadString(), "X");
    EXPECT_EQ(l->ReadString(), "");  // end of line
    EXPECT_EQ(l->ReadReal(7.5), 7.5);
    l->NextLine();
    EXPECT_EQ(l->ReadString(), "ABC");
    l->NextLine();
    EXPECT_EQ(l->ReadInt(), 12);
    EXPECT_EQ(l->ReadReal(), 3.5);
    l->NextLine();
    EXPECT_EQ(l->ReadInt(), 12);
    EXPECT_EQ(l->ReadInt(-1), -1);
    EXPECT_EQ(l->ReadReal(), 3.5);
    l->NextLine();
    EXPECT_EQ(l->ReadReal(), 5.0);
    EXPECT_EQ(l->ReadReal(-2), -2);
    EXPECT_EQ(l->ReadReal(), 0.5);  // ended by the blank
    EXPECT_EQ(l->ReadReal(9), 9);   // the empty field before the comma
    EXPECT_EQ(l->ReadReal(), 1000.0);
    l->NextLine();
    EXPECT_EQ(l->ReadString(), "'");  // a lone quote at the end is a token
    l->NextLine();
    EXPECT_EQ(l->ReadInt(), 1);
    EXPECT_EQ(l->ReadStringAllowSpaces(false, false), " 'BUS 1'");
    EXPECT_EQ(l->ReadString(), "A/B");
}

TEST_F(TextFileReaderTest, QuotedNamesAfterABlankReadWithoutTheirQuotes) {
    auto l = load("1, 'BUS 1',2\n");
    EXPECT_EQ(l->ReadInt(), 1);
    EXPECT_EQ(l->ReadString(), "BUS 1");
    EXPECT_EQ(l->ReadInt(), 2);
}

TEST_F(TextFileReaderTest, IntegersAndNumberFields) {
    auto l = load("$1F,0x10,-7,abc,99999999999\n1.5-2.5 3-\n");
    EXPECT_EQ(l->ReadInt(), 31);
    EXPECT_EQ(l->ReadInt(), 16);
    EXPECT_EQ(l->ReadInt(), -7);
    EXPECT_EQ(l->ReadInt(4), 4);
    EXPECT_EQ(l->ReadInt(4), 4);  // out of range
    l->NextLine();
    bool minus = false;
    EXPECT_EQ(l->ReadRealM(0, minus), 1.5);
    EXPECT_TRUE(minus);
    EXPECT_EQ(l->ReadRealM(0, minus), 2.5);
    EXPECT_FALSE(minus);
    EXPECT_EQ(l->ReadRealM(0, minus), 3.0);
    EXPECT_TRUE(minus);
}

TEST_F(TextFileReaderTest, TwoCharacterFieldsAndQuotes) {
    auto l = load(" 1 2\n,x\nABC\n  x \"q\" y\nno quote\n'open\n");
    EXPECT_EQ(l->ReadString2(",", true), " 1");
    EXPECT_EQ(l->ReadString2(",", true), " 2");
    EXPECT_EQ(l->ReadString2(",", true), "");
    l->NextLine();
    EXPECT_EQ(l->ReadString2("dflt", false), "dflt");
    l->NextLine();
    EXPECT_EQ(l->ReadString2("", false), "AB");
    EXPECT_TRUE(l->EOLn());
    l->NextLine();
    bool atEol = true;
    uint8_t start = 9;
    EXPECT_EQ(l->ReadQuote(atEol, start), "q");
    EXPECT_FALSE(atEol);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(l->InspectLine(), "y");
    l->NextLine();
    EXPECT_EQ(l->ReadQuote(atEol, start), "");
    EXPECT_TRUE(atEol);
    l->NextLine();
    EXPECT_EQ(l->ReadQuote(atEol, start), "open");
    EXPECT_TRUE(atEol);
}

TEST_F(TextFileReaderTest, CommentAndBlankLinesAreSkipped) {
    auto l = load("# a\n\n  data\n# b\n");
    EXPECT_EQ(l->ReadLnSkipComments("#"), "  data");
    EXPECT_EQ(l->ReadLnSkipComments("#"), "");
    auto k = load("// c\n\n\"ab\" x\n");
    int32_t read = 0;
    EXPECT_EQ(k->ReadLnSkipCommentsKeepBlanks("//", "#", true), "");
    EXPECT_EQ(k->ReadLnSkipCommentsCount("//", true, read), "'ab' x");
    EXPECT_EQ(read, 1);
    k->ResetToBeginning();
    read = 0;
    EXPECT_EQ(k->ReadLnSkipCommentsCount("//", read), "\"ab\" x");
    EXPECT_EQ(read, 3);
}

TEST(ReplaceShortDoubleQuotes, OnlyShortFieldsTurnSingle) {
    EXPECT_EQ(TFileStringList::ReplaceShortDoubleQuotes("1,\"AB\",2"), "1,'AB',2");
    std::string longText = "\"" + std::string(13, 'x') + "\"";  // quotes 14 apart
    EXPECT_EQ(TFileStringList::ReplaceShortDoubleQuotes(longText), longText);
    EXPECT_EQ(TFileStringList::ReplaceShortDoubleQuotes("\"a\" \"b"), "'a' \"b");
}

}  // namespace
}  // namespace kx
