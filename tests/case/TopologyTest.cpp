#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/topology/Island.hpp"

namespace kx {
namespace {

std::vector<std::string> order(const TBus* b) {
    std::vector<std::string> out;
    for (TConnection* r = b->conhd; r; r = r->next)
        out.push_back(std::to_string(r->TheBus->fnum) + ":" +
                      std::to_string(static_cast<int>(r->cat)) + ":" +
                      (r->TheBranch ? r->TheBranch->circuit : "") + ":" +
                      std::to_string(r->TheBranch ? r->TheBranch->GEEPC_Section : 0));
    return out;
}

TEST(Connections, RecordsRunByFarBusThenCircuitThenSection) {
    test::SmallCase c;
    for (int n : {1, 2, 3})
        c.ps.AddBus(n, "", 1.0f);
    c.line(1, 3, "1");
    c.line(1, 2, "2");
    c.line(1, 2, "1");
    TVmBranchDataObject* s2 = c.line(1, 2, "1");
    s2->GEEPC_Section = 0;  // equal section: goes before the existing one
    TBus* b1 = c.ps.PSFindBus(1);
    b1->RemoveFromConnect(s2);
    s2->GEEPC_Section = 2;
    b1->AddToConnect(Ltype::ac, c.ps.PSFindBus(2), s2);
    c.line(1, 2, "9", Ltype::ltdcline);
    EXPECT_EQ(order(b1),
              (std::vector<std::string>{"2:1:9:0", "2:0:1:0", "2:0:1:2", "2:0:2:0", "3:0:1:0"}));
    EXPECT_EQ(order(c.ps.PSFindBus(2)).front(), "1:1:9:0");
    EXPECT_EQ(b1->NumberOfConnections(), 5);
    EXPECT_EQ(b1->Neighbors(false), 2);
    b1->RemoveFromConnect(s2);
    EXPECT_EQ(b1->NumberOfConnections(), 4);
    b1->RemoveFromConnect(s2);  // none left: nothing happens
    EXPECT_EQ(b1->NumberOfConnections(), 4);
}

TEST(Connections, NeighboursAndRadialTests) {
    test::SmallCase c;
    for (int n : {1, 2, 3, 4})
        c.ps.AddBus(n, "", 1.0f);
    c.line(1, 2, "1");
    c.line(1, 2, "2");
    TBus* b1 = c.ps.PSFindBus(1);
    TBus* b2 = c.ps.PSFindBus(2);
    EXPECT_EQ(b1->Neighbors(false), 1);
    EXPECT_TRUE(b1->IsRadial(false, 0));
    EXPECT_TRUE(b2->HasOnlyTwoACNeighbors());  // two parallel lines
    c.line(2, 3, "1");
    c.line(3, 4, "1");
    TVmBranchDataObject* open = c.line(2, 4, "1");
    open->fstatus = 0;
    EXPECT_EQ(b2->Neighbors(false), 2);
    EXPECT_EQ(b2->Neighbors(true), 3);
    EXPECT_FALSE(b2->IsRadial(false, 0));
    EXPECT_TRUE(c.ps.PSFindBus(4)->IsRadial(false, 0));
    // Bus 3's neighbours: 2 (not radial) and 4 (radial): radial one level up.
    EXPECT_TRUE(c.ps.PSFindBus(3)->IsRadial(false, 1));
    TBus* isolated = c.ps.AddBus(9, "", 1.0f);
    EXPECT_TRUE(isolated->IsRadial(false, 1));
    EXPECT_FALSE(isolated->IsRadial(false, 0));
}

TEST(Connections, RingsOfNeighbors) {
    test::SmallCase c;
    for (int n = 1; n <= 5; ++n)
        c.ps.AddBus(n, "", 1.0f);
    c.line(1, 2);
    c.line(2, 3);
    c.line(3, 4);
    c.line(1, 5);
    auto nums = [](const std::vector<TBus*>& v) {
        std::vector<int> o;
        for (TBus* b : v)
            o.push_back(b->fnum);
        return o;
    };
    TBus* b1 = c.ps.PSFindBus(1);
    EXPECT_EQ(nums(b1->RingsOfNeighbors(0)), (std::vector<int>{1}));
    EXPECT_EQ(nums(b1->RingsOfNeighbors(1)), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(nums(b1->RingsOfNeighbors(2)), (std::vector<int>{1, 2, 3, 5}));
    // The far-end rings are merged in depth-first order: bus 2 at two rings
    // reaches 1, 5 (through 1) before 3 and 4.
    EXPECT_EQ(nums(b1->RingsOfNeighbors(3)), (std::vector<int>{1, 2, 5, 3, 4}));
}

TEST(Connections, MultiSectionLineCandidates) {
    test::SmallCase c;
    for (int n = 1; n <= 9; ++n)
        c.ps.AddBus(n, "", 1.0f);
    c.line(1, 2);
    c.line(2, 3);
    c.line(3, 4);
    c.line(4, 5);
    c.line(4, 6);
    c.line(1, 9);
    using Entries = std::vector<std::pair<std::string, int>>;
    auto run = [&](const TBus* force) {
        std::vector<std::pair<std::string, TBus*>> list;
        c.ps.PSFindBus(1)->GetListOfMSLinePossibilities(list, TIDType::idNum, force);
        Entries e;
        for (auto& [t, b] : list)
            e.emplace_back(t, b->fnum);
        return e;
    };
    // The single branch to bus 9 enters nothing.
    EXPECT_EQ(run(nullptr), (Entries{{"2, 3", 3}, {"2, 3, 4", 4}}));
    EXPECT_EQ(run(c.ps.PSFindBus(4)), (Entries{{"2, 3, 4", 4}}));
    EXPECT_EQ(run(c.ps.PSFindBus(3)), (Entries{{"2, 3", 3}}));
    EXPECT_EQ(run(c.ps.PSFindBus(9)), Entries{});

    // A ring of buses with two connections each ends the walk when it comes
    // back to a bus on the path.
    test::SmallCase r;
    const int n = 50;
    for (int i = 1; i <= n; ++i)
        r.ps.AddBus(i, "", 1.0f);
    for (int i = 1; i <= n; ++i)
        r.line(i, i % n + 1);
    std::vector<std::pair<std::string, TBus*>> list;
    r.ps.PSFindBus(1)->GetListOfMSLinePossibilities(list, TIDType::idNum, nullptr);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(2 * (n - 2)));
}

TEST(Connections, DeadenAndResurrect) {
    test::SmallCase c;
    for (int n = 1; n <= 4; ++n)
        c.ps.AddBus(n, "", 1.0f);
    c.line(1, 2);
    c.line(2, 3);
    TVmBranchDataObject* open = c.line(3, 4);
    open->fstatus = 0;
    for (int n = 2; n <= 4; ++n)
        c.ps.PSFindBus(n)->DeadenBus();
    TGen gen(c.ps.PSFindBus(3), "1");
    c.ps.PSFindBus(3)->gens.push_back(&gen);
    TBus* b2 = c.ps.PSFindBus(2);
    EXPECT_EQ(b2->fMyCat, kBusCatDead);
    EXPECT_EQ(b2->fvolt, 0.0);
    b2->ResurrectBus(1.01, 0.1);
    EXPECT_EQ(b2->fMyCat, kBusCatLoad);
    EXPECT_TRUE(b2->BusStatusJustChanged());
    EXPECT_EQ(c.ps.PSFindBus(3)->fMyCat, kBusCatGen);
    EXPECT_EQ(c.ps.PSFindBus(3)->fvolt, 1.01);
    EXPECT_EQ(c.ps.PSFindBus(4)->fstatus, 0);  // behind an open line

    // Marks through marked lines, never through the excepted one.
    for (auto& l : c.lines)
        l->tempfieldInt = 1;
    for (int n = 1; n <= 4; ++n)
        c.ps.PSFindBus(n)->ftempfieldInt = 0;
    std::vector<int32_t> killed;
    EXPECT_TRUE(b2->DeadenBusAndNeighbors(&killed, c.lines[1].get()));
    EXPECT_EQ(killed, (std::vector<int32_t>{2, 1}));
    EXPECT_FALSE(b2->DeadenBusAndNeighbors(&killed, c.lines[1].get()));
}

// A 100,000-bus radial chain: the walks keep their own stacks.
TEST(Connections, LongRadialChainDoesNotExhaustTheStack) {
    test::SmallCase c;
    const int n = 100000;
    for (int i = 1; i <= n; ++i)
        c.ps.AddBus(i, "", 1.0f);
    for (int i = 1; i < n; ++i)
        c.line(i, i + 1)->tempfieldInt = 1;
    for (int i = 1; i <= n; ++i)
        c.ps.PSFindBus(i)->DeadenBus();
    c.ps.PSFindBus(1)->ResurrectBus(1.0, 0.0);
    EXPECT_EQ(c.ps.PSFindBus(n)->fstatus, 1);
    std::vector<int32_t> killed;
    EXPECT_TRUE(c.ps.PSFindBus(1)->DeadenBusAndNeighbors(&killed, nullptr));
    ASSERT_EQ(killed.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(killed.back(), n);
    c.ps.BuildIslands();
    ASSERT_EQ(c.ps.Islands().size(), 1u);
    EXPECT_EQ(c.ps.Islands()[0]->Islandnbuses(), n);
}

TEST(Connections, GuessVoltage) {
    test::SmallCase c;
    for (int n = 1; n <= 4; ++n)
        c.ps.AddBus(n, "", 1.0f);
    TBus* b1 = c.ps.PSFindBus(1);
    c.line(1, 2)->PRIVATE_x = 0.1;
    c.line(1, 3)->PRIVATE_x = 0.3;
    c.line(1, 4)->PRIVATE_x = -0.1;  // ignored
    c.ps.PSFindBus(2)->SetVoltP(1.0, 0.2);
    c.ps.PSFindBus(3)->SetVoltP(1.04, 0.6);
    c.ps.PSFindBus(4)->SetVoltP(2.0, 5.0);
    b1->fvolt = 1.05;
    EXPECT_TRUE(b1->GuessVoltage());
    EXPECT_DOUBLE_EQ(b1->fangle, (0.2 / 0.1 + 0.6 / 0.3) / (1 / 0.1 + 1 / 0.3));
    EXPECT_EQ(b1->fvolt, 1.05);  // only a new bus's voltage is guessed
    b1->fvolt = 1.000001;
    EXPECT_TRUE(b1->GuessVoltage());
    EXPECT_NEAR(b1->fvolt, (1.0 / 0.1 + 1.04 / 0.3) / (1 / 0.1 + 1 / 0.3), 1e-9);
    b1->SetToSlack();
    b1->fangle = 0.5;
    EXPECT_FALSE(b1->GuessVoltage());
    EXPECT_EQ(b1->fangle, 0.5);
}

TEST(Islands, MembershipFieldsAndSolvedText) {
    test::SmallCase c;
    for (int n = 1; n <= 5; ++n)
        c.ps.AddBus(n, n == 2 ? "alpha" : "Bus" + std::to_string(n), 1.0f);
    c.line(1, 2);
    c.line(2, 3);
    c.line(4, 5)->fstatus = 0;
    c.ps.PSFindBus(2)->SetToSlack();
    c.ps.BuildIslands();
    ASSERT_EQ(c.ps.Islands().size(), 3u);
    TIsland& main = *c.ps.Islands()[0];
    EXPECT_TRUE(main.fViable);
    EXPECT_EQ(main.SlackBusNum(), 2);
    EXPECT_EQ(main.MinBusNum(), 1);
    EXPECT_EQ(main.MaxBusNum(), 3);
    EXPECT_EQ(main.GetBusToUseAsLimitViolIdentifier()->fnum, 2);
    EXPECT_EQ(main.whoAmI(TIDType::idNum, 0), "Island with Slack Bus 2");
    EXPECT_EQ(c.ps.Islands()[1]->whoAmI(TIDType::idNum, 0), "Island with bus 4");
    EXPECT_EQ(main.fIslandGUINumber, 1);
    EXPECT_EQ(c.ps.Islands()[1]->fIslandGUINumber, 0);  // one bus, not viable
    EXPECT_EQ(main.SGGetField(176, 0, 0, 0), "3");
    EXPECT_EQ(main.SGGetField(177, 0, 0, 0), "YES");
    EXPECT_EQ(c.ps.Islands()[1]->SGGetField(177, 0, 0, 0), "NO ");

    // A new island's record starts out marked solved, but no solution exists.
    EXPECT_EQ(main.SGGetField(207, 0, 0, 0), "NO ");
    EXPECT_EQ(c.ps.PSFindBus(1)->SGGetField(207, 0, 0, 0), "NO ");
    main.SolutionInformation.SolutionAttempted = true;
    EXPECT_EQ(main.SGGetField(207, 0, 0, 0), "YES");
    main.SolutionInformation.CTGMakeUpPowerAtLimits = true;
    main.SolutionInformation.CTGMakeUpPowerAmountOverLimit = 0.125f;
    EXPECT_EQ(main.SolvedText(), "RESERVE LIMITS (12.50)");
    main.SolutionInformation.IslandSolved = false;
    EXPECT_EQ(main.SolvedText(), "NO ");

    main.ShiftAllBusAngles(0.5);
    EXPECT_DOUBLE_EQ(c.ps.PSFindBus(3)->fangle, 0.5);
    // A bus that goes leaves its island.
    main.RemoveIslandBus(c.ps.PSFindBus(2));
    EXPECT_EQ(main.SlackBusNum(), 0);
    EXPECT_EQ(main.Islandnbuses(), 2);
    EXPECT_EQ(c.ps.PSFindBus(2)->pIsland, nullptr);
}

}  // namespace
}  // namespace kx
