// The timed-simulation and miscellaneous options: checked setters, resets
// per case and their fields.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/options/EnvironmentOptions.hpp"
#include "objects/options/SimSimulationOptions.hpp"

namespace kx::test {
namespace {

using S = TSimSimulationOptions;
using M = TSimMiscOptions;

class SimulationOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        objectSwitches().PutDataShowMessages = false;
        S::initFieldsFromFactory();
        M::initFieldsFromFactory();
    }
    void TearDown() override {
        S::initFieldsFromFactory();
        M::initFieldsFromFactory();
    }
    SwitchesGuard guard;
};

TEST_F(SimulationOptionsTest, DaysAreZeroToSix) {
    TSimSimulationOptions o;
    EXPECT_TRUE(o.PutData(628, 0, "3"));
    EXPECT_FALSE(o.PutData(628, 0, "7"));
    EXPECT_EQ(S::values().StartDay, 3);
    std::string e;
    EXPECT_FALSE(S::setStartDay(7, e));
    EXPECT_EQ(e, "7 not a valid Starting Day setting");
    EXPECT_FALSE(S::setStartDay(-1, e));
    EXPECT_EQ(e, "-1 not a valid Starting Day setting");
    EXPECT_TRUE(S::setStartDay(0, e));
    EXPECT_TRUE(S::setStartDay(6, e));
    EXPECT_FALSE(S::setEndDay(9, e));
    EXPECT_EQ(e, "9 not a valid End Day setting");
    EXPECT_EQ(o.SGGetField(628, 0, 3, 0), "  6");
}

TEST_F(SimulationOptionsTest, TimesStayWithinAWeek) {
    TSimSimulationOptions o;
    std::string e;
    EXPECT_FALSE(S::setEndTime(604800, e));
    EXPECT_EQ(e, "Invalid End Time");
    EXPECT_DOUBLE_EQ(S::values().EndTime, 86399);
    EXPECT_TRUE(S::setEndTime(604799.9, e));
    EXPECT_FALSE(S::setStartTime(-0.5, e));
    EXPECT_EQ(e, "Invalid Start Time");
}

TEST_F(SimulationOptionsTest, PositiveAndNonNegativeReals) {
    TSimSimulationOptions o;
    EXPECT_FALSE(o.PutData(629, 0, "0"));  // TimeSpeedUp
    EXPECT_FALSE(o.PutData(633, 0, "0"));  // FreqModel
    EXPECT_FLOAT_EQ(S::values().SpeedUp, 60.0f);
    EXPECT_DOUBLE_EQ(S::values().SysNominalFrequency, 60.0);
    EXPECT_TRUE(o.PutData(750, 0, "0"));
    EXPECT_TRUE(o.PutData(632, 0, "0"));
    EXPECT_TRUE(o.PutData(748, 0, "0"));
    EXPECT_FALSE(o.PutData(750, 0, "-1"));
    EXPECT_FLOAT_EQ(S::values().TapDelay, 0.0f);
    // Not a number: the present value is written back.
    EXPECT_TRUE(o.PutData(629, 0, "fast"));
    EXPECT_FLOAT_EQ(S::values().SpeedUp, 60.0f);
    EXPECT_EQ(o.SGGetField(633, 0, 6, 2), " 60.00");
}

TEST_F(SimulationOptionsTest, OpeningACaseResetsOnlyTheCaseSpecificFields) {
    std::string e;
    ASSERT_TRUE(S::setSpeedUp(5, e));
    ASSERT_TRUE(S::setBlocksTransactions(2.5f, e));
    ASSERT_TRUE(S::setCurrentTime(100, e));
    S::values().TimeStepCSVFileDefault = "steps.csv";
    M::values().TemplateDefCaseTemp = "t.vmt";
    M::values().EnforceRampLimits = true;
    ResetCaseSpecificOptionsOfAllTools();
    EXPECT_FLOAT_EQ(S::values().SpeedUp, 60.0f);
    EXPECT_FLOAT_EQ(S::values().BlocksTransactions, 2.5f);
    EXPECT_DOUBLE_EQ(S::values().CurrentTime, 100);
    EXPECT_EQ(S::values().TimeStepCSVFileDefault, "steps.csv");
    EXPECT_EQ(M::values().TemplateDefCaseTemp, "t.vmt");
    EXPECT_FALSE(M::values().EnforceRampLimits);
    S::initFieldsFromFactory();
    EXPECT_FLOAT_EQ(S::values().BlocksTransactions, 0.5f);
    EXPECT_EQ(S::values().TimeStepCSVFileDefault, "steps.csv");
}

TEST_F(SimulationOptionsTest, FieldsOfferedAndToggled) {
    const ClassInfo& s = TSimSimulationOptions::Class();
    EXPECT_EQ(s.objectName(), "Sim_Simulation_Options");
    EXPECT_NE(s.SGGetFieldAvail(630, 0), "");
    EXPECT_EQ(s.SGGetFieldAvail(630, 1), "");
    EXPECT_EQ(s.SGGetFieldAvail(505, 0), "");  // a root field is not offered
    const ClassInfo& m = TSimMiscOptions::Class();
    EXPECT_EQ(m.objectName(), "Sim_Misc_Options");
    EXPECT_EQ(m.SGGetFieldAvail(638, 0), "");

    TSimSimulationOptions so;
    EXPECT_EQ(so.EnterAuthorityLevel(2508, 0), 1000);
    EXPECT_TRUE(so.ToggleAllow(780, 0));
    EXPECT_FALSE(so.ToggleAllow(629, 0));
    EXPECT_EQ(so.SGGetField(780, 0, 0, 0), "YES");
    so.ToggleToNext(780, 0);
    EXPECT_EQ(so.SGGetField(780, 0, 0, 0), "NO ");
    EXPECT_TRUE(so.PutData(1400, 0, " file.tsb"));
    EXPECT_EQ(S::values().TSBFileDefault, " file.tsb");

    TSimMiscOptions mo;
    EXPECT_TRUE(mo.PutData(637, 0, "YES"));
    EXPECT_EQ(mo.SGGetField(637, 0, 0, 0), "NO ");
    EXPECT_FALSE(SimMiscDefaults().TemplateSchedules);
    EXPECT_TRUE(mo.PutData(754, 0, "YES"));
    EXPECT_TRUE(M::values().EnforceRampLimits);
    std::vector<std::string> choices;
    mo.ToggleChoices(639, 0, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"YES", "NO"}));
}

TEST_F(SimulationOptionsTest, ColoursWithinRange) {
    std::string e;
    EXPECT_EQ(SimMiscDefaults().HighColor, 16711680);
    EXPECT_EQ(SimMiscDefaults().LowColor, 255);
    EXPECT_TRUE(M::setHighColor(50331647, e));
    EXPECT_FALSE(M::setHighColor(50331648, e));
    EXPECT_EQ(e, "50331648 is not within allowed High color range (0 to 50331647)");
    EXPECT_EQ(SimMiscDefaults().HighColor, 50331647);
    EXPECT_FALSE(M::setLowColor(-1, e));
    EXPECT_EQ(e, "-1 is not within allowed Low color range (0 to 50331647)");
}

TEST_F(SimulationOptionsTest, OptionClassesByToolType) {
    // The option module's tool types: environment 10, simulation 11,
    // miscellaneous 12.
    const std::pair<int, const ClassInfo*> expected[] = {{10, &TSimEnvironmentOptions::Class()},
                                                         {11, &TSimSimulationOptions::Class()},
                                                         {12, &TSimMiscOptions::Class()}};
    for (auto [type, cls] : expected) {
        const TApplicationOptionsClass* c =
            ApplicationOptionsClassByType(static_cast<TVmAppType>(type));
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(c->info, cls) << type;
    }
}

}  // namespace
}  // namespace kx::test
