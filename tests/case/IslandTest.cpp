#include <gtest/gtest.h>

#include "GenTestSupport.hpp"
#include "case/topology/Island.hpp"

namespace kx {
namespace {

using test::GenCase;

// Buses 1-2-3 tied by closed lines with bus 2 the slack; bus 4 alone.
struct IslandCase : GenCase {
    TIsland* main = nullptr;
    TIsland* lone = nullptr;
    IslandCase() {
        for (int n = 1; n <= 4; ++n)
            bus(n);
        c.line(1, 2);
        c.line(2, 3);
        bus(2)->SetToSlack();
        bus(1)->BLAdd(makeVm<TBusLoad>(bus(1), "1", 1, 0.5f, 0.2f), false);
        bus(3)->BLAdd(makeVm<TBusLoad>(bus(3), "1", 1, 0.3f, 0.1f), false);
        bus(3)->BLAdd(makeVm<TBusLoad>(bus(3), "2", 0, 9.0f, 9.0f), false);  // open
        TGen* g = gen(2, "1", -1, 1);
        g->MWRef = 0.9;
        g->mvr = 0.25f;
        g->MaxMW = 2;
        g->MinMW = 0.1f;
        TGen* hidden = gen(2, "2", -1, 1);
        hidden->GenVSCDCLine = true;
        hidden->MWRef = 5;
        bus(1)->fg = 0.05f;
        c.ps.BuildIslands();
        main = c.ps.Islands()[0].get();
        lone = c.ps.Islands()[1].get();
    }
};

TEST(Islands, TotalsAndFields) {
    IslandCase t;
    TIsland& i = *t.main;
    EXPECT_NEAR(i.TotalLoad(TPowerType::ptP, false), 0.8, 1e-6);
    EXPECT_NEAR(i.TotalLoad(TPowerType::ptQ, false), 0.3, 1e-6);
    EXPECT_NEAR(i.Generation(TPowerType::ptP), 0.9, 1e-9);  // hidden unit left out
    EXPECT_NEAR(i.Generation(TPowerType::ptQ), 0.25, 1e-6);
    EXPECT_NEAR(i.Shunt(TPowerType::ptP, false), 0.05, 1e-6);
    EXPECT_NEAR(i.RealPowerLosses(false), 0.9 - 0.8 - 0.05, 1e-6);
    // A disconnected bus counts in the totals that ignore status only.
    t.bus(3)->fstatus = 0;
    EXPECT_NEAR(i.TotalLoad(TPowerType::ptP, false), 0.5, 1e-6);
    EXPECT_NEAR(i.TotalLoadIgnoreStatus(TPowerType::ptP, false), 0.8, 1e-6);
    EXPECT_EQ(t.bus(3)->fstatus, 0);
    t.bus(3)->fstatus = 1;

    struct Row {
        const char* name;
        uint16_t field;
        int32_t loc;
        const char* text;
    };
    for (Row r :
         {Row{"LoadMW", 40, 0, "80.00"}, Row{"GenMvar", 43, 0, "25.00"},
          Row{"LossMW", 48, 0, "5.00"}, Row{"CountBus", 176, 0, "3"}, Row{"CountGen", 1499, 0, "1"},
          Row{"CountLoad", 1500, 0, "3"}, Row{"MinBusNum", 63, 0, "1"},
          Row{"GenMWMax", 95, 1, "1200.00"}, Row{"GenMvarMin", 97, 1, "-100.00"},
          Row{"Online", 177, 0, "YES"}, Row{"SingleArea", 1352, 0, "NO "}})
        EXPECT_EQ(i.SGGetField(r.field, r.loc, 1, 2), r.text) << r.name;
    bool valid = false;
    EXPECT_EQ(i.SGGetValue(64, 0, TOutputType::otPresent, valid), 3);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(i.SGGetValue(40, 0, TOutputType::otPresent, valid), 80.0, 1e-4);
    // Slack-bus fields are not valid without a slack bus.
    t.lone->SGGetValue(14, 0, TOutputType::otPresent, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(t.lone->SGGetField(2, 0, 0, 0), "");
    std::string why;
    EXPECT_LE(t.lone->GetFieldEnabled(TOutputType::otPresent, 40, 0, why), 0);
    EXPECT_EQ(why, "Island is not energized");
    EXPECT_GE(i.GetFieldEnabled(TOutputType::otPresent, 40, 0, why), 1);
}

TEST(Islands, EmptyIsland) {
    test::SmallCase c;
    TIsland empty(&c.ps, 7, false, nullptr, 0);
    TBus* bus = nullptr;
    EXPECT_EQ(empty.Islandnbuses(), 0);
    EXPECT_EQ(empty.MaxBusNum(), 0);
    EXPECT_EQ(empty.MinBusNum(), 0);
    EXPECT_EQ(empty.TotalLoad(TPowerType::ptP, false), 0.0);
    EXPECT_EQ(empty.GetBusWithLargestMismatch(TPowerType::ptP, bus), 0.0);
    EXPECT_EQ(bus, nullptr);
    EXPECT_EQ(empty.GetBusToUseAsLimitViolIdentifier(), nullptr);
    EXPECT_EQ(empty.whoAmI(TIDType::idNum, 0), "");
}

TEST(Islands, LargestMismatchAndLossFraction) {
    IslandCase t;
    TIsland& i = *t.main;
    for (int n = 1; n <= 3; ++n)
        t.bus(n)->fybspos = n;
    t.c.ps.BMismatch = {{0, 0}, {0.01, -0.02}, {-0.02, 0.01}, {0.003, 0.004}};
    TBus* at = nullptr;
    // Equal magnitudes: the first bus in list order wins.
    EXPECT_NEAR(i.GetBusWithLargestMismatch(TPowerType::ptQ, at), -2.0, 1e-9);
    EXPECT_EQ(at, t.bus(1));
    EXPECT_NEAR(i.GetBusWithLargestMismatch(TPowerType::ptP, at), -2.0, 1e-9);
    EXPECT_EQ(at, t.bus(2));
    t.bus(1)->fybspos = 0;  // no solution position
    EXPECT_NEAR(i.GetBusWithLargestMismatch(TPowerType::ptS, at), std::sqrt(5e-4) * 100, 1e-9);
    EXPECT_EQ(at, t.bus(2));
    t.c.ps.DCPFMode = true;
    t.c.ps.PMismatch = {0, 0, 0.5, -0.7};
    EXPECT_EQ(i.GetBusWithLargestMismatch(TPowerType::ptQ, at), 0.0);
    EXPECT_EQ(at, nullptr);
    EXPECT_NEAR(i.GetBusWithLargestMismatch(TPowerType::ptP, at), -70.0, 1e-9);
    EXPECT_EQ(at, t.bus(3));

    EXPECT_FALSE(i.ValidIslandLossPercent());
    i.UpdateIslandLossPercent(true);  // DC mode keeps the old value
    EXPECT_EQ(i.fIslandLossPercent, -1.0f);
    i.UpdateIslandLossPercent(false);
    EXPECT_NEAR(i.fIslandLossPercent, 0.05 / 0.8, 1e-6);
    for (int n = 1; n <= 3; ++n)
        t.bus(n)->BLDeleteAll();
    i.UpdateIslandLossPercent(false);
    EXPECT_EQ(i.fIslandLossPercent, 0.0f);
    EXPECT_TRUE(i.ValidIslandLossPercent());
}

TEST(Islands, VoltageCorrectionIsClamped) {
    IslandCase t;
    for (int n = 1; n <= 3; ++n)
        t.bus(n)->fybspos = n;
    std::vector<double> dx{0.1, 0.0, 1.0, -0.4, 0.0, 0.0};
    TSolutionInformation& si = t.main->SolutionInformation;
    si.uOptMult = 0.5;
    const double e1 = t.bus(1)->fe, e2 = t.bus(2)->fe, f2 = t.bus(2)->ff;
    si.AddVoltR(dx, true, true, false, *t.main);
    // Largest correction 1.0 with multiplier 1: every correction scaled by 0.25.
    EXPECT_NEAR(t.bus(1)->fe, e1 - 0.025, 1e-12);
    EXPECT_NEAR(t.bus(2)->fe, e2 - 0.25, 1e-12);
    EXPECT_NEAR(t.bus(2)->ff, f2 + 0.1, 1e-12);
    EXPECT_NEAR(t.bus(2)->fvolt, std::hypot(e2 - 0.25, f2 + 0.1), 1e-12);
    si.AddVoltR(dx, false, false, true, *t.main);  // the optimal multiplier
    EXPECT_NEAR(t.bus(1)->fe, e1 - 0.075, 1e-12);
    si.GivenUpSolving = true;
    si.AddVoltR(dx, false, false, false, *t.main);
    EXPECT_NEAR(t.bus(1)->fe, e1 - 0.075, 1e-12);
}

}  // namespace
}  // namespace kx
