#include <gtest/gtest.h>

#include "AuxFixture.hpp"
#include "core/io/Stream.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "platform/MessageLoop.hpp"

namespace kx::auxtest {
namespace {

class AuxReaderTest : public AuxTest {
  protected:
    bool load(const std::string& text, std::string* error = nullptr,
              TCreateIfNotFoundOption create = TCreateIfNotFoundOption::cinfAlways,
              TAuxFileSectionTypeSet kinds = TAuxFileSectionTypeSet::all(),
              const std::string& section = "", bool execute = true) {
        dir.write("in.aux", text);
        std::string e;
        bool ok = TCustomAuxFileData::ReadAuxFile("in.aux", &model, create, nullptr, &log, kinds,
                                                  section, e, execute);
        if (error) *error = e;
        return ok;
    }
};

TEST_F(AuxReaderTest, DataBlockTakesEveryValueForm) {
    TAuxPart* two = model.add(2, "B", "Keep", 7.0);
    two->notes = "old";
    model.add(9, "Z", "Source", 42.25);
    ASSERT_TRUE(load(R"(// leading comment
DATA (AuxPart, [PartNumber, PartID, PartMW, PartName, PartNotes])
{
// a comment inside the block
1 "A" 10.5 "First" "n1"
2 "B" _SAME_ "" ""
3 "C" @PartNumber "Name, with comma" "say ""hi"""
4 "D" "&AuxPart 9 'Z' PartMW" Four "" //trailing comment
5 "E"

  55.5 "Spans"
  "lines"
6 "F" 1 "Six" "n" extra1 extra2
}
)"));
    ASSERT_EQ(model.parts.size(), 7u);
    TAuxPart* a = model.find(1, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->mw, 10.5);
    EXPECT_EQ(a->name, "First");
    EXPECT_EQ(a->notes, "n1");
    // "_same_" keeps a value; a blank keeps a field that refuses blanks and
    // clears one that accepts them.
    EXPECT_DOUBLE_EQ(two->mw, 7.0);
    EXPECT_EQ(two->name, "Keep");
    EXPECT_EQ(two->notes, "");
    TAuxPart* c = model.find(3, "C");
    EXPECT_DOUBLE_EQ(c->mw, 3.0);
    EXPECT_EQ(c->name, "Name, with comma");
    EXPECT_EQ(c->notes, "say \"hi\"");
    TAuxPart* d = model.find(4, "D");
    EXPECT_DOUBLE_EQ(d->mw, 42.25);
    EXPECT_EQ(d->name, "Four");
    TAuxPart* e = model.find(5, "E");
    EXPECT_DOUBLE_EQ(e->mw, 55.5);
    EXPECT_EQ(e->notes, "lines");
    TAuxPart* f = model.find(6, "F");
    EXPECT_EQ(f->notes, "n");
    EXPECT_TRUE(anyRowContains(log, "Warning: the object [AuxPart 6 F] has read extra data"));
    EXPECT_TRUE(anyRowContains(log, "6 records read from file"));
    EXPECT_TRUE(anyRowContains(log, "5 records created"));
    // Each object gets its after-update call once, after its record.
    EXPECT_EQ(a->afterUpdates, 1);
    EXPECT_EQ(two->afterUpdates, 1);
}

TEST_F(AuxReaderTest, UnknownVariableKeepsLaterColumnsInPlace) {
    ASSERT_TRUE(
        load("DATA (AuxPart, [PartNumber, PartID, Bogus, PartMW, PartName])\n{\n"
             "1 A ignored 12.5 Named\n}\n"));
    TAuxPart* p = model.find(1, "A");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->mw, 12.5);
    EXPECT_EQ(p->name, "Named");
    EXPECT_TRUE(
        anyRowContains(log, "The following warnings were encountered in the DATA section:"));
    EXPECT_TRUE(anyRowContains(log, " Variable name 'Bogus' is not defined for AuxPart objects."));
}

TEST_F(AuxReaderTest, RefusedValuesAreLoggedAndTheRestOfTheRecordIsWritten) {
    ASSERT_TRUE(
        load("DATA (AuxPart, [PartNumber, PartID, PartMW, PartName])\n{\n1 A 2000000 Kept\n}\n"));
    TAuxPart* p = model.find(1, "A");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->mw, 0.0);
    EXPECT_EQ(p->name, "Kept");
    EXPECT_TRUE(anyRowContains(log, "Warning: [AuxPart 1 A]: MW 2000000 is out of range."));
}

TEST_F(AuxReaderTest, LogIsFramedByDashLines) {
    ASSERT_TRUE(load("DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n"));
    std::vector<std::string> r = rows(log);
    const std::string dashes(83, '-');
    ASSERT_GE(r.size(), 7u);
    EXPECT_EQ(r[0], dashes);
    EXPECT_EQ(r[1], "Starting load of auxiliary file: in.aux");
    EXPECT_EQ(r[2], dashes);
    EXPECT_EQ(r[3], "DATA (AUXPART, [PARTNUMBER, PARTID]):");
    EXPECT_EQ(r[4], "1 records read from file");
    EXPECT_EQ(r[r.size() - 3], dashes);
    EXPECT_EQ(r[r.size() - 2], "Finished load of auxiliary file: in.aux");
    EXPECT_EQ(r[r.size() - 1], dashes);
    EXPECT_EQ(log.RowInfo(0)->IndentLevel, 1);
    EXPECT_EQ(log.PresentIndentLevel, 0);
}

TEST_F(AuxReaderTest, HeaderFormsAndCreateOptions) {
    struct Case {
        const char* text;
        TCreateIfNotFoundOption callerOption;
        bool created;
        double mw;
    };
    const Case cases[] = {
        // Object block, simple header, comma inside none: created always.
        {"AuxPart (PartNumber, PartID, PartMW)\n{\n1 A 5\n}\n", TCreateIfNotFoundOption::cinfNever,
         true, 5},
        // Object block whose first argument is bracketed: a DATA header.
        {"AuxPart ([PartNumber, PartID, PartMW], AUXCSV, NO)\n{\n1, A, 6\n}\n",
         TCreateIfNotFoundOption::cinfAlways, false, 0},
        {"DATA named (AuxPart, [PartNumber,PartID,PartMW], CSV, yes) // c\n\n{ ignored\n1,A,7\n}\n",
         TCreateIfNotFoundOption::cinfNever, true, 7},
        {"DATA (AuxPart, [PartNumber, PartID, PartMW], AUXDEF, n)\n{\n1 A 8\n}\n",
         TCreateIfNotFoundOption::cinfAlways, false, 0},
        {"DATA (AuxPart, [PartNumber, PartID, PartMW], AUXDEF, C)\n{\n1 A 9\n}\n",
         TCreateIfNotFoundOption::cinfNever, true, 9},
        {"DATA (AuxPart, [PartNumber, PartID, PartMW], AUXDEF, )\n{\n1 A 10\n}\n",
         TCreateIfNotFoundOption::cinfNever, false, 0},
        {"DATA (AuxPart, [PartNumber, PartID, PartMW], AUXDEF, )\n{\n1 A 11\n}\n",
         TCreateIfNotFoundOption::cinfAlways, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model.parts.clear();
        log.Clear();
        ASSERT_TRUE(load(c.text, nullptr, c.callerOption));
        TAuxPart* p = model.find(1, "A");
        EXPECT_EQ(p != nullptr, c.created);
        if (p) {
            EXPECT_DOUBLE_EQ(p->mw, c.mw);
        } else {
            EXPECT_TRUE(anyRowContains(log, "[AuxPart 1 A]"));
            EXPECT_TRUE(anyRowContains(log, "1 records skipped"));
        }
    }
}

TEST_F(AuxReaderTest, InvalidHeadersSkipTheirBlockAndReadingGoesOn) {
    struct Case {
        const char* header;
        std::string message;
    };
    const Case cases[] = {
        {"DATA (AuxPart)", "The DATA statement  must contain 2, 3 or 4 arguments."},
        {"DATA big (AuxPart, [PartNumber, PartID], AUXDEF, YES, more)",
         "The DATA statement big must contain 2, 3 or 4 arguments."},
        {"DATA (NoSuchType, [A])", "Unrecognized object type: NoSuchType"},
        {"DATA (AuxPart, [PartMW])", "The input data does not adequately define each object."},
        {"DATA (AuxPart, [])", "The input data does not adequately define each object."},
        {"DATA one two (AuxPart, [PartNumber, PartID])",
         "Error: \"(\" was expected but \"t\" was found."},
        {"DATA $ (AuxPart, [PartNumber, PartID])",
         "Error: invalid identifier character found: \"$\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        model.parts.clear();
        log.Clear();
        std::string text =
            std::string(c.header) +
            "\n{\n5 X\n}\nDATA (AuxPart, [PartNumber, PartID, PartMW])\n{\n1 A 3\n}\n";
        ASSERT_TRUE(load(text));
        EXPECT_TRUE(anyRowContains(log, c.message));
        EXPECT_EQ(model.find(5, "X"), nullptr);
        ASSERT_NE(model.find(1, "A"), nullptr);
    }
}

TEST_F(AuxReaderTest, SecondaryKeyIdentifiesWhenPrimaryKeysAreMissing) {
    TAuxPart* p = model.add(1, "A", "Alpha", 1.0);
    ASSERT_TRUE(load("DATA (AuxPart, [PartName, PartMW, PartNumber])\n{\nAlpha 2.5 77\n}\n"));
    EXPECT_DOUBLE_EQ(p->mw, 2.5);
    // The secondary key finds the object; a primary key that is not also a
    // secondary one is not changed by the record.
    EXPECT_EQ(p->number, 1);
}

TEST_F(AuxReaderTest, SubdataGoesToTheRecordBeforeIt) {
    ASSERT_TRUE(
        load("DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n"
             "   <SUBDATA AuxPartPoint>\n   1.5 2\n   // note\n   3 4\n   </SUBDATA>\n"
             "2 B\n}\n"));
    TAuxPart* a = model.find(1, "A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->points.size(), 2u);
    EXPECT_DOUBLE_EQ(a->points[1].second, 4.0);
    EXPECT_NE(model.find(2, "B"), nullptr);

    std::string error;
    EXPECT_FALSE(load(
        "DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n<SUBDATA Wheel>\n</SUBDATA>\n}\n", &error));
    EXPECT_EQ(error, "AuxPart object does not support Wheel as a SUBDATA object type.");
    EXPECT_FALSE(
        load("DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n<SUBDATA AuxPartPoint\n}\n", &error));
    EXPECT_NE(error.find("is not terminated with"), std::string::npos);
}

TEST_F(AuxReaderTest, RecordsShortOfValuesAtTheBlockEndAreFilledOrInvalid) {
    // The "}" comes before the record is complete: blanks are appended.
    ASSERT_TRUE(load("DATA (AuxPart, [PartNumber, PartID, PartMW])\n{\n1 A\n}\n"));
    EXPECT_NE(model.find(1, "A"), nullptr);
    EXPECT_TRUE(anyRowContains(log, "Blank entries will be appended"));
    // The file ends inside a record: the block is invalid.
    std::string error;
    EXPECT_FALSE(load("DATA (AuxPart, [PartNumber, PartID, PartMW])\n{\n2 B\n", &error));
    EXPECT_NE(error.find("record number 1"), std::string::npos);
    // A block without its "}" ends at the end of the file.
    EXPECT_TRUE(load("DATA (AuxPart, [PartNumber, PartID])\n{\n3 C\n"));
    EXPECT_NE(model.find(3, "C"), nullptr);
}

TEST_F(AuxReaderTest, UnknownBlockWordStopsReading) {
    std::string error;
    EXPECT_FALSE(
        load("DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\nBOGUS stuff\n"
             "DATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n",
             &error));
    EXPECT_NE(model.find(1, "A"), nullptr);
    EXPECT_EQ(model.find(2, "B"), nullptr);
    EXPECT_NE(error.find("BOGUS stuff"), std::string::npos);
}

TEST_F(AuxReaderTest, ValidationChangesNothing) {
    ASSERT_TRUE(load("DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n", nullptr,
                     TCreateIfNotFoundOption::cinfAlways, TAuxFileSectionTypeSet::all(), "",
                     false));
    EXPECT_TRUE(model.parts.empty());
    EXPECT_TRUE(anyRowContains(log, "Successful validation of records"));
    // SCRIPT blocks are checked without being run; an empty one checks
    // nothing and does not validate, which ends the load.
    model.add(1, "A");
    std::string error;
    ASSERT_TRUE(
        load("SCRIPT { SetData(AuxPart, [PartNumber, PartID, PartMW], [1, A, 9]); }\n", &error,
             TCreateIfNotFoundOption::cinfAlways, TAuxFileSectionTypeSet::all(), "", false))
        << error;
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 0.0);
    EXPECT_FALSE(load("SCRIPT Empty { }\nDATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n",
                      &error, TCreateIfNotFoundOption::cinfAlways, TAuxFileSectionTypeSet::all(),
                      "", false));
    EXPECT_TRUE(anyRowContains(log, "Error in script action validation"));
    // Run, an empty block does nothing and the load goes on.
    ASSERT_TRUE(load("SCRIPT Empty { }\nDATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n"));
    EXPECT_NE(model.find(2, "B"), nullptr);
}

TEST_F(AuxReaderTest, NamedSectionsAndSeveralScriptsOfOneName) {
    const std::string text =
        "SCRIPT Go {\n  SetData(AuxPart, [PartNumber, PartID, PartMW], [1, A, 1]);\n}\n"
        "SCRIPT Go\n{\n  SetData(AuxPart, [PartNumber, PartID, PartMW], [1, A, 2]);\n}\n"
        "DATA Parts (AuxPart, [PartNumber, PartID])\n{\n7 G\n}\n";
    model.add(1, "A");
    ASSERT_TRUE(load(text, nullptr, TCreateIfNotFoundOption::cinfAlways,
                     {TAuxFileSectionType::afstSCRIPT}, "go"));
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 1.0);
    EXPECT_EQ(model.find(7, "G"), nullptr);
    EXPECT_TRUE(anyRowContains(log, "Warning: There are several SCRIPT sections"));
    // Without a name both scripts run, and the DATA block is read too.
    ASSERT_TRUE(load(text));
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 2.0);
    EXPECT_NE(model.find(7, "G"), nullptr);
    // Only the named data block.
    model.parts.clear();
    ASSERT_TRUE(load(text, nullptr, TCreateIfNotFoundOption::cinfAlways,
                     {TAuxFileSectionType::afstDATA}, "PARTS"));
    EXPECT_NE(model.find(7, "G"), nullptr);
}

TEST_F(AuxReaderTest, StopInAScriptEndsTheFileAndResetsTheState) {
    EXPECT_TRUE(
        load("SCRIPT { StopAuxFile; CreateData(AuxPart, [PartNumber, PartID], [1, A]); }\n"
             "DATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n"));
    EXPECT_TRUE(model.parts.empty());
    EXPECT_EQ(ScriptStopState(), 0);
}

TEST_F(AuxReaderTest, ScriptErrorsEndTheLoad) {
    std::string error;
    EXPECT_FALSE(load("SCRIPT a b {\n}\n", &error));
    EXPECT_EQ(error, "Error: \"{\" was expected but \"b\" was found.");
    EXPECT_FALSE(load("SCRIPT\n", &error));
    EXPECT_EQ(error, "Error: end of file reached before the start of the script.");
    EXPECT_FALSE(load(
        "SCRIPT { NoSuchCommand; }\nDATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n", &error));
    EXPECT_EQ(error, "Unknown script command \"NoSuchCommand\".");
    EXPECT_TRUE(model.parts.empty());
    // The unknown command is logged once.
    int logged = 0;
    for (const std::string& row : rows(log))
        logged += row.find("NoSuchCommand") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

// The menu command: the file's folder is current while it reads (its
// scripts find their files there), then the folder before comes back; an
// executing load asks the main window to refresh its displays.
TEST_F(AuxReaderTest, LoadAuxFileIntoModelFromAMenu) {
    platform::MessageLoop& loop = platform::MessageLoop::main();
    int refreshes = 0;
    platform::WindowHandle w = loop.registerWindow([&](uint32_t msg, intptr_t, intptr_t) {
        if (msg == kRefreshAllDisplaysMessage) ++refreshes;
        return intptr_t(0);
    });
    platform::WindowHandle before = loop.mainWindow();
    loop.setMainWindow(w);
    const std::string folderBefore = ScriptCurrentDirectory();
    dir.write("sub/parts.aux", "DATA (AuxPart, [PartNumber, PartID])\n{\n3 C\n}\n"
                               "SCRIPT { WriteTextToFile(\"note.txt\", x); }\n");
    // Validation changes nothing and refreshes nothing.
    LoadAuxFileIntoModel(&model, &log, dir.file("sub/parts.aux"), false);
    EXPECT_TRUE(model.parts.empty());
    EXPECT_FALSE(dir.exists("sub/note.txt"));
    EXPECT_EQ(refreshes, 0);
    LoadAuxFileIntoModel(&model, &log, dir.file("sub/parts.aux"), true);
    EXPECT_NE(model.find(3, "C"), nullptr);
    EXPECT_TRUE(dir.exists("sub/note.txt"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ScriptCurrentDirectory(), folderBefore);
    // A missing file does nothing.
    LoadAuxFileIntoModel(&model, &log, dir.file("sub/none.aux"), true);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ScriptCurrentDirectory(), folderBefore);
    loop.setMainWindow(before);
    loop.unregisterWindow(w);
}

TEST_F(AuxReaderTest, BlockNamesOfAFile) {
    TAuxTextLineReader src(
        "SCRIPT first {\n A; }\nDATA Parts (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n"
        "SCRIPT { B; }\nAuxPart other (PartNumber, PartID)\n{\n}\n");
    std::vector<std::string> scripts, data;
    ASSERT_TRUE(TCustomAuxFileData::ReturnScriptDataBlockNames(&model, src, scripts, data));
    EXPECT_EQ(scripts, (std::vector<std::string>{"FIRST"}));
    EXPECT_EQ(data, (std::vector<std::string>{"PARTS", "OTHER"}));
}

TEST_F(AuxReaderTest, StreamsHeldByTheHolderAreNamedByNumber) {
    TLocalStreamHolder& holder = LocalStreamHolder();
    TMemoryStream s;
    std::string text = "DATA (AuxPart, [PartNumber, PartID])\n{\n4 S\n}\n";
    s.Write(text.data(), text.size());
    int32_t n = holder.AddStream(s);
    std::string error;
    EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile("<" + std::to_string(n) + ">", &model,
                                                TCreateIfNotFoundOption::cinfAlways, nullptr,
                                                nullptr, error));
    EXPECT_NE(model.find(4, "S"), nullptr);
    holder.RemoveStream(n);
}

TEST(AuxStreamHolderTest, NumbersAreReusedAndNamesResolved) {
    TLocalStreamHolder holder;
    TMemoryStream s;
    s.Write("x", 1);
    EXPECT_EQ(holder.AddStream(s), 0);
    EXPECT_EQ(holder.AddStream(s), 1);
    EXPECT_EQ(holder.AddStream(s), 2);
    std::string file1 = holder.GetRealFileName("<1>");
    EXPECT_TRUE(std::filesystem::exists(file1));
    holder.RemoveStream(1);
    EXPECT_FALSE(std::filesystem::exists(file1));
    EXPECT_EQ(holder.GetRealFileName(" <1> "), "<1>");
    EXPECT_EQ(holder.AddStream(s), 1);
    EXPECT_EQ(holder.GetRealFileName("<7>"), "<7>");
    EXPECT_EQ(holder.GetRealFileName("<x>"), "<x>");
    std::string file0 = holder.GetRealFileName("<0>");
    holder.ClearAllStreams();
    EXPECT_FALSE(std::filesystem::exists(file0));
    EXPECT_EQ(holder.Count(), 0);
}

TEST(AuxIdentifyingFieldsTest, ObjectIdThenLabelThenPrimaryThenSecondary) {
    ensureAuxRegistered();
    const ClassInfo* cls = &TAuxPart::Class();
    struct Case {
        std::vector<std::pair<int, int>> fields;
        bool ok;
        TAuxDataKeyTypes type;
        int16_t firstColumn;
    };
    const Case cases[] = {
        {{{3, 0}, {867, 0}, {4065, 0}}, true, TAuxDataKeyTypes::adktObjectID, 2},
        {{{867, 0}, {1, 0}, {2, 0}}, true, TAuxDataKeyTypes::adktLabel, 0},
        {{{3, 0}, {2, 0}, {1, 0}}, true, TAuxDataKeyTypes::adktPrimary, 2},
        {{{1, 0}, {4, 0}}, true, TAuxDataKeyTypes::adktSecondary, 1},
        {{{1, 0}, {3, 0}}, false, TAuxDataKeyTypes::adktPrimary, -1},
    };
    for (const Case& c : cases) {
        TSGFieldList list;
        for (auto [f, l] : c.fields)
            list.addfield(f, l);
        std::array<int16_t, 3> keys{};
        uint8_t count = 0;
        TAuxDataKeyTypes type = TAuxDataKeyTypes::adktNone;
        std::string msg;
        EXPECT_EQ(
            FindIdentifyingFieldsInFieldList(cls, list, keys, count, type, nullptr, nullptr, msg),
            c.ok);
        if (c.ok) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(keys[0], c.firstColumn);
        }
    }
}

}  // namespace
}  // namespace kx::auxtest
