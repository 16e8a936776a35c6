// Script state and statements, and model-field substitution in texts and
// file names.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "objects/auxfile/ScriptState.hpp"

namespace kx::test {
namespace {

std::vector<std::string>& applied() {
    static std::vector<std::string> v;
    return v;
}

// A command that records its argument; "stop" asks the script to stop.
class NoteAction : public TScriptAction {
  public:
    std::string what;
    const TScriptActionClass& actionClass() const override;
    static bool parse(NoteAction& a, TVmGenericDataModel*, const std::vector<std::string>& args,
                      bool, std::string& e) {
        if (args.empty()) e = "needs an argument";
        if (!args.empty()) a.what = args[0];
        return !args.empty();
    }
    bool Apply(TVmGenericDataModel*, std::string&) override {
        applied().push_back(what);
        if (what == "stop") SetScriptStopState(5);
        return true;
    }
};

const TScriptActionClass& NoteAction::actionClass() const {
    static const TScriptActionClassOf<NoteAction> c("Note", false);
    return c;
}

class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        static bool once = false;
        if (!once) {
            once = true;
            RegisterScriptActionClass(NoteAction().actionClass());
        }
        applied().clear();
        SetScriptIsRunning(0);
        SetScriptStopState(0);
    }
    void TearDown() override { SetScriptStopState(0); }
};

TEST_F(ScriptTest, StopStateAndAbortTest) {
    SetScriptStopState(3);
    SetScriptStopState(6);
    EXPECT_EQ(ScriptStopState(), 3);
    SetScriptIsRunning(1);
    SetScriptRunMode(TScriptSubMode::ssmPF);
    SetScriptStopState(4);
    EXPECT_TRUE(ScriptAbort(TScriptSubMode::ssmPF));
    EXPECT_FALSE(ScriptAbort(TScriptSubMode::ssmCTG));
}

TEST_F(ScriptTest, StatementsRunUntilAStopRequest) {
    TVmDataModel model;
    TCircularListBoxGeneric messages(nullptr, false);
    std::string error;
    EXPECT_TRUE(
        RunScriptStatementsFromText(&model, &messages, "Note(a); // c\nNote(\"b, c\");}", error));
    EXPECT_EQ(applied(), (std::vector<std::string>{"a", "\"b, c\""}));
    EXPECT_EQ(messages.Item(0), "Script: Note(a); // c");
    applied().clear();
    EXPECT_TRUE(RunScriptStatementsFromText(&model, nullptr, "Note(stop); Note(after);}", error));
    EXPECT_EQ(applied(), std::vector<std::string>{"stop"});
    EXPECT_EQ(ScriptStopState(), 1);
    EXPECT_TRUE(error.empty());
}

TEST_F(ScriptTest, UnknownCommandsParseErrorsAndModelLoads) {
    TVmDataModel model;
    std::string error;
    EXPECT_FALSE(RunScriptStatementsFromText(&model, nullptr, "Nothing(1);}", error));
    EXPECT_EQ(error, "Unknown script command \"Nothing\".");
    // A parse error without a message list answers false alone; with one,
    // the reason is logged and handed back.
    EXPECT_FALSE(RunScriptStatementsFromText(&model, nullptr, "Note(1", error));
    EXPECT_EQ(error, "");
    TCircularListBoxGeneric messages(nullptr, false);
    EXPECT_FALSE(RunScriptStatementsFromText(&model, &messages, "Note(1", error));
    EXPECT_NE(error.find("Error in script statements definition"), std::string::npos);
    ASSERT_EQ(messages.ItemsCount(), 1);
    EXPECT_EQ(messages.Item(0), error);
    // Validation of the text reports the parse error in any case.
    EXPECT_FALSE(ValidateScriptStatementsFromText(&model, "Note(1", error));
    EXPECT_NE(error.find("Error in script statements definition"), std::string::npos);
    // An empty list validates to false (nothing was checked) and runs.
    EXPECT_FALSE(ValidateScriptStatementsFromText(&model, "}", error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(RunScriptStatementsFromText(&model, nullptr, "}", error));
    model.ReadingCompleteModelFromAUX = true;
    EXPECT_FALSE(ValidateScriptStatementsFromText(&model, "Note(1);}", error));
    EXPECT_NE(error.find("complete model"), std::string::npos);
    model.ReadingCompleteModelFromAUX = false;
    SetScriptStopState(5);
    EXPECT_FALSE(ValidateScriptStatementsFromText(&model, "Note(1);}", error));
    SetScriptIsRunning(1);
    SetScriptStopState(4);
    EXPECT_FALSE(RunScriptStatementsFromText(&model, nullptr, "Note(x);}", error));
    EXPECT_EQ(error, "Script commands aborted.");
    SetScriptIsRunning(4);
    EXPECT_TRUE(RunScriptStatementsFromText(&model, nullptr, "Note(x);}", error));
}

TEST(ModelFieldSubstitution, TokensAreReplacedOrDropped) {
    ensureRegistered();
    TestModel model;
    TGen* g = model.addGen(5, "1");
    g->SetCustomString(0, "Unit A");
    EXPECT_EQ(model.ModifyStringWithSpecial("x@modelfield  <Gen '5' '1' CustomString>y", false),
              "xUnit Ay");
    EXPECT_EQ(
        model.ModifyStringWithSpecial(
            "@MODELFIELD<\"Gen\" 5 1 CustomString>-@MODELFIELD<Gen 5 1 GenNumber:3:0>", false),
        "Unit A-  5");
    // A token that names nothing disappears; a token right behind it is
    // still replaced.
    EXPECT_EQ(model.ModifyStringWithSpecial(
                  "a@MODELFIELD<Gen 9 9 GenID>@MODELFIELD<Gen 5 1 GenNumber:1:0>b", false),
              "a5b");
    EXPECT_EQ(model.ModifyStringWithSpecial("a@MODELFIELD x<Gen 5 1 GenID>", false),
              "a@MODELFIELD x<Gen 5 1 GenID>");
    EXPECT_EQ(model.ModifyStringWithSpecial("@MODELFIELD<Gen 5 '1' \"Gen>ID\">", false), "");
}

TEST(ModelFieldSubstitution, FileNamesStayInTheirFolder) {
    ensureRegistered();
    TestModel model;
    TGen* g = model.addGen(5, "1");
    g->SetCustomString(0, "Unit:A");
    EXPECT_EQ(model.ModifyStringWithSpecial("/out/r_@MODELFIELD<Gen 5 1 CustomString>.txt", true),
              "/out/r_Unit_A.txt");
    for (const char* evil : {"../../etc/passwd", "/etc/passwd", "..", "a/../../b", "..\\..\\x"}) {
        g->SetCustomString(0, evil);
        std::string result;
        try {
            result = model.ModifyStringWithSpecial("/out/@MODELFIELD<Gen 5 1 CustomString>", true);
        } catch (const Exception&) {
            continue;
        }
        EXPECT_EQ(result.rfind("/out/", 0), 0u) << evil;
        EXPECT_EQ(result.find('/', 5), std::string::npos) << evil << " -> " << result;
        EXPECT_NE(result.substr(5), "..") << evil;
    }
    EXPECT_TRUE(TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(
        "/out/@MODELFIELD<Gen \"a<b\">.txt", false));
    EXPECT_FALSE(TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(
        "/out/@MODELFIELD<Gen 5.txt", false));
    EXPECT_FALSE(
        TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial("/out/a*.txt", false));
    EXPECT_TRUE(TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial("/out/a*.txt", true));
}

}  // namespace
}  // namespace kx::test
