// The environment and simulation options as their application objects show
// them in auxiliary files and scripts: rules of single options by their
// registered names, the case reset and trying option lines on the classes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "OptionsTestSupport.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/EnvironmentOptions.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/options/SimSimulationOptions.hpp"
#include "objects/base/VariableNames.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::test {
namespace {

class EnvironmentApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TSimEnvironmentOptions::initFieldsFromFactory();
        TSimSimulationOptions::initFieldsFromFactory();
        SetGlobalOutageBlinkingInfo(std::make_unique<TVmOutageBlinkingInfo>());
        env = CaseModelGetApplication(list, TVmAppType::vmaENV);
        sim = CaseModelGetApplication(list, TVmAppType::vmaSIM);
        ASSERT_NE(env, nullptr);
        ASSERT_NE(sim, nullptr);
        platform::MessageBoxGate::setMessagePresenter([this](const platform::MessageBoxRequest& r) {
            shown.push_back(r.text);
            return platform::mrOk;
        });
        objectSwitches().PutDataShowMessages = true;
    }
    void TearDown() override {
        platform::MessageBoxGate::setMessagePresenter(nullptr);
        TSimEnvironmentOptions::initFieldsFromFactory();
        TSimSimulationOptions::initFieldsFromFactory();
    }
    bool write(TApplicationClass* app, const std::string& name, const std::string& text) {
        uint16_t f = 0;
        int32_t l = 0;
        EXPECT_TRUE(FindFieldForObjectByVariableName(app, name, f, l)) << name;
        return app->PutData(f, l, text);
    }
    std::string read(TApplicationClass* app, const std::string& name, int decimals = 0) {
        uint16_t f = 0;
        int32_t l = 0;
        EXPECT_TRUE(FindFieldForObjectByVariableName(app, name, f, l)) << name;
        return fieldText(*app, f, l, 0, decimals);
    }

    SwitchesGuard guard;
    TApplicationList list;
    TApplicationClass* env = nullptr;
    TApplicationClass* sim = nullptr;
    std::vector<std::string> shown;
};

struct RuleCase {
    bool environment;  // else the simulation options
    const char* name;
    const char* text;
    bool accepted;
    const char* readBack;
    const char* message;  // shown on refusal
};

TEST_F(EnvironmentApplicationTest, RulesOfSingleOptions) {
    const RuleCase cases[] = {
        {true, "ShowClock", "3", false, "0", "3 not a valid Clock Style setting"},
        {true, "ShowClock", "2", true, "2", ""},
        {true, "AutoSaveDelim", "a:b", false, "_", "a:b is not valid in file name"},
        {true, "AutoSaveDelim", "-", true, "-", ""},
        {true, "OnelineBlinkInterval", "2", true, "2", ""},
        {true, "KiloOrMega", "1", true, "1", ""},
        {true, "MeasurementUnits", "5", false, "0", "5 not a valid Measurement System setting"},
        {true, "OnelineSaveOnCaseSave", "Never", true, "Never", ""},
        {true, "HDBExportTranslateDC", "Always", true, "Always", ""},
        {true, "OnelineMinScreenFont", "0", false, "3.5",
         "Minimum screen font size must be greater than 0"},
        {false, "EndTime", "604800", false, "86399.0", "Invalid End Time"},
        {false, "EndTime", "604799.9", true, "604799.9", ""},
        {false, "StartDay", "7", false, "0", "7 not a valid Starting Day setting"},
        {false, "StartDay", "6", true, "6", ""},
        {false, "TimeSpeedUp", "0", false, "60.0",
         "Simulation Speedup value must be greater than 0"},
        {false, "TapDelay", "0", true, "0.0", ""},
    };
    for (const RuleCase& c : cases) {
        shown.clear();
        TApplicationClass* app = c.environment ? env : sim;
        EXPECT_EQ(write(app, c.name, c.text), c.accepted) << c.name << " " << c.text;
        EXPECT_EQ(read(app, c.name, 1), c.readBack) << c.name << " " << c.text;
        if (c.accepted) {
            EXPECT_TRUE(shown.empty()) << c.name;
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{c.message}) << c.name;
        }
    }
    EXPECT_EQ(TSimEnvironmentOptions::getBlinkingInfoInterval(), 2000);
}

TEST_F(EnvironmentApplicationTest, OpeningACaseResetsOnlyTheCaseOptions) {
    ASSERT_TRUE(write(env, "KiloOrMega", "1"));
    ASSERT_TRUE(write(env, "ShowLog", "NO"));
    ASSERT_TRUE(write(sim, "TimeSpeedUp", "5"));
    ASSERT_TRUE(write(sim, "CurrentDay", "3"));
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(read(env, "KiloOrMega"), "0");
    EXPECT_EQ(read(env, "ShowLog"), "NO");
    EXPECT_EQ(read(sim, "TimeSpeedUp", 1), "60.0");
    EXPECT_EQ(read(sim, "CurrentDay"), "3");
    InitServerOptionsFromFactory();
    EXPECT_EQ(read(env, "ShowLog"), "YES");
    EXPECT_EQ(read(sim, "CurrentDay"), "0");
}

// Captions with unit placeholders and the units of the values shown follow
// the one display-unit option, whichever path changes it.
TEST_F(EnvironmentApplicationTest, UnitCaptionsAndValuesFollowOneSetting) {
    auto expectUnits = [](bool kilo, const char* path) {
        EXPECT_EQ(ReplaceUnitPlaceholders("ppp qqq sss"), kilo ? "kW kvar kVA" : "MW Mvar MVA")
            << path;
        EXPECT_EQ(DisplayUnitsMW() + " " + DisplayUnitsMvar() + " " + DisplayUnitsMVA(),
                  kilo ? "kW kvar kVA" : "MW Mvar MVA")
            << path;
        EXPECT_EQ(DisplayPowerUnitFactor(), kilo ? 1000.0 : 1.0) << path;
    };
    expectUnits(false, "factory");
    ASSERT_TRUE(write(env, "KiloOrMega", "1"));
    expectUnits(true, "field write");
    ResetCaseSpecificOptionsForCaseOpen();
    expectUnits(false, "case reset");
    std::string e;
    ASSERT_TRUE(TSimEnvironmentOptions::setUnitsForDisplay(1, e));
    expectUnits(true, "option setter");
    TSimEnvironmentOptions::initFieldsFromFactory();
    expectUnits(false, "factory reset");

    TVmDataModel model;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kx_display_units_" + std::to_string(::getpid()) + ".aux");
    {
        std::ofstream out(file);
        out << "DATA (Sim_Environment_Options, [KiloOrMega])\n{\n1\n}\n";
    }
    std::string error;
    EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(
        file.string(), &model, TCreateIfNotFoundOption::cinfNever, nullptr, nullptr, error))
        << error;
    std::filesystem::remove(file);
    expectUnits(true, "auxiliary file");

    // Trying option lines on the class leaves the setting as it was.
    const TApplicationOptionsClass* cls = ApplicationOptionsClassByType(TVmAppType::vmaENV);
    ASSERT_NE(cls, nullptr);
    TStringsLineSource lines = TStringsLineSource::fromText("KiloOrMega\n0\n</SUBDATA>\n");
    std::string names, values;
    ConsolidateOptionsFromTextLines(*cls, error, lines, ' ', "</SUBDATA>", names, values);
    expectUnits(true, "option lines tried");
}

// Trying option lines keeps every environment value exactly, also those a
// text round trip would change (a blink interval that reads in whole
// seconds) and those held outside the record.
TEST_F(EnvironmentApplicationTest, TryingOptionLinesRestoresTheExactValues) {
    TSimEnvironmentOptions::setBlinkingInfoInterval(1499);
    TSimEnvironmentOptions::setRotateOnelinesDelay(12);
    OnelineBrowsingPath().items = {"a", "b"};
    const TApplicationOptionsClass* cls = ApplicationOptionsClassByType(TVmAppType::vmaENV);
    ASSERT_NE(cls, nullptr);
    TStringsLineSource file = TStringsLineSource::fromText(
        "OnelineBlinkInterval ShortCutRotateOnelinesDelay OnelineBrowsingPath KiloOrMega\n"
        "5 3 c 1\n</SUBDATA>\n");
    std::string error, names, values;
    ConsolidateOptionsFromTextLines(*cls, error, file, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, "");
    EXPECT_EQ(values, "5 3 c 1");
    EXPECT_EQ(TSimEnvironmentOptions::getBlinkingInfoInterval(), 1499);
    EXPECT_EQ(TSimEnvironmentOptions::getRotateOnelinesDelay(), 12);
    EXPECT_EQ(OnelineBrowsingPath().items, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TSimEnvironmentOptions::values().UnitsForDisplay, 0);

    const TApplicationOptionsClass* simCls = ApplicationOptionsClassByType(TVmAppType::vmaSIM);
    ASSERT_NE(simCls, nullptr);
    std::string e;
    ASSERT_TRUE(TSimSimulationOptions::setCurrentTime(0.123456789, e));
    TStringsLineSource simFile = TStringsLineSource::fromText("CurrentTime\n100\n</SUBDATA>\n");
    ConsolidateOptionsFromTextLines(*simCls, error, simFile, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(TSimSimulationOptions::values().CurrentTime, 0.123456789);
}

}  // namespace
}  // namespace kx::test
