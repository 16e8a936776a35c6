// Equivalencing, unit-commitment, limit-monitoring, fault and
// scheduled-action options: factory values, resets, the text forms and the
// refusals.
#include <cmath>

#include "OptionsTestSupport.hpp"
#include "core/text/DateTimeText.hpp"
#include "objects/options/OptionsEquiv.hpp"
#include "objects/options/OptionsUCFaultSA.hpp"

namespace kx::test {
namespace {

class EquivUCFaultSATest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        for (TVmAppType t : {TVmAppType::vmaEquiv, TVmAppType::vmaUC, TVmAppType::vmaLMS,
                             TVmAppType::vmaFault, TVmAppType::vmaSA})
            ApplicationOptionsClassByType(t)->initFieldsFromFactory();
        equiv = ApplicationOptionsClassByType(TVmAppType::vmaEquiv)->createInstance();
        uc = ApplicationOptionsClassByType(TVmAppType::vmaUC)->createInstance();
        lms = ApplicationOptionsClassByType(TVmAppType::vmaLMS)->createInstance();
        fault = ApplicationOptionsClassByType(TVmAppType::vmaFault)->createInstance();
        sa = ApplicationOptionsClassByType(TVmAppType::vmaSA)->createInstance();
    }
    VmPtr<TApplicationOptions> equiv, uc, lms, fault, sa;
};

TEST_F(EquivUCFaultSATest, EquivalencingOptions) {
    EXPECT_EQ(fieldText(*equiv, 1123), "99");
    EXPECT_EQ(fieldText(*equiv, 3374), "EQ");
    EXPECT_EQ(fieldText(*equiv, 857, 0, 8, 2), "2.50");
    EXPECT_EQ(fieldText(*equiv, 854), "YES");
    EXPECT_EQ(fieldText(*equiv, 1374), "YES");

    {
        // Refusals are shown even while bulk writes keep messages off.
        ShownMessages shown;
        EXPECT_FALSE(put(*equiv, 857, 0, "0"));
        EXPECT_TRUE(shown.contains("Maximum equivalence line impedance must be larger than zero."));
        EXPECT_FALSE(put(*equiv, 1123, 0, "  C"));
        EXPECT_TRUE(shown.contains("Only first two characters are significant"));
    }
    EXPECT_FLOAT_EQ(EquivDefaults().LineThreshold, 2.5f);
    EXPECT_TRUE(put(*equiv, 853, 0, "0"));
    EXPECT_TRUE(put(*equiv, 1123, 0, "ABC"));
    EXPECT_EQ(EquivDefaults().EquivLineID.get(), "AB");
    EXPECT_TRUE(put(*equiv, 3374, 0, " Q"));
    EXPECT_EQ(EquivDefaults().EquivGenID.get(), " Q");
    std::string msg;
    EXPECT_FALSE(TEquivOptions::setGenMinPUH(std::nan(""), msg));
    EXPECT_EQ(msg, "Minimum generator per unit H must be >= zero.");

    // Location 2 of the retained terminals, and a location beyond them.
    EXPECT_TRUE(put(*equiv, 1062, 2, "YES"));
    EXPECT_TRUE(EquivDefaults().RetainAreaTieLines);
    EXPECT_EQ(equiv->classInfo().SGGetFieldAvail(1062, 2), "Retain Area Ties Lines");
    EXPECT_TRUE(put(*equiv, 1062, 4, "YES"));
    EXPECT_EQ(fieldText(*equiv, 1062, 4), "");
    EXPECT_EQ(equiv->classInfo().SGGetFieldAvail(1062, 4), "");
    // Entered though not offered.
    EXPECT_EQ(equiv->classInfo().SGGetFieldAvail(3373, 0), "");
    EXPECT_TRUE(put(*equiv, 3373, 0, "YES"));
    EXPECT_TRUE(EquivDefaults().CreateDynamicEqv);
    // Not touched by a case open.
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(EquivDefaults().EquivLineID.get(), "AB");
}

TEST_F(EquivUCFaultSATest, UnitCommitmentAndLimitMonitoring) {
    std::string msg;
    EXPECT_FALSE(putWithMessage(*uc, 1396, 0, "0", msg));
    EXPECT_EQ(msg, "Timestep must be great than zero");
    EXPECT_TRUE(put(*uc, 1396, 0, "abc"));
    EXPECT_EQ(UCDefaults().TimeStep, 60);
    EXPECT_FALSE(putWithMessage(*uc, 1406, 0, "-0.1", msg));
    EXPECT_EQ(msg, "Lambda tolerance must be great than zero");
    EXPECT_TRUE(put(*uc, 1406, 0, "0.001"));
    EXPECT_FALSE(TUCOptions::setUCDualityGapTol(0, msg));
    EXPECT_FALSE(TUCOptions::setUCMaxItr(0, msg));
    EXPECT_EQ(msg, "Maximum iterations must be great than zero");
    EXPECT_TRUE(put(*uc, 1415, 0, "NO"));
    EXPECT_TRUE(put(*lms, 715, 0, "YES"));
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_FLOAT_EQ(UCDefaults().LambdaTolerance, 0.1f);
    EXPECT_TRUE(UCDefaults().StoreTPGenProfit);
    EXPECT_TRUE(TLimMonOptions::getNoRadial());
}

TEST_F(EquivUCFaultSATest, FaultOptions) {
    struct Case {
        uint16_t field;
        const char* written;
        const char* read;
    } cases[] = {
        {3166, "IEC-909", "IEC-909"},
        {3166, "flat", "IEC-909"},
        {3166, " Flat", "IEC-909"},
        {3166, "Use", "Use Existing Volts"},
        {3166, "", "Use Existing Volts"},
        {3169, "All", "All Seq 0"},
        {3169, "+", "+ Seq 0"},
        {3169, "x", "+ Seq 0"},
        {3169, "N", "Normal"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(put(*fault, c.field, 0, c.written)) << c.written;
        EXPECT_EQ(fieldText(*fault, c.field), c.read) << c.written;
    }
    fault->ToggleToNext(3166, 0);
    EXPECT_EQ(fieldText(*fault, 3166), "Use Existing Volts");
    put(*fault, 3166, 0, "Flat Classic");
    fault->ToggleToNext(3166, 0);
    EXPECT_EQ(fieldText(*fault, 3166), "Solved PF");
    fault->ToggleToNext(3169, 0);
    fault->ToggleToNext(3169, 0);
    fault->ToggleToNext(3169, 0);
    EXPECT_EQ(fieldText(*fault, 3169), "Normal");
    fault->ToggleToNext(3169, 0);
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(fieldText(*fault, 3169), "+ Seq 0");
    TFaultOptions::initFieldsFromFactory();
    EXPECT_EQ(FaultDefaults().PreFaultProfile, TPreFaultProfileType::pfpSolved);
}

TEST_F(EquivUCFaultSATest, ScheduledActionTimesAndUnits) {
    using SA = TScheduledActionsOptions;
    auto& d = ScheduledActionsDefaults();
    EXPECT_EQ(sa->classInfo().objectName(), "ScheduledActions_Options");
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_DOUBLE_EQ(d.EndTime - d.StartTime, 7.0);
    EXPECT_DOUBLE_EQ(d.StartTime, std::floor(d.StartTime));

    EXPECT_TRUE(put(*sa, 4561, 0, "03/07/2024 14:05"));
    EXPECT_EQ(fieldText(*sa, 4561), "03/07/2024 14:05");
    std::string msg;
    EXPECT_FALSE(putWithMessage(*sa, 4562, 0, "someday", msg));
    EXPECT_EQ(msg, "someday is not a recognized datetime format.");
    EXPECT_EQ(fieldText(*sa, 4562), "01/01/0001 00:00");

    // Writing a unit keeps the shown number; toggling keeps the duration.
    SA::storeResolution(2, 2);
    EXPECT_TRUE(put(*sa, 4575, 0, "Days"));
    EXPECT_DOUBLE_EQ(d.ResolutionDays, 2.0);
    SA::storeResolution(2, 2);
    sa->ToggleToNext(4575, 0);
    EXPECT_EQ(fieldText(*sa, 4575), "Days");
    EXPECT_NEAR(d.ResolutionDays, 2.0 / 24.0, 1e-12);
    EXPECT_TRUE(put(*sa, 4575, 0, "Seconds"));
    EXPECT_EQ(fieldText(*sa, 4575), "Days");

    EXPECT_TRUE(put(*sa, 4576, 0, "minutes"));
    EXPECT_TRUE(put(*sa, 4565, 0, "1.5"));
    EXPECT_EQ(d.AnimationMs, 90000);
    EXPECT_EQ(fieldText(*sa, 4565, 0, 8, 1), "1.5");
    EXPECT_FALSE(putWithMessage(*sa, 4565, 0, "fast", msg));
    EXPECT_EQ(d.AnimationMs, 90000);

    TSGFieldList prio;
    sa->classInfo().PriorityFields(prio, TAuxDataKeyTypes::adktPrimary);
    ASSERT_GE(prio.Count(), 2);
    EXPECT_EQ(prio.item(prio.Count() - 2)->TheField, 4575);
    EXPECT_EQ(prio.item(prio.Count() - 1)->TheField, 4576);
}

}  // namespace
}  // namespace kx::test
