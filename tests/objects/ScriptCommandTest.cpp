#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "AuxFixture.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/auxfile/ScriptArguments.hpp"
#include "objects/auxfile/ScriptCommands.hpp"
#include "platform/MessageBoxGate.hpp"
#include "platform/MessageLoop.hpp"

namespace kx::auxtest {
namespace {

class ScriptCommandTest : public AuxTest {
  protected:
    // Runs the text as the body of a SCRIPT block.
    bool run(const std::string& text, std::string* error = nullptr) {
        std::string e;
        bool ok = RunScriptStatementsFromText(&model, &log, text + "}", e);
        if (error) *error = e;
        return ok;
    }
};

TEST_F(ScriptCommandTest, RegistryKeepsItsOrderAndMatchesKeywordsWithoutCase) {
    const TScriptActionClassList& list = ScriptActionList();
    std::vector<std::string> names;
    for (const TScriptActionClass* c : list)
        names.push_back(c->objectName());
    const std::vector<std::string> expected{
        "ExitProgram",      "LoadScript",
        "LoadData",         "SelectAll",
        "UnSelectAll",      "ObjectFieldsInputDialog",
        "SaveData",         "SaveDataWithExtra",
        "WriteTextToFile",  "Delete",
        "DeleteDevice",     "DeleteIncludingContents",
        "CreateData",       "SetData",
        "DeleteFile",       "RenameFile",
        "CopyFile",         "SetCurrentDirectory",
        "SaveObjectFields", "EnterDistMasterPassword",
        "SendToExcel",      "StopAuxFile",
        "LoadAuxDirectory", "VerifyDistributedComputersAvailable",
        "OpenDataView"};
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
    // The display models' list holds the same commands but for the four that
    // only a case offers.
    std::vector<std::string> oneline;
    for (const TScriptActionClass* c : OnelineScriptActionList())
        oneline.push_back(c->objectName());
    std::vector<std::string> expectedOneline;
    for (const std::string& n : expected)
        if (n != "DeleteIncludingContents" && n != "EnterDistMasterPassword" &&
            n != "VerifyDistributedComputersAvailable" && n != "OpenDataView")
            expectedOneline.push_back(n);
    EXPECT_EQ(oneline, expectedOneline);
    // Commands whose facility is missing say so instead of passing.
    std::string error;
    EXPECT_FALSE(run("SendToExcel(BUS, [BusNum], \"\");", &error));
    EXPECT_NE(error.find("SendToExcel is not available in this program yet."), std::string::npos)
        << error;
    EXPECT_EQ(findScriptActionClass("saveDATA", &list), &saveDataActionClass());
    EXPECT_EQ(findScriptActionClass(" SaveData", &list), nullptr);
    EXPECT_EQ(findScriptActionClass("DeleteIncludingContents", &OnelineScriptActionList()),
              nullptr);
    // The first class of a keyword wins.
    TScriptActionClassList two{&setDataActionClass(), &createDataActionClass(),
                               &setDataActionClass()};
    EXPECT_EQ(findScriptActionClass("setdata", &two), &setDataActionClass());
    EXPECT_EQ(saveDataActionClass().PrettyName({" a", " b"}), "SaveData(a, b)");
}

TEST_F(ScriptCommandTest, DataCommandsSelectSetCreateAndDelete) {
    model.add(1, "A", "One");
    model.add(2, "B", "Two");
    std::string error;
    ASSERT_TRUE(run("SelectAll(AuxPart); UnSelectAll(AuxPart, SELECTED);", &error)) << error;
    EXPECT_FALSE(model.parts[0]->getRecordSelected());
    ASSERT_TRUE(run("SelectAll(AuxPart);"));
    EXPECT_TRUE(model.parts[1]->getRecordSelected());
    ASSERT_TRUE(run("SetData(AuxPart, [PartMW], [4.5], ALL);"));
    EXPECT_DOUBLE_EQ(model.parts[0]->mw, 4.5);
    EXPECT_DOUBLE_EQ(model.parts[1]->mw, 4.5);
    ASSERT_TRUE(run("SetData(AuxPart, [PartNumber, PartID, PartName], [2, B, \"Two, renamed\"]);"));
    EXPECT_EQ(model.parts[1]->name, "Two, renamed");
    // SetData does not create, CreateData does.
    ASSERT_TRUE(run("SetData(AuxPart, [PartNumber, PartID], [3, C]);"));
    EXPECT_EQ(model.find(3, "C"), nullptr);
    EXPECT_TRUE(anyRowContains(log, "Unable to find this object."));
    ASSERT_TRUE(run("CreateData(AuxPart, [PartNumber, PartID, PartMW], [3, C, 9]);"));
    ASSERT_NE(model.find(3, "C"), nullptr);
    EXPECT_DOUBLE_EQ(model.find(3, "C")->mw, 9.0);
    EXPECT_FALSE(run("SetData(AuxPart, [PartMW], [1]);", &error));
    EXPECT_EQ(error,
              "The field list does not adequately define the object (some key fields are "
              "missing).");
    EXPECT_EQ(model.starts, model.finishes);
    // A name that is not a field: parsed, warned about, not written.
    ASSERT_TRUE(run("SetData(AuxPart, [PartNumber, PartID, Bogus], [1, A, x]);"));
    // A value the object refuses: the other values are written, the refusal
    // is handed back as a warning and the script goes on.
    ASSERT_TRUE(
        run("SetData(AuxPart, [PartNumber, PartID, PartMW, PartName], "
            "[1, A, 5000000, Renamed]); SetData(AuxPart, [PartNumber, PartID, PartMW], "
            "[1, A, 6]);",
            &error));
    EXPECT_EQ(model.find(1, "A")->name, "Renamed");
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 6.0);
    EXPECT_TRUE(anyRowContains(log, "MW 5000000 is out of range."));
    ASSERT_TRUE(run("Delete(AuxPart, SELECTED);"));
    EXPECT_EQ(model.parts.size(), 1u);
    EXPECT_TRUE(run("Delete(AuxPart, \"<DEVICE>AuxPart 99 Q\");", &error));
    EXPECT_EQ(error,
              "Device filter \"<DEVICE>AuxPart 99 Q\" could not be found.  No action taken.");
    EXPECT_FALSE(run("Delete(AuxPart, NoSuchFilter);", &error));
    EXPECT_EQ(error, "Filtername \"NoSuchFilter\" could not be found for objecttype \"AuxPart\".");
    ASSERT_TRUE(run("DeleteDevice(\"AuxPart 3 C\");"));
    EXPECT_TRUE(model.parts.empty());

    struct Case {
        const char* text;
        const char* error;
    };
    const Case parseErrors[] = {
        {"SetData(AuxPart, PartMW, [1]);", "Field types must be encompassed in brackets."},
        {"SetData(AuxPart, [PartMW], 1);", "The value list must be encompassed in brackets."},
        {"SetData(AuxPart, [PartMW], [1, 2]);",
         "The number of fields must be the same as the number of values specified"},
        {"SetData(Nothing, [PartMW], [1]);", "Unknown objecttype: Nothing"},
        {"SelectAll(AuxPart, a, b);", "Incorrect number of arguments for \"SelectAll\"."},
        {"DeleteIncludingContents(AuxPart);",
         "Objecttype: AuxPart is not supported for \"DeleteIncludingContents\"."},
    };
    for (const Case& c : parseErrors) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(run(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptCommandTest, SaveDataWritesFilesAndChecksItsArguments) {
    model.add(1, "A", "One", 1.5);
    model.add(2, "B", "Two", 2.5);
    ASSERT_TRUE(
        run("SaveData(\"out.csv\", CSV, AuxPart, [PartNumber, PartMW], [], , [], NO, NO);"));
    EXPECT_EQ(dir.read("out.csv"), "AuxPart\r\nPartNumber,PartMW\r\n1,1.500000\r\n2,2.500000\r\n");
    // Appending is the default.
    ASSERT_TRUE(run("SaveData(\"out.csv\", CSVNOHEADER, AuxPart, [PartNumber], [], SELECTED);"));
    EXPECT_EQ(dir.read("out.csv"), "AuxPart\r\nPartNumber,PartMW\r\n1,1.500000\r\n2,2.500000\r\n");
    model.parts[0]->setRecordSelected(true);
    ASSERT_TRUE(run("SaveData(\"out.csv\", CSVNOHEADER, AuxPart, [PartNumber], [], SELECTED);"));
    EXPECT_EQ(dir.read("out.csv").substr(dir.read("out.csv").size() - 3), "1\r\n");
    ASSERT_TRUE(
        run("SaveDataWithExtra(\"x.csv\", CSV, AuxPart, [PartNumber], [], , [], "
            "[Case, \"Run, 2\"], [base, 7], NO, NO);"));
    EXPECT_EQ(dir.read("x.csv"),
              "AuxPart\r\nCase,\"Run, 2\",PartNumber\r\nbase,7,1\r\nbase,7,2\r\n");

    // The sort list orders the objects by the program's sort filters.
    ASSERT_TRUE(
        run("SaveData(\"sorted.csv\", CSVNOHEADER, AuxPart, [PartNumber], [], , "
            "[PartMW:-], NO, NO);"));
    EXPECT_EQ(dir.read("sorted.csv"), "2\r\n1\r\n");
    std::string sortError;
    EXPECT_FALSE(
        run("SaveData(\"s.csv\", CSV, AuxPart, [PartNumber], [], , [PartMW], NO);", &sortError));
    EXPECT_NE(sortError.find("PartMW"), std::string::npos) << sortError;
    // Named filters come from the program's filter list.
    TFilter* named = GetFilterList().Add(&TAuxPart::Class(), "EveryPart");
    EXPECT_TRUE(run("SaveData(\"named.csv\", CSVNOHEADER, AuxPart, [PartNumber], [], EveryPart);",
                    &sortError))
        << sortError;
    GetFilterList().RemoveIt(named);
    EXPECT_FALSE(run("SaveData(\"named.csv\", CSVNOHEADER, AuxPart, [PartNumber], [], EveryPart);",
                     &sortError));
    EXPECT_EQ(sortError, "Filtername \"EveryPart\" could not be found for objecttype \"AuxPart\".");

    TCircularListBoxGeneric scriptMessages(nullptr, false);
    ScriptMessageList() = &scriptMessages;
    ASSERT_TRUE(run("SaveData(LOG, AUXDEF, AuxPart, [PartNumber, PartID], []);"));
    ScriptMessageList() = nullptr;
    EXPECT_TRUE(anyRowContains(scriptMessages, "DATA (AuxPart, [PartNumber,PartID])"));
    EXPECT_FALSE(std::filesystem::exists(GetTempDirectory() + "temp_log$$$.aux"));

    std::string error;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"SaveDataWithExtra(\"x.aux\", AUXDEF, AuxPart, [PartNumber], []);",
         "Filetype is not valid for \"SaveDataWithExtra\"."},
        {"SaveDataWithExtra(\"x.csv\", CSV, AuxPart, [PartNumber], [], , [], [A, B], [1, 2, 3]);",
         "Must specify the same number of Values as Headers for \"SaveDataWithExtra\"."},
        {"SaveDataWithExtra(\"x.csv\", CSV, AuxPart, [PartNumber], [], , [], [A, , B]);",
         "All Headers must be non-blank for \"SaveDataWithExtra\"."},
        {"SaveData(\"x.aux\", AUXDEF, AuxPart, [PartNumber], [Wheel]);",
         "Objecttype \"Wheel\" is not a valid SubData object for objecttype \"AuxPart\"."},
        {"SaveData(\"x.aux\", AUXDEF, AuxPart, [PartNumber], Wheel);",
         "Subdata types must be encompassed in brackets."},
        {"SaveData(\"a|b.aux\", AUXDEF, AuxPart, [PartNumber], []);",
         "Filename \"a|b.aux\" is not a valid file name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(run(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
    // No headers: the rest of the optional arguments is skipped, with a
    // warning.
    EXPECT_TRUE(run("SaveDataWithExtra(\"y.csv\", CSV, AuxPart, [PartNumber], [], , [], []);"));
    EXPECT_TRUE(anyRowContains(log, "No Headers specified so skipping remainder"));
}

TEST_F(ScriptCommandTest, FileCommandsReportFailures) {
    dir.write("a.txt", "alpha");
    std::string error;
    ASSERT_TRUE(run("CopyFile(\"a.txt\", \"b.txt\"); RenameFile(\"b.txt\", \"c.txt\");"));
    EXPECT_EQ(dir.read("c.txt"), "alpha");
    EXPECT_FALSE(dir.exists("b.txt"));
    // Renaming onto an existing file changes nothing and fails.
    EXPECT_FALSE(run("RenameFile(\"a.txt\", \"c.txt\");", &error));
    EXPECT_EQ(error, "Unable to rename file. c.txt already exists.");
    EXPECT_TRUE(dir.exists("a.txt"));
    // Copying into a folder that does not exist fails.
    EXPECT_FALSE(run("CopyFile(\"a.txt\", \"nowhere/d.txt\");", &error));
    EXPECT_EQ(error, "Unable to copy file a.txt to nowhere/d.txt");
    // A file that cannot be removed (its folder is read-only) fails the
    // command; a missing file is only reported.
    dir.write("locked/e.txt", "x");
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    if (::geteuid() != 0) {
        EXPECT_FALSE(run("DeleteFile(\"locked/e.txt\");", &error));
        EXPECT_EQ(error, "Unable to delete file locked/e.txt");
    }
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Failures that hold for every user: a folder is not deleted as a file,
    // and a file is not renamed into a folder that does not exist.
    EXPECT_FALSE(run("DeleteFile(\"locked\");", &error));
    EXPECT_EQ(error, "Unable to delete file locked");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("locked")));
    EXPECT_FALSE(run("RenameFile(\"a.txt\", \"nowhere/r.txt\");", &error));
    EXPECT_EQ(error, "Unable to rename file a.txt as nowhere/r.txt");
    EXPECT_TRUE(dir.exists("a.txt"));
    EXPECT_TRUE(run("DeleteFile(\"missing.txt\"); DeleteFile(\"a.txt\");", &error));
    EXPECT_FALSE(dir.exists("a.txt"));
    EXPECT_FALSE(run("CopyFile(\"gone.txt\", \"x.txt\");", &error));
    EXPECT_EQ(error, "Filename \"gone.txt\" does not exist");

    ASSERT_TRUE(
        run("WriteTextToFile(\"w.txt\", \"one \"\"quoted\"\"\"); WriteTextToFile(w.txt, two);"));
    EXPECT_EQ(dir.read("w.txt"), "one \"quoted\"\r\ntwo\r\n");
    ASSERT_TRUE(run("SaveObjectFields(\"f.txt\", AuxPart, [PartMW]);"));
    EXPECT_EQ(dir.read("f.txt").substr(0, 30), "PartMW,\"Part\\MW\",\"MW, total\",\"");
}

TEST_F(ScriptCommandTest, SetCurrentDirectoryMovesOnlyTheScriptFolder) {
    const std::string processDir = std::filesystem::current_path().string();
    std::string error;
    ASSERT_TRUE(
        run("SetCurrentDirectory(\"sub\", YES); WriteTextToFile(\"inner.txt\", hi);", &error))
        << error;
    EXPECT_EQ(dir.read("sub/inner.txt"), "hi\r\n");
    EXPECT_EQ(std::filesystem::current_path().string(), processDir);
    EXPECT_EQ(ScriptCurrentDirectory(), dir.file("sub"));
    EXPECT_FALSE(run("SetCurrentDirectory(\"missing/deeper\", YES);", &error));
    EXPECT_EQ(error, "Invalid file directory, could not be created.");
    EXPECT_FALSE(run("SetCurrentDirectory(\"missing\");", &error));
    EXPECT_EQ(error, "File directory does not exist.");
}

TEST_F(ScriptCommandTest, LoadedFilesUseTheirOwnFolderAndStopOnlyThemselves) {
    dir.write("lib/inner.aux",
              "SCRIPT Part { WriteTextToFile(\"mark.txt\", inner); StopAuxFile; "
              "WriteTextToFile(\"mark.txt\", never); }\n"
              "DATA Parts (AuxPart, [PartNumber, PartID])\n{\n5 E\n}\n");
    std::string error;
    ASSERT_TRUE(
        run("LoadScript(\"lib/inner.aux\", part, ignored); WriteTextToFile(\"mark.txt\", outer);"
            "LoadData(\"lib/inner.aux\", Parts, yes);",
            &error))
        << error;
    EXPECT_EQ(dir.read("lib/mark.txt"), "inner\r\n");
    EXPECT_EQ(dir.read("mark.txt"), "outer\r\n");
    EXPECT_NE(model.find(5, "E"), nullptr);
    EXPECT_EQ(ScriptCurrentDirectory(), dir.path());

    dir.write("set/b.aux", "DATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n");
    dir.write("set/A.aux", "DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n");
    dir.write("set/c.txt", "DATA (AuxPart, [PartNumber, PartID])\n{\n3 C\n}\n");
    ASSERT_TRUE(run("LoadAuxDirectory(set, \"*\", YES);", &error)) << error;
    EXPECT_NE(model.find(1, "A"), nullptr);
    EXPECT_NE(model.find(2, "B"), nullptr);
    EXPECT_EQ(model.find(3, "C"), nullptr);
    EXPECT_FALSE(run("LoadAuxDirectory(nothere);", &error));
    EXPECT_EQ(error, "nothere does not exist.");
}

TEST_F(ScriptCommandTest, LoadAuxDirectoryReadsAuxFilesByNameAndStopsAtTheFirstFailure) {
    // Each file notes its name in a file of its own folder, so the notes
    // show which files were read and in which order. Names sort without
    // regard to case; the mask matches without regard to case too.
    const char* note = "SCRIPT { WriteTextToFile(\"order.txt\", %s); }\n";
    auto noteFile = [&](const std::string& name, const std::string& word) {
        char text[128];
        std::snprintf(text, sizeof text, note, word.c_str());
        dir.write(name, text);
    };
    noteFile("set/b.aux", "b");
    noteFile("set/A.AUX", "A");
    noteFile("set/c.aux.txt", "c");
    std::string error;
    ASSERT_TRUE(run("LoadAuxDirectory(set);", &error)) << error;
    EXPECT_EQ(dir.read("set/order.txt"), "A\r\nb\r\n");

    noteFile("stop/1.aux", "one");
    dir.write("stop/2.aux", "NotABlock (x)\n");
    noteFile("stop/3.aux", "three");
    EXPECT_FALSE(run("LoadAuxDirectory(stop, \"*.aux\");", &error));
    EXPECT_NE(error.find("NotABlock"), std::string::npos) << error;
    EXPECT_EQ(dir.read("stop/order.txt"), "one\r\n");
}

TEST_F(ScriptCommandTest, LoadDataCreatesMissingObjectsOnlyWhenAsked) {
    dir.write("d.aux", "DATA Parts (AuxPart, [PartNumber, PartID, PartMW])\n{\n7 G 3.5\n}\n");
    struct Case {
        const char* create;
        bool creates;
    };
    const Case cases[] = {{", Yes", true}, {", yes", true}, {", C", true}, {", \"YES\"", true},
                          {", N", false},  {", no", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create);
        model.parts.clear();
        std::string error;
        ASSERT_TRUE(run(std::string("LoadData(\"d.aux\", parts") + c.create + ");", &error))
            << error;
        EXPECT_EQ(model.find(7, "G") != nullptr, c.creates);
    }
}

TEST(ScriptArgumentCountTest, MessagesGiveTheCountsButNotTheCommand) {
    const std::vector<std::string> none, one{"a"}, three{"a", "b", "c"};
    struct Case {
        bool rightClass;
        const std::vector<std::string>* args;
        int minimum, maximum;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {false, &one, 0, 5, false, "can only be applied to a generator"},
        {true, nullptr, 0, 1, true, ""},
        {true, &one, 1, 3, true, ""},
        {true, &none, 1, 3, false, "requires between 1 and 3 parameters, but 0 were found."},
        {true, &three, 2, 2, false, "requires exactly 2 parameters, but 3 were found."},
        {true, &one, 0, 0, false, "does not pass any arguments."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string message;
        EXPECT_EQ(
            CheckArgumentCount(c.rightClass, "generator", c.args, c.minimum, c.maximum, message),
            c.ok);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(ScriptCommandTest, LoadsThatRecurseStopAtTheNestingLimit) {
    dir.write("self.aux", "SCRIPT { LoadScript(\"self.aux\", \"\"); }\n");
    dir.write("loop/a.aux", "SCRIPT { LoadAuxDirectory(\".\"); }\n");
    std::string error;
    EXPECT_FALSE(run("LoadScript(\"self.aux\", \"\");", &error));
    EXPECT_NE(error.find("more than 32 levels deep"), std::string::npos);
    EXPECT_FALSE(run("LoadAuxDirectory(loop);", &error));
    EXPECT_NE(error.find("more than 32 levels deep"), std::string::npos);
    EXPECT_TRUE(anyRowContains(log, "more than 32 levels deep"));
}

TEST_F(ScriptCommandTest, PasswordsNeverReachTheLog) {
    SetDistMasterPasswordCheck([](const std::string& p) { return p == "s3cr\"et"; });
    std::string error;
    ASSERT_TRUE(run("EnterDistMasterPassword(\"s3cr\"\"et\");", &error)) << error;
    EXPECT_FALSE(run("EnterDistMasterPassword(\"wrong-one\");", &error));
    EXPECT_EQ(error, "Invalid password specified.");
    for (const std::string& r : rows(log)) {
        EXPECT_EQ(r.find("s3cr"), std::string::npos) << r;
        EXPECT_EQ(r.find("wrong-one"), std::string::npos) << r;
    }
    EXPECT_TRUE(anyRowContains(log, "Script: EnterDistMasterPassword(...);"));
    SetDistMasterPasswordCheck(nullptr);
    EXPECT_FALSE(run("EnterDistMasterPassword(x);", &error));
    EXPECT_EQ(error, "Distributed computing is not available in this program.");
}

TEST_F(ScriptCommandTest, PromptFormsAndExitProgram) {
    std::string title, filter, folder;
    bool cont = false;
    ASSERT_TRUE(ParsePromptSpecification("\"<prompt 'Pick it' 'Aux (*.aux)|*.aux' sub continue>\"",
                                         title, filter, folder, cont));
    EXPECT_EQ(title, "Pick it");
    EXPECT_EQ(filter, "Aux (*.aux)|*.aux");
    EXPECT_EQ(folder, "sub");
    EXPECT_TRUE(cont);
    EXPECT_FALSE(ParsePromptSpecification("<2>", title, filter, folder, cont));
    // Headless, the dialog is cancelled: without CONTINUE the rest of the
    // block is skipped.
    std::string error;
    EXPECT_TRUE(run("DeleteFile(\"<PROMPT>\"); WriteTextToFile(\"after.txt\", x);", &error));
    EXPECT_FALSE(dir.exists("after.txt"));
    EXPECT_TRUE(
        run("DeleteFile(\"<PROMPT t f d CONTINUE>\"); WriteTextToFile(\"after.txt\", x);", &error));
    EXPECT_TRUE(dir.exists("after.txt"));

    platform::MessageLoop& loop = platform::MessageLoop::main();
    int exits = 0;
    platform::WindowHandle w = loop.registerWindow([&](uint32_t msg, intptr_t, intptr_t) {
        if (msg == kExitProgramMessage) ++exits;
        return intptr_t(0);
    });
    platform::WindowHandle before = loop.mainWindow();
    loop.setMainWindow(w);
    EXPECT_TRUE(run("ExitProgram;"));
    loop.processPending();
    loop.setMainWindow(before);
    loop.unregisterWindow(w);
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace kx::auxtest
