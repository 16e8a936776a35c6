#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/topology/Island.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

TBus* fullBus(TPowerSystem& ps) {
    TBus* b = ps.AddBus(4711, "Elm Street", 230.0f, 1.031, 12.5);
    b->fLongName = "Elm Street long";
    b->fMyCat = kBusCatSlack;
    b->fareanum = 70000;
    b->fzonenum = 8;
    b->fBalancingAuthorityNum = 9;
    b->fg = 0.01f;
    b->fbcap = -0.25f;
    b->fLoadThrowOverBus = 12;
    b->fMonEle = 3;
    b->fDCLossMult = 0.75f;
    b->fTopologyBusType = TTopologyBusType::topbtJunction;
    b->fImplicitBreakers = true;
    b->fDevOwner = 6;
    b->fMWMarginalCost = 21.5;
    b->setHasValidMWMarginalCost(true);
    b->fMVARMarginalCost = 3.25;
    b->setHasValidMvarMarginalCost(true);
    b->fVoltMarginalCost = 1.5;
    b->fLossSensP = 0.125f;
    b->fLossSensQ = -0.5f;
    b->fMWMarginalCostEnergy = 1;
    b->fMWMarginalCostCongestion = 2;
    b->fMWMarginalCostLosses = 3;
    b->fMVARMarginalCostCongestion = 4;
    b->fMVARMarginalCostLosses = 5;
    b->SetVoltBindingFromString("High");
    b->SetAsAngleReference(true);
    b->VoltLowLimSpecified = {0.9f, 0.92f};
    b->VoltHighLimSpecified = {1.1f};
    b->flatitude = 45.5;
    b->flongitude = -120.25;
    b->fdatum = "WGS84";
    b->UserBusZBRNodePriority = 77;
    b->OPFOptByte = 5;
    b->fOPFAngleTolerance = 0.5f;
    b->fOPFAngleSpecified = 10.0f;
    b->fAngleMarginalCost = 2.0f;
    b->fAngleBinding = 1;
    b->fPowerFlowTreatment = TPowerFlowTreatment::pftLinearized;
    b->fBusEMSID = "EMS-1";
    b->fBusEMSType = "BB";
    b->fSlackBusPriority = 4;
    b->TSFeederMVABase = 15.0f;
    b->TSFeederTypeName = "Feeder A";
    b->TSLoadDistGenMVABase = 2.5f;
    b->fDeltaFrequency = 0.02f;
    b->SetEquiv(true);
    b->fGICIgnoreFull = true;
    b->TheMemo = "memo";
    return b;
}

TEST(BusRecord, CurrentVersionGivesBackEveryField) {
    test::SmallCase c;
    TBus* b = fullBus(c.ps);
    test::SmallCase d;
    TBus* r = b->CreateAndAssignToUsingStream(&d.ps);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(d.ps.PSFindBus(4711), r);
    EXPECT_EQ(r->fname, b->fname);
    EXPECT_EQ(r->fLongName, b->fLongName);
    EXPECT_EQ(r->fMyCat, b->fMyCat);
    EXPECT_EQ(r->fareanum, 70000);
    EXPECT_EQ(r->fzonenum, 8);
    EXPECT_EQ(r->fBalancingAuthorityNum, 9);
    EXPECT_EQ(r->fnomvoltage, 230.0f);
    EXPECT_EQ(r->fvolt, b->fvolt);
    EXPECT_EQ(r->fangle, b->fangle);
    EXPECT_EQ(r->fe, b->fe);
    EXPECT_EQ(r->fg, b->fg);
    EXPECT_EQ(r->fbcap, b->fbcap);
    EXPECT_EQ(r->fLoadThrowOverBus, 12);
    EXPECT_EQ(r->fMonEle, 3);
    EXPECT_EQ(r->fDCLossMult, 0.75f);
    EXPECT_EQ(r->fTopologyBusType, TTopologyBusType::topbtJunction);
    EXPECT_TRUE(r->fImplicitBreakers);
    EXPECT_EQ(r->fDevOwner, 6);
    EXPECT_EQ(r->fMWMarginalCost, 21.5);
    EXPECT_EQ(r->fMVARMarginalCost, 3.25);
    EXPECT_EQ(r->fVoltMarginalCost, 1.5);
    EXPECT_TRUE(r->HasValidMWMarginalCost());
    EXPECT_TRUE(r->HasValidMvarMarginalCost());
    EXPECT_EQ(r->fLossSensP, 0.125f);
    EXPECT_EQ(r->fLossSensQ, -0.5f);
    EXPECT_EQ(r->fMWMarginalCostEnergy, 1);
    EXPECT_EQ(r->fMWMarginalCostCongestion, 2);
    EXPECT_EQ(r->fMWMarginalCostLosses, 3);
    EXPECT_EQ(r->fMVARMarginalCostCongestion, 4);
    EXPECT_EQ(r->fMVARMarginalCostLosses, 5);
    EXPECT_EQ(r->VoltBinding(), 1);
    EXPECT_TRUE(r->IsAngleReference());
    EXPECT_EQ(r->VoltLowLimSpecified, b->VoltLowLimSpecified);
    EXPECT_EQ(r->VoltHighLimSpecified, b->VoltHighLimSpecified);
    EXPECT_EQ(r->flatitude, 45.5);
    EXPECT_EQ(r->flongitude, -120.25);
    EXPECT_EQ(r->fdatum, "WGS84");
    EXPECT_EQ(r->UserBusZBRNodePriority, 77u);
    EXPECT_EQ(r->OPFOptByte, 5);
    EXPECT_EQ(r->fOPFAngleTolerance, 0.5f);
    EXPECT_EQ(r->fOPFAngleSpecified, 10.0f);
    EXPECT_EQ(r->fAngleMarginalCost, 2.0f);
    EXPECT_EQ(r->fAngleBinding, 1);
    EXPECT_EQ(r->fPowerFlowTreatment, TPowerFlowTreatment::pftLinearized);
    EXPECT_EQ(r->fBusEMSID, "EMS-1");
    EXPECT_EQ(r->fBusEMSType, "BB");
    EXPECT_EQ(r->fSlackBusPriority, 4);
    EXPECT_EQ(r->TSFeederMVABase, 15.0f);
    EXPECT_EQ(r->TSFeederTypeName, "Feeder A");
    EXPECT_EQ(r->TSLoadDistGenMVABase, 2.5f);
    EXPECT_EQ(r->fDeltaFrequency, 0.02f);
    EXPECT_TRUE(r->Equiv());
    EXPECT_TRUE(r->fGICIgnoreFull);
    EXPECT_EQ(r->TheMemo, "memo");
    EXPECT_EQ(r->fBreakerGroupNum, 0);
    EXPECT_EQ(d.ps.IslandLossPercentDict.at(4711), -1.0f);
}

std::vector<uint8_t> storeAt(const TBus& b, int version) {
    TMemoryStream m;
    b.Store(m, version);
    return m.Bytes();
}

VmPtr<TBus> loadAt(const std::vector<uint8_t>& bytes, int version, TPowerSystem* ps,
                   int64_t* left = nullptr) {
    TMemoryStream m(bytes);
    VmPtr<TBus> b = TBus::Load(m, version, ps);
    b->finishStreamLoad(m, version, nullptr, true);
    if (left) *left = m.Remaining();
    return b;
}

// The record at version boundaries: each version reads back what it
// carries, and a record cut short anywhere fails with an error instead of
// reading past its end.
TEST(BusRecord, VersionBoundariesAndTruncation) {
    test::SmallCase c;
    TBus* b = fullBus(c.ps);
    for (int v : {1,   2,   6,   9,   12,  23,  24,  28,  30,  59,  60,  67,
                  68,  88,  113, 123, 124, 156, 173, 209, 218, 252, 264, 265,
                  318, 340, 341, 388, 389, 405, 406, 459, 460, 488, 489, 508}) {
        SCOPED_TRACE(v);
        auto bytes = storeAt(*b, v);
        int64_t left = -1;
        VmPtr<TBus> r = loadAt(bytes, v, &c.ps, &left);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(r->fnum, 4711);
        EXPECT_EQ(r->fname, v >= 60 ? "Elm Street" : "Elm Stre");
        EXPECT_EQ(r->fnomvoltage, 230.0f);
        EXPECT_EQ(r->fLongName, v >= 30 ? "Elm Street long" : "Elm Stre 230");
        if (v >= 6 || v <= 1)
            EXPECT_EQ(r->fvolt, b->fvolt);
        else
            EXPECT_FLOAT_EQ(static_cast<float>(r->fvolt), static_cast<float>(b->fvolt));
        EXPECT_EQ(r->fareanum, v >= 173 ? 70000 : static_cast<int16_t>(70000));
        EXPECT_EQ(r->fBalancingAuthorityNum, v >= 406 ? 9 : r->fareanum);
        EXPECT_EQ(r->fMonEle, v >= 28 ? 3 : 1);
        EXPECT_EQ(r->fDCLossMult, v >= 9 ? 0.75f : 1.0f);
        EXPECT_EQ(r->fDevOwner, v >= 12 ? 6 : 1);
        EXPECT_EQ(r->fLossSensP, v >= 9 ? 0.125f : 0.0f);
        EXPECT_EQ(r->fLoadThrowOverBus, v >= 88 ? 12 : 0);
        EXPECT_EQ(r->fMWMarginalCostEnergy, v >= 68 ? 1.0f : 0.0f);
        EXPECT_EQ(r->VoltLowLimSpecified.size(), v >= 113 ? 2u : 0u);
        EXPECT_EQ(r->fdatum, v >= 124 ? "WGS84" : "");
        EXPECT_EQ(r->Equiv(), v >= 252);
        EXPECT_EQ(r->fGICIgnoreFull, v >= 489);
        EXPECT_EQ(r->fImplicitBreakers, v >= 460);
        EXPECT_EQ(r->fDeltaFrequency, v >= 209 ? 0.02f : 0.0f);
        EXPECT_EQ(r->fPowerFlowTreatment,
                  v >= 341 ? TPowerFlowTreatment::pftLinearized : TPowerFlowTreatment::pftFullAC);
        EXPECT_EQ(r->fBusEMSID, v >= 318 ? "EMS-1" : "");
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            EXPECT_THROW(loadAt(part, v, &c.ps), Exception) << "cut at " << cut;
        }
    }
}

TEST(BusRecord, StorageMotorsAndViolationsSubRecords) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(12, "Twelve", 69.0f);
    b->VoltHighLimSpecified = {1.1f, 1.08f};
    b->theGEBusData = std::make_unique<TGEBus>();
    TGEBus& g = *b->theGEBusData;
    g.SchedVolt = 1.02f;
    g.Level = 3;
    g.stisol = 1;
    g.islnum = 7;
    g.sdmon = 0.5f;
    g.dvmax = 0.2f;
    g.LongID = "LONG BUS ID";
    g.Basic.ProjID = 44;
    g.Basic.DateIn = "20200101";
    g.Basic.OwnerList = std::make_unique<std::vector<TGEOwnerListElement>>(
        std::vector<TGEOwnerListElement>{{5, 0.25f}, {6, 0.75f}});
    ASSERT_TRUE(b->addGEMotor("M1"));
    ASSERT_FALSE(b->addGEMotor("M1 "));  // same circuit
    ASSERT_TRUE(b->addGEMotor("m2x"));   // cut to two characters
    TGEMotor* m = b->FindGEMotor(" M2");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TheBus, b);
    m->mbase = 12.5f;
    m->values[19] = 3.0f;
    m->MotType = "IND";
    m->LongID = "MOTOR TWO";
    auto viol = std::make_unique<TViolationCTG>();
    viol->hasCTG = viol->hasViolation = true;
    viol->TempCTGPosIn = 9;
    viol->TempViolationPosIn = 2;
    viol->TempDCLODFVector = std::make_unique<std::vector<double>>(std::vector<double>{0.5, -1});
    b->ContingencyViolList->Items.push_back(std::move(viol));
    b->ContingencyViolList->Items.push_back(std::make_unique<TViolationCTG>());

    for (int v : {67, 68, 122, 123, 155, 156, 286, 287, 333, 334, 508}) {
        SCOPED_TRACE(v);
        auto bytes = storeAt(*b, v);
        int64_t left = -1;
        VmPtr<TBus> r = loadAt(bytes, v, &c.ps, &left);
        EXPECT_EQ(left, 0);
        ASSERT_NE(r->ContingencyViolList, nullptr);
        EXPECT_EQ(r->ContingencyViolList->Count(), v >= 68 ? 2 : 0);
        if (v >= 68) {
            const TViolationCTG& rv = *r->ContingencyViolList->Items[0];
            EXPECT_EQ(rv.TempCTGPosIn, 9);
            EXPECT_EQ(rv.TempViolationPosIn, 2);
            ASSERT_NE(rv.TempDCLODFVector, nullptr);
            EXPECT_EQ(*rv.TempDCLODFVector, (std::vector<double>{0.5, -1}));
            EXPECT_EQ(rv.TempOPFBusSenseP, nullptr);
        }
        if (v < 123) {
            EXPECT_EQ(r->theGEBusData, nullptr);
            EXPECT_EQ(r->theGEMotorDataList, nullptr);
            continue;
        }
        ASSERT_NE(r->theGEBusData, nullptr);
        const TGEBus& rg = *r->theGEBusData;
        EXPECT_EQ(rg.SchedVolt, 1.02f);
        EXPECT_EQ(rg.Level, 3);
        EXPECT_EQ(rg.islnum, v > 155 ? 7 : 0);
        EXPECT_EQ(rg.dvmax, v > 286 ? 0.2f : 0.0f);
        EXPECT_EQ(rg.LongID, v > 333 ? "LONG BUS ID" : "");
        EXPECT_EQ(rg.Basic.ProjID, 44);
        EXPECT_EQ(rg.Basic.DateIn, "20200101");
        ASSERT_NE(rg.Basic.OwnerList, nullptr);
        EXPECT_EQ(rg.Basic.OwnerList->at(1).ParFac, 0.75f);
        ASSERT_NE(r->theGEMotorDataList, nullptr);
        ASSERT_EQ(r->theGEMotorDataList->size(), 2u);
        const TGEMotor& rm = *r->theGEMotorDataList->at(1);
        EXPECT_EQ(rm.ckt, "m2");
        EXPECT_EQ(rm.TheBus, r.get());
        EXPECT_EQ(rm.mbase, 12.5f);
        EXPECT_EQ(rm.values[19], 3.0f);
        EXPECT_EQ(rm.MotType, "IND");
        EXPECT_EQ(rm.LongID, v >= 334 ? "MOTOR TWO" : "MOTOR TW");
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            EXPECT_THROW(loadAt(part, v, &c.ps), Exception) << "cut at " << cut;
        }
    }

    // A count of violations or of a vector beyond the bytes left fails the
    // read before anything is allocated.
    auto bytes = storeAt(*b, 508);
    const uint8_t pattern[] = {0, 2, 0, 0, 0, 0x23};  // list head and the first flags
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    auto huge = bytes;
    std::size_t pos = static_cast<std::size_t>(at - bytes.begin());
    huge[pos + 4] = 0x7F;  // count 0x7F000002
    EXPECT_THROW(loadAt(huge, 508, &c.ps), Exception);
    auto vec = bytes;
    vec[pos + 14] = 0xFF;  // vector count of the first record
    vec[pos + 15] = 0xFF;
    EXPECT_THROW(loadAt(vec, 508, &c.ps), Exception);

    EXPECT_NE(b->RemoveGEMotor(m), nullptr);
    EXPECT_EQ(b->FindGEMotor("M2"), nullptr);
}

TEST(BusRecord, CategoryAndStatusRepairs) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    struct Row {
        int16_t cat;
        uint8_t status;
        double volt;
        int16_t wantCat;
        uint8_t wantStatus;
    };
    for (Row r : {Row{1, 1, 1.0, 0, 1}, Row{7, 1, 1.0, 0, 1}, Row{3, 0, 0.0, 4, 0},
                  Row{4, 1, 1.02, 0, 1}, Row{2, 0, 0.98, 2, 1}, Row{3, 1, 1.0, 3, 1}}) {
        b->fMyCat = r.cat;
        b->fstatus = r.status;
        b->fvolt = r.volt;
        auto rb = loadAt(storeAt(*b, 508), 508, &c.ps);
        EXPECT_EQ(rb->fMyCat, r.wantCat) << r.cat << " " << int(r.status);
        EXPECT_EQ(rb->fstatus, r.wantStatus) << r.cat << " " << int(r.status);
    }
}

TEST(BusRecord, CompactFlagsAndLegacyMonitoring) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    // Category 0, status 1 and monitoring 1: carried by flags only.
    auto plain = storeAt(*b, 508);
    b->fMonEle = 2;
    EXPECT_EQ(storeAt(*b, 508).size(), plain.size() + 4);
    b->fMonEle = 300;
    EXPECT_EQ(loadAt(storeAt(*b, 388), 388, &c.ps)->fMonEle, 1);
    EXPECT_EQ(loadAt(storeAt(*b, 389), 389, &c.ps)->fMonEle, 300);
    b->fMonEle = -200;
    EXPECT_EQ(loadAt(storeAt(*b, 300), 300, &c.ps)->fMonEle, -1);
}

// A hand-made version-23 record with an extension count of 13, and foreign
// counts and extension lengths.
TEST(BusRecord, ExtensionCountsOfOtherWriters) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    b->fDCLossMult = 0.5f;
    b->fTopologyBusType = TTopologyBusType::topbtInternal;
    auto bytes = storeAt(*b, 508);
    // Locate the extension count: after number, name, flags, C, D, nominal
    // kV, area/zone, BA, long name, voltage, no-shunt byte, throw-over.
    TMemoryStream probe(bytes);
    TVmDataObject().LoadNonConstructor(probe, 508);
    // Element part (subscriptions, owners, 413 word: 12), number 4, name
    // "A" 5, flags A B 2, bytes C D 2, nominal kV 4, area and zone 8, BA 4,
    // long name "A 1" 7, voltage 16, no-shunt byte 1, throw-over 4.
    int64_t at = probe.Position() + 12 + 4 + 5 + 2 + 2 + 4 + 8 + 4 + 7 + 16 + 1 + 4;
    ASSERT_EQ(bytes[static_cast<std::size_t>(at)], 5);
    // Count 2: no loss multiplier, topology type read, one byte skipped.
    std::vector<uint8_t> two(bytes.begin(), bytes.begin() + at);
    two.push_back(2);
    two.push_back(static_cast<uint8_t>(TTopologyBusType::topbtGround));
    two.push_back(0xEE);
    two.insert(two.end(), bytes.begin() + at + 6, bytes.end());
    int64_t left = -1;
    auto r = loadAt(two, 508, &c.ps, &left);
    EXPECT_EQ(r->fDCLossMult, 1.0f);
    EXPECT_EQ(r->fTopologyBusType, TTopologyBusType::topbtGround);
    EXPECT_EQ(left, 0);

    // A longer extension block at the end is skipped to its end.
    auto longer = bytes;
    TMemoryStream m;
    b->Store(m, 508);
    // The extension length sits before the six known items; rebuild it with
    // four extra bytes appended after them (before the label tail).
    TMemoryStream tail;
    b->finishStreamStore(tail, 508);
    std::size_t tailSize = tail.Bytes().size();
    std::size_t extEnd = longer.size() - tailSize;
    int32_t len = static_cast<int32_t>(4 + b->fBusEMSID.size() + 4 + b->fBusEMSType.size() + 4 + 4 +
                                       4 + b->TSFeederTypeName.size() + 4 + 4);
    std::size_t lenAt = extEnd - static_cast<std::size_t>(len) - 4;
    int32_t stored = 0;
    std::memcpy(&stored, &longer[lenAt], 4);
    ASSERT_EQ(stored, len);
    stored += 4;
    std::memcpy(&longer[lenAt], &stored, 4);
    longer.insert(longer.begin() + static_cast<long>(extEnd), {1, 2, 3, 4});
    r = loadAt(longer, 508, &c.ps, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(r->fSlackBusPriority, b->fSlackBusPriority);
    // A length larger than the bytes left fails.
    stored = 1 << 28;
    std::memcpy(&longer[lenAt], &stored, 4);
    EXPECT_THROW(loadAt(longer, 508, &c.ps), Exception);
}

TEST(BusRecord, InsertingIntoACaseThatHasTheNumber) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(3, "A", 1.0f);
    TMemoryStream m;
    auto other = TBus::Create(&c.ps, "Other", 3, 1, 1, 1, 1.0, 0.0, 1.0f, 0, 0);
    other->Store(m, 508);
    m.SetPosition(0);
    EXPECT_EQ(TBus::InsertBusFromStream(m, 508, &c.ps, true, false, nullptr), b);
    EXPECT_EQ(b->fname, "A");
    EXPECT_EQ(m.Remaining(), 0);
    m.SetPosition(0);
    std::vector<std::pair<int32_t, int32_t>> ids;
    TBus* n = TBus::InsertBusFromStream(m, 508, &c.ps, true, true, &ids);
    EXPECT_EQ(n->fnum, 4);
    EXPECT_EQ(n->fname, "Other");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], std::make_pair(3, 4));
    EXPECT_EQ(c.ps.BusCount(), 2);
}

TEST(BusRecord, ShortNamesBelowVersion60) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "ABCDEFGHIJK", 1.0f);
    auto bytes = storeAt(*b, 59);
    EXPECT_EQ(loadAt(bytes, 59, &c.ps)->fname, "ABCDEFGH");
    EXPECT_EQ(loadAt(storeAt(*b, 60), 60, &c.ps)->fname, "ABCDEFGHIJK");
}

}  // namespace
}  // namespace kx
