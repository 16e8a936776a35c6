#include <gtest/gtest.h>

#include "AuxFixture.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::auxtest {
namespace {

class AuxWriterTest : public AuxTest {
  protected:
    void SetUp() override {
        AuxTest::SetUp();
        TAuxPart* a = model.add(1, "A", "First", 10.5);
        a->notes = "say \"hi\"";
        a->points = {{1.5, 2}, {3, 4.25}};
        TAuxPart* b = model.add(22, "B", "Z\xC3\xBCrich", -3);
        b->notes = "a,b";
        objects = {a, b};
        for (int f = 1; f <= 5; ++f)
            fields.addfield(f, 0);
    }
    void TearDown() override {
        platform::MessageBoxGate::setMessagePresenter(nullptr);
        AuxTest::TearDown();
    }
    // Writes the objects and answers the file's bytes.
    std::string write(TCustomAuxDataFormat format, const TSGFieldList* list,
                      const std::vector<const ClassInfo*>* sub = nullptr, bool transpose = false,
                      const std::vector<std::string>* extraNames = nullptr,
                      const std::vector<std::string>* extraValues = nullptr,
                      bool interactive = false) {
        TAuxOutputFile out;
        out.rewrite(dir.file("out.txt"));
        std::string error;
        EXPECT_TRUE(TCustomAuxFileData::writeToFileWithSpecifiedFormat(
            out, &model, &TAuxPart::Class(), list, &objects, sub, 0, 2, interactive, error, format,
            extraNames, extraValues, false, transpose))
            << error;
        out.close();
        return dir.read("out.txt");
    }
    std::vector<TVmObject*> objects;
    TSGFieldList fields;
};

TEST_F(AuxWriterTest, BlockLayoutAndQuoting) {
    EXPECT_EQ(write(TCustomAuxDataFormat::auxDEF, &fields),
              "DATA (AuxPart, [PartNumber,PartID,PartMW,PartName,PartNotes])\r\n"
              "{\r\n"
              "     1 \"A\" 10.50 \"First\" \"say \"\"hi\"\"\"\r\n"
              "    22 \"B\" -3.00 \"Z\xFCrich\" \"a,b\"\r\n"
              "}\r\n");
    EXPECT_EQ(write(TCustomAuxDataFormat::auxCSV, &fields),
              "DATA (AuxPart, [PartNumber,PartID,PartMW,PartName,PartNotes],AUXCSV)\r\n"
              "{\r\n"
              "     1,\"A\",10.50,\"First\",\"say \"\"hi\"\"\"\r\n"
              "    22,\"B\",-3.00,\"Z\xFCrich\",\"a,b\"\r\n"
              "}\r\n");
    EXPECT_EQ(write(TCustomAuxDataFormat::auxDEFSimpleHeader, &fields),
              "AuxPart (PartNumber,PartID,PartMW,PartName,PartNotes)\r\n"
              "{\r\n"
              "     1 \"A\" 10.50 \"First\" \"say \"\"hi\"\"\"\r\n"
              "    22 \"B\" -3.00 \"Z\xFCrich\" \"a,b\"\r\n"
              "}\r\n");
    kx::test::SwitchesGuard switches;
    objectSwitches().UseNewVariableNames = true;
    EXPECT_EQ(write(TCustomAuxDataFormat::auxDEF, &fields).substr(0, 9), "AuxPart (");
}

TEST_F(AuxWriterTest, CsvVariants) {
    const std::string records =
        "1,A,10.50,First,say \"hi\"\r\n"
        "22,B,-3.00,Z\xFCrich,\"a,b\"\r\n";
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNormal, &fields),
              "AuxPart\r\nPartNumber,PartID,PartMW,PartName,PartNotes\r\n" + records);
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVColHeader, &fields),
              "AuxPart\r\nNumber,ID,\"MW, total\",Name,Notes\r\n" + records);
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNoHeader, &fields), records);
    std::vector<std::string> names{"Case", "Run"}, values{"base", "7"};
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNormal, &fields, nullptr, false, &names, &values),
              "AuxPart\r\nCase,Run,PartNumber,PartID,PartMW,PartName,PartNotes\r\n"
              "base,7,1,A,10.50,First,say \"hi\"\r\n"
              "base,7,22,B,-3.00,Z\xFCrich,\"a,b\"\r\n");
}

TEST_F(AuxWriterTest, ExtraColumnValuesNeverSplitIntoTwoColumns) {
    TSGFieldList keys;
    keys.addfield(1, 0);
    keys.addfield(2, 0);
    objects.resize(1);
    std::vector<std::string> names{"Case"}, comma{"Run, 2"}, blank{"two words"};
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNoHeader, &keys, nullptr, false, &names, &comma),
              "\"Run, 2\",1,A\r\n");
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNoHeader, &keys, nullptr, true, &names, &comma),
              "\"Run, 2\"\r\n1\r\nA\r\n");
    EXPECT_EQ(
        write(TCustomAuxDataFormat::auxDEF, &keys, nullptr, false, &names, &blank),
        "DATA (AuxPart, [Case,PartNumber,PartID])\r\n{\r\n\"two words\"      1 \"A\"\r\n}\r\n");
}

TEST_F(AuxWriterTest, TransposedCsvHasOneLinePerField) {
    objects.push_back(model.add(3, "C", "Third", 1));
    TSGFieldList four;
    for (int f = 1; f <= 4; ++f)
        four.addfield(f, 0);
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNormal, &four, nullptr, true),
              "AuxPart\r\nPartNumber,1,22,3\r\nPartID,A,B,C\r\nPartMW,10.50,-3.00,1.00\r\n"
              "PartName,First,Z\xFCrich,Third\r\n");
    std::vector<std::string> names{"Case"}, values{"base"};
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNoHeader, &four, nullptr, true, &names, &values),
              "base,base,base\r\n1,22,3\r\nA,B,C\r\n10.50,-3.00,1.00\r\nFirst,Z\xFCrich,Third\r\n");
}

TEST_F(AuxWriterTest, LongHeadersWrapAtEightyColumnsExceptInCsv) {
    TSGFieldList many;
    for (int k = 0; k < 6; ++k)
        for (int f = 1; f <= 5; ++f)
            many.addfield(f, 0);
    std::string text = write(TCustomAuxDataFormat::auxDEF, &many);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    const std::string prefix = "DATA (AuxPart, [";
    ASSERT_EQ(lines[0].compare(0, prefix.size(), prefix), 0);
    std::size_t headerLines = 0;
    while (lines[headerLines] != "{")
        ++headerLines;
    ASSERT_GT(headerLines, 2u);
    std::string joined;
    for (std::size_t i = 0; i < headerLines; ++i) {
        std::string listPart = i == 0 ? lines[i].substr(prefix.size()) : lines[i];
        if (i + 1 == headerLines) listPart = listPart.substr(0, listPart.size() - 2);  // "])"
        EXPECT_LE(listPart.size(), 80u) << lines[i];
        if (i > 0) {
            EXPECT_EQ(listPart.substr(0, 3), "   ");
            EXPECT_NE(listPart[3], ' ');
        }
        joined += i > 0 ? listPart.substr(3) : listPart;
    }
    EXPECT_EQ(joined.size(),
              6u * std::string("PartNumber,PartID,PartMW,PartName,PartNotes,").size() - 1);

    std::string csv = write(TCustomAuxDataFormat::CSVNormal, &many);
    std::size_t second = csv.find("\r\n") + 2;
    std::string header = csv.substr(second, csv.find("\r\n", second) - second);
    EXPECT_GT(header.size(), 200u);
}

TEST_F(AuxWriterTest, NothingIsWrittenForNoObjects) {
    objects.clear();
    EXPECT_EQ(write(TCustomAuxDataFormat::auxDEF, &fields), "");
    EXPECT_EQ(write(TCustomAuxDataFormat::CSVNormal, &fields), "");
}

TEST_F(AuxWriterTest, WrittenFileReadsBackToTheSameObjectsAndFields) {
    std::vector<const ClassInfo*> sub{&TAuxPartPoint::Class()};
    for (TCustomAuxDataFormat format : {TCustomAuxDataFormat::auxDEF, TCustomAuxDataFormat::auxCSV,
                                        TCustomAuxDataFormat::auxDEFSimpleHeader}) {
        SCOPED_TRACE(static_cast<int>(format));
        TAuxOutputFile out;
        out.rewrite(dir.file("round.aux"));
        std::string error;
        ASSERT_TRUE(TCustomAuxFileData::writeToFileWithSpecifiedFormat(
            out, &model, &TAuxPart::Class(), &fields, &objects, &sub, 12, 6, false, error, format,
            nullptr, nullptr, false, false));
        out.close();

        TAuxTestModel fresh;
        ASSERT_TRUE(TCustomAuxFileData::ReadAuxFile(
            "round.aux", &fresh, TCreateIfNotFoundOption::cinfAlways, nullptr, nullptr, error))
            << error;
        ASSERT_EQ(fresh.parts.size(), model.parts.size());
        for (std::size_t i = 0; i < model.parts.size(); ++i) {
            const TAuxPart& x = *model.parts[i];
            const TAuxPart& y = *fresh.parts[i];
            EXPECT_EQ(y.number, x.number);
            EXPECT_EQ(y.id, x.id);
            EXPECT_DOUBLE_EQ(y.mw, x.mw);
            EXPECT_EQ(y.name, x.name);
            EXPECT_EQ(y.notes, x.notes);
            EXPECT_EQ(y.points, x.points);
        }
    }
}

TEST_F(AuxWriterTest, InteractiveWriteAsksForMissingKeysOnlyWhenNeeded) {
    int questions = 0;
    platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        if (r.text.find("key fields") != std::string::npos) ++questions;
        return platform::mrYes;
    });
    std::vector<const ClassInfo*> none;
    TSGFieldList secondaryOnly;
    secondaryOnly.addfield(4, 0);
    secondaryOnly.addfield(3, 0);
    std::string text =
        write(TCustomAuxDataFormat::auxDEF, &secondaryOnly, &none, false, nullptr, nullptr, true);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "DATA (AuxPart, [PartName,PartMW])");

    TSGFieldList noKeys;
    noKeys.addfield(3, 0);
    text = write(TCustomAuxDataFormat::auxDEF, &noKeys, &none, false, nullptr, nullptr, true);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "DATA (AuxPart, [PartMW,PartNumber,PartID])");
}

TEST_F(AuxWriterTest, SubdataQuestionNeverSwitchesItOff) {
    bool saved = ShowPromptAboutSUBDATA();
    int asked = 0;
    SetAskSaveSubdataHandler([&](const std::string&) {
        ++asked;
        return 2;
    });
    EXPECT_FALSE(AskSaveSubdata(&TAuxPartPoint::Class(), &TAuxPart::Class()));
    EXPECT_FALSE(ShowPromptAboutSUBDATA());
    EXPECT_FALSE(AskSaveSubdata(&TAuxPartPoint::Class(), &TAuxPart::Class()));
    EXPECT_EQ(asked, 1);
    SetAskSaveSubdataHandler(nullptr);
    ShowPromptAboutSUBDATA() = saved;
}

TEST_F(AuxWriterTest, OutputFilesOpenNewAppendOrAfterTheQuestion) {
    TAuxOutputFile out;
    dir.write("exists.aux", "old\r\n");
    ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFileScript(out, "exists.aux", true, true));
    out.writeLine("new");
    out.close();
    EXPECT_EQ(dir.read("exists.aux"), "old\r\n\r\nnew\r\n");

    SetAskFileModeHandler([](const std::string&) { return TCustomAuxFileMode::afmCANCEL; });
    EXPECT_FALSE(TCustomAuxFileData::openAuxOutputFile(out, "exists.aux", true));
    SetAskFileModeHandler([](const std::string&) { return TCustomAuxFileMode::afmAPPEND; });
    ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFile(out, "exists.aux", true));
    out.close();
    EXPECT_EQ(dir.read("exists.aux"), "old\r\n\r\nnew\r\n\r\n");
    SetAskFileModeHandler(nullptr);
    // While the automation client hides the interface an existing file is
    // overwritten without a question.
    TandrilUIHidden = true;
    EXPECT_EQ(TCustomAuxFileData::determineFileMode(dir.file("exists.aux")),
              TCustomAuxFileMode::afmNEW);
    TandrilUIHidden = false;
    EXPECT_EQ(TCustomAuxFileData::determineFileMode(dir.file("missing.aux")),
              TCustomAuxFileMode::afmNEW);
    // Without a front end the question goes through the message-box gate.
    struct Case {
        platform::TModalResult answer;
        TCustomAuxFileMode mode;
    };
    const Case cases[] = {{platform::mrYes, TCustomAuxFileMode::afmNEW},
                          {platform::mrNo, TCustomAuxFileMode::afmAPPEND},
                          {platform::mrCancel, TCustomAuxFileMode::afmCANCEL}};
    for (const Case& c : cases) {
        std::string asked;
        platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
            asked = r.text;
            return c.answer;
        });
        EXPECT_EQ(TCustomAuxFileData::determineFileMode(dir.file("exists.aux")), c.mode);
        EXPECT_NE(asked.find("\"" + dir.file("exists.aux") + "\" already exists."),
                  std::string::npos)
            << asked;
    }
}

}  // namespace
}  // namespace kx::auxtest
