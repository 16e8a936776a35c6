#include <gtest/gtest.h>

#include "GenTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/SimSolutionOptions.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx {
namespace {

using test::GenCase;

// Collects the message-log lines written while it lives.
struct LogCapture {
    std::function<void(const std::string&)> oldSink;
    std::unique_ptr<TCircularListForm> form;
    std::vector<std::string> lines;
    LogCapture() {
        oldSink = platform::MessageBoxGate::setLogSink([](const std::string&) {});
        form = std::make_unique<TCircularListForm>(nullptr, true, false);
        MessageLogForm = form.get();
        form->List->CopyToStringList(&lines);
    }
    ~LogCapture() {
        form->List->CopyToStringList(nullptr);
        MessageLogForm = nullptr;
        form.reset();
        platform::MessageBoxGate::setLogSink(oldSink);
    }
};

TEST(RegulationGroups, BuildMasterAndSetPoints) {
    for (int type : {0, 1}) {
        GenCase t;
        SimSolutionDefaults().RemoteRegVarAllocationType = static_cast<uint8_t>(type);
        TBus* reg = t.bus(9);
        // Bus 2 has no var range: without a percentage it cannot lead when
        // Mvar is shared by percentage; by range it leads, being first.
        TGen* a = t.gen(2, "1", 0.5f, 0.50001f);
        TGen* b = t.gen(4, "1", -1, 1);
        a->fRegBusSpecified = reg;
        b->fRegBusSpecified = reg;
        a->PRIVATE_voltset = 1.03f;
        b->PRIVATE_voltset = 1.01f;
        a->PRIVATE_VoltSetTol = 0.02f;
        TBus::BuildRegulationGroups(t.c.ps, true);
        ASSERT_EQ(reg->RegBuses.size(), 2u);
        EXPECT_EQ(reg->RegBuses[0], t.bus(2));
        EXPECT_EQ(t.bus(2)->RegHead, reg);
        EXPECT_EQ(t.bus(4)->RegHead, reg);
        EXPECT_TRUE(t.bus(4)->GenRegGroupMember());
        TBus* master = type == 1 ? t.bus(2) : t.bus(4);
        TBus* slave = type == 1 ? t.bus(4) : t.bus(2);
        EXPECT_EQ(reg->GenRegGroupGetMasterBus(), master) << type;
        EXPECT_TRUE(slave->fRegSlave);
        // Every bus takes the master's set point and tolerance.
        EXPECT_FLOAT_EQ(a->PRIVATE_voltset, type == 1 ? 1.03f : 1.01f);
        EXPECT_FLOAT_EQ(b->PRIVATE_voltset, type == 1 ? 1.03f : 1.01f);
        EXPECT_FLOAT_EQ(b->PRIVATE_VoltSetTol, type == 1 ? 0.02f : 0.0f);
        EXPECT_EQ(slave->ReactiveEquationType(), 1);
        if (type == 0) {
            EXPECT_EQ(master->ReactiveEquationType(), 4);
        }
    }
    // The regulated bus leads its group when it can.
    GenCase t;
    t.gen(1, "1", -1, 1)->fRegBusSpecified = t.bus(3);
    TGen* own = t.gen(3, "1", -1, 1);
    own->PRIVATE_voltset = 0.99f;
    TBus::BuildRegulationGroups(t.c.ps, false);
    ASSERT_EQ(t.bus(3)->RegBuses.size(), 2u);
    EXPECT_EQ(t.bus(3)->GenRegGroupGetMasterBus(), t.bus(3));
    EXPECT_TRUE(t.bus(1)->fRegSlave);
    EXPECT_FLOAT_EQ(t.bus(1)->gens[0]->PRIVATE_voltset, 0.99f);
    // A change of the AVR flag invalidates the group.
    own->SetAVRAble(false);
    EXPECT_FALSE(t.bus(3)->RegBusesAreValid);
}

TEST(RegulationGroups, ToleranceIsCappedByTheRange) {
    struct Row {
        double vtol, range, want;
    };
    for (Row r : {Row{0.02, 0.001, 0.005}, Row{0.01, 1.0, 0.01}, Row{0.02, 0.0, 0.0}}) {
        double v = r.vtol;
        TBus::MakeSureVToleranceNotTooBig(v, r.range);
        EXPECT_DOUBLE_EQ(v, r.want) << r.vtol << " " << r.range;
    }
}

TEST(RegulationGroups, SlaveShareOfTheGroupMvar) {
    struct Row {
        int type;
        double want, incremental;
    };
    // Bus 1: range [-1, 1], 100 %, and a unit off AVR at 0.05; bus 2: range
    // [-1, 3], 300 %. The group must cover the reactive loads 0.3 and 0.1.
    for (Row r : {Row{0, 0.35 * 0.25 + 0.05, 0.25}, Row{1, -1 + (0.35 + 2) * 2 / 6 + 0.05, 2.0 / 6},
                  Row{2, 0.35 * 0.25 + 0.05, 0.25}}) {
        GenCase t;
        SimSolutionDefaults().RemoteRegVarAllocationType = static_cast<uint8_t>(r.type);
        TBus* reg = t.bus(9);
        t.gen(1, "1", -1, 1, 100)->fRegBusSpecified = reg;
        TGen* fixed = t.gen(1, "2", -1, 1);
        fixed->fAvrable = false;
        fixed->mvr = 0.05f;
        fixed->fRegBusSpecified = reg;
        t.gen(2, "1", -1, 3, 300)->fRegBusSpecified = reg;
        t.bus(1)->BLAdd(makeVm<TBusLoad>(t.bus(1), "1", 1, 0.0f, 0.3f), false);
        t.bus(2)->BLAdd(makeVm<TBusLoad>(t.bus(2), "1", 1, 0.0f, 0.1f), false);
        TBus::BuildRegulationGroups(t.c.ps, false);
        ASSERT_EQ(reg->RegBuses.size(), 2u);
        const std::vector<std::vector<TYbusEntry>> rows(1);
        const std::vector<TBus*> buses{t.bus(1)};
        const TYbusView view{&rows, &buses};
        EXPECT_NEAR(reg->GenRegGroupCalVarOutput(view, nullptr), 0.35, 1e-6);
        EXPECT_NEAR(t.bus(1)->VarInjectionAtSlave(view), r.want, 1e-6) << r.type;
        EXPECT_NEAR(reg->IncrementalVarInjectionAtSlave(t.bus(1), nullptr), r.incremental, 1e-6);
    }
}

TEST(RegulationGroups, HeldBusBacksOffInsideTheToleranceBand) {
    for (double v : {0.995, 0.985}) {
        GenCase t;
        LogCapture log;
        TBus* reg = t.bus(3);
        TGen* g = t.gen(1, "1", -1, 1);
        g->fRegBusSpecified = reg;
        g->PRIVATE_voltset = 1.0f;
        g->PRIVATE_VoltSetTol = 0.01f;
        TBus::BuildRegulationGroups(t.c.ps, false);
        g->setoffAVR = true;
        g->mvr = 1.0f;
        reg->fvolt = v;
        std::vector<TVarShareRecord> scratch;
        const bool back = t.bus(1)->GenRegGroupRevaluateSetOffAVR(scratch, true);
        EXPECT_EQ(back, v > 0.99) << v;
        EXPECT_EQ(g->setoffAVR, !back);
        if (back) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], t.bus(1)->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
                                        " has backed off var limit max");
        }
    }
}

TEST(RegulationGroups, HeldBusesComparedWithTheirFairShare) {
    struct Row {
        float onAVRMvar;
        bool bBack;
    };
    // A on AVR; B held at 0.5 and C at 0.2, all at 100 %. C, the furthest
    // below its fair share, leaves the comparison; B goes back on AVR only
    // when it exceeds its fair share of what remains.
    for (Row r : {Row{1.0f, false}, Row{0.2f, true}}) {
        GenCase t;
        TBus* reg = t.bus(9);
        TGen* a = t.gen(1, "1", -1, 2);
        TGen* b = t.gen(2, "1", -1, 0.5f);
        TGen* c = t.gen(3, "1", -1, 0.2f);
        for (TGen* g : {a, b, c})
            g->fRegBusSpecified = reg;
        TBus::BuildRegulationGroups(t.c.ps, false);
        a->mvr = r.onAVRMvar;
        b->mvr = 0.5f;
        c->mvr = 0.2f;
        b->setoffAVR = c->setoffAVR = true;
        std::vector<TVarShareRecord> scratch;
        EXPECT_EQ(reg->GenRegGroupRevaluateSetOffAVR(scratch, false), r.bBack);
        EXPECT_EQ(b->setoffAVR, !r.bBack);
        EXPECT_TRUE(c->setoffAVR);
    }
}

TEST(RegulationGroups, GroupBackOnAVRAfterASolution) {
    GenCase t;
    LogCapture log;
    TBus* reg = t.bus(9);
    TGen* a = t.gen(1, "1", -1, 1);
    TGen* b = t.gen(2, "1", -1, 1);
    a->fRegBusSpecified = b->fRegBusSpecified = reg;
    TBus::BuildRegulationGroups(t.c.ps, false);
    a->setoffAVR = b->setoffAVR = true;
    a->mvr = 1.0f;                               // at its maximum
    b->mvr = -1.0f;                              // at its minimum
    EXPECT_FALSE(reg->GenRegGroupPV(1, false));  // nothing on AVR
    EXPECT_TRUE(reg->GenRegGroupPV(1, true));    // one at max and one at min
    EXPECT_FALSE(a->setoffAVR);
    EXPECT_FALSE(b->setoffAVR);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(RegulationGroups, SolutionIntegrityReleasesUnitsWhoseShareFits) {
    struct Row {
        float onAVRMvar;
        bool released;
    };
    // Bus 1 on AVR, bus 2 held at its maximum 0.3, equal percentages: the
    // held unit goes back when its share of the total lies within its limits.
    for (Row r : {Row{0.2f, true}, Row{0.9f, false}}) {
        GenCase t;
        TBus* reg = t.bus(9);
        TGen* a = t.gen(1, "1", -1, 1);
        TGen* b = t.gen(2, "1", -1, 0.3f);
        a->fRegBusSpecified = b->fRegBusSpecified = reg;
        TBus::BuildRegulationGroups(t.c.ps, false);
        a->mvr = r.onAVRMvar;
        b->mvr = 0.3f;
        b->setoffAVR = true;
        EXPECT_EQ(reg->GenRegGroupCheckSolutionIntegrity(), r.released) << r.onAVRMvar;
        EXPECT_EQ(b->setoffAVR, !r.released);
    }
}

}  // namespace
}  // namespace kx
