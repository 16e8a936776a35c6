#include <gtest/gtest.h>

#include <future>
#include <thread>
#include "AuxFixture.hpp"

#include "core/numeric/DenseMatrix.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/io/Stream.hpp"
#include "objects/automation/Automation.hpp"
#include "objects/automation/AutomationData.hpp"
#include "objects/automation/AutomationFactory.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "platform/Settings.hpp"
#include "platform/TempFolder.hpp"

namespace kx::auxtest {
namespace {

class TestHost : public IAutomationHost {
  public:
    TVmGenericDataModel* model = nullptr;
    TVmGenericDataModel* GetGlobalCase() override { return model; }
    std::string caseFolder;
    std::string CaseDirectory() override { return caseFolder; }
    bool statusSet = false;
    bool CaseStatusSet() override { return statusSet; }
    // The case file a client handed over, and the one that is saved.
    std::vector<uint8_t> opened;
    std::vector<uint8_t> saved;
    std::string OpenCaseFromStream(TStream& s) override {
        opened.assign(static_cast<std::size_t>(s.Size() - s.Position()), 0);
        if (!opened.empty()) s.Read(opened.data(), opened.size());
        return std::string();
    }
    bool SaveCaseToStream(TStream& s) override {
        if (!saved.empty()) s.Write(saved.data(), saved.size());
        return true;
    }
    // The answer to a results request: header lines and a matrix or none.
    bool answerResults = false;
    std::vector<std::string> resultHeader;
    std::vector<std::vector<double>> resultRows;
    std::vector<std::string> requested;
    void TSResultsRequest(TTSResultsInputParams& p) override {
        if (!answerResults) return IAutomationHost::TSResultsRequest(p);
        requested = *p.plotAndObjFieldList;
        p.Header = std::make_unique<std::vector<std::string>>(resultHeader);
        p.TSResults = std::make_unique<TVmFullMatrix>(
            "r", false, static_cast<int32_t>(resultRows.size()),
            resultRows.empty() ? 0 : static_cast<int32_t>(resultRows[0].size()));
        for (std::size_t i = 0; i < resultRows.size(); ++i)
            for (std::size_t j = 0; j < resultRows[i].size(); ++j)
                p.TSResults->SetValue(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1),
                                      resultRows[i][j]);
    }
};

class AutomationTest : public AuxTest {
  protected:
    void SetUp() override {
        AuxTest::SetUp();
        model.add(1, "A", "First", 10.5);
        model.add(2, "B", "Second", 20.25);
        host.model = &model;
    }
    void TearDown() override {
        TandrilUIHidden = false;
        AuxTest::TearDown();
    }
    static TAutoVariant names(std::vector<std::string> n) {
        std::vector<TAutoVariant> v(n.begin(), n.end());
        return TAutoVariant::list(std::move(v));
    }
    TestHost host;
    // A lock name of this process, so that parallel test programs never wait
    // for one another.
    TCorvaneAuto automation{host, "kx automation test " + std::to_string(::getpid())};
};

TEST_F(AutomationTest, ParametersAreReadAndWrittenByKeyValues) {
    TAutoVariant r =
        automation.GetParameters("AuxPart", names({"PartNumber", "PartID", "PartName", "PartMW"}),
                                 names({"1", "A", "", ""}));
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(0).toText(), "");
    const TAutoVariant& values = r.at(1);
    EXPECT_EQ(values.at(0).toText(), "1");
    EXPECT_EQ(values.at(2).toText(), "First");
    EXPECT_EQ(textutil::trim(values.at(3).toText()), "10.50000000");

    r = automation.GetParameters("AuxPart", names({"PartNumber", "PartID"}), names({"9", "Z"}));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0).toText(), "GetParameters: Object not found");
    r = automation.GetParameters("Nothing", names({"PartNumber"}), names({"9"}));
    EXPECT_EQ(r.at(0).toText(), "GetParameters: Object type Nothing not recognized");

    // Changes: creation only while CreateIfNotFound is set.
    r = automation.ChangeParameters("AuxPart", names({"PartNumber", "PartID", "PartMW"}),
                                    names({"3", "C", "7.5"}));
    EXPECT_NE(r.at(0).toText(), "");
    EXPECT_EQ(model.find(3, "C"), nullptr);
    automation.SetCreateIfNotFound(true);
    r = automation.ChangeParameters("AuxPart", names({"PartNumber", "PartID", "PartMW"}),
                                    names({"3", "C", "7.5"}));
    EXPECT_EQ(r.at(0).toText(), "");
    ASSERT_NE(model.find(3, "C"), nullptr);
    EXPECT_DOUBLE_EQ(model.find(3, "C")->mw, 7.5);
    r = automation.ChangeParameters("AuxPart", names({"PartNumber", "PartID"}),
                                    names({"3", "C", "extra"}));
    EXPECT_EQ(r.at(0).toText(),
              "ChangeParameters: Number of fields and number of values given are not equal");
    automation.SetCreateIfNotFound(false);
    // A refused value is the call's error text; the other values are written.
    r = automation.ChangeParameters("AuxPart",
                                    names({"PartNumber", "PartID", "PartMW", "PartName"}),
                                    names({"3", "C", "3000000", "Third"}));
    EXPECT_EQ(r.at(0).toText(), "ChangeParameters: MW 3000000 is out of range.");
    EXPECT_EQ(model.find(3, "C")->name, "Third");
    EXPECT_DOUBLE_EQ(model.find(3, "C")->mw, 7.5);

    TAutoVariant lists = TAutoVariant::list(
        {names({"1", "A", "1"}), names({"8", "H", "2"}), names({"2", "B", "3"})});
    r = automation.ChangeParametersMultipleElement(
        "AuxPart", names({"PartNumber", "PartID", "PartMW"}), lists);
    EXPECT_EQ(r.at(0).toText(),
              "ChangeParametersMultipleElement: Error in object (1): Object not found. \r\n");
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 1.0);
    EXPECT_DOUBLE_EQ(model.find(2, "B")->mw, 3.0);
    r = automation.ChangeParametersMultipleElementFlatInput(
        "AuxPart", names({"PartNumber", "PartID", "PartMW"}), 2, names({"1", "A", "5", "2", "B"}));
    EXPECT_EQ(r.at(0).toText(),
              "ChangeParametersMultipleElementFlatInput: The number of objects "
              "variable does not match with the actual number of objects passed");
}

TEST_F(AutomationTest, ListsAndRectangularReads) {
    TAutoVariant r = automation.GetParametersMultipleElementRect(
        "AuxPart", names({"PartNumber", "PartName"}), "");
    ASSERT_EQ(r.count(), 2);
    const TAutoVariant& rect = r.at(1);
    EXPECT_EQ(rect.dimensions(), 2);
    EXPECT_EQ(rect.count(1), 2);
    EXPECT_EQ(rect.at(1, 1).toText(), "Second");

    r = automation.ListOfDevices("AuxPart", "");
    EXPECT_EQ(r.at(0).toText(), "");
    const TAutoVariant& keys = r.at(1);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(1).kind(), TAutoVariant::Kind::Int32);
    EXPECT_EQ(keys.at(1).at(1).toText(), "B");

    TAutoVariant flat = automation.GetParametersMultipleElementFlatOutput(
        "AuxPart", names({"PartNumber", "PartName", "PartID"}), TAutoVariant(""));
    ASSERT_EQ(flat.count(), 9);
    EXPECT_EQ(flat.at(1).toText(), "2");
    EXPECT_EQ(flat.at(2).toText(), "3");
    EXPECT_EQ(flat.at(7).toText(), "Second");
    EXPECT_EQ(automation.GetFieldMaxLocation("AuxPart", "PartMW"), 0);
    EXPECT_EQ(automation.GetFieldMaxLocation("AuxPart", "Nonsense"), -1);
}

TEST_F(AutomationTest, ScriptCommandsAndRecordedMessages) {
    TAutoVariant r = automation.RunScriptCommand("SetData(AuxPart, [PartMW], [3], ALL)");
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_DOUBLE_EQ(model.find(2, "B")->mw, 3.0);
    std::string error;
    // An empty command reads as ";" and fails to parse; the parser's reason
    // goes through the program's message log to the client.
    {
        TCircularListForm form(nullptr, true, false);
        MessageLogForm = &form;
        bool ok = automation.RunScriptCommandWithStatus("", error);
        MessageLogForm = nullptr;
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("identifier expected"), std::string::npos);
    }
    EXPECT_FALSE(automation.RunScriptCommandWithStatus("Bogus;", error));
    EXPECT_EQ(error, "Unknown script command \"Bogus\".");
    r = automation.RunScriptCommand("Bogus");
    EXPECT_EQ(r.at(0).toText(), "RunScriptCommand: Unknown script command \"Bogus\".");

    // A box that a call would show while the interface is hidden becomes the
    // call's error text; the next call starts with an empty record.
    automation.SetUserInterfaceVisible(false);
    dir.write("box.aux", "DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n");
    ShowMessageDlg("something happened", platform::mtInformation, platform::mbOK, 0, platform::mrOk,
                   true);
    EXPECT_EQ(TandrilMessageList.Count(), 1);
    r = automation.ProcessAuxFile(dir.file("box.aux"));
    EXPECT_EQ(r.at(0).toText(), "");
    r = automation.ProcessAuxFile("missing.aux");
    EXPECT_EQ(r.at(0).toText(), "ProcessAuxFile: File missing.aux not found");

    host.model = nullptr;
    r = automation.RunScriptCommand("SetData(AuxPart, [PartMW], [3], ALL);");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0).toText(), "RunScriptCommand: Power system case not loaded");
    EXPECT_EQ(
        automation.GetParameters("AuxPart", names({"PartNumber"}), names({"1"})).at(0).toText(),
        "GetParameters: Power system case not loaded");
}

TEST_F(AutomationTest, AuxiliaryFilesFromTheAutomationObject) {
    TAutoVariant r = automation.WriteAuxFile("w.aux", "", "AuxPart", false, TAutoVariant("ALL"));
    EXPECT_EQ(r.at(0).toText(), "WriteAuxFile: You must specify a field list or the string 'all'.");
    r = automation.WriteAuxFile("w.aux", "", "AuxPart", false, names({"PartNumber", "PartID"}));
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_EQ(dir.read("w.aux").substr(0, 34), "DATA (AuxPart, [PartNumber,PartID]");
    std::string before = dir.read("w.aux");
    r = automation.WriteAuxFile("w.aux", "", "AuxPart", false, names({"PartNumber", "PartID"}));
    EXPECT_EQ(r.at(0).toText(),
              "WriteAuxFile: Append set to false yet file already exists.  Aborting.");
    EXPECT_EQ(dir.read("w.aux"), before);
}

TEST_F(AutomationTest, CaseFileMethodsSayTheyAreNotAvailable) {
    EXPECT_EQ(automation.OpenCase("x.pwb").at(0).toText(),
              "OpenCase: Opening a case is not available in this program yet.");
    // A data model that is not a case cannot store a state.
    EXPECT_THROW(automation.SaveState(), Exception);
    // The argument checks come before the answer that the facility is missing.
    dir.write("here.pwb", "x");
    struct Case {
        TAutoVariant result;
        const char* error;
    };
    const Case cases[] = {
        {automation.SaveCase("here.pwb", TAutoVariant(), false),
         "SaveCase: File here.pwb exists; will not be overwritten"},
        {automation.SaveCase("here.pwb", TAutoVariant(), true),
         "SaveCase: Saving a case is not available in this program yet."},
        {automation.SaveCase("/proc/none/x.pwb", TAutoVariant(), true),
         "SaveCase: Windows has prevented us from writing to the file /proc/none/x.pwb. Verify "
         "your write priviledges."},
        {automation.OpenCaseType("gone.raw", "PTI", TAutoVariant::omitted()),
         "OpenCaseType: File gone.raw not found"},
        {automation.OpenCaseType("here.pwb", "PWB", TAutoVariant::omitted()),
         "OpenCaseType: Opening a case is not available in this program yet."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.result.count(), 1);
        EXPECT_EQ(c.result.at(0).toText(), c.error);
    }
    TAutoVariant info = automation.GetComputerInformation();
    EXPECT_EQ(info.at(0).toText(), "");
    EXPECT_GT(std::stoll(info.at(1).at(0).toText()), 0);
    automation.SetCurrentDir(dir.path());
    EXPECT_EQ(automation.CurrentDir(), dir.path());
}

// A host that takes the case-file requests: it records them and answers
// the text it is given.
class RecordingHost : public TestHost {
  public:
    std::vector<std::vector<std::string>> requests;
    std::string answer;
    std::string OpenCase(const std::string& file) override { return take({"open", file}); }
    std::string OpenCaseType(const std::vector<std::string>& request) override {
        return take(request);
    }
    std::string SaveCase(const std::string& file, const std::string& format) override {
        return take({"save", file, format});
    }
    std::string CaseRequest() override { return take({"case"}); }

  private:
    std::string take(std::vector<std::string> request) {
        requests.push_back(std::move(request));
        if (!box.empty())
            ShowMessageDlg(box, platform::mtError, platform::mbOK, 0, platform::mrOk, true);
        return answer;
    }

  public:
    // A message box that the request shows.
    std::string box;
};

TEST_F(AutomationTest, CaseFileRequestsGoToTheHost) {
    RecordingHost rec;
    rec.model = &model;
    TCorvaneAuto a{rec, "kx automation test " + std::to_string(::getpid())};
    dir.write("here.pwb", "x");
    const std::string here = dir.file("here.pwb");
    TAutoVariant options = TAutoVariant::list({TAutoVariant("opt1"), TAutoVariant(int32_t{2})});

    // The arguments each request carries.
    EXPECT_EQ(a.OpenCaseType("here.pwb", "PTI", TAutoVariant::omitted()).at(0).toText(), "");
    EXPECT_EQ(a.OpenCaseType("here.pwb", "PTI", TAutoVariant()).at(0).toText(), "");
    EXPECT_EQ(a.OpenCaseType("here.pwb", "PTI", options).at(0).toText(), "");
    EXPECT_EQ(a.OpenCaseType("here.pwb", "PTI", TAutoVariant("v")).at(0).toText(), "");
    EXPECT_EQ(a.SaveCase("here.pwb", TAutoVariant::omitted(), true).at(0).toText(), "");
    EXPECT_EQ(a.SaveCase("new.pwb", TAutoVariant("PWB"), false).at(0).toText(), "");
    EXPECT_EQ(a.OpenCase("here.pwb").at(0).toText(), "");
    EXPECT_EQ(a.CaseRequest().at(0).toText(), "");
    const std::vector<std::vector<std::string>> expected{
        {here, "PTI"},      {here, "PTI"},      {here, "PTI", "opt1", "2"},
        {here, "PTI", "v"}, {"save", here, ""}, {"save", dir.file("new.pwb"), "PWB"},
        {"open", here},     {"case"},
    };
    EXPECT_EQ(rec.requests, expected);

    // Refusals before any request: an existing file kept, a missing file, no
    // case for CaseRequest, an option that is no text.
    rec.requests.clear();
    EXPECT_EQ(a.SaveCase("here.pwb", TAutoVariant(), false).at(0).toText(),
              "SaveCase: File here.pwb exists; will not be overwritten");
    EXPECT_EQ(a.OpenCaseType("gone.raw", "PTI", TAutoVariant()).at(0).toText(),
              "OpenCaseType: File gone.raw not found");
    TAutoVariant nested = TAutoVariant::list({TAutoVariant::list({TAutoVariant("x")})});
    EXPECT_EQ(a.OpenCaseType("here.pwb", "PTI", nested).at(0).toText().substr(0, 25),
              "OpenCaseType: Exception: ");
    rec.model = nullptr;
    EXPECT_EQ(a.CaseRequest().at(0).toText(), "");
    EXPECT_TRUE(rec.requests.empty());

    // The host's text is the error text as it is; without one, a box shown
    // during the call with the interface hidden is, and one recorded before
    // the call is not.
    rec.model = &model;
    rec.answer = "The case could not be read";
    EXPECT_EQ(a.OpenCase("here.pwb").at(0).toText(), "The case could not be read");
    rec.answer.clear();
    a.SetUserInterfaceVisible(false);
    rec.box = "The case file is damaged";
    EXPECT_EQ(a.OpenCase("here.pwb").at(0).toText(), "The case file is damaged");
    EXPECT_EQ(TandrilMessageList.Count(), 0);
    rec.box.clear();
    TandrilMessageList.Add("before the call");
    EXPECT_EQ(a.OpenCase("here.pwb").at(0).toText(), "");
}

// A case that keeps one stored state and a header.
class StateCase : public TVmDataModel {
  public:
    int stores = 0;
    int restores = 0;
    bool stored = false;
    TVmCaseStatus status = TVmCaseStatus::csSolved;
    void TandrilStoreCase() override {
        ++stores;
        stored = true;
    }
    bool TandrilStateHasBeenStored() const override { return stored; }
    bool TandrilRestoreCase(std::string&) override {
        ++restores;
        return true;
    }
    std::vector<std::string> GetCaseHeader() const override { return {"Case A", "line 2"}; }
    TVmCaseStatus GetCaseStatus() const override { return status; }
};

TEST_F(AutomationTest, CaseStateAndHeaderOfTheOpenCase) {
    StateCase c;
    struct CaseHost : IAutomationHost {
        TVmGenericDataModel* model = nullptr;
        TVmGenericDataModel* GetGlobalCase() override { return model; }
    } caseHost;
    TCorvaneAuto a{caseHost, "kx automation test " + std::to_string(::getpid())};

    // No case.
    EXPECT_EQ(a.SaveState().at(0).toText(),
              "SaveState: Power system not loaded, so state could not be saved.");
    EXPECT_EQ(a.LoadState().at(0).toText(), "LoadState: Power system not loaded");
    EXPECT_EQ(a.GetCaseHeader("").at(0).toText(), "GetCaseHeader: No case open");

    caseHost.model = &c;
    EXPECT_EQ(a.LoadState().at(0).toText(), "LoadState: State hasn't been previously stored.");
    EXPECT_EQ(c.restores, 0);
    EXPECT_EQ(a.SaveState().at(0).toText(), "");
    EXPECT_EQ(a.LoadState().at(0).toText(), "");
    EXPECT_EQ(c.stores, 1);
    EXPECT_EQ(c.restores, 1);

    TAutoVariant h = a.GetCaseHeader("");
    ASSERT_EQ(h.count(), 2);
    EXPECT_EQ(h.at(0).toText(), "");
    ASSERT_EQ(h.at(1).count(), 2);
    EXPECT_EQ(h.at(1).at(1).toText(), "line 2");
    // The header is read without touching the recorded messages.
    TandrilMessageList.Add("kept");
    EXPECT_EQ(a.GetCaseHeader("").count(), 2);
    EXPECT_EQ(TandrilMessageList.Count(), 1);
    TandrilMessageList.Clear();
    c.status = TVmCaseStatus::csNone;
    EXPECT_EQ(a.GetCaseHeader("").at(0).toText(), "GetCaseHeader: No case open");
    EXPECT_EQ(a.GetCaseHeader("x.pwb").count(), 1);
}

TEST_F(AutomationTest, ScriptCommandsReadAsTheBodyOfAScriptBlock) {
    const std::pair<const char*, const char*> cases[] = {
        {"SetData(a);", "SetData(a);}"},
        {"SetData(a)", "SetData(a);}"},
        {"  SetData(a)  ", "SetData(a);}"},
        {"", ";}"},
    };
    for (const auto& [command, text] : cases)
        EXPECT_EQ(TCorvaneAuto::ScriptBlockText(command), text) << command;
}

TEST_F(AutomationTest, FilterReadsAndRowChanges) {
    model.add(3, "C", "Third", 30);
    // Field-major: one inner array a field, one entry an object.
    TAutoVariant r = automation.GetParametersMultipleElement(
        "AuxPart", names({"PartNumber", "PartName"}), TAutoVariant(""));
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(0).toText(), "");
    ASSERT_EQ(r.at(1).count(), 2);
    EXPECT_EQ(r.at(1).at(0).count(), 3);
    EXPECT_EQ(r.at(1).at(0).at(2).toText(), "3");
    EXPECT_EQ(r.at(1).at(1).at(1).toText(), "Second");
    // The word ALL stands for every field of the type.
    r = automation.GetParametersMultipleElement("AuxPart", names({"ALL"}), TAutoVariant(""));
    EXPECT_EQ(r.at(1).count(), automation.GetFieldListAsStrings("AuxPart").at(1).count(1));
    EXPECT_GT(r.at(1).count(), 5);
    // A failing flat read answers the one-element array with the error.
    TAutoVariant flat = automation.GetParametersMultipleElementFlatOutput(
        "AuxPart", names({"PartNumber"}), TAutoVariant("SELECTED"));
    ASSERT_EQ(flat.count(), 1);
    EXPECT_EQ(flat.at(0).toText(),
              "GetParametersMultipleElement: No data returned for type AuxPart and filter "
              "SELECTED");

    // Rows: the second names no object; the first is changed, the third not.
    TAutoVariant rows = TAutoVariant::array2(0, 2, 0, 2);
    const char* cells[3][3] = {{"1", "A", "11"}, {"9", "Z", "99"}, {"3", "C", "33"}};
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            rows.set(i, j, TAutoVariant(cells[i][j]));
    r = automation.ChangeParametersMultipleElementRect(
        "AuxPart", names({"PartNumber", "PartID", "PartMW"}), rows);
    EXPECT_EQ(r.at(0).toText(), "ChangeParametersMultipleElementRect: Object 1 not found.\r\n");
    EXPECT_DOUBLE_EQ(model.find(1, "A")->mw, 11.0);
    EXPECT_DOUBLE_EQ(model.find(3, "C")->mw, 30.0);

    // Flat input: two objects of three values; a failure keeps this
    // method's name.
    r = automation.ChangeParametersMultipleElementFlatInput(
        "AuxPart", names({"PartNumber", "PartID", "PartMW"}), 2,
        names({"2", "B", "22", "3", "C", "33"}));
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_DOUBLE_EQ(model.find(2, "B")->mw, 22.0);
    EXPECT_DOUBLE_EQ(model.find(3, "C")->mw, 33.0);
    r = automation.ChangeParametersMultipleElementFlatInput(
        "AuxPart", names({"PartNumber", "PartID", "PartMW"}), 2,
        names({"2", "B", "5", "7", "Q", "5"}));
    EXPECT_EQ(r.at(0).toText(),
              "ChangeParametersMultipleElementFlatInput: Error in object (1): Object not found. "
              "\r\n");
    EXPECT_DOUBLE_EQ(model.find(2, "B")->mw, 5.0);

    // Reading one object: an unknown name keeps the other positions; more
    // fields than values is an exception text.
    r = automation.GetParameters("AuxPart", names({"PartNumber", "PartID", "Bogus", "PartName"}),
                                 names({"2", "B", "", ""}));
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(1).at(3).toText(), "Second");
    r = automation.GetParameters("AuxPart", names({"PartNumber", "PartID", "PartName"}),
                                 names({"2", "B"}));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0).toText(), "GetParameters: Variant array index out of bounds");
}

TEST_F(AutomationTest, SpreadsheetOutputResolvesItsArgumentsFirst) {
    struct Case {
        const char* type;
        const char* filter;
        TAutoVariant fields;
        const char* error;
    };
    const Case cases[] = {
        {"Nothing", "", TAutoVariant("all"), "SendToExcel: Object type not recognized"},
        {"AuxPart", "NoSuchFilter", TAutoVariant("all"),
         "SendToExcel: Filter \"NoSuchFilter\" cannot be found."},
        // No objects: nothing to send and nothing to report.
        {"AuxPart", "SELECTED", TAutoVariant("all"), ""},
        {"AuxPart", "", names({"PartNumber"}),
         "SendToExcel: Writing to a spreadsheet is not available in this program yet."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automation.SendToExcel(c.type, c.filter, c.fields).at(0).toText(), c.error)
            << c.type << " " << c.filter;
    host.model = nullptr;
    EXPECT_EQ(automation.SendToExcel("AuxPart", "", TAutoVariant("all")).at(0).toText(),
              "SendToExcel: Power system case not loaded");
}

TEST_F(AutomationTest, FieldDescriptionsOfATypeAndOfListedFields) {
    TAutoVariant r = automation.GetFieldListAsStrings("AuxPart");
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(0).toText(), "");
    const TAutoVariant& table = r.at(1);
    ASSERT_EQ(table.dimensions(), 2);
    EXPECT_EQ(table.count(2), 5);
    // Rows by their variable name (column 4): key mark, kind.
    struct Row {
        const char* variable;
        const char* mark;
        const char* kind;
        uint16_t field;
    };
    const Row expected[] = {{"PartNumber", "*1*", "Integer", 1},
                            {"PartID", "*2*", "String", 2},
                            {"PartMW", "", "Real", 3},
                            {"PartName", "*A*", "String", 4},
                            {"PartNotes", "", "String", 5}};
    for (const Row& e : expected) {
        SCOPED_TRACE(e.variable);
        int32_t found = -1;
        for (int32_t i = 0; i < table.count(1); ++i)
            if (table.at(i, 4).toText() == e.variable) found = i;
        ASSERT_GE(found, 0);
        EXPECT_EQ(table.at(found, 0).toText(), e.mark);
        EXPECT_EQ(table.at(found, 1).toText(), FieldNameTable::VariableName(e.field));
        EXPECT_EQ(table.at(found, 2).toText(), e.kind);
    }
    EXPECT_EQ(automation.GetFieldList("AuxPart").at(1).elementType(),
              TAutoVariant::ElementType::Variant);
    EXPECT_THROW(automation.GetFieldList("Nothing"), Exception);

    r = automation.GetSpecificFieldList("AuxPart", names({"PartMW", "Bogus"}));
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(0).toText(), "");
    ASSERT_EQ(r.at(1).count(1), 1);
    EXPECT_EQ(r.at(1).at(0, 0).toText(), "PartMW");
    EXPECT_EQ(r.at(1).at(0, 1).toText(), "Part\\MW");
    EXPECT_EQ(r.at(1).at(0, 2).toText(), "MW, total");
    r = automation.GetSpecificFieldList("AuxPart", names({"Bogus"}));
    EXPECT_EQ(r.at(0).toText(), "GetSpecificFieldList: No fields have been specified");
    host.model = nullptr;
    r = automation.GetSpecificFieldList("AuxPart", names({"PartMW"}));
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_EQ(r.at(1).count(), 1);
    EXPECT_THROW(automation.GetFieldList("AuxPart"), Exception);
}

TEST_F(AutomationTest, FlatListOfDevices) {
    TAutoVariant flat = automation.ListOfDevicesFlatOutput("AuxPart", "");
    ASSERT_EQ(flat.count(), 7);
    const std::vector<std::string> expected{"", "2", "2", "1", "A", "2", "B"};
    for (int32_t i = 0; i < flat.count(); ++i)
        EXPECT_EQ(flat.at(i).toText(), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_THROW(automation.ListOfDevicesFlatOutput("AuxPart", "SELECTED"), Exception);
    // A list without objects still has one element per identifying field.
    TAutoVariant r = automation.ListOfDevices("AuxPart", "SELECTED");
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_EQ(r.at(1).count(), 2);
}

TEST_F(AutomationTest, DynamicsResultsArePackedAndUnpacked) {
    EXPECT_DOUBLE_EQ(TCustomTSDataInterface::timeFromText(" 2.5 "), 2.5);
    EXPECT_DOUBLE_EQ(TCustomTSDataInterface::timeFromText("abc"), -1);
    EXPECT_DOUBLE_EQ(TCustomTSDataInterface::timeFromText("-3"), -1);
    EXPECT_DOUBLE_EQ(TCustomTSDataInterface::timeFromText(""), -1);

    // Without a keeper of results the call says so.
    TAutoVariant r = automation.TSGetResults("fault", names({"Plot1"}), "0", "5");
    EXPECT_EQ(r.at(0).toText(),
              "TSGetResults: Reading dynamics results is not available in this program yet.");
    ASSERT_EQ(r.count(), 3);

    host.answerResults = true;
    host.resultHeader = {"Time, Bus 1 V", "s"};
    host.resultRows = {{0.0, 1.0}, {0.5, 0.98125}};
    TAutoVariant fields = TAutoVariant::array2(0, 1, 0, 1);
    fields.set(0, 0, TAutoVariant("Plot1"));
    fields.set(0, 1, TAutoVariant("Gen 1 Speed"));
    r = automation.TSGetResults("fault", fields, "0", "5");
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.at(0).toText(), "");
    EXPECT_EQ(host.requested, (std::vector<std::string>{"Plot1", "Gen 1 Speed"}));
    const TAutoVariant& header = r.at(1);
    ASSERT_EQ(header.count(1), 2);
    ASSERT_EQ(header.count(2), 2);
    EXPECT_EQ(header.at(0, 0).toText(), "Time");
    EXPECT_EQ(header.at(0, 1).toText(), "Bus 1 V");
    EXPECT_EQ(header.at(1, 0).toText(), "s");
    EXPECT_EQ(header.at(1, 1).toText(), "");
    const TAutoVariant& values = r.at(2);
    EXPECT_EQ(values.at(1, 0).toText(), "0.5");
    EXPECT_EQ(values.at(1, 1).toText(), "0.98125");
    EXPECT_EQ(values.at(0, 1).toText(), "1");

    // No rows: the header still comes back, the values are left alone.
    host.resultRows.clear();
    TCustomTSDataInterface data(&model, "fault", names({"Plot1"}), "", "");
    TAutoVariant h, v = TAutoVariant("untouched");
    EXPECT_TRUE(data.GetTheTSResults(host, h, v));
    EXPECT_EQ(data.ErrorMessage, "No data returned  ");
    EXPECT_EQ(h.count(1), 2);
    EXPECT_EQ(v.toText(), "untouched");
    // An empty contingency name asks nothing and changes nothing.
    TCustomTSDataInterface none(&model, "", names({"Plot1"}), "", "");
    host.requested.clear();
    EXPECT_FALSE(none.GetTheTSResults(host, h, v));
    EXPECT_TRUE(host.requested.empty());
    EXPECT_EQ(none.ErrorMessage, "");
}

TEST_F(AutomationTest, CaseFilesTravelAsStreams) {
    std::unique_ptr<TStream> s;
    ASSERT_EQ(automation.NewStream(s), autoresult::kOk);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), 0);

    // Exactly two blocks arrive whole.
    std::vector<uint8_t> bytes(8192);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    TMemoryStream in(bytes);
    EXPECT_EQ(automation.OpenCaseFromStream(in), autoresult::kOk);
    EXPECT_EQ(host.opened, bytes);
    TCorvaneAuto plain;
    TMemoryStream again(bytes);
    EXPECT_EQ(plain.OpenCaseFromStream(again), autoresult::kOpenRefused);

    TMemoryStream out;
    EXPECT_EQ(automation.SaveCaseToStream(out), autoresult::kNoCase);
    EXPECT_EQ(out.Size(), 0);
    host.statusSet = true;
    host.saved.assign(5000, 3);
    EXPECT_EQ(automation.SaveCaseToStream(out), autoresult::kOk);
    EXPECT_EQ(out.Bytes(), host.saved);

    int32_t id = -1;
    TMemoryStream client(std::vector<uint8_t>{'a', 'b'});
    ASSERT_EQ(automation.AddStream(client, id), autoresult::kOk);
    EXPECT_GE(id, 0);
    EXPECT_EQ(automation.RemoveStream(id), autoresult::kOk);
    EXPECT_EQ(automation.ClearAllStreams(), autoresult::kOk);
}

TEST_F(AutomationTest, ServedFilesAreLockedOneAtATimeAndDeletedOnRelease) {
    host.caseFolder = dir.path();
    dir.write("one.bin", "first");
    dir.write("two.bin", "second");
    std::shared_ptr<ICorvaneCOMData> one, two, missing;
    // A bare name is looked for in the case folder.
    ASSERT_EQ(automation.GetFileData("one.bin", one), autoresult::kOk);
    ASSERT_EQ(automation.GetFileData(dir.file("two.bin"), two), autoresult::kOk);
    EXPECT_EQ(automation.GetFileData("nope.bin", missing), autoresult::kFileMissing);
    ASSERT_NE(missing, nullptr);
    std::shared_ptr<ICorvaneCOMData> noFolder;
    EXPECT_EQ(automation.GetFileData(dir.file("no/such.bin"), noFolder),
              autoresult::kFolderMissing);

    // A missing file answers so and leaves the lock free.
    std::unique_ptr<TStream> stream;
    EXPECT_EQ(missing->GetData(stream), autoresult::kFileMissing);
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(one->GetData(stream), autoresult::kOk);
    std::string text(5, '\0');
    stream->Read(text.data(), 5);
    EXPECT_EQ(text, "first");

    // The second file waits while the first data object is held.
    auto second = std::async(std::launch::async, [&two] {
        std::unique_ptr<TStream> s2;
        return two->GetData(s2);
    });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    stream.reset();
    one.reset();
    EXPECT_EQ(second.get(), autoresult::kOk);
    EXPECT_FALSE(dir.exists("one.bin"));

    // Released without ever being read: the file goes all the same.
    std::shared_ptr<ICorvaneCOMData> temp;
    const std::string tempFile = platform::processTempFolder() + "/served.txt";
    std::ofstream(tempFile) << "x";
    EXPECT_EQ(automation.GetFileData("%TEMP%/served.txt", temp), autoresult::kOk);
    temp.reset();
    EXPECT_FALSE(std::filesystem::exists(tempFile));
}

TEST_F(AutomationTest, ProgramAndThreadInformation) {
    TAutoVariant info = automation.ProgramInformation();
    ASSERT_EQ(info.count(), 3);
    EXPECT_EQ(info.at(0).at(0).toText(), "version");
    EXPECT_EQ(info.at(0).at(1).toText(), "21");
    EXPECT_EQ(info.at(0).at(3).toText(), "21");
    EXPECT_EQ(info.at(1).at(1).toText(), "Kexon Server");
    EXPECT_TRUE(std::filesystem::exists(info.at(2).at(1).toText()));
    // Built after 2020-01-01 (day 43831).
    EXPECT_GT(automation.ProgramBuildDate(), 43831);
    EXPECT_EQ(info.at(0).at(2).toText(), std::to_string(automation.ProgramBuildDate()));

    // On a thread of its own, so that the test thread keeps its priority.
    std::thread([this] {
        EXPECT_EQ(automation.ThreadPriority(), "Normal");
        automation.SetThreadPriority("idle");
        EXPECT_EQ(automation.ThreadPriority(), "Normal");
        automation.SetThreadPriority("Idle");
        EXPECT_EQ(automation.ThreadPriority(), "Idle");
    }).join();

    EXPECT_EQ(automation.SendToExcel("AuxPart", "", TAutoVariant("x")).at(0).toText(),
              "SendToExcel: You must specify a field list or the string 'all'.");
    EXPECT_EQ(automation.SendToExcel("AuxPart", "", TAutoVariant(" ALL ")).at(0).toText(),
              "SendToExcel: Writing to a spreadsheet is not available in this program yet.");
}

TEST(AutomationSwitchesTest, ServerSwitchesAndHiddenInterface) {
    EXPECT_TRUE(StartedAsAutomationServer({"prog", "-Embedding"}));
    EXPECT_TRUE(StartedAsAutomationServer({"prog", "/automation"}));
    EXPECT_FALSE(StartedAsAutomationServer({"prog", "embedding"}));
    UserInterfaceShown() = false;
    EXPECT_TRUE(AutomationWithHiddenUI({"prog", "-EMBEDDING"}));
    UserInterfaceShown() = true;
    EXPECT_FALSE(AutomationWithHiddenUI({"prog", "-EMBEDDING"}));
    UserInterfaceShown() = false;
}

TEST(AutomationSwitchesTest, RegistrationSwitchesAndTheClassRegistration) {
    struct Case {
        std::vector<std::string> args;
        TAutomationStartMode mode;
        bool perUser;
    };
    const Case cases[] = {
        {{"prog", "/regserver"}, TAutomationStartMode::Register, false},
        {{"prog", "-REGSERVER"}, TAutomationStartMode::Register, false},
        {{"prog", "-RegServerPerUser"}, TAutomationStartMode::Register, true},
        {{"prog", "/unregserverperuser"}, TAutomationStartMode::Unregister, true},
        {{"prog", "-Embedding"}, TAutomationStartMode::Server, false},
        {{"prog", "-automation", "/regserver"}, TAutomationStartMode::Register, false},
        {{"prog", "regserver"}, TAutomationStartMode::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        TAutomationSwitches s = ParseAutomationSwitches(c.args);
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_EQ(s.perUser, c.perUser);
    }

    TempDir dir;
    platform::Settings store(dir.file("settings.ini"));
    store.writeString("Software\\Other", "keep", "yes");
    TTandrilObjectFactory::UpdateRegistry(store, true, "/opt/kexon/kexon -automation");
    const std::string classes = "Software\\Classes\\";
    const std::string clsid = TTandrilObjectFactory::kClassId;
    const std::string versioned = TTandrilObjectFactory::VersionedProgId();
    EXPECT_EQ(versioned, "Kexon.CorvaneAuto.21");
    EXPECT_EQ(store.readString(classes + versioned, ""), TTandrilObjectFactory::kDescription);
    EXPECT_EQ(store.readString(classes + versioned + "\\Clsid", ""), clsid);
    EXPECT_EQ(store.readString(classes + "CLSID\\" + clsid + "\\ProgID", ""), versioned);
    EXPECT_EQ(store.readString(classes + "CLSID\\" + clsid + "\\LocalServer32", ""),
              "/opt/kexon/kexon -automation");
    EXPECT_EQ(store.readString(classes + "CLSID\\" + clsid, "AppID"),
              TTandrilObjectFactory::kAppId);
    EXPECT_EQ(store.readString(classes + "AppID\\" + TTandrilObjectFactory::kAppId, ""), "Tandril");
    EXPECT_EQ(store.readString(classes + "AppID\\Velmora.exe", "AppID"),
              TTandrilObjectFactory::kAppId);

    TTandrilObjectFactory::UpdateRegistry(store, false, "");
    EXPECT_FALSE(store.keyExists(classes + versioned));
    EXPECT_FALSE(store.keyExists(classes + versioned + "\\Clsid"));
    EXPECT_FALSE(store.keyExists(classes + "CLSID\\" + clsid));
    EXPECT_FALSE(store.keyExists(classes + "AppID\\" + TTandrilObjectFactory::kAppId));
    EXPECT_FALSE(store.keyExists(classes + "AppID\\Velmora.exe"));
    EXPECT_EQ(store.readString("Software\\Other", "keep"), "yes");
}

TEST(AutomationVariantTest, ArraysKeepBoundsAndConvertElements) {
    TAutoVariant a = TAutoVariant::array(1, 3, TAutoVariant::ElementType::Int32);
    a.set(2, TAutoVariant("42"));
    EXPECT_EQ(a.at(2).kind(), TAutoVariant::Kind::Int32);
    EXPECT_THROW(a.at(4), Exception);
    EXPECT_THROW(a.set(1, TAutoVariant("x")), Exception);
    TAutoVariant m = TAutoVariant::array2(0, 1, 0, 2);
    m.set(1, 2, TAutoVariant(2.5));
    EXPECT_EQ(TCorvaneAuto::NormalizeArgument(m).count(), 3);
    EXPECT_EQ(m.at(1, 2).toText(), "2.5");
}

}  // namespace
}  // namespace kx::auxtest
