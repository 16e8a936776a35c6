#include <gtest/gtest.h>

#include "GenTestSupport.hpp"

namespace kx {
namespace {

using test::GenCase;

TEST(BusCategory, ReactiveCategoryTexts) {
    {
        GenCase t;
        TGen* g = t.gen(1, "1", -1, 1);
        EXPECT_EQ(t.bus(1)->GetCatQ(), "V");
        g->PRIVATE_VoltSetTol = 0.01f;
        EXPECT_EQ(t.bus(1)->GetCatQ(), "Vtol");
        EXPECT_EQ(t.bus(1)->GetCat(), "PVtol");
        g->UseLineDropComp = TGenLineDropCompStatus::gldcsYes;
        g->XLineDropComp = 0.05f;
        EXPECT_EQ(t.bus(1)->GetCatQ(), "Q (Line Drop Comp)");
    }
    {
        // Buses 2 and 4 regulate bus 9: one leads, the other follows, and
        // bus 9 is remotely regulated within the group's range.
        GenCase t;
        TBus* reg = t.bus(9);
        TGen* a = t.gen(2, "1", -0.5f, 0.5f);
        TGen* b = t.gen(4, "1", -1, 1);
        a->fRegBusSpecified = reg;
        b->fRegBusSpecified = reg;
        TBus::BuildRegulationGroups(t.c.ps, true);
        TBus* master = reg->GenRegGroupGetMasterBus();
        ASSERT_NE(master, nullptr);
        TBus* slave = master == t.bus(2) ? t.bus(4) : t.bus(2);
        EXPECT_EQ(master->GetCatQ(), "V (Remote Reg Primary)");
        EXPECT_EQ(slave->GetCatQ(), "Q (Remote Reg Secondary)");
        EXPECT_EQ(reg->GetCatQ(), "Q (Remotely Regulated)");
        a->mvr = 0.5f;
        b->mvr = 1.0f;
        EXPECT_EQ(reg->GetCatQ(), "Q (Remotely Regulated at Var Limit)");
    }
    {
        // The regulated bus has a generator of its own and leads its group.
        GenCase t;
        TBus* reg = t.bus(9);
        t.gen(9, "1", -1, 1);
        TGen* other = t.gen(3, "1", -1, 1);
        other->fRegBusSpecified = reg;
        TBus::BuildRegulationGroups(t.c.ps, true);
        ASSERT_EQ(reg->RegHead, reg);
        EXPECT_EQ(reg->GetCatQ(), "V (Local/Remote Reg Primary)");
        other->fGstatus = 0;
        EXPECT_EQ(reg->GetCatQ(), "V");
    }
}

}  // namespace
}  // namespace kx
