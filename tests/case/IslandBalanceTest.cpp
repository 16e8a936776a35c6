#include <gtest/gtest.h>

#include "GenTestSupport.hpp"
#include "case/topology/Island.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "objects/options/SimSolutionOptions.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx {
namespace {

// Slack bus 1 with a unit outside AGC; bus 2 with units A (factor 1) and
// B (factor 3), both at 1 per unit with their base dispatch there.
struct BalanceCase : test::GenCase {
    TIsland* island = nullptr;
    TGen *slackGen, *a, *b;
    BalanceCase() {
        bus(1)->SetToSlack();
        bus(2);
        c.line(1, 2);
        slackGen = gen(1, "1", -9, 9);
        slackGen->fAGCable = false;
        slackGen->MaxMW = 50;
        a = gen(2, "1", -1, 1);
        b = gen(2, "2", -1, 1);
        a->parfac = 1;
        b->parfac = 3;
        for (TGen* g : {a, b}) {
            g->MWRef = g->BaseDispatchMW = 1.0;
            g->MaxMW = 5;
        }
        bus(2)->BLAdd(makeVm<TBusLoad>(bus(2), "1", 1, 0.8f, 0.1f), false);
        bus(1)->fg = 0.05f;
        c.ps.BuildIslands();
        island = c.ps.Islands()[0].get();
    }
};

struct LogLines {
    std::function<void(const std::string&)> oldSink;
    std::unique_ptr<TCircularListForm> form;
    std::vector<std::string> lines;
    LogLines() {
        oldSink = platform::MessageBoxGate::setLogSink([](const std::string&) {});
        form = std::make_unique<TCircularListForm>(nullptr, true, false);
        MessageLogForm = form.get();
        form->List->CopyToStringList(&lines);
    }
    ~LogLines() {
        form->List->CopyToStringList(nullptr);
        MessageLogForm = nullptr;
        form.reset();
        platform::MessageBoxGate::setLogSink(oldSink);
    }
};

TEST(IslandBalance, ParticipationFactorsShareTheChange) {
    BalanceCase t;
    LogLines log;
    double change = 0.4;
    bool nonZero = false;
    EXPECT_TRUE(t.island->HasSomePFAvailable(change, nonZero));
    EXPECT_TRUE(nonZero);
    t.island->GenSetMWSetPoint();
    EXPECT_TRUE(
        t.island->ParticipationFactorControl(change, false, true, true, -1, TVmAppType::vmaPF));
    EXPECT_NEAR(change, 0.0, 1e-9);
    EXPECT_NEAR(t.a->MWRef, 1.1, 1e-9);
    EXPECT_NEAR(t.b->MWRef, 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(t.slackGen->MWRef, 0.0);
    EXPECT_FALSE(t.island->SolutionInformation.CTGMakeUpPowerAtLimits);
    // One log line per moved unit above 0.005 per unit.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1], "AGC in island changed gen 2 at bus " +
                                t.bus(2)->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
                                " by " + FormatReal(30.0, 7, 2) + " MW to " +
                                FormatReal(130.0, 7, 1));
    // A small move writes no line.
    double small = 0.004;
    t.a->parfac = 0;
    for (TGen* g : {t.a, t.b})
        g->BaseDispatchMW = g->MWRef;
    t.island->ParticipationFactorControl(small, false, true, true, -1, TVmAppType::vmaPF);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(IslandBalance, UnitAtItsLimitTakesNoShareTowardsIt) {
    for (double change : {0.4, -0.4}) {
        BalanceCase t;
        SimSolutionDefaults().EnforceGenLimits = true;
        t.a->MWRef = t.a->BaseDispatchMW = 5.0;  // at its maximum
        t.island->GenSetMWSetPoint();
        double left = change;
        t.island->ParticipationFactorControl(left, false, true, false, -1, TVmAppType::vmaPF);
        EXPECT_NEAR(left, 0.0, 1e-9);
        EXPECT_NEAR(t.a->MWRef, change > 0 ? 5.0 : 5.0 - 0.1, 1e-9) << change;
        EXPECT_NEAR(t.b->MWRef, change > 0 ? 1.4 : 1.0 - 0.3, 1e-9) << change;
    }
}

TEST(IslandBalance, RemainderAtLimitsMarksTheIsland) {
    BalanceCase t;
    SimSolutionDefaults().EnforceGenLimits = true;
    t.a->MaxMW = 1.2f;
    t.b->MaxMW = 1.1f;
    t.island->GenSetMWSetPoint();
    double change = 1.0;
    EXPECT_TRUE(
        t.island->ParticipationFactorControl(change, false, true, false, -1, TVmAppType::vmaPF));
    EXPECT_NEAR(change, 0.7, 1e-6);
    EXPECT_NEAR(t.a->MWRef, 1.2, 1e-6);
    EXPECT_NEAR(t.b->MWRef, 1.1, 1e-6);
    const TSolutionInformation& si = t.island->SolutionInformation;
    EXPECT_TRUE(si.CTGMakeUpPowerAtLimits);
    EXPECT_NEAR(si.CTGMakeUpPowerAmountOverLimit, 0.7f, 1e-6);
    EXPECT_NEAR(t.c.ps.MakeUpPowerOverLimit, 0.7, 1e-6);
    t.island->SolutionInformation.SolutionAttempted = true;
    EXPECT_EQ(t.island->SolvedText(), "RESERVE LIMITS (70.00)");
    // No factor left for a further rise.
    bool nonZero = false;
    EXPECT_FALSE(t.island->HasSomePFAvailable(0.1, nonZero));
    EXPECT_TRUE(nonZero);
}

TEST(IslandBalance, AreaBasedShares) {
    BalanceCase t;
    SimSolutionDefaults().IslandBasedAGC = 2;
    bool nonZero = true;
    EXPECT_FALSE(t.island->HasSomePFAvailable(0.4, nonZero));  // no area takes make-up power
    EXPECT_FALSE(nonZero);
    t.c.ps.AreaGenControl[t.bus(2)->fareanum].fCTGMakeUpGen = 1.0f;
    EXPECT_TRUE(t.island->HasSomePFAvailable(0.4, nonZero));
    double change = 0.4;
    t.island->GenSetMWSetPoint();
    t.island->ParticipationFactorControl(change, false, true, false, -1, TVmAppType::vmaPF);
    EXPECT_NEAR(t.a->MWRef, 1.1, 1e-9);
    EXPECT_NEAR(t.b->MWRef, 1.3, 1e-9);
}

TEST(IslandBalance, BringingGenerationBackToLimits) {
    struct Row {
        bool useTol;
        float tol;
        bool want;
    };
    for (Row r : {Row{false, 0, true}, Row{true, 0.4f, true}, Row{true, 0.6f, false}}) {
        BalanceCase t;
        SimSolutionDefaults().EnforceGenLimits = true;
        t.slackGen->fAGCable = true;
        t.slackGen->MaxMW = 2;
        t.slackGen->MWRef = 2.5;  // 0.5 above its maximum
        EXPECT_EQ(
            t.island->IslandNeedsToBringGenerationBackToLimit(TVmAppType::vmaPF, r.useTol, r.tol),
            r.want)
            << r.tol;
    }
    // Without a unit that can rise, the slack excess cannot be moved.
    BalanceCase t;
    SimSolutionDefaults().EnforceGenLimits = true;
    t.slackGen->fAGCable = true;
    t.slackGen->MaxMW = 2;
    t.slackGen->MWRef = 2.5;
    t.a->parfac = t.b->parfac = 0;
    EXPECT_FALSE(t.island->IslandNeedsToBringGenerationBackToLimit(TVmAppType::vmaPF, false, 0));
    // A unit elsewhere above its maximum must come back.
    t.a->MWRef = 6;
    EXPECT_TRUE(t.island->IslandNeedsToBringGenerationBackToLimit(TVmAppType::vmaPF, false, 0));
}

TEST(IslandBalance, GenerationNeededAndResetToBase) {
    BalanceCase t;
    EXPECT_NEAR(t.island->IslandGenNeeded(false, false), 0.8 + 0.05, 1e-6);
    t.island->fIslandLossPercent = 0.1f;
    EXPECT_NEAR(t.island->IslandGenNeeded(true, false), 0.8 * 1.1 + 0.05, 1e-6);

    t.a->MWRef = 1.4;
    t.b->BaseDispatchOnline = false;
    t.b->MWRef = 0.6;
    TBusLoad* l = t.bus(2)->BLFind("1");
    l->fIBAGCLoadType = TIslandBasedAGCIGLoadType::ibagcSink;
    l->fBaseLoadDispatchMW = 0.7f;
    l->fBaseLoadDispatchSMW = 0.7f;
    SimSolutionDefaults().IslandBasedAGCLoadUseConstantPF = false;
    SimSolutionDefaults().IslandBasedAGCLoadUsePowerFactor = 0.0f;
    // Units: (1.4 - 1) + (0.6 - 0, switched off); load: 0.7 - 0.8.
    EXPECT_NEAR(t.island->ResetAGCDispatchToBase(TVmAppType::vmaPF), 0.4 + 0.6 - 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(t.a->MWRef, 1.0);
    EXPECT_DOUBLE_EQ(t.a->EDMWSetPointHigh, 1.4);
    EXPECT_EQ(t.b->fGstatus, 0);
    EXPECT_FLOAT_EQ(l->fsmw, 0.7f);
    EXPECT_FLOAT_EQ(l->fsmvr, 0.1f);  // power factor 0: Mvar left alone
}

}  // namespace
}  // namespace kx
