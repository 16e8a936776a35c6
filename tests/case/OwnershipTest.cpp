#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/element/Ownership.hpp"

namespace kx {
namespace {

// A bus owned by owner 3 with one generator and one load.
struct OwnedBus {
    test::SmallCase c;
    TBus* bus;
    VmPtr<TGen> gen;
    OwnedBus() {
        bus = c.ps.AddBus(1, "One", 138.0f);
        bus->SetDevOwner(3);
        c.ps.SetOwnerName(3, "Three");
        gen = makeVm<TGen>(bus, "1");
        bus->AddGen(gen.get());
    }
    std::vector<std::pair<int32_t, float>> entries() const {
        std::vector<std::pair<int32_t, float>> v;
        if (const TDeviceOwnerList* l = gen->GetDeviceOwnerList())
            for (const TDeviceOwner& o : *l)
                v.emplace_back(o.OwnerNumber, o.OwnerPercent);
        return v;
    }
};

using Entries = std::vector<std::pair<int32_t, float>>;

TEST(Ownership, DefaultOwnerIsTheBusOwner) {
    OwnedBus t;
    TGen& g = *t.gen;
    EXPECT_TRUE(g.DefaultOwner());
    EXPECT_EQ(g.OwnerCount(), 1);
    int32_t num = 0;
    std::string name;
    float pct = 0;
    EXPECT_EQ(g.GetOwnerInfo(&t.c.ps, 1, num, name, pct), nullptr);
    EXPECT_EQ(num, 3);
    EXPECT_EQ(name, "Three");
    EXPECT_EQ(pct, 100.0f);
    EXPECT_EQ(g.GetOwnerInfo(&t.c.ps, 2, num, name, pct), nullptr);
    EXPECT_EQ(num, 0);
    TOwnerObject other(9);
    EXPECT_EQ(g.FractionOwner(&other), 1.0f);
    EXPECT_EQ(g.TheOwnerByIndex(1), t.c.ps.OwnersList().FindOwner(3));
    EXPECT_EQ(g.TheOwnerByIndex(2), nullptr);
    EXPECT_EQ(g.SGGetField(304, 0, 0, 0), "3");
    EXPECT_EQ(g.SGGetField(305, 0, 0, 0), "Three");
}

TEST(Ownership, SecondOwnerMakesTheBusOwnerExplicitAndRemovingItGoesBack) {
    OwnedBus t;
    TGen& g = *t.gen;
    EXPECT_TRUE(g.SetOwnerNumber(&t.c.ps, 2, 7));
    EXPECT_EQ(t.entries(), (Entries{{3, 100.0f}, {7, 0.0f}}));
    EXPECT_FALSE(g.DefaultOwner());
    EXPECT_EQ(g.OwnerCount(), 2);
    ASSERT_NE(t.c.ps.OwnersList().FindOwner(7), nullptr);  // created in the case
    EXPECT_EQ(g.TheOwnerByIndex(2)->fNumber, 7);
    EXPECT_EQ(g.FractionOwner(t.c.ps.OwnersList().FindOwner(3)), 1.0f);
    EXPECT_EQ(g.FractionOwner(t.c.ps.OwnersList().FindOwner(7)), 0.0f);

    // Renaming through the element renames the shared owner object.
    g.SetOwnerName(2, "  ");
    EXPECT_EQ(t.c.ps.OwnerName(7), "");
    g.SetOwnerName(2, " Seven");
    EXPECT_EQ(t.c.ps.OwnerName(7), " Seven");

    EXPECT_TRUE(g.SetOwnerNumber(&t.c.ps, 2, 0));
    EXPECT_TRUE(t.entries().empty());
    EXPECT_TRUE(g.DefaultOwner());
    EXPECT_EQ(g.OwnerCount(), 1);
}

TEST(Ownership, AppendingMergesDuplicatesAndRespectsLimits) {
    OwnedBus t;
    TGen& g = *t.gen;
    g.AddOwner(&t.c.ps, 5, 40.0f);  // the bus owner becomes entry 1 first
    g.AddOwner(&t.c.ps, 6, 10.0f);
    EXPECT_EQ(t.entries(), (Entries{{3, 100.0f}, {5, 40.0f}, {6, 10.0f}}));
    // Merged into entry 2: the others hold 110, so entry 2 keeps no share
    // (never a negative one); the 20 lands on the last entry.
    g.AddOwner(&t.c.ps, 5, 20.0f);
    EXPECT_EQ(t.entries(), (Entries{{3, 100.0f}, {5, 0.0f}, {6, 20.0f}}));
    g.AddOwner(&t.c.ps, 70000, 10.0f);  // numbers above 65535 make no entry
    g.AddOwner(&t.c.ps, 8, -1.0f);      // negative share refused
    EXPECT_EQ(g.OwnerCount(), 3);
    for (int n = 10; n < 20; ++n)
        g.AddOwner(&t.c.ps, n, 1.0f);
    EXPECT_EQ(g.OwnerCount(), 8);  // the generator's limit

    // A class without owners answers the neutral values and takes nothing.
    VmPtr<TBusLoad> load = makeVm<TBusLoad>(t.bus, "1", 1, 1.0f, 0.0f);
    EXPECT_FALSE(load->SetOwnerNumber(&t.c.ps, 1, 4));
    EXPECT_EQ(load->OwnerCount(), 0);
    EXPECT_TRUE(load->DefaultOwner());
    EXPECT_EQ(load->OwnerPercent(1), 0.0f);
    EXPECT_EQ(load->FractionOwner(nullptr), 1.0f);
}

TEST(Ownership, ScalingAndMerging) {
    struct Row {
        Entries in;
        bool merge;
        Entries out;
    };
    const Row rows[] = {
        {{{1, 30}, {2, 30}}, false, {{1, 50}, {2, 50}}},
        {{{1, 0}, {2, 0}}, false, {{1, 50}, {2, 50}}},
        {{{1, -10}, {2, 50}}, false, {{1, 0}, {2, 100}}},
        {{{1, 60}, {2, 40}}, false, {{1, 60}, {2, 40}}},
        // Merging: above 100 in all, the kept entry gets 100 less the others.
        {{{5, 60}, {5, 70}}, true, {{5, 100}}},
        {{{5, 20}, {5, 30}, {6, 10}}, true, {{5, 50}, {6, 10}}},
        {{{5, 60}, {6, 30}, {5, 70}}, true, {{5, 70}, {6, 30}}},
    };
    for (const Row& r : rows) {
        TDeviceOwnerList l;
        for (auto [n, p] : r.in)
            l.push_back({n, p, nullptr});
        if (r.merge)
            RemoveDuplicateOwners(l, false);
        else
            ScaleOwnerList(l);
        Entries got;
        for (const TDeviceOwner& o : l)
            got.emplace_back(o.OwnerNumber, o.OwnerPercent);
        EXPECT_EQ(got, r.out);
    }
}

TEST(Ownership, OwnersKnowTheirElements) {
    OwnedBus t;
    TGen& g = *t.gen;
    g.RebuildOwnerList();
    TOwnerObject* three = t.c.ps.OwnersList().FindOwner(3);
    EXPECT_TRUE(three->ContainsObject(&g));
    g.UpdateOwnersList(false);
    g.AddOwner(&t.c.ps, 4, 0.0f);
    g.SetOwnerPercent(1, 75.0f);
    g.SetOwnerPercent(2, 25.0f);
    TOwnerObject* four = t.c.ps.OwnersList().FindOwner(4);
    EXPECT_TRUE(three->ContainsObject(&g));
    EXPECT_TRUE(four->ContainsObject(&g));
    EXPECT_FLOAT_EQ(g.FractionOwner(four), 0.25f);

    // Owner display filter: shown when any owner is.
    three->SetDisplayFilter(false);
    four->SetDisplayFilter(false);
    EXPECT_FALSE(g.OwnerDisplayFilter());
    g.SetOwnerDisplayFilter();
    EXPECT_TRUE(three->GetDisplayFilter() && four->GetDisplayFilter());

    g.RemoveOwner(four);
    EXPECT_EQ(g.DeviceOwner(2)->TheOwner, nullptr);
    g.UpdateDeviceOwnerPointers();
    EXPECT_EQ(g.DeviceOwner(2)->TheOwner, four);

    // Writing the default owner drops every entry; destruction leaves the
    // owners' sets.
    g.SetDefaultOwner();
    EXPECT_TRUE(g.DefaultOwner());
    t.bus->RemoveGen("1");
    t.gen.reset();
    EXPECT_TRUE(three->Elements().empty());
    EXPECT_TRUE(four->Elements().empty());
}

}  // namespace
}  // namespace kx
