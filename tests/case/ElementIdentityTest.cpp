#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/element/ElementIdentity.hpp"
#include "core/captions/FieldList.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs pairsOf(const KeyFieldSet& k) {
    Pairs v;
    for (int i = 0; i < k.count; ++i)
        v.emplace_back(k.items[i].TheField, k.items[i].busloc);
    return v;
}

Pairs pairsOf(const TSGFieldList& l) {
    Pairs v;
    for (int i = 0; i < l.Count(); ++i)
        v.emplace_back(l.item(i)->TheField, l.item(i)->busloc);
    return v;
}

Pairs fileFields(const ClassInfo& c) {
    TSGFieldList l;
    c.addFileFormatFields(l);
    return pairsOf(l);
}

// Sets the writer state for the life of the object.
struct WriteState {
    WriteState(bool writing, uint8_t choice) {
        caseIdentitySwitches().AuxFileWriteInProgress = writing;
        objectSwitches().KeyIdentifierChoice = choice;
    }
    ~WriteState() {
        caseIdentitySwitches().AuxFileWriteInProgress = false;
        objectSwitches().KeyIdentifierChoice = 0;
    }
};

TEST(ElementIdentity, NamesAndKeyFields) {
    test::ensureCaseRegistered();
    struct Row {
        const ClassInfo* cls;
        const char* name;
        const char* pretty;
        Pairs primary, secondary;
    };
    const Row rows[] = {
        {&TBus::Class(), "Bus", "Bus", {{1, 0}}, {{980, 0}}},
        {&TGen::Class(), "Gen", "Generator", {{1, 0}, {91, 0}}, {{980, 0}, {91, 0}}},
        {&TBusLoad::Class(), "Load", "Load", {{1, 0}, {70, 0}}, {{980, 0}, {70, 0}}},
        {&TSwitchedSHunt::Class(),
         "Shunt",
         "Switched Shunt",
         {{1, 0}, {957, 0}},
         {{980, 0}, {957, 0}}},
        {&TTRLine::Class(),
         "Branch",
         "Branch",
         {{1, 0}, {1, 1}, {118, 0}},
         {{980, 0}, {980, 1}, {118, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.cls->objectName(), r.name);
        EXPECT_EQ(r.cls->objectNamePretty(), r.pretty);
        EXPECT_EQ(r.cls->objectPathPretty(nullptr), "Network");
        EXPECT_EQ(pairsOf(r.cls->getKeyFields()), r.primary);
        EXPECT_EQ(pairsOf(r.cls->getKeyFieldsSecondary()), r.secondary);
        EXPECT_TRUE(r.cls->usesLabelsForOldFormat());
    }
}

TEST(ElementIdentity, RequiredAlternateAndPriorityFields) {
    test::ensureCaseRegistered();
    struct Alt {
        const ClassInfo* cls;
        int field, loc;
        bool has;
        int altField, altLoc;
    };
    const Alt alts[] = {
        {&TGen::Class(), 4452, 0, true, 93, 0},    {&TGen::Class(), 4468, 2, true, 96, 0},
        {&TGen::Class(), 92, 0, false, 0, 0},      {&TTRLine::Class(), 120, 0, true, 120, 1},
        {&TTRLine::Class(), 121, 0, true, 121, 1}, {&TTRLine::Class(), 120, 1, false, 0, 0},
        {&TTRLine::Class(), 122, 0, false, 0, 0},  {&TBus::Class(), 2, 0, false, 0, 0},
    };
    for (const Alt& a : alts) {
        uint16_t f = 7;
        int32_t l = 7;
        EXPECT_EQ(a.cls->GetAlternateRequiredField(static_cast<uint16_t>(a.field), a.loc, f, l),
                  a.has)
            << a.cls->className() << " " << a.field;
        EXPECT_EQ(f, a.altField);
        EXPECT_EQ(l, a.altLoc);
    }
    // A generator record may carry MW in place of its MW set point.
    TSGFieldList given;
    given.addfield(1, 0);
    given.addfield(91, 0);
    for (int f : {92, 93, 96, 101, 94, 95, 102, 100, 97, 98})
        given.addfield(f, 0);
    EXPECT_TRUE(TGen::Class().HasRequiredFieldsThatAreNotKeys(given));

    TSGFieldList pri;
    TGen::Class().PriorityFields(pri, TAuxDataKeyTypes{});
    Pairs p = pairsOf(pri);
    ASSERT_EQ(p.size(), 8u + 11u);
    EXPECT_EQ(p.front(), (std::pair<int, int>{304, 7}));
    EXPECT_EQ(p[7], (std::pair<int, int>{304, 0}));
    EXPECT_EQ(p[8], (std::pair<int, int>{478, 0}));
    EXPECT_EQ(p.back(), (std::pair<int, int>{298, 0}));
    pri.Clear();
    TBusLoad::Class().PriorityFields(pri, TAuxDataKeyTypes{});
    EXPECT_EQ(pairsOf(pri), (Pairs{{116, 0}}));  // no owners
    TSGFieldList other;
    TBus::Class().hook (&ClassHooks::otherFieldsNeededInFindObjectFromKeyFields)(TBus::Class(),
                                                                                 other);
    EXPECT_EQ(pairsOf(other), (Pairs{{4422, 0}}));
}

TEST(ElementIdentity, FileFormatFieldsOpenWithTheBusIdentification) {
    test::ensureCaseRegistered();
    struct Row {
        bool writing;
        uint8_t choice;
        Pairs bus, gen, branch;
    };
    const Row rows[] = {
        {true, 1, {{980, 0}, {1, 0}}, {{980, 0}, {91, 0}}, {{980, 0}, {980, 1}, {118, 0}}},
        {true, 0, {{1, 0}, {2, 0}}, {{1, 0}, {91, 0}}, {{1, 0}, {1, 1}, {118, 0}}},
        {true, 2, {{1, 0}, {2, 0}}, {{1, 0}, {91, 0}}, {{1, 0}, {1, 1}, {118, 0}}},
        {false, 1, {{1, 0}, {2, 0}}, {{1, 0}, {91, 0}}, {{1, 0}, {1, 1}, {118, 0}}},
    };
    for (const Row& r : rows) {
        WriteState w(r.writing, r.choice);
        Pairs bus = fileFields(TBus::Class()), gen = fileFields(TGen::Class()),
              branch = fileFields(TTRLine::Class());
        EXPECT_EQ(Pairs(bus.begin(), bus.begin() + 2), r.bus);
        EXPECT_EQ(Pairs(gen.begin(), gen.begin() + 2), r.gen);
        EXPECT_EQ(Pairs(branch.begin(), branch.begin() + 3), r.branch);
    }
    // Owners close the lists of classes with owners, with their format.
    TSGFieldList l;
    TGen::Class().addFileFormatFields(l);
    const TSGFieldTypeBusLoc* last = l.item(l.Count() - 1);
    EXPECT_EQ(last->TheField, 311);
    EXPECT_EQ(last->busloc, 7);
    EXPECT_EQ(last->digits, 8);
    EXPECT_EQ(last->rod, 4);
    EXPECT_EQ(l.item(l.Count() - 2)->digits, -1000);
    Pairs shunt = fileFields(TSwitchedSHunt::Class());
    EXPECT_EQ(shunt.back(), (std::pair<int, int>{311, 3}));
    EXPECT_EQ(std::count(shunt.begin(), shunt.end(), std::pair<int, int>{444, 9}), 1);
    Pairs load = fileFields(TBusLoad::Class());
    EXPECT_EQ(load.back(), (std::pair<int, int>{304, 0}));
    Pairs branch = fileFields(TTRLine::Class());
    EXPECT_EQ(std::count_if(branch.begin(), branch.end(), [](auto p) { return p.first == 126; }),
              15);
}

TEST(ElementIdentity, BranchNamesSecondaryIdsAndFullTopology) {
    test::SmallCase c;
    TBus* b1 = c.ps.AddBus(1, "One", 138.0f);
    TBus* b2 = c.ps.AddBus(2, "Two", 138.0f);
    TBus* b3 = c.ps.AddBus(3, "Three", 138.0f);
    TTRLine br(b1, b2, "1", TBranchDeviceType::btBreaker);
    EXPECT_EQ(br.ObjectNameForWhoAmI(), "Breaker");
    br.BranchDeviceType = TBranchDeviceType::btGroundDisconnect;
    EXPECT_EQ(br.ObjectNameForWhoAmI(), "Ground Disconnect");
    EXPECT_EQ(BranchDeviceTypeString(static_cast<TBranchDeviceType>(42)), "");
    EXPECT_TRUE(br.hasSecondaryIDField());
    EXPECT_TRUE(TGen(b1, "1").hasSecondaryIDField());
    EXPECT_FALSE(b1->hasSecondaryIDField());

    br.OrigPfbs = b3;
    br.OrigPtbs = b1;
    br.OrigCircuit = "7";
    EXPECT_EQ(GetFromBusFullTopology(br), b1);
    c.ps.ConsolidationStatus = TVmConsolidationStatusType::cstConsolidated;
    EXPECT_EQ(GetFromBusFullTopology(br), b3);
    EXPECT_EQ(GetToBusFullTopology(br), b1);
    EXPECT_EQ(GetCircuitFullTopology(br), "7");
    c.ps.PreventSpecialHandlingInGetListOfForConsolidationStatus = true;
    EXPECT_EQ(GetFromBusFullTopology(br), b1);
    EXPECT_EQ(GetCircuitFullTopology(br), "1");
}

TEST(ElementIdentity, EMSKeys) {
    test::SmallCase c;
    TBus* inSub = c.ps.AddBus(1, "One", 138.0f);
    TBus* bare = c.ps.AddBus(2, "Two", 138.0f);
    inSub->fBusEMSType = "BB";
    inSub->fBusEMSID = "B1";
    SetBusSubstationNameSource([inSub](const TBus& b, std::string& name) {
        if (&b != inSub) return false;
        name = "North";
        return true;
    });
    TGen genIn(inSub, "1"), genBare(bare, "1"), loose;
    genIn.fShuntEMSType = "UN";
    genIn.fShuntEMSID = "G7";
    TSwitchedSHunt shunt(inSub, "1");
    shunt.fShuntEMSType = "CP";
    shunt.fShuntEMSID = "S";
    auto branch = [&](TBus* from, const char* type) {
        auto t = std::make_unique<TTRLine>(from, bare, "1");
        t->fEMSType = type;
        t->fEMSLineID = "L9";
        t->fEMSCBTyp = "BRK";
        t->fEMSID = "X";
        return t;
    };
    struct Row {
        const TPSElement* e;
        const char* key;
    };
    auto ln = branch(inSub, "LN"), zbr = branch(bare, "ZBR"), cb = branch(inSub, "CB"),
         cbBare = branch(bare, "CB"), xf = branch(inSub, "XF"), lower = branch(inSub, "ln"),
         none = branch(inSub, "");
    for (Row r : {Row{inSub, "BB$$$North$$$B1"}, Row{bare, ""}, Row{&genIn, "UN$$$North$$$G7"},
                  Row{&genBare, ""}, Row{&loose, ""}, Row{&shunt, "CP$$$North$$$S"},
                  Row{ln.get(), "LN$$$L9$$$X"}, Row{zbr.get(), "ZBR$$$L9$$$X"},
                  Row{cb.get(), "CB$$$North$$$BRK$$$X"}, Row{cbBare.get(), "CB$$$$$$BRK$$$X"},
                  Row{xf.get(), "XF$$$North$$$X"}, Row{lower.get(), ""}, Row{none.get(), ""}})
        EXPECT_EQ(r.e->BuildArevaEMSKey("$$$"), r.key) << r.e->classInfo().className();
    SetBusSubstationNameSource(nullptr);
    EXPECT_EQ(inSub->BuildArevaEMSKey("$"), "");
}

}  // namespace
}  // namespace kx
