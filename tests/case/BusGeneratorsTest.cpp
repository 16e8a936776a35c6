#include <gtest/gtest.h>

#include "GenTestSupport.hpp"
#include "case/topology/Island.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx {
namespace {

using test::GenCase;

TEST(BusGenerators, ListOrderIdsAndClassification) {
    GenCase t;
    TBus* b = t.bus(1);
    EXPECT_EQ(b->ReactiveEquationTypeString(b->ReactiveEquationType()), "PQ Bus");
    t.gen(1, "2", -1, 1);
    t.gen(1, "1", -1, 1);
    EXPECT_EQ(b->fMyCat, kBusCatGen);
    ASSERT_EQ(b->gens.size(), 2u);
    EXPECT_EQ(b->gens[0]->fID, "1");
    t.gen(1, " 1", -1, 1);  // same id: not added
    EXPECT_EQ(b->gens.size(), 2u);
    EXPECT_EQ(b->GenNextID("1"), " 3");
    EXPECT_EQ(b->GenNextID("7"), "7");
    EXPECT_EQ(b->ReactiveEquationTypeString(b->ReactiveEquationType()), "PV Bus");
    for (auto& g : t.gens)
        g->setoffAVR = true;
    EXPECT_EQ(b->ReactiveEquationType(), 1);
    EXPECT_EQ(b->GetCatQ(), "Q (Gens at Var Limit)");
    b->SetToSlack();
    EXPECT_EQ(b->ReactiveEquationTypeString(b->ReactiveEquationType()), "Slack Bus");
    EXPECT_FALSE(b->HasGensOnAVR());
    for (auto& g : t.gens) {
        g->setoffAVR = false;
        g->fAvrable = false;
    }
    EXPECT_TRUE(b->HasGensOnAVR());  // at a slack bus without being AVR-able
    b->fstatus = 0;
    EXPECT_EQ(b->ReactiveEquationTypeString(b->ReactiveEquationType()), "Dead");
    b->fstatus = 1;
    b->fMyCat = kBusCatGen;
    EXPECT_EQ(b->RemoveGen("1")->fID, "1");
    EXPECT_EQ(b->RemoveGen("2")->fID, "2");
    EXPECT_EQ(b->fMyCat, kBusCatLoad);
    EXPECT_EQ(b->RemoveGen("2"), nullptr);
}

TEST(BusGenerators, HiddenGeneratorsAndNextIds) {
    GenCase t;
    TBus* b = t.bus(1);
    TGen* svc = t.gen(1, "1", -1, 1);
    svc->ShuntSVC567 = true;
    EXPECT_EQ(b->FindGen("1"), nullptr);
    EXPECT_EQ(b->FindGensIncludingFakeGens("1"), svc);
    EXPECT_EQ(b->FindGenAllowDefault("  "), svc);
    EXPECT_EQ(b->FindGenAllowDefault(" 1"), svc);
    EXPECT_EQ(b->FindGenOrFirst("7"), svc);
    EXPECT_EQ(b->GenCount(false), 0);
    EXPECT_EQ(b->FindFreeGenID(), "1");  // the hidden one does not count
    // With visible "1" and "9", the next after "1" is past the largest.
    svc->ShuntSVC567 = false;
    t.gen(1, "9", -1, 1);
    EXPECT_EQ(b->GenNextID("1"), " A");
    t.gen(1, "Z", -1, 1);
    EXPECT_EQ(b->GenNextID("1"), "11");
    EXPECT_EQ(b->GenNextID("5"), "5");
    EXPECT_EQ(b->FindFreeGenID(), "2");
}

TEST(BusGenerators, VoltageSetPointAndTolerance) {
    GenCase t;
    TBus* b = t.bus(1);
    EXPECT_FLOAT_EQ(b->GenVoltSet(), 1.0f);  // no generator online
    TGen* a = t.gen(1, "1", -1, 1);
    TGen* c = t.gen(1, "2", -1, 1);
    a->PRIVATE_voltset = 1.02f;
    c->PRIVATE_voltset = 1.04f;
    a->PRIVATE_VoltSetTol = -0.01f;
    c->PRIVATE_VoltSetTol = 0.02f;
    EXPECT_FLOAT_EQ(b->GenVoltSet(), 1.04f);  // the last one on AVR
    EXPECT_FLOAT_EQ(b->GetVoltSetTolerance(), 0.02f);
    c->setoffAVR = true;
    EXPECT_FLOAT_EQ(b->GenVoltSet(), 1.02f);
    EXPECT_FLOAT_EQ(b->GetVoltSetTolerance(), 0.01f);  // absolute value
    a->setoffAVR = true;
    EXPECT_FLOAT_EQ(b->GenVoltSet(), 1.02f);  // none on AVR: the first online
    a->PRIVATE_VoltSetTol = 5e-6f;
    EXPECT_FLOAT_EQ(b->GetVoltSetTolerance(), 0.0f);
    a->PRIVATE_VoltSetTol = 0.03f;
    b->SetToSlack();
    EXPECT_FLOAT_EQ(b->GetVoltSetTolerance(), 0.0f);
}

TEST(BusGenerators, RegulatedBusPrefersOnlineAVRAbleThenOwnBus) {
    GenCase t;
    TBus* b = t.bus(1);
    TBus* far = t.bus(2);
    TBus* other = t.bus(3);
    TGen* off = t.gen(1, "1", -1, 1);
    off->fGstatus = 0;
    TGen* on = t.gen(1, "2", -1, 1);
    on->fRegBusSpecified = far;
    off->fRegBusSpecified = other;
    bool online = false;
    TGen* chosen = nullptr;
    EXPECT_EQ(b->TheGenRegBus(false, online, chosen), far);
    EXPECT_TRUE(online);
    EXPECT_EQ(chosen, on);
    EXPECT_EQ(b->ReactiveEquationTypeString(b->ReactiveEquationType()), "Remotely Regulated");
    // An equally ranked generator regulating its own bus wins.
    TGen* local = t.gen(1, "3", -1, 1);
    EXPECT_EQ(b->TheGenRegBus(false, online, chosen), b);
    EXPECT_EQ(chosen, local);
    EXPECT_EQ(b->ReactiveEquationType(), 3);
    // The representative bus of the regulated bus's cluster, unless ignored.
    local->fRegBusSpecified = far;
    far->ZBRBus = other;
    EXPECT_EQ(b->TheGenRegBus(false), other);
    EXPECT_EQ(b->TheGenRegBus(true), far);
    // A group slave is a PQ bus even with generators on AVR.
    b->fRegSlave = true;
    EXPECT_EQ(b->ReactiveEquationType(), 1);
    b->fRegSlave = false;
    b->SetToSlack();
    b->fstatus = 0;
    EXPECT_EQ(b->ReactiveEquationType(), 0);
}

TEST(BusGenerators, VarSharing) {
    struct Row {
        double q;
        int type;
        float want1, want2;
    };
    // Two generators: ranges [-1, 1] and [-1, 3], percentages 100 and 300.
    for (Row r : {Row{1.0, 0, 0.25f, 0.75f}, Row{1.0, 1, 0.0f, 1.0f}, Row{6.0, 0, 2.0f, 4.0f},
                  Row{-3.0, 1, -1.5f, -1.5f}, Row{3.0, 0, 0.75f, 2.25f}, Row{1.0, 2, 0.25f, 0.75f},
                  Row{8.0, 1, 3.0f, 5.0f}}) {
        GenCase t;
        SimSolutionDefaults().RemoteRegVarAllocationType = static_cast<uint8_t>(r.type);
        TGen* a = t.gen(1, "1", -1, 1, 100);
        TGen* b = t.gen(1, "2", -1, 3, 300);
        a->setoffAVR = true;  // sharing puts it back on AVR
        t.bus(1)->GenAllocateVars(r.q, true);
        EXPECT_NEAR(a->mvr, r.want1, 1e-5) << r.q << " " << r.type;
        EXPECT_NEAR(b->mvr, r.want2, 1e-5) << r.q << " " << r.type;
        EXPECT_NEAR(a->mvr + b->mvr, r.q, 1e-5);
        EXPECT_FALSE(a->setoffAVR);
    }
    {
        // What a limit cuts off goes to the generators still inside theirs.
        GenCase t;
        TGen* a = t.gen(1, "1", -1, 1, 300);
        TGen* b = t.gen(1, "2", -1, 3, 100);
        TGen* c = t.gen(1, "3", -1, 3, 100);
        t.bus(1)->GenAllocateVars(3.0, true);
        EXPECT_NEAR(a->mvr, 1.0f, 1e-6);
        EXPECT_NEAR(b->mvr, 1.0f, 1e-6);
        EXPECT_NEAR(c->mvr, 1.0f, 1e-6);
    }
    {
        // A range that excludes zero shares by range whatever the option.
        GenCase t;
        TGen* a = t.gen(1, "1", 0.2f, 0.5f, 100);
        TGen* b = t.gen(1, "2", -1, 1, 900);
        t.bus(1)->GenAllocateVars(0.75, true);
        const double d = (0.75 - (-0.8)) / (1.5 - (-0.8));
        EXPECT_NEAR(a->mvr, 0.2 + d * 0.3, 1e-5);
        EXPECT_NEAR(b->mvr, -1 + d * 2, 1e-5);
    }
    // A generator that cannot regulate keeps its output; crossed limits
    // count as their mean, and the others share what is left.
    GenCase t;
    TGen* fixed = t.gen(1, "1", -1, 1);
    fixed->fAvrable = false;
    fixed->mvr = 0.5f;
    TGen* reg = t.gen(1, "2", -1, 1);
    TGen* crossed = t.gen(1, "3", 0.4f, 0.2f);
    t.bus(1)->GenAllocateVars(1.1, true);
    EXPECT_EQ(fixed->mvr, 0.5f);
    EXPECT_NEAR(reg->mvr + crossed->mvr, 0.6, 1e-5);
    EXPECT_NEAR(crossed->mvr, 0.3f, 1e-5);
}

TEST(BusGenerators, RequiredGenerationFromTheYbusRow) {
    GenCase t;
    TBus* a = t.bus(1);
    TBus* b = t.bus(2);
    a->SetVoltP(1.02, 0.05);
    b->SetVoltP(0.98, -0.02);
    a->BLAdd(makeVm<TBusLoad>(a, "1", 1, 0.3f, 0.1f), false);
    // A line of y = 1 / (0.01 + j0.1) between the two buses.
    const std::complex<double> y = 1.0 / std::complex<double>(0.01, 0.1);
    std::vector<std::vector<TYbusEntry>> rows(2);
    rows[0] = {{0, y.real(), y.imag()}, {1, -y.real(), -y.imag()}};
    std::vector<TBus*> buses{a, b};
    TYbusView view{&rows, &buses};
    double p = 0, q = 0;
    a->GenCalcOutputPrivate(0, 2, false, view, p, q);
    const std::complex<double> va(a->fe, a->ff), vb(b->fe, b->ff);
    const std::complex<double> s = va * std::conj(y * (va - vb));
    EXPECT_NEAR(p, 0.3 + s.real(), 1e-5);
    EXPECT_NEAR(q, 0.1 + s.imag(), 1e-5);
    // The DC view: load plus the angle flow over the line reactance.
    t.c.line(1, 2)->PRIVATE_x = 0.1;
    a->fg = 0.05f;
    a->GenCalcOutputPrivate(0, 2, true, view, p, q);
    EXPECT_NEAR(p, 0.3 + 0.05 + (0.05 + 0.02) / 0.1, 1e-5);
    EXPECT_EQ(q, 0.0);
}

TEST(BusGenerators, SlackGenerationShared) {
    std::vector<std::vector<TYbusEntry>> rows(1);
    std::vector<TBus*> buses;
    {
        // By range among the AGC-able units; the other keeps its set point.
        GenCase t;
        TBus* s = t.bus(1);
        buses = {s};
        s->SetToSlack();
        s->BLAdd(makeVm<TBusLoad>(s, "1", 1, 10.0f, 0.0f), false);
        TGen* a = t.gen(1, "1", -1, 1);
        a->MinMW = 1;
        a->MaxMW = 3;
        TGen* b = t.gen(1, "2", -1, 1);
        b->MinMW = 1;
        b->MaxMW = 7;
        TGen* fixed = t.gen(1, "3", -1, 1);
        fixed->fAGCable = false;
        fixed->MWRef = 2;
        s->GenCalcOutput(0, 3, false, TYbusView{&rows, &buses});
        // 10 - 2 fixed = 8 to share; 8 - 2 of minimum spread 2:6 over ranges.
        EXPECT_DOUBLE_EQ(a->MWRef, 1 + 6.0 * 2 / 8);
        EXPECT_DOUBLE_EQ(b->MWRef, 1 + 6.0 * 6 / 8);
        EXPECT_DOUBLE_EQ(fixed->MWRef, 2);
        EXPECT_NEAR(s->SumGenMW(), 10.0, 1e-9);
    }
    {
        // Area on economic dispatch: the AGC-able units move by equal parts
        // of the mismatch.
        GenCase t;
        TBus* s = t.bus(1);
        buses = {s};
        s->SetToSlack();
        t.c.ps.AreaGenControl[s->fareanum].ControlStatus = TAreaControl::acED;
        s->BLAdd(makeVm<TBusLoad>(s, "1", 1, 9.0f, 0.0f), false);
        TGen* fixed = t.gen(1, "0", -1, 1);
        fixed->fAGCable = false;
        fixed->MWRef = 3;
        std::vector<TGen*> agc;
        for (const char* id : {"1", "2", "3"}) {
            agc.push_back(t.gen(1, id, -1, 1));
            agc.back()->MWRef = 1;
        }
        s->GenCalcOutput(0, 3, false, TYbusView{&rows, &buses});
        EXPECT_DOUBLE_EQ(fixed->MWRef, 3);
        for (TGen* g : agc)
            EXPECT_DOUBLE_EQ(g->MWRef, 1 + (9.0 - 3 - 3) / 3);
    }
    // A slack bus without a generator on AVR: a message and nothing shared.
    GenCase t;
    TBus* s = t.bus(1);
    buses = {s};
    s->SetToSlack();
    s->BLAdd(makeVm<TBusLoad>(s, "1", 1, 9.0f, 0.0f), false);
    TGen* g = t.gen(1, "1", -1, 1);
    g->MWRef = 4;
    s->fstatus = 1;
    s->IsViableRemoteRegulatorSet(false);
    g->setoffAVR = false;
    t.c.ps.POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE = true;
    std::vector<std::string> shown;
    auto old =
        platform::MessageBoxGate::setLogSink([&](const std::string& m) { shown.push_back(m); });
    s->GenCalcOutput(0, 3, false, TYbusView{&rows, &buses});
    platform::MessageBoxGate::setLogSink(old);
    EXPECT_EQ(g->MWRef, 4);
    EXPECT_EQ(shown.size(), 1u);
}

TEST(BusGenerators, MWChangesAndScaling) {
    GenCase t;
    TBus* b = t.bus(1);
    TGen* a = t.gen(1, "1", -1, 1);
    a->MinMW = 0;
    a->MaxMW = 4;
    a->MWRef = 1;
    TGen* c = t.gen(1, "2", -1, 1);
    c->MinMW = 0;
    c->MaxMW = 12;
    c->MWRef = 2;
    EXPECT_NEAR(b->GenMWAllocate(4.0, -1, true), 4.0f, 1e-6);
    EXPECT_DOUBLE_EQ(a->MWRef, 2);
    EXPECT_DOUBLE_EQ(c->MWRef, 5);
    // Limits held: the change that a limit stops is not reported.
    SimSolutionDefaults().EnforceGenLimits = true;
    EXPECT_NEAR(b->GenMWAllocate(12.0, -1, false), 2.0f + 7.0f, 1e-5);
    EXPECT_DOUBLE_EQ(a->MWRef, 4);
    EXPECT_DOUBLE_EQ(c->MWRef, 12);
    b->GenScale(0.5, true, false);
    EXPECT_DOUBLE_EQ(a->MWRef, 2);
    c->MinMW = 8;
    b->GenScale(0.5, true, false);
    EXPECT_DOUBLE_EQ(c->MWRef, 8);
    double mx = 0, mn = 0;
    bool all = false;
    b->GenMaxMinMW(mx, mn, all);
    EXPECT_TRUE(all);
    EXPECT_EQ(mx, 16);
    EXPECT_EQ(mn, 8);
}

}  // namespace
}  // namespace kx
