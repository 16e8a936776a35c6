#include <gtest/gtest.h>

#include <set>

#include "CaseTestSupport.hpp"
#include "case/topology/BreakerStatus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/element/CaseHelpers.hpp"
#include "case/element/Ownership.hpp"

namespace kx {
namespace {

// Buses 1 and 2 joined by a line; bus 3 and 4 hang off them by switching
// devices (added as the test needs them).
struct BreakerCase {
    test::SmallCase c;
    TBus *b1, *b2, *b3, *b4;
    std::vector<VmPtr<TTRLine>> branches;
    BreakerCase() {
        b1 = c.ps.AddBus(1, "", 138.0f);
        b2 = c.ps.AddBus(2, "", 138.0f);
        b3 = c.ps.AddBus(3, "", 138.0f);
        b4 = c.ps.AddBus(4, "", 138.0f);
    }
    ~BreakerCase() {
        for (int i = 0; i < c.ps.BusCount(); ++i)
            c.ps.BusAt(i)->DestroyConLL();
    }
    TTRLine* add(TBus* from, TBus* to, TBranchDeviceType type, uint8_t status = 1) {
        branches.push_back(makeVm<TTRLine>(from, to, "1", type));
        branches.back()->fstatus = status;
        branches.back()->connect();
        return branches.back().get();
    }
};

TEST(BreakerStatus, DeviceInACaseWithoutBreakersKeepsItsOwnStatus) {
    BreakerCase t;
    t.add(t.b1, t.b2, TBranchDeviceType::btLine);
    TGen gen(t.b1, "1");
    t.b1->AddGen(&gen);
    t.c.ps.BreakersNeedValidationForDerivedStatus = true;
    t.c.ps.ClearDerivedStatus();
    EXPECT_EQ(gen.PROTECTED_DerivedStatus, kDerivedStatusNoBreakers);
    EXPECT_EQ(GetDerivedStatus(gen), kDerivedStatusClosed);
    EXPECT_FALSE(t.c.ps.BreakersNeedValidationForDerivedStatus);
    gen.fGstatus = 0;
    ResetDerivedStatus(false, gen.PROTECTED_DerivedStatus);
    EXPECT_EQ(GetDerivedStatus(gen), kDerivedStatusOpen);
    t.b1->RemoveGen("1");
}

TEST(BreakerStatus, BranchEndsReachingClosedBreakers) {
    struct Row {
        uint8_t fromBreaker, toBreaker;  // 1 closed, 0 open, 9 none
        uint8_t expected;
    };
    const Row rows[] = {
        {1, 1, kDerivedStatusClosed},      {1, 0, kDerivedStatusFromEndOnly},
        {1, 9, kDerivedStatusFromEndOnly}, {0, 1, kDerivedStatusToEndOnly},
        {0, 0, kDerivedStatusOpen},
    };
    for (const Row& r : rows) {
        BreakerCase t;
        TTRLine* line = t.add(t.b1, t.b2, TBranchDeviceType::btLine);
        if (r.fromBreaker != 9) t.add(t.b1, t.b3, TBranchDeviceType::btBreaker, r.fromBreaker);
        if (r.toBreaker != 9) t.add(t.b2, t.b4, TBranchDeviceType::btDisconnect, r.toBreaker);
        t.c.ps.ClearDerivedStatus();
        EXPECT_EQ(line->PROTECTED_DerivedStatus, kDerivedStatusBreakers);
        EXPECT_EQ(GetDerivedStatus(*line), r.expected)
            << int(r.fromBreaker) << " " << int(r.toBreaker);
        EXPECT_EQ(line->fstatus, 1);  // closed again after the search
        // Cached while the case's flags are clear, whatever changes.
        t.branches.back()->fstatus = 1 - t.branches.back()->fstatus;
        EXPECT_EQ(GetDerivedStatus(*line), r.expected);
        // Until the case asks for every status to be cleared.
        t.c.ps.UpdateDerivedStatus = true;
        GetDerivedStatus(*line);
        EXPECT_FALSE(t.c.ps.UpdateDerivedStatus);
    }
}

TEST(BreakerStatus, SwitchingDevicesAndZeroImpedanceBranches) {
    BreakerCase t;
    TTRLine* breaker = t.add(t.b1, t.b2, TBranchDeviceType::btBreaker);
    TTRLine* zbr = t.add(t.b2, t.b3, TBranchDeviceType::btZBR);
    t.c.ps.ClearDerivedStatus();
    // A closed breaker keeps its status without a search; a ZBR is
    // searched like a line: its from bus has the breaker, its to bus none.
    EXPECT_EQ(GetDerivedStatus(*breaker), kDerivedStatusClosed);
    EXPECT_EQ(GetDerivedStatus(*zbr), kDerivedStatusFromEndOnly);
    breaker->fstatus = 0;
    ResetDerivedStatus(true, breaker->PROTECTED_DerivedStatus);
    EXPECT_EQ(GetDerivedStatus(*breaker), kDerivedStatusOpen);

    // A switched shunt at a bus reached by a closed breaker is closed; at a
    // bus whose only breaker is open it is open.
    breaker->fstatus = 1;
    TSwitchedSHunt* at1 = t.b1->SSAdd(makeVm<TSwitchedSHunt>(t.b1, "1"));
    TSwitchedSHunt* at4 = t.b4->SSAdd(makeVm<TSwitchedSHunt>(t.b4, "1"));
    t.add(t.b4, t.b3, TBranchDeviceType::btFuse, 0);
    t.c.ps.ClearDerivedStatus();
    EXPECT_EQ(GetDerivedStatus(*at1), kDerivedStatusClosed);
    EXPECT_EQ(GetDerivedStatus(*at4), kDerivedStatusOpen);

    // The validation flag makes an evaluated status be looked at again.
    t.branches.back()->fstatus = 1;
    EXPECT_EQ(GetDerivedStatus(*at4), kDerivedStatusOpen);
    t.c.ps.BreakersNeedValidationForDerivedStatus = true;
    EXPECT_EQ(GetDerivedStatus(*at4), kDerivedStatusClosed);
    EXPECT_FALSE(t.c.ps.BreakersNeedValidationForDerivedStatus);
}

// A contingency container that keeps its own set of open branches.
struct FakeCTG : ILinearCTGBranchStatus {
    mutable std::set<const TVmBranchDataObject*> open;
    mutable int sets = 0;
    bool BranchClosedInLinearCTG(const TVmBranchDataObject* b) const override {
        return !open.count(b) && b->fstatus != 0;
    }
    void SetBranchStatusInLinearCTG(TVmBranchDataObject* b, bool closed) const override {
        ++sets;
        if (closed)
            open.erase(b);
        else
            open.insert(b);
    }
};

TEST(BreakerStatus, LinearContingencyVariantCachesNothing) {
    BreakerCase t;
    TTRLine* line = t.add(t.b1, t.b2, TBranchDeviceType::btLine);
    TTRLine* brk = t.add(t.b2, t.b3, TBranchDeviceType::btBreaker);
    t.add(t.b1, t.b4, TBranchDeviceType::btBreaker);
    FakeCTG ctg;
    line->PROTECTED_DerivedStatus = 77;
    EXPECT_EQ(EvaluateLinearCTGDerivedStatus(true, t.b1, t.b2, line, ctg), kDerivedStatusClosed);
    EXPECT_EQ(ctg.sets, 2);  // opened and closed again in the container
    EXPECT_EQ(line->fstatus, 1);
    ctg.open.insert(brk);  // the contingency opened the breaker at bus 2
    EXPECT_EQ(EvaluateLinearCTGDerivedStatus(true, t.b1, t.b2, line, ctg),
              kDerivedStatusFromEndOnly);
    EXPECT_EQ(EvaluateLinearCTGDerivedStatus(false, t.b1, t.b2, line, ctg), kDerivedStatusOpen);
    EXPECT_EQ(EvaluateLinearCTGDerivedStatus(true, t.b2, t.b3, brk, ctg), kDerivedStatusClosed);
    EXPECT_EQ(line->PROTECTED_DerivedStatus, 77);
}

TEST(CaseHelpers, SmallRoutines) {
    struct Ids {
        const char *a, *b;
        bool eq;
    };
    for (Ids r : {Ids{"eq", "1", true}, Ids{"EQ", "2", true}, Ids{"99", "1", true},
                  Ids{"97", "", true}, Ids{"1", "99", false}, Ids{"1", "1", true},
                  Ids{"12x", "12y", true}, Ids{"96", "1", false}, Ids{" 1", "1", false}})
        EXPECT_EQ(CircuitIDMarksEquivalent(r.a, r.b), r.eq) << r.a << "/" << r.b;

    BreakerCase t;
    TTRLine line(t.b2, t.b3, "1");
    TGen gen(t.b4, "1");
    TBusLoad load(t.b1, "1", 1, 0.0f, 0.0f);
    TSwitchedSHunt shunt(t.b3, "1");
    TOwnerObject owner(1);
    struct View {
        const TVmObject* obj;
        TBus* bus;
    };
    for (View v : {View{t.b1, t.b1}, View{&line, t.b2}, View{&gen, t.b4}, View{&load, t.b1},
                   View{&shunt, t.b3}, View{nullptr, nullptr}, View{&owner, nullptr}})
        EXPECT_EQ(GetBusForBusView(v.obj), v.bus);

    EXPECT_LT(CompareBusesByNumber(t.b1, t.b2), 0);
    EXPECT_GT(CompareBusesByNumber(t.b3, t.b2), 0);
    EXPECT_EQ(CompareBusesByNumber(t.b3, nullptr), 0);

    TJacobianBlock j;
    InitJacobianBlock(j, 1, 2, 3, 4);
    EXPECT_EQ(j.v11, 1);
    EXPECT_EQ(j.v12, 3);
    EXPECT_EQ(j.v21, 2);
    EXPECT_EQ(j.v22, 4);
    TYBusEntry next, e;
    e.extra2 = 5;
    e.last = 9;
    InitYBusEntry(e, 12, 0.5, -2.0, &next);
    EXPECT_EQ(e.col, 12);
    EXPECT_EQ(e.b, -2.0);
    EXPECT_EQ(e.extra2, 0.0);
    EXPECT_EQ(e.last, 0);
    EXPECT_EQ(e.next, &next);
}

TEST(CaseHelpers, ClosingOutputFilesRaisesOnHalt) {
    CaseOutputFileSlot(2) = "/tmp/out.txt";
    EXPECT_NO_THROW(CloseOutputFilesAndHalt(false));
    EXPECT_TRUE(CaseOutputFileSlot(2).empty());
    CaseOutputFileSlot(0) = "/tmp/a.txt";
    EXPECT_THROW(CloseOutputFilesAndHalt(true), EHaltRequested);
    EXPECT_TRUE(CaseOutputFileSlot(0).empty());
    CaseOutputFileSlot(4) = "/tmp/b.txt";
    EXPECT_THROW(ShowErrorAndOptionallyHalt("Bad bus", "Error", false, true, -1), EHaltRequested);
    EXPECT_TRUE(CaseOutputFileSlot(4).empty());
    EXPECT_THROW(CaseOutputFileSlot(5), std::out_of_range);
}

}  // namespace
}  // namespace kx
