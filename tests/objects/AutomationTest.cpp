#include <gtest/gtest.h>

#include "AuxFixture.hpp"
#include "core/MessageBoxes.hpp"
#include "objects/Automation.hpp"

namespace kx::auxtest {
namespace {

class TestHost : public IAutomationHost {
  public:
    TVmGenericDataModel* model = nullptr;
    TVmGenericDataModel* GetGlobalCase() override { return model; }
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
    TCorvaneAuto automation{host};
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
    EXPECT_EQ(objtext::trim(values.at(3).toText()), "10.50000000");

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
    // An empty command reads as ";" and fails to parse.
    EXPECT_FALSE(automation.RunScriptCommandWithStatus("", error));
    EXPECT_NE(error.find("identifier expected"), std::string::npos);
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
    EXPECT_NE(automation.SaveState().at(0).toText(), "");
    EXPECT_NE(automation.TSGetResults("c", TAutoVariant(), "", "").at(0).toText(), "");
    TAutoVariant info = automation.GetComputerInformation();
    EXPECT_EQ(info.at(0).toText(), "");
    EXPECT_GT(std::stoll(info.at(1).at(0).toText()), 0);
    automation.SetCurrentDir(dir.path());
    EXPECT_EQ(automation.CurrentDir(), dir.path());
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
