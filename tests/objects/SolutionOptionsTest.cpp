// The solution options: checked setters, resets and their fields.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/SimSolutionOptions.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::test {
namespace {

using O = TSimSolutionOptions;

class SolutionOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        O::initFieldsFromFactory();
        SetJumperThreshold(0.0002);
    }
    void TearDown() override { O::initFieldsFromFactory(); }
    SwitchesGuard guard;
};

TEST_F(SolutionOptionsTest, CheckedSetters) {
    std::string e;
    EXPECT_TRUE(O::setSolutionMethod(5, e));
    EXPECT_FALSE(O::setSolutionMethod(6, e));
    EXPECT_EQ(e, "6 not a valid Solution Method setting");
    EXPECT_FALSE(O::setSolutionMethod(-1, e));
    EXPECT_EQ(e.rfind("-1", 0), 0u);
    O::values().DCPFMode = true;
    EXPECT_EQ(O::getSolutionMethod(), 4);
    EXPECT_FALSE(O::setMaxIterations(0, e));
    EXPECT_EQ(O::values().MaxIterations, 50);
    EXPECT_TRUE(O::setZBRThreshold(0.00001, e));
    EXPECT_DOUBLE_EQ(O::getZBRThreshold(), 0.00005);
    EXPECT_TRUE(O::setIslandBasedAGCTolerance(0, e));
    EXPECT_FLOAT_EQ(O::values().IslandBasedAGCTolerance, 0.05f);
    O::setIslandBasedAGC(1, e);
    EXPECT_FALSE(O::setIslandBasedAGCTolerance(0, e));
    EXPECT_TRUE(O::setIslandBasedAGCLoadUsePowerFactor(1.0f, e));
    EXPECT_FALSE(O::setIslandBasedAGCLoadUsePowerFactor(1.01f, e));
    EXPECT_TRUE(O::setRemoteRegVarAllocationType(258, e));
    EXPECT_EQ(O::values().RemoteRegVarAllocationType, 2);
    O::setDCVarCorrLimit(true);
    EXPECT_FALSE(O::getDCVarCorrLimit());
    O::values().MessLogBusIdentifiers = 1;
    O::values().MessLogIncludeNominalVoltages = true;
    EXPECT_EQ(O::GetMessLogIDType(), TIDType::idNameKV);
    O::values().MessLogBusIdentifiers = 7;
    EXPECT_EQ(O::GetMessLogIDType(), TIDType::idNameNum);
}

TEST_F(SolutionOptionsTest, BaseChangeAndResets) {
    O::ChangePUValuesForNewSBase(100, 1000);
    EXPECT_DOUBLE_EQ(O::values().ConvergenceTol, 0.0001);
    EXPECT_FLOAT_EQ(O::values().IslandBasedAGCTolerance, 0.005f);
    EXPECT_DOUBLE_EQ(O::getZBRThreshold(), 0.002);
    O::values().MaxIterations = 3;
    O::values().SuppressAGCMessages = true;
    O::values().ColorAGCMessages = 7;
    O::resetCaseSpecificOptions();
    EXPECT_EQ(O::values().MaxIterations, 50);
    EXPECT_TRUE(O::values().SuppressAGCMessages);
    EXPECT_EQ(O::values().ColorAGCMessages, 7);
    O::initFieldsFromFactory();
    EXPECT_EQ(O::values().ColorAGCMessages, rgbColour(0, 0, 255));
    EXPECT_FLOAT_EQ(SystemMVABase(), 100.0f);
}

TEST_F(SolutionOptionsTest, FieldsReadAndWriteTheRecord) {
    O opt;
    EXPECT_EQ(opt.SGGetField(600, 2, 0, 1), "0.1");
    EXPECT_TRUE(opt.PutData(600, 2, "0.5"));
    EXPECT_DOUBLE_EQ(O::values().ConvergenceTol, 0.005);
    EXPECT_FALSE(opt.PutData(600, 2, "0"));
    EXPECT_TRUE(opt.PutData(601, 0, "YES"));
    EXPECT_FLOAT_EQ(O::values().CheckGenMVRImmediately, 9999.9f);
    EXPECT_EQ(opt.SGGetField(601, 0, 0, 0), "YES");
    opt.PutData(601, 0, "NO");
    EXPECT_EQ(opt.SGGetField(601, 0, 0, 0), "NO ");
    struct Case {
        const char* text;
        int16_t value;
    };
    for (const Case& c : {Case{"Selected Areas", 4}, Case{"Superarea/Area", 3}, Case{"s", 3},
                          Case{"SX", 0}, Case{"user", 5}}) {
        EXPECT_TRUE(opt.PutData(733, 0, c.text));
        EXPECT_EQ(O::values().LossSenseFunc, c.value) << c.text;
    }
    opt.PutData(733, 0, "   ");
    EXPECT_EQ(O::values().LossSenseFunc, 5);
    O::values().LossSenseFunc = 4;
    EXPECT_EQ(opt.SGGetField(733, 0, 0, 0), "Selected Areas");
    opt.PutData(1451, 0, "XIgnore");
    EXPECT_EQ(opt.SGGetField(1451, 0, 0, 0), "XIgnore");
    opt.PutData(1451, 0, "Q");
    EXPECT_EQ(O::values().DCPFModelType, 0);
    opt.PutData(1241, 0, "Both");
    EXPECT_EQ(O::values().MessLogBusIdentifiers, 2);
    EXPECT_TRUE(opt.PutData(1241, 0, "NO"));
    EXPECT_EQ(O::values().MessLogBusIdentifiers, 2);
    EXPECT_TRUE(opt.PutData(1431, 0, "YES"));
    EXPECT_EQ(opt.SGGetField(1431, 0, 0, 0), "NO ");
    EXPECT_EQ(opt.SGGetField(1006, 6, 0, 0), "");
    EXPECT_TRUE(opt.PutData(1006, 6, "YES"));
    EXPECT_FALSE(opt.ToggleAllow(1006, 6));
    EXPECT_EQ(opt.EnterAuthorityLevel(734, 0), -1);
    EXPECT_EQ(opt.SGGetField(734, 0, 0, 0), "RectNR");
    EXPECT_EQ(opt.SGGetField(1127, 0, 0, 0), "Rectangular Newton-Raphson");
    EXPECT_EQ(O::Class().SGGetFieldAvail(734, 0), "");
    int32_t maxLoc = 0;
    EXPECT_NE(O::Class().SGGetFieldAvail(600, 3, maxLoc), "");
    EXPECT_EQ(maxLoc, 3);
    opt.ToggleToNext(733, 0);
    EXPECT_EQ(O::values().LossSenseFunc, 5);
    opt.ToggleToNext(733, 0);
    EXPECT_EQ(O::values().LossSenseFunc, 0);
}

TEST_F(SolutionOptionsTest, SystemStateAndSecondaryApplications) {
    TSGFieldList fields;
    std::vector<std::string> texts;
    O::GetSystemStateSolutionOptions(fields, texts);
    ASSERT_EQ(fields.Count(), 29);
    O::values().MaxIterations = 7;
    O::values().EnableSSControl = false;
    O opt;
    texts[3] = "0";  // refused: no message while restoring
    opt.SetSolutionOptions(fields, texts);
    EXPECT_EQ(O::values().MaxIterations, 7);
    EXPECT_TRUE(O::values().EnableSSControl);
    std::string names = "MVABase MaxItr MaxItr", values = "100 10 20";
    O::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(names, values);
    EXPECT_EQ(names, "MaxItr");
    EXPECT_EQ(values, "10");
    // Two variable names of one field: the first pair is the override.
    std::string aliases = "PUConvergenceTol ConvergenceTol MaxItr", aliasValues = "0.1 0.2 5";
    O::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(aliases, aliasValues);
    EXPECT_EQ(aliases, "PUConvergenceTol MaxItr");
    EXPECT_EQ(aliasValues, "0.1 5");
    std::string only = "MVABase", v = "100";
    O::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(only, v);
    EXPECT_EQ(only, "");
    EXPECT_EQ(v, "");
}

TEST_F(SolutionOptionsTest, RefusedFieldWriteShowsTheSetterText) {
    std::vector<std::string> shown;
    platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return platform::mrOk;
    });
    O opt;
    objectSwitches().PutDataShowMessages = true;
    EXPECT_FALSE(opt.PutData(599, 0, "0"));
    EXPECT_FALSE(opt.PutData(600, 0, "-1"));
    // The jumper threshold refuses silently and still answers true.
    EXPECT_TRUE(opt.PutData(4378, 0, "0"));
    platform::MessageBoxGate::setMessagePresenter(nullptr);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Maximum number of iterations must be greater than 0",
                                        "Convergence tolerance must be greater than 0"}));
    EXPECT_EQ(O::values().MaxIterations, 50);
    EXPECT_DOUBLE_EQ(O::values().ConvergenceTol, 0.001);
}

TEST_F(SolutionOptionsTest, ToggleChoicesIgnoreTheLocationOfSingleLocationFields) {
    O opt;
    std::vector<std::string> ch;
    opt.ToggleChoices(981, 2, ch);
    EXPECT_EQ(ch,
              (std::vector<std::string>{"Gen Part Factors", "Area Part Factors",
                                        "Injection Group Part Factors", "Use Area/SuperArea ACE"}));
    opt.ToggleChoices(733, 1, ch);
    EXPECT_EQ(ch, (std::vector<std::string>{"YES", "NO"}));
    // Toggleable at any location, except the message switches beyond 5.
    EXPECT_TRUE(opt.ToggleAllow(593, 4));
    EXPECT_TRUE(opt.ToggleAllow(1006, 5));
    EXPECT_FALSE(opt.ToggleAllow(1006, 6));
    opt.ToggleChoices(1006, 6, ch);
    EXPECT_TRUE(ch.empty());
}

}  // namespace
}  // namespace kx::test
