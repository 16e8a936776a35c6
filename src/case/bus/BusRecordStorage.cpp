#include "case/bus/BusRecordStorage.hpp"

#include <algorithm>

#include "case/bus/Bus.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/RecordTable.hpp"

namespace kx {

namespace {

using enum RecordKind;

bool isIntegerText(const std::string& t) {
    int32_t v = 0;
    return StringClass::isInteger(t, v);
}

// The specified limit of rate set 2, -1 when the bus keeps none.
float limitSet2(const std::vector<float>& lims) {
    return lims.size() >= 2 ? lims[1] : -1.0f;
}
// The limits of rate set 2 of the bus being stored (the store context),
// repeated in the EPC bus record for older readers; reading skips them.
float highLimitSet2(const TGEBus&, const RecordIO& io) {
    return limitSet2(io.context<TBus>().VoltHighLimSpecified);
}
float lowLimitSet2(const TGEBus&, const RecordIO& io) {
    return limitSet2(io.context<TBus>().VoltLowLimSpecified);
}

const RecordTable<TGEOwnerListElement>& ownerEntryRecord() {
    static const RecordTable<TGEOwnerListElement> table = [] {
        RecordTable<TGEOwnerListElement> t;
        t.item<&TGEOwnerListElement::Number>(Int32);
        t.item<&TGEOwnerListElement::ParFac>(Single);
        t.block(Int32, BlockFit::Tail, "EPC owner entry extension", 334);
        t.end();
        return t;
    }();
    return table;
}

void loadOwners(TGEBasicData& d, RecordIO& io) {
    const int64_t n = io.readCount(Byte, io.version() >= 334 ? 12 : 8, "EPC owner entries");
    d.OwnerList = std::make_unique<std::vector<TGEOwnerListElement>>();
    for (int64_t i = 0; i < n; ++i) {
        TGEOwnerListElement e;
        ownerEntryRecord().load(e, io.stream(), io.version());
        d.OwnerList->push_back(e);
    }
}

void storeOwners(const TGEBasicData& d, RecordIO& io) {
    const std::size_t n = std::min<std::size_t>(d.OwnerList->size(), 255);
    io.writeCount(Byte, static_cast<int64_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        ownerEntryRecord().store((*d.OwnerList)[i], io.stream(), io.version());
}

const RecordTable<TGEBasicData>& basicRecord() {
    static const RecordTable<TGEBasicData> table = [] {
        enum { kFlags };
        RecordTable<TGEBasicData> t;
        t.item<&TGEBasicData::DateIn>(ShortText).width(8);
        t.item<&TGEBasicData::DateOut>(ShortText).width(8);
        t.item<&TGEBasicData::ProjID>(Int32);
        t.flags(kFlags);
        t.bit<&TGEBasicData::FlaggedForDeleteInEPC>(kFlags, 2);
        t.custom(&loadOwners, &storeOwners).optional(kFlags, 1).has([](const TGEBasicData& d) {
            return d.OwnerList && !d.OwnerList->empty();
        });
        return t;
    }();
    return table;
}

void storeBasic(const TGEBasicData& d, RecordIO& io) {
    d.Store(io.stream(), io.version());
}

const RecordTable<TGEBus>& geBusRecord() {
    static const RecordTable<TGEBus> table = [] {
        enum { kExtension };
        RecordTable<TGEBus> t;
        t.custom([](TGEBus& g, RecordIO& io) { g.Basic.Load(io.stream(), io.version(), true); },
                 [](const TGEBus& g, RecordIO& io) { storeBasic(g.Basic, io); });
        t.item<&TGEBus::SchedVolt>(Single);
        t.item<&TGEBus::Level>(Int32);
        t.item<&TGEBus::stisol>(Int32, 156);
        t.item<&TGEBus::islnum>(Int32, 156);
        t.item<&TGEBus::sdmon>(Single, 287);
        t.item(Single, 287).get(&highLimitSet2);
        t.item(Single, 287).get(&lowLimitSet2);
        t.item<&TGEBus::dvmax>(Single, 287);
        t.block(Int32, BlockFit::Tail, "EPC bus extension", 334);
        t.item(Single).get(&highLimitSet2);
        t.item(Single).get(&lowLimitSet2);
        t.flags(kExtension);
        t.item<&TGEBus::LongID>(Utf8).optional(kExtension, 1).trimSpaces();
        t.end();
        return t;
    }();
    return table;
}

const RecordTable<TGEMotor>& geMotorRecord() {
    static const RecordTable<TGEMotor> table = [] {
        RecordTable<TGEMotor> t;
        t.custom([](TGEMotor& m, RecordIO& io) { m.Basic.Load(io.stream(), io.version(), false); },
                 [](const TGEMotor& m, RecordIO& io) { storeBasic(m.Basic, io); });
        t.item<&TGEMotor::LongID>(ShortText, 0, 333).width(8);
        t.item<&TGEMotor::LongID>(Utf8, 334).trimSpaces();
        t.item<&TGEMotor::ckt>(ShortText).width(2);
        t.pad(8).what("EPC motor record");
        t.item<&TGEMotor::st>(Byte);
        t.item<&TGEMotor::ar>(Int32);
        t.item<&TGEMotor::z>(Int32);
        t.item<&TGEMotor::owner>(Int32);
        t.item<&TGEMotor::MotType>(ShortText).width(8);
        t.item<&TGEMotor::flag>(Byte);
        t.item<&TGEMotor::mbase>(Single);
        t.item<&TGEMotor::values>(Single);
        t.item<&TGEMotor::normstatus>(Byte);
        t.block(Int32, BlockFit::Tail, "EPC motor extension", 334);
        t.end();
        return t;
    }();
    return table;
}

const RecordTable<TViolationCTG>& violationRecord() {
    static const RecordTable<TViolationCTG> table = [] {
        enum { kFlags };
        RecordTable<TViolationCTG> t;
        t.flags(kFlags);
        t.bit<&TViolationCTG::hasCTG>(kFlags, 1);
        t.bit<&TViolationCTG::hasViolation>(kFlags, 2);
        t.bit<&TViolationCTG::ReverseSign>(kFlags, 4);
        t.item<&TViolationCTG::TempCTGPosIn>(Int32).when(kFlags, 1);
        t.item<&TViolationCTG::TempViolationPosIn>(Int32).when(kFlags, 2);
        t.list<&TViolationCTG::TempOPFControlSense>(Int32, Double)
            .optional(kFlags, 8)
            .what("sensitivity vector");
        t.list<&TViolationCTG::TempOPFBusSenseP>(Int32, Double)
            .optional(kFlags, 16)
            .what("sensitivity vector");
        t.list<&TViolationCTG::TempDCLODFVector>(Int32, Double)
            .optional(kFlags, 32)
            .what("sensitivity vector");
        t.list<&TViolationCTG::TempOPFBusSenseQ>(Int32, Double)
            .optional(kFlags, 64)
            .what("sensitivity vector");
        return t;
    }();
    return table;
}

const RecordTable<TContingencyObjectViolList>& violationListRecord() {
    static const RecordTable<TContingencyObjectViolList> table = [] {
        RecordTable<TContingencyObjectViolList> t;
        t.pad(1);
        t.custom(
            [](TContingencyObjectViolList& l, RecordIO& io) {
                // At least a flag byte each.
                const int64_t n = io.readCount(Int32, 1, "contingency violations");
                l.Items.reserve(static_cast<std::size_t>(n));
                for (int64_t i = 0; i < n; ++i)
                    l.Items.push_back(TViolationCTG::Load(io.stream()));
            },
            [](const TContingencyObjectViolList& l, RecordIO& io) {
                io.writeCount(Int32, l.Count());
                for (const auto& v : l.Items)
                    v->Store(io.stream());
            });
        return t;
    }();
    return table;
}

}  // namespace

// ---------------------------------------------------------------------
// Common part

void TGEBasicData::Load(TStream& s, int version, bool checkDates) {
    OwnerList.reset();
    basicRecord().load(*this, s, version);
    if (checkDates) {
        if (!isIntegerText(DateIn)) DateIn = "400101";
        if (!isIntegerText(DateOut)) DateOut = "391231";
    }
}

void TGEBasicData::Store(TStream& s, int version) const {
    basicRecord().store(*this, s, version);
}

// ---------------------------------------------------------------------
// TGEBus

std::unique_ptr<TGEBus> TGEBus::Load(TStream& s, int version) {
    auto g = std::make_unique<TGEBus>();
    geBusRecord().load(*g, s, version);
    return g;
}

void TGEBus::Store(TStream& s, int version, const TBus& bus) const {
    geBusRecord().store(*this, s, version, &bus);
}

// ---------------------------------------------------------------------
// TGEMotor

std::unique_ptr<TGEMotor> TGEMotor::Load(TStream& s, int version) {
    auto m = std::make_unique<TGEMotor>();
    geMotorRecord().load(*m, s, version);
    return m;
}

void TGEMotor::Store(TStream& s, int version) const {
    geMotorRecord().store(*this, s, version);
}

// ---------------------------------------------------------------------
// Motors of a bus

bool TBus::addGEMotor(const std::string& ckt) {
    const std::string id(textutil::blankTrimmedView(ckt.substr(0, 2)));
    if (theGEMotorDataList)
        for (const auto& m : *theGEMotorDataList)
            if (m && textutil::blankTrimmedView(m->ckt) == id) return false;
    if (!theGEMotorDataList) theGEMotorDataList = std::make_unique<TGEMotorList>();
    auto m = std::make_unique<TGEMotor>();
    m->TheBus = this;
    m->ckt = ckt.substr(0, 2);
    theGEMotorDataList->push_back(std::move(m));
    return true;
}

TGEMotor* TBus::FindGEMotor(const std::string& ckt) const {
    if (!theGEMotorDataList) return nullptr;
    auto key = [](const std::string& t) { return textutil::upper(textutil::blankTrimmedView(t)); };
    const std::string want = key(ckt);
    for (const auto& m : *theGEMotorDataList)
        if (m && key(m->ckt) == want) return m.get();
    return nullptr;
}

std::unique_ptr<TGEMotor> TBus::RemoveGEMotor(const TGEMotor* motor) {
    if (!theGEMotorDataList) return nullptr;
    for (auto it = theGEMotorDataList->begin(); it != theGEMotorDataList->end(); ++it)
        if (it->get() == motor) {
            std::unique_ptr<TGEMotor> out = std::move(*it);
            theGEMotorDataList->erase(it);
            return out;
        }
    return nullptr;
}

// ---------------------------------------------------------------------
// Contingency violations (the record has one form at every version)

std::unique_ptr<TViolationCTG> TViolationCTG::Load(TStream& s) {
    auto v = std::make_unique<TViolationCTG>();
    violationRecord().load(*v, s, 0);
    return v;
}

void TViolationCTG::Store(TStream& s) const {
    violationRecord().store(*this, s, 0);
}

std::unique_ptr<TContingencyObjectViolList> TContingencyObjectViolList::Load(TStream& s,
                                                                             int version) {
    auto l = std::make_unique<TContingencyObjectViolList>();
    violationListRecord().load(*l, s, version);
    return l;
}

void TContingencyObjectViolList::Store(TStream& s, int version) const {
    violationListRecord().store(*this, s, version);
}

}  // namespace kx
