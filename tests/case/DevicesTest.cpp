#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/element/CaseHelpers.hpp"

namespace kx {
namespace {

VmPtr<TBusLoad> load(TBus* b, const char* id, float p = 0.1f, float q = 0.05f, uint8_t status = 1) {
    return makeVm<TBusLoad>(b, id, status, p, q);
}

TEST(BusLoads, FindAddAndNextId) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    EXPECT_EQ(b->BLFind(""), nullptr);
    EXPECT_EQ(b->BLNextID("1 "), "1 ");
    TBusLoad* seven = b->BLAdd(load(b, "7"), false);
    EXPECT_EQ(b->BLFind("  "), seven);  // a single load answers two blanks
    b->BLAdd(load(b, "1"), false);
    EXPECT_EQ(b->BLFind(""), seven);
    EXPECT_EQ(b->BLFind("  "), nullptr);
    EXPECT_EQ(b->BLFind(" 1 "), b->Loads()[1].get());
    EXPECT_EQ(b->BLAdd(load(b, "1 "), false), nullptr);  // refused
    TBusLoad* over = b->BLAdd(load(b, "1", 0.3f), true);
    EXPECT_EQ(b->Loads()[1].get(), over);  // takes the old one's place
    EXPECT_EQ(b->BLCount(false), 2);

    struct Row {
        std::vector<const char*> ids;
        const char* next;
    };
    for (const Row& r :
         {Row{{"1", "10", "9"}, " A"}, Row{{"Z"}, "11"}, Row{{"1"}, " 2"}, Row{{"9"}, " A"}}) {
        TBus* x = c.ps.AddBus(100 + c.ps.BusCount(), "", 1.0f);
        for (const char* id : r.ids)
            x->BLAdd(load(x, id), false);
        EXPECT_EQ(x->BLNextID("1"), r.next) << r.ids.front();
    }
}

TEST(BusLoads, TotalsFollowTheBusStatusAndVoltage) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f, 0.9);
    b->BLAdd(load(b, "1", 0.5f, 0.2f), false);
    TBusLoad* z = b->BLAdd(load(b, "2", 0.0f, 0.0f), false);
    z->fzmw = 1.0f;
    b->BLAdd(load(b, "3", 9.0f, 9.0f, 0), false);
    EXPECT_FLOAT_EQ(b->BLMW(false), 0.5f + 0.81f);
    EXPECT_FLOAT_EQ(b->BLMW(true), 1.5f);
    EXPECT_FLOAT_EQ(b->BLMvr(false), 0.2f);
    EXPECT_EQ(b->BLCount(true), 2);
    b->DeadenBus();
    EXPECT_EQ(b->BLMW(false), 0.0f);
}

TEST(BusLoads, ChainUpkeepAndSettings) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    TBus* other = c.ps.AddBus(2, "B", 1.0f);
    // No loads: the constant-power setters create load "1 ".
    b->BLSetMWCnst(0.4f);
    ASSERT_EQ(b->BLCount(false), 1);
    EXPECT_EQ(b->Loads()[0]->fID, "1 ");
    EXPECT_EQ(b->Loads()[0]->fsmw, 0.4f);
    TBusLoad* two = b->BLAdd(load(b, "2", 0.4f, 0.1f), false);
    b->BLSetMVRCnst(0.3f);  // only the first load
    EXPECT_EQ(b->Loads()[0]->fsmvr, 0.3f);
    EXPECT_EQ(two->fsmvr, 0.1f);
    EXPECT_EQ(b->BLLargestMW(), b->Loads()[0].get());  // tie: the earliest
    TBusLoad* built = b->BuildEquivalentLoadAtBus("1", 0.2f, 0.0f);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->fID, " 3");  // "1" and "2" are taken
    EXPECT_EQ(b->BLLast(), built);

    // A quarter of the in-service loads is taken out; every load keeps 75 %.
    two->fstatus = 0;
    float smw, imw, zmw, smvr, imvr, zmvr;
    b->BLGetPercentNominalLoad(25.0f, smw, imw, zmw, smvr, imvr, zmvr, true, true, true);
    EXPECT_FLOAT_EQ(smw, 0.25f * (0.4f + 0.2f));
    EXPECT_FLOAT_EQ(smvr, 0.25f * 0.3f);
    EXPECT_FLOAT_EQ(two->fsmw, 0.3f);
    EXPECT_FLOAT_EQ(two->fsmvr, 0.075f);

    // Nominal load added to an out-of-service first load puts it in service
    // with exactly the added components.
    b->Loads()[0]->fstatus = 0;
    b->BLAddNominalLoad(0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f, false, false);
    const TBusLoad& first = *b->Loads()[0];
    EXPECT_EQ(first.fstatus, 1);
    EXPECT_EQ(first.fsmw, 0.1f);
    EXPECT_EQ(first.fzmw, 0.3f);
    EXPECT_EQ(first.fsmvr, 0.0f);
    EXPECT_EQ(b->BLFirstOnline(), &first);

    // Moving: refused loads stay; accepted ones follow their new bus.
    other->BLAdd(load(other, "2"), false);
    EXPECT_FALSE(b->BLMove("2", other));
    EXPECT_EQ(b->BLFind("2"), two);
    EXPECT_TRUE(b->BLMove(" 3", other));
    EXPECT_EQ(other->BLFind("3")->pBus, other);
    EXPECT_EQ(b->BLFind("3"), nullptr);
    TBusLoad* victim = two;
    EXPECT_TRUE(b->BLDelete(victim));
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(b->BLFind("2"), nullptr);
    EXPECT_FALSE(b->BLDelete(victim));

    // Equivalent admittance and throw-over bus.
    EXPECT_FLOAT_EQ(static_cast<float>(b->BLEquivG(false)), b->BLMW(false));
    b->fvolt = 0.0;
    EXPECT_EQ(b->BLEquivG(true), 0.0);
    b->fLoadThrowOverBus = 77;
    EXPECT_EQ(b->LoadThrowOverBus(), nullptr);
    b->SetLoadThrowOverBus(other);
    EXPECT_EQ(b->LoadThrowOverBus(), other);
}

TEST(BusShunts, ShuntValuesAndIds) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f, 1.05);
    b->fbcap = 0.2f;
    EXPECT_NEAR(b->BusShunt(TPowerType::ptQ, false), 0.2205, 1e-7);
    EXPECT_NEAR(b->BusShunt(TPowerType::ptQ, true), 0.2, 1e-7);
    b->fstatus = 0;
    EXPECT_EQ(b->BusShunt(TPowerType::ptQ, false), 0.0);
    EXPECT_EQ(b->SSNextID("1"), "1");
    b->SSAdd(makeVm<TSwitchedSHunt>(b, "1"));
    b->SSAdd(makeVm<TSwitchedSHunt>(b, "3"));
    EXPECT_EQ(b->SSNextID("1"), " 4");
    EXPECT_EQ(b->SSNextID("2"), "2");
    b->SSAdd(makeVm<TSwitchedSHunt>(b, "2"));
    EXPECT_EQ(b->SSNextIDFromStartingID("1"), " 4");
    EXPECT_EQ(b->SSNextIDFromStartingID("7"), "7");
    EXPECT_EQ(b->SShuntFind(" 3"), b->SShuntFind("3 "));

    EXPECT_EQ(b->SShuntFindAllowDefault(" "), b->GetSwitchedShuntAtPos(0));
    EXPECT_EQ(b->SShuntFindAllowDefault("2"), b->GetSwitchedShuntAtPos(2));
    EXPECT_EQ(b->GetSwitchedShuntAtPos(3), nullptr);
    EXPECT_EQ(b->GetSwitchedShuntAtPos(-1), nullptr);
    EXPECT_EQ(b->SSFirstOnline(), nullptr);  // the bus is disconnected
    b->fstatus = 1;
    b->GetSwitchedShuntAtPos(0)->fstatus = 0;
    EXPECT_EQ(b->SSFirstOnline(), b->GetSwitchedShuntAtPos(1));
    b->GetSwitchedShuntAtPos(0)->fControlMode = 3;
    EXPECT_EQ(b->FindFirstNonBusShunt(), b->GetSwitchedShuntAtPos(1));
    EXPECT_TRUE(b->SShuntDelete("3"));
    EXPECT_FALSE(b->SShuntDelete("3"));
    EXPECT_EQ(b->SSCount(), 2);
    EXPECT_TRUE(b->HasShunts());
    b->fbcap = 0.00005f;
    EXPECT_FALSE(b->HasShunts());
}

// Sharings within 1e-4 of each other used to tie pairwise without tying as
// a group, which is no ordering at all; sorting must be consistent.
TEST(BusShunts, GroupOrderIsAStrictWeakOrdering) {
    test::SmallCase c;
    std::vector<VmPtr<TSwitchedSHunt>> own;
    std::vector<TSwitchedSHunt*> shunts;
    const float sharings[] = {50.0f, 50.00006f, 50.00012f, 50.00018f, 60.0f, 40.0f};
    for (int i = 0; i < 24; ++i) {
        TBus* b = c.ps.PSFindBus(1 + i % 5) ? c.ps.PSFindBus(1 + i % 5)
                                            : c.ps.AddBus(1 + i % 5, "", 1.0f);
        own.push_back(makeVm<TSwitchedSHunt>(b, std::to_string(i)));
        own.back()->fControlMode = static_cast<uint8_t>(i % 3 == 0 ? 1 : 2);
        own.back()->fVarRegulationSharing = sharings[i % 6];
        shunts.push_back(own.back().get());
    }
    for (TSwitchedSHunt* a : shunts) {
        EXPECT_EQ(CompareSwitchedShuntsInGroup(*a, *a), 0);
        for (TSwitchedSHunt* b : shunts) {
            EXPECT_EQ(CompareSwitchedShuntsInGroup(*a, *b), -CompareSwitchedShuntsInGroup(*b, *a));
            for (TSwitchedSHunt* d : shunts) {
                if (CompareSwitchedShuntsInGroup(*a, *b) < 0 &&
                    CompareSwitchedShuntsInGroup(*b, *d) < 0) {
                    EXPECT_LT(CompareSwitchedShuntsInGroup(*a, *d), 0);
                }
            }
        }
    }
    std::mt19937 rng(7);
    std::vector<TSwitchedSHunt*> first;
    for (int round = 0; round < 5; ++round) {
        std::shuffle(shunts.begin(), shunts.end(), rng);
        SortSwitchedShuntsInGroup(shunts);
        if (round == 0)
            first = shunts;
        else
            EXPECT_EQ(shunts, first);
    }
    EXPECT_EQ(first.front()->fControlMode, 1);
    // Mode 1 holds the sharings 50 and 50.00018: the larger goes first.
    EXPECT_EQ(first.front()->fVarRegulationSharing, 50.00018f);
}

TEST(CaseHelpers, HaltRaisesInsteadOfEndingTheProcess) {
    EXPECT_THROW(ShowErrorAndOptionallyHalt("Case is broken", "Error", true, true, -1),
                 EHaltRequested);
    try {
        ShowErrorAndOptionallyHalt("Bad bus 7", "Error", false, true, 0);
        FAIL() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Bad bus 7");
    }
    EXPECT_NO_THROW(ShowErrorAndOptionallyHalt("note", "Info", false, false, 0));
    EXPECT_NO_THROW(ShowErrorAndOptionallyHalt("quiet", "Info", false, false, -1));
}

}  // namespace
}  // namespace kx
