#include <gtest/gtest.h>

#include <cmath>

#include "GenTestSupport.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {
namespace {

using test::GenCase;

TEST(VarLimits, NoRangeHoldsTheGeneratorsAtTheirMaxima) {
    GenCase t;
    EXPECT_TRUE(t.bus(1)->GenNoVarRange());  // no generator
    TGen* a = t.gen(2, "1", 0.3f, 0.30003f);
    TGen* b = t.gen(2, "2", -0.2f, -0.19998f);
    EXPECT_TRUE(t.bus(2)->GenNoVarRange());
    EXPECT_TRUE(a->setoffAVR && b->setoffAVR);
    EXPECT_FLOAT_EQ(a->mvr, 0.30003f);
    EXPECT_FLOAT_EQ(b->mvr, -0.19998f);
    b->PRIVATE_maxvar = 1.0f;
    EXPECT_FALSE(t.bus(2)->GenNoVarRange());
}

TEST(VarLimits, CheckFixesAViolatedLimit) {
    struct Row {
        float mvr;
        bool violated, atMax;
    };
    for (Row r : {Row{1.00009f, false, true}, Row{1.00012f, true, true},
                  Row{-1.00009f, false, false}, Row{-1.00012f, true, false}}) {
        GenCase t;
        TGen* g = t.gen(1, "1", -1, 1);
        g->mvr = r.mvr;
        TVarLimitCheck out;
        EXPECT_EQ(t.bus(1)->GenChkVarLim(0, 0.0, false, false, out), r.violated) << r.mvr;
        EXPECT_EQ(g->setoffAVR, r.violated);
        if (!r.violated) continue;
        const std::string who = t.bus(1)->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0);
        EXPECT_EQ(out.msg, who + (r.atMax ? " at max vars" : " at min vars"));
        EXPECT_EQ(out.max, r.atMax);
        EXPECT_EQ(out.min, !r.atMax);
        EXPECT_FLOAT_EQ(g->mvr, r.atMax ? 1.0f : -1.0f);
        EXPECT_NEAR(out.newmis, (r.atMax ? 1.0 : -1.0) - r.mvr, 1e-7);
        EXPECT_FLOAT_EQ(out.limit, r.atMax ? 1.0f : -1.0f);
        EXPECT_EQ(g->OscCnt, 1);
    }
    // At a slack bus a violation is reported and not enforced.
    GenCase t;
    TGen* g = t.gen(1, "1", -1, 1);
    t.bus(1)->SetToSlack();
    g->mvr = 1.5f;
    g->setoffAVR = true;
    TVarLimitCheck out;
    EXPECT_FALSE(t.bus(1)->GenChkVarLim(0, 0.0, true, false, out));
    EXPECT_EQ(out.msg, "Gen at Slack bus " +
                           t.bus(1)->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
                           " violating max vars - not enforced");
    EXPECT_FALSE(g->setoffAVR);
}

TEST(VarLimits, BackOffNeedsAVoltageErrorAboveTheThreshold) {
    for (double dv : {4e-5, 6e-5}) {
        GenCase t;
        TGen* g = t.gen(1, "1", -1, 1);
        g->setoffAVR = true;
        g->mvr = 1.0f;
        g->PRIVATE_voltset = 1.0f;
        t.bus(1)->fvolt = 1.0 + dv;
        TVarLimitCheck out;
        const bool backed = t.bus(1)->GenChkVarLim(0, 0.0, true, true, out);
        EXPECT_EQ(backed, dv > 5e-5);
        EXPECT_EQ(g->setoffAVR, !backed);
        if (backed) {
            EXPECT_EQ(out.msg, t.bus(1)->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
                                   " has backed off var limit max");
            EXPECT_NEAR(out.newmis, 1.0 - (1.0 + dv) * (1.0 + dv), 1e-9);  // squared form
        }
    }
}

TEST(VarLimits, OscillatingBusStaysAtItsLimitAfterThreeReversals) {
    GenCase t;
    TGen* g = t.gen(1, "1", -1, 1);
    g->PRIVATE_voltset = 1.0f;
    double sensitivity = -1.0;
    t.c.ps.dVdQFFFB = [&](int, const TBus*, const TBus*) { return sensitivity; };
    std::vector<bool> backed;
    for (int i = 0; i < 3; ++i) {
        g->setoffAVR = true;
        g->mvr = 1.0f;
        g->OscCnt = 5;
        // The direction follows the sign of the sensitivity; the voltage
        // error always asks for a back-off in that direction.
        const int s = sensitivity > 0 ? -1 : 1;
        t.bus(1)->fvolt = 1.0 + s * 1e-3;
        TVarLimitCheck out;
        backed.push_back(t.bus(1)->GenChkVarLim(0, 0.0, true, false, out));
        sensitivity = -sensitivity;
    }
    EXPECT_EQ(backed, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(t.bus(1)->fOscHighLow, 3);
    EXPECT_TRUE(g->setoffAVR);
}

TEST(LineDropCompensation, RequiredMvarHoldsTheCompensatedVoltage) {
    struct Row {
        float r, x;
    };
    for (Row row : {Row{0.0f, 0.05f}, Row{0.01f, 0.08f}, Row{0.02f, -0.06f}}) {
        GenCase t;
        TBus* b = t.bus(1);
        b->fvolt = 1.01;
        TGen* a = t.gen(1, "1", -5, 5);
        TGen* c = t.gen(1, "2", -5, 5);
        for (TGen* g : {a, c}) {
            g->UseLineDropComp = TGenLineDropCompStatus::gldcsYes;
            g->RLineDropComp = row.r;
            g->XLineDropComp = row.x;
            g->PRIVATE_voltset = 1.0f;
            g->MWRef = 0.4;
        }
        ASSERT_TRUE(b->HasAGenOnLineDropComp(false));
        EXPECT_EQ(b->ReactiveEquationType(), 1);
        // The bus's var sharing hands the line-drop units the required Mvar.
        b->GenAllocateVars(0.0, true);
        EXPECT_NEAR(a->mvr + c->mvr, b->GenLineDropCompRequiredMVAR(), 1e-5);
        EXPECT_NEAR(b->GenLineDropCompVoltage(), 1.0, 1e-5) << row.r << " " << row.x;
        EXPECT_FALSE(b->CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary());
        // The same with no line-drop units on the case.
        t.c.ps.DontCheckLineDropCompBecauseThereAreNone = true;
        EXPECT_FALSE(b->HasAGenOnLineDropComp(false));
    }
}

TEST(LineDropCompensation, UnholdableVoltageTurnsTheBusToPQ) {
    struct Row {
        double v, p, wantQ;
    };
    // R = 0, X = 0.05: with V = 0.45 the sensitivity has the wrong sign and
    // the units go to the turning point ((P X)^2 / Vset^2 - Vset^2 / 4) / X;
    // with P X beyond V Vset the voltage cannot be reached, Q = V^2 / X.
    for (Row r : {Row{0.45, 0.0, -5.0}, Row{1.0, 30.0, 20.0}}) {
        GenCase t;
        TBus* b = t.bus(1);
        b->fvolt = r.v;
        TGen* g = t.gen(1, "1", -50, 50);
        g->UseLineDropComp = TGenLineDropCompStatus::gldcsYes;
        g->XLineDropComp = 0.05f;
        g->PRIVATE_voltset = 1.0f;
        g->MWRef = r.p;
        EXPECT_TRUE(b->CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary());
        EXPECT_NEAR(g->mvr, r.wantQ, 1e-4) << r.v;
        EXPECT_FALSE(g->fAvrable);
    }
}

TEST(LineDropCompensation, SeveralUnitsBecomeOneBusEquivalent) {
    GenCase t;
    TBus* b = t.bus(1);
    b->fvolt = 1.0;
    TGen* a = t.gen(1, "1", -1, 1);
    TGen* c = t.gen(1, "2", -1, 1);
    for (TGen* g : {a, c}) {
        g->UseLineDropComp = TGenLineDropCompStatus::gldcsYes;
        g->PRIVATE_voltset = 1.0f;
        g->MWRef = 0.0;
    }
    a->XLineDropComp = 0.04f;
    c->XLineDropComp = 0.08f;
    EXPECT_TRUE(b->ConvertSingleGenLineDropToBusLineDrop());
    EXPECT_FLOAT_EQ(a->XLineDropComp, 0.06f);
    EXPECT_FLOAT_EQ(c->XLineDropComp, 0.06f);
    // With no MW, S is 0 and the set point is V^2 / V.
    EXPECT_NEAR(a->PRIVATE_voltset, 1.0, 1e-6);
    c->UseLineDropComp = TGenLineDropCompStatus::gldcsNo;
    EXPECT_FALSE(b->ConvertSingleGenLineDropToBusLineDrop());
}

}  // namespace
}  // namespace kx
