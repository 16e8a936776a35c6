#include <gtest/gtest.h>

#include <algorithm>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Island.hpp"
#include "case/element/Ownership.hpp"

namespace kx {
namespace {

struct FilterCase {
    test::SmallCase c;
    TBus* b1;
    TBus* b2;
    std::vector<VmPtr<TGen>> gens;
    std::vector<VmPtr<TTRLine>> lines;
    FilterCase() {
        b1 = c.ps.AddBus(1, "One", 138.0f);
        b2 = c.ps.AddBus(2, "Two", 138.0f);
        b1->SetDevOwner(3);
        c.ps.SetOwnerName(3, "Three");
        for (const char* id : {"1", "2", "3"}) {
            gens.push_back(makeVm<TGen>(b1, id));
            b1->AddGen(gens.back().get());
        }
    }
    TTRLine* line(TBus* from, TBus* to, const char* ckt) {
        lines.push_back(makeVm<TTRLine>(from, to, ckt));
        lines.back()->connect();
        return lines.back().get();
    }
    ~FilterCase() {
        for (int i = 0; i < c.ps.BusCount(); ++i)
            c.ps.BusAt(i)->DestroyConLL();
    }
};

TEST(ElementFilter, OwnerFiltersGoThroughTheOwners) {
    FilterCase t;
    TGen& g = *t.gens[0];
    TOwnerObject* three = t.c.ps.OwnersList().FindOwner(3);
    EXPECT_TRUE(g.MeetsFilter(three));  // default owner: the bus's
    g.SetOwnerNumber(&t.c.ps, 2, 8);
    TOwnerObject* eight = t.c.ps.OwnersList().FindOwner(8);
    EXPECT_TRUE(g.MeetsFilter(eight));  // its second owner
    TOwnerObject stranger(99);
    EXPECT_FALSE(g.MeetsFilter(&stranger));
    // A load has no owners: an owner object is just another object to it.
    VmPtr<TBusLoad> load = makeVm<TBusLoad>(t.b1, "1", 1, 1.0f, 0.0f);
    EXPECT_FALSE(load->MeetsFilter(three));
    EXPECT_TRUE(load->MeetsFilter(load.get()));

    // Outside a case an element collects its owners; inside it does not.
    std::vector<TVmObject*> found;
    g.SecondaryFilterClassObjects(&TOwnerObject::Class(), nullptr, found);
    EXPECT_TRUE(found.empty());
    TGen loose;
    TOwnerObject a(5), b(6);
    auto list = std::make_unique<TDeviceOwnerList>();
    list->push_back({5, 50.0f, &a});
    list->push_back({6, 50.0f, &b});
    loose.SetDeviceOwnerList(std::move(list));
    loose.SecondaryFilterClassObjects(&TOwnerObject::Class(), nullptr, found);
    EXPECT_EQ(found, (std::vector<TVmObject*>{&a, &b}));
    loose.SecondaryFilterClassObjects(&TOwnerObject::Class(), &b, found);
    EXPECT_EQ(found, std::vector<TVmObject*>{&b});
    loose.SetDeviceOwnerList(nullptr);
}

TEST(ElementFilter, BusRelatedObjects) {
    FilterCase t;
    std::vector<TVmObject*> found;
    t.b1->SecondaryFilterClassObjects(&TGen::Class(), nullptr, found);
    ASSERT_EQ(found.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(found[static_cast<std::size_t>(i)], t.gens[static_cast<std::size_t>(i)].get());
    t.b1->SecondaryFilterClassObjects(&TGen::Class(), t.gens[1].get(), found);
    EXPECT_EQ(found, std::vector<TVmObject*>{t.gens[1].get()});

    // A branch with both ends at the bus: twice into an empty list, once
    // when the list already held objects.
    TTRLine* loop = t.line(t.b1, t.b1, "1");
    TTRLine* tie = t.line(t.b1, t.b2, "1");
    t.b1->SecondaryFilterClassObjects(&TTRLine::Class(), nullptr, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), loop), 2);
    found.assign(1, t.gens[0].get());
    t.b1->SecondaryFilterClassObjectsContinueCount(&TTRLine::Class(), nullptr, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), loop), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), tie), 1);
    EXPECT_EQ(found.size(), 3u);

    // Group objects: the bus's owner and island, none when missing.
    t.b1->SecondaryFilterClassObjects(&TIsland::Class(), nullptr, found);
    EXPECT_TRUE(found.empty());
    t.b1->SecondaryFilterClassObjects(&TOwnerObject::Class(), nullptr, found);
    EXPECT_EQ(found, std::vector<TVmObject*>{t.c.ps.OwnersList().FindOwner(3)});
}

TEST(ElementFilter, BusMeetsFiltersOfRelatedObjects) {
    FilterCase t;
    TTRLine* tie = t.line(t.b1, t.b2, "1");
    struct Row {
        const TBus* bus;
        const TVmObject* filter;
        bool meets;
    };
    const Row rows[] = {
        {t.b1, t.gens[2].get(), true},
        {t.b2, t.gens[2].get(), false},
        {t.b2, tie, true},
        {t.b1, t.c.ps.OwnersList().FindOwner(3), true},
        {t.b2, t.c.ps.OwnersList().FindOwner(3), false},
        {t.b1, t.b1, true},
        {t.b1, t.b2, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.bus->MeetsFilter(r.filter), r.meets) << r.bus->fnum;

    // Islands: none before they are built.
    t.c.ps.BuildIslands();
    ASSERT_FALSE(t.c.ps.Islands().empty());
    EXPECT_TRUE(t.b2->MeetsFilter(t.c.ps.Islands()[0].get()));

    // Classes offered and their level.
    std::vector<const ClassInfo*> classes;
    TBus::Class().SecondaryFilterClasses(classes);
    for (const ClassInfo* c : {&TGen::Class(), &TBusLoad::Class(), &TSwitchedSHunt::Class(),
                               &TTRLine::Class(), &TOwnerObject::Class(), &TIsland::Class()})
        EXPECT_NE(std::find(classes.begin(), classes.end(), c), classes.end()) << c->className();
    EXPECT_EQ(TBus::Class().ClassLevelForSecondaryFilterClasses(), 100);
    classes.clear();
    TBusLoad::Class().SecondaryFilterClasses(classes);
    EXPECT_EQ(std::find(classes.begin(), classes.end(), &TOwnerObject::Class()), classes.end());
    classes.clear();
    TGen::Class().SecondaryFilterClasses(classes);
    EXPECT_NE(std::find(classes.begin(), classes.end(), &TOwnerObject::Class()), classes.end());
}

TEST(ElementFilter, ObjectStatusOfABus) {
    FilterCase t;
    VmPtr<TBusLoad> load = makeVm<TBusLoad>(t.b2, "1", 1, 1.0f, 0.0f);
    t.b2->BLAdd(std::move(load), false);
    EXPECT_TRUE(t.b2->ObjectStatus(2));
    EXPECT_FALSE(t.b2->ObjectStatus(1));  // no generator
    EXPECT_FALSE(t.b2->ObjectStatus(3));  // no switched shunt
    EXPECT_TRUE(t.b1->ObjectStatus(1));
    EXPECT_TRUE(t.b2->ObjectStatus(7));
    t.b2->fstatus = 0;
    EXPECT_FALSE(t.b2->ObjectStatus(2));
    EXPECT_FALSE(t.b2->ObjectStatus(7));
}

}  // namespace
}  // namespace kx
