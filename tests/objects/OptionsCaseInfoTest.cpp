// Case-information display options: factory values, colour ranges, the
// background shade, column-heading types, font styles and the switches of
// the object base that the options carry.
#include "OptionsTestSupport.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/options/OptionsCaseInfo.hpp"

namespace kx::test {
namespace {

class CaseInfoOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        saved = objectSwitches();
        savedPrompt = ShowPromptAboutSUBDATA();
        TVmCaseInfoOptions::initFieldsFromFactory();
        opt = ApplicationOptionsClassByType(TVmAppType::vmaVmCaseInfo)->createInstance();
    }
    void TearDown() override {
        objectSwitches() = saved;
        ShowPromptAboutSUBDATA() = savedPrompt;
        CaseInfoScreenFonts().clear();
    }
    ObjectSwitches saved;
    bool savedPrompt = true;
    VmPtr<TApplicationOptions> opt;
};

TEST_F(CaseInfoOptionsTest, FactoryValuesAndSwitches) {
    EXPECT_EQ(opt->classInfo().objectName(), "CaseInfo_Options");
    EXPECT_EQ(fieldText(*opt, 613), "16734553");
    EXPECT_EQ(fieldText(*opt, 876), "16777215");
    EXPECT_EQ(fieldText(*opt, 619), "13");
    EXPECT_EQ(fieldText(*opt, 874), "Normal");
    EXPECT_EQ(fieldText(*opt, 488), "8");
    EXPECT_EQ(fieldText(*opt, 1172), "-16777197");
    EXPECT_TRUE(objectSwitches().UseNewVariableNames);
    EXPECT_EQ(fieldText(*opt, 2586, 0), "YES");
    EXPECT_TRUE(put(*opt, 2586, 1, "YES"));
    EXPECT_TRUE(objectSwitches().UseDefinedNamesInVariableNames);
    EXPECT_FALSE(put(*opt, 2586, 2, "YES"));
    EXPECT_FALSE(opt->ToggleAllow(2586, 2));
    EXPECT_EQ(opt->EnterAuthorityLevel(2586, 2), -1);
    EXPECT_TRUE(put(*opt, 4895, 0, "NO"));
    EXPECT_FALSE(ShowPromptAboutSUBDATA());
    EXPECT_EQ(opt->classInfo().SGGetFieldAvail(4895, 0), "");

    // Consolidating option lines leaves the switches as they were.
    std::string err, names, values;
    auto lines = TStringsLineSource::fromText("UseVariableName:1 SOFontSize\nNO 12\n</SUBDATA>\n");
    ConsolidateOptionsFromTextLines(*ApplicationOptionsClassByType(TVmAppType::vmaVmCaseInfo), err,
                                    lines, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(objectSwitches().UseDefinedNamesInVariableNames);
    EXPECT_EQ(fieldText(*opt, 488), "8");
}

TEST_F(CaseInfoOptionsTest, ColoursAndShade) {
    std::string msg;
    EXPECT_FALSE(putWithMessage(*opt, 1172, 0, "-16777197", msg));
    EXPECT_EQ(msg, "-16777197 is not within allowed INACTIVE color range (0 to 50331647)");
    EXPECT_TRUE(put(*opt, 615, 0, "50331647"));
    for (const char* bad : {"50331648", "-1"}) {
        EXPECT_FALSE(putWithMessage(*opt, 615, 0, bad, msg)) << bad;
        EXPECT_EQ(msg,
                  std::string(bad) + " is not within allowed Limit color range (0 to 50331647)");
    }
    EXPECT_EQ(fieldText(*opt, 615), "50331647");
    EXPECT_TRUE(put(*opt, 615, 0, "red"));  // not a number: kept, accepted
    EXPECT_EQ(fieldText(*opt, 615), "50331647");

    ASSERT_TRUE(TVmCaseInfoOptions::setBackgroundColor(16777215, msg));
    const int32_t lightShade = VmCaseInfoDefaults().BackgroundShade;
    EXPECT_EQ(lightShade, ContrastShiftColor(16777215, 0.1));
    EXPECT_LT(lightShade & 0xFF, 255);
    ASSERT_TRUE(TVmCaseInfoOptions::setBackgroundColor(0, msg));
    EXPECT_EQ(VmCaseInfoDefaults().BackgroundShade, ContrastShiftColor(0, 0.2));
    EXPECT_GT(VmCaseInfoDefaults().BackgroundShade & 0xFF, 0);
}

TEST_F(CaseInfoOptionsTest, TextForms) {
    struct Case {
        uint16_t field;
        const char* written;
        bool ok;
        const char* read;
    } cases[] = {
        {874, "1", true, "Variable"},
        {874, "Normal without highlight", true, "Normal"},
        {874, "4", false, "Normal"},
        {874, "", false, "Normal"},
        {796, "Bold, Underline", true, "BOLD UNDERLINE"},
        {796, "plain", true, ""},
        {1791, "label", true, "Label"},
        {1791, "secondary", true, "Secondary"},
        {1791, "x", true, "Primary"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(*opt, c.field, 0, c.written), c.ok) << c.written;
        EXPECT_EQ(fieldText(*opt, c.field), c.read) << c.written;
    }
    EXPECT_EQ(VmCaseInfoDefaults().ColumnHeadingTypes, 2);
    SetCaseInfoColumnHeadingsUseVariableNames(true);
    EXPECT_TRUE(CaseInfoColumnHeadingsUseVariableNames());
    EXPECT_TRUE(CaseInfoColumnHeadingsMarked());

    opt->ToggleToNext(4480, 0);
    EXPECT_TRUE(VmCaseInfoDefaults().MetricsIgnoreBlanks);
    EXPECT_FALSE(VmCaseInfoDefaults().MetricsUseAbsolute);

    // Font names: with a list of installed fonts only those are taken.
    CaseInfoScreenFonts() = {"Arial", "Tahoma"};
    std::string msg;
    EXPECT_TRUE(putWithMessage(*opt, 795, 0, "Arial", msg));
    EXPECT_FALSE(putWithMessage(*opt, 795, 0, "Wingdings 9", msg));
    EXPECT_EQ(msg, "Unknown font name");
    EXPECT_EQ(fieldText(*opt, 795), "Arial");
    TVmCaseInfoOptions::initFieldsFromFactory();
    EXPECT_EQ(fieldText(*opt, 795), "Tahoma");
}

}  // namespace
}  // namespace kx::test
