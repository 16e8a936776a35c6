#include <gtest/gtest.h>

#include <set>

#include "CaseTestSupport.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/model/LimitNames.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {
namespace {

const ClassInfo& busClass() {
    test::ensureCaseRegistered();
    return TBus::Class();
}

std::string cap(uint16_t f, int32_t l) {
    return GetObjectFieldCaption(TBus::Class(), f, l);
}
std::string hdr(uint16_t f, int32_t l) {
    return GetObjectHeaderCaption(TBus::Class(), f, l);
}

TEST(BusFieldNames, TheBusRegistersItsNamesOnDistinctPairs) {
    const ClassInfo& bus = busClass();
    std::vector<const FieldRowBase*> rows;
    for (const auto& r : bus.fieldRows())
        if (!r->name.empty() && r->registersName) rows.push_back(r.get());
    std::set<std::string> names;
    std::set<std::pair<uint16_t, int32_t>> pairs;
    std::set<uint16_t> fields;
    IVmVariableNameManager& m = GetVmVariableNameManager();
    for (const FieldRowBase* r : rows) {
        names.insert(r->name);
        pairs.insert({r->field, r->loc});
        fields.insert(r->field);
        TSGFieldTypeRec rec;
        ASSERT_TRUE(m.TryGetFieldRec(&bus, r->name, rec)) << r->name;
        EXPECT_EQ(rec.TheField, r->field) << r->name;
        EXPECT_EQ(rec.busloc, r->loc) << r->name;
    }
    EXPECT_EQ(rows.size(), 264u);
    EXPECT_EQ(names.size(), 264u);
    EXPECT_EQ(pairs.size(), 264u);
    EXPECT_EQ(fields.size(), 202u);

    struct Pair {
        const char* name;
        uint16_t field;
        int32_t loc;
    };
    for (Pair p :
         {Pair{"LimitHighC", 391, 3}, Pair{"LimitLowA", 390, 1}, Pair{"CTGLoadThrowNum", 1, 1},
          Pair{"SlackPriority", 2578, 1}, Pair{"InOutage", 4086, 0}}) {
        TSGFieldTypeRec rec;
        ASSERT_TRUE(m.TryGetFieldRec(&bus, p.name, rec)) << p.name;
        EXPECT_EQ(rec.TheField, p.field) << p.name;
        EXPECT_EQ(rec.busloc, p.loc) << p.name;
    }
    // Fields without a registered name go by the field table's name.
    EXPECT_EQ(captionVariableName(bus, 1666, 5), "BusPVRegString:5");
    EXPECT_EQ(captionVariableName(bus, 1666, 3), "RegGenList");
    EXPECT_EQ(captionVariableName(bus, 563, 0), "YBus");
}

TEST(BusFieldNames, GenericBaseCaseSlotsFollowTheListedOrder) {
    const ClassInfo& bus = busClass();
    IVmVariableNameManager& m = GetVmVariableNameManager();
    auto slot = [&](const char* name, TBCFieldStorage& storage) {
        TSGFieldTypeRec rec;
        EXPECT_TRUE(m.TryGetFieldRec(&bus, name, rec)) << name;
        int32_t pos = -1;
        TSGFieldTypeType type{};
        m.TryGetBaseCaseInfo(&bus, rec, storage, pos, type);
        return pos;
    };
    TBCFieldStorage s{};
    EXPECT_EQ(slot("DCLossMultiplier", s), 0);
    EXPECT_EQ(s, TBCFieldStorage::bcfsGeneric);
    EXPECT_EQ(slot("LimitHighA", s), 5);
    EXPECT_EQ(slot("LimitLowA", s), 6);
    EXPECT_EQ(slot("MargCostMvar", s), 13);
    EXPECT_EQ(slot("TSDistGenMVABase", s), 27);
    EXPECT_EQ(slot("Priority", s), 0);
    EXPECT_EQ(slot("Datum", s), 0);
    EXPECT_EQ(slot("TSDistGen", s), 4);
    int32_t first = slot("MonitorActual", s);
    EXPECT_EQ(s, TBCFieldStorage::bcfsGenericBoolean);
    EXPECT_EQ(slot("Slack", s) - first, 2);
    EXPECT_EQ(slot("UseSpecificLimits", s) - first, 4);
    slot("Vpu", s);
    EXPECT_EQ(s, TBCFieldStorage::bcfsCustom);
    slot("DummyMS3XF", s);
    EXPECT_EQ(s, TBCFieldStorage::bcfsCalculated);
    slot("LongName", s);
    EXPECT_EQ(s, TBCFieldStorage::bcfsNone);
}

TEST(BusFieldNames, EveryGenericRowHasTheSlotItNames) {
    const ClassInfo& bus = busClass();
    IVmVariableNameManager& m = GetVmVariableNameManager();
    int generic = 0;
    for (const auto& r : bus.fieldRows()) {
        if (r->slot < 0) continue;
        ++generic;
        TBCFieldStorage storage{};
        int32_t pos = -1;
        TSGFieldTypeType type{};
        ASSERT_TRUE(
            m.TryGetBaseCaseInfo(&bus, TSGFieldTypeRec{r->field, r->loc}, storage, pos, type))
            << r->name;
        EXPECT_EQ(storage, r->storageKind) << r->name;
        EXPECT_EQ(pos, r->slot) << r->name;
    }
    EXPECT_EQ(generic, 39);
}

TEST(BusFieldNames, AvailabilityRules) {
    const ClassInfo& bus = busClass();
    struct Row {
        uint16_t field;
        int32_t loc;
        std::string text;
        int32_t maxLoc;
    };
    const std::vector<Row> rows = {
        {390, 0, cap(390, 0), 4},
        {390, 2, cap(390, 1) + " " + BusLimitNames().GetLimitDescription(1), 4},
        {437, 1, cap(437, 0) + " B", 2},
        {456, 2, cap(456, 0) + " 0", 2},
        {3376, 1, cap(3376, 0) + " X", 1},
        {428, 0, cap(428, 0) + "\\Price details per constraint appear here", 0},
        {988, 3, cap(988, 0) + "\\Controls appear here", 0},
        {1229, 4, cap(1229, 0), 0},
        {4519, 2, cap(4519, 2), 3},
        {1666, 1, cap(1666, 1), 4},
        {3, 0, cap(3, 0), 0},
        {1178, 0, cap(1178, 0), 0},
        {478, 0, GetObjectFieldCaption(TBusLoad::Class(), 478, 0), 0},
        {3833, 0, GetObjectFieldCaption(TBusLoad::Class(), 3833, 0), 0},
        {4671, 0, GetObjectFieldCaption(TBusLoad::Class(), 4671, 0), 0},
        {3940, 0, cap(3940, 0), 0},
        {563, 0, "", 0},
    };
    for (const Row& r : rows) {
        int32_t maxLoc = -7;
        EXPECT_EQ(bus.SGGetFieldAvail(r.field, r.loc, maxLoc, nullptr), r.text)
            << r.field << "/" << r.loc;
        EXPECT_EQ(maxLoc, r.maxLoc) << r.field << "/" << r.loc;
    }
}

TEST(BusFieldNames, HeadersAndDescriptions) {
    const ClassInfo& bus = busClass();
    EXPECT_EQ(bus.SGGetColHeader(25, 3), hdr(25, 0) + "3");
    EXPECT_EQ(bus.SGGetColHeader(25, 0), hdr(25, 0));
    EXPECT_EQ(bus.SGGetColHeader(391, 2), hdr(391, 0) + " " + BusLimitNames().GetLimitColHeader(1));
    EXPECT_EQ(bus.SGGetColHeader(439, 2), hdr(439, 0) + " C");
    EXPECT_EQ(bus.SGGetColHeader(3833, 0), GetObjectHeaderCaption(TBusLoad::Class(), 3833, 0));
    EXPECT_EQ(bus.SGGetColHeader(32, 1), bus.SGGetColHeader(29, 1));
    EXPECT_EQ(bus.sgGetFieldDescription(648, 1), GetObjectDescriptionCaption(bus, 648, 0) + " -");
    EXPECT_EQ(bus.sgGetFieldDescription(1181, 4), GetObjectDescriptionCaption(bus, 1181, 0));
    EXPECT_TRUE(bus.sgBusLocIncreasesDynamically(428));
    EXPECT_TRUE(bus.sgBusLocIncreasesDynamically(3881));
    EXPECT_FALSE(bus.sgBusLocIncreasesDynamically(3));
}

TEST(BusFieldNames, NetworkMatrixColumnsStandForTheCaseBuses) {
    test::SmallCase c;
    TBus* b5 = c.ps.AddBus(5, "Five", 138.0f);
    TBus* b12 = c.ps.AddBus(12, "Twelve", 138.0f);
    const ClassInfo& bus = TBus::Class();
    const TPowerSystem* ps = &c.ps;
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 563, 2), hdr(563, 0) + "   12");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 1058, 1), hdr(563, 0) + "    5");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 563, 3), "");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 569, 3), hdr(569, 1) + "5");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 569, 5), "");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 2835, 2), hdr(569, 1) + "12");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, ps, 2836, 2), hdr(569, 0) + "12");
    EXPECT_EQ(TBus::NetworkMatrixColHeader(bus, nullptr, 563, 1), "");
    EXPECT_EQ(TBus::SGGetFieldObject(569, 4, ps), b12);
    EXPECT_EQ(TBus::SGGetFieldObject(569, 3, ps), b5);
    EXPECT_EQ(TBus::SGGetFieldObject(569, 5, ps), nullptr);
    EXPECT_EQ(TBus::SGGetFieldObject(563, 0, ps), nullptr);
    EXPECT_EQ(TBus::SGGetFieldObject(3, 1, ps), nullptr);
    EXPECT_EQ(TBus::SGGetFieldObject(563, 1, nullptr), nullptr);
}

TEST(BusFieldNames, DeviceKindsPadWidthsAndPostCreation) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "One", 13.8f);
    for (auto [f, kind] : {std::pair<uint16_t, int>{415, 2}, {98, 1}, {284, 3}, {3, 0}, {14, 1}})
        EXPECT_EQ(b->sgGetObjectType(f, 5), kind) << f;
    EXPECT_EQ(b->sgGetFieldPadSpacesForAUX(2, 3), 12);
    EXPECT_EQ(b->sgGetFieldPadSpacesForAUX(3037, 0), 13);
    EXPECT_EQ(b->sgGetFieldPadSpacesForAUX(1, 0), 0);

    b->SetDevOwner(7);
    ASSERT_FALSE(c.ps.HasOwner(7));
    TBus::Class().hook (&ClassHooks::doPostCreation)(TBus::Class(), *b);
    EXPECT_TRUE(c.ps.HasOwner(7));
    EXPECT_EQ(c.ps.OwnerName(7), "");
    c.ps.SetOwnerName(7, "Named");
    TBus::Class().hook (&ClassHooks::doPostCreation)(TBus::Class(), *b);
    EXPECT_EQ(c.ps.OwnerName(7), "Named");
}

}  // namespace
}  // namespace kx
