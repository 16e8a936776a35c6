#include "case/BusRecordStorage.hpp"

#include <cstring>

#include "case/Bus.hpp"
#include "core/Exception.hpp"
#include "core/Stream.hpp"
#include "core/StreamEncoding.hpp"
#include "core/StringClass.hpp"

namespace kx {

namespace {

// Sane bound on entries of a list read from a record, beside the bytes
// that remain.
constexpr int32_t kMaxListCount = 50'000'000;

uint8_t readByte(TStream& s) {
    return s.ReadValue<uint8_t>();
}
void writeByte(TStream& s, uint8_t b) {
    s.WriteValue<uint8_t>(b);
}

void skip(TStream& s, int64_t n, const char* what) {
    if (n < 0) throw EReadError(std::string("bad length of ") + what);
    if (n == 0) return;
    s.RequireRemaining(n, what);
    s.Seek(n, SeekOrigin::Current);
}

// A text of at most `width` 8-bit characters behind a length byte.
std::string readShortText(TStream& s, int width) {
    uint8_t buf[16] = {};
    s.ReadBuffer(buf, static_cast<std::size_t>(width + 1));
    const int n = buf[0] > width ? width : buf[0];
    return std::string(reinterpret_cast<const char*>(buf + 1), static_cast<std::size_t>(n));
}
void writeShortText(TStream& s, const std::string& t, int width) {
    uint8_t buf[16] = {};
    const std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(width));
    buf[0] = static_cast<uint8_t>(n);
    std::memcpy(buf + 1, t.data(), n);
    s.WriteBuffer(buf, static_cast<std::size_t>(width + 1));
}

std::string trimmed(const std::string& t) {
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

bool isIntegerText(const std::string& t) {
    int32_t v = 0;
    return StringClass::isInteger(t, v);
}

std::unique_ptr<std::vector<double>> readVector(TStream& s) {
    const int32_t n = StreamReadInt32(s);
    if (n < 0 || n > kMaxListCount) throw EReadError("bad count of a sensitivity vector");
    s.RequireRemaining(static_cast<int64_t>(n) * 8, "sensitivity vector");
    auto v = std::make_unique<std::vector<double>>(static_cast<std::size_t>(n));
    for (double& d : *v)
        d = StreamReadDouble(s);
    return v;
}
void writeVector(TStream& s, const std::vector<double>& v) {
    StreamWriteInt32(static_cast<int32_t>(v.size()), s);
    for (double d : v)
        StreamWriteDouble(d, s);
}

// The specified limit of rate set 2, -1 when the bus keeps none.
float limitSet2(const std::vector<float>& lims) {
    return lims.size() >= 2 ? lims[1] : -1.0f;
}

}  // namespace

// ---------------------------------------------------------------------
// Common part

void TGEBasicData::Load(TStream& s, int version, bool checkDates) {
    DateIn = readShortText(s, 8);
    DateOut = readShortText(s, 8);
    ProjID = StreamReadInt32(s);
    const uint8_t flags = readByte(s);
    FlaggedForDeleteInEPC = (flags & 2) != 0;
    OwnerList.reset();
    if (flags & 1) {
        const uint8_t n = readByte(s);
        const int64_t each = version >= 334 ? 12 : 8;
        s.RequireRemaining(each * n, "EPC owner entries");
        OwnerList = std::make_unique<std::vector<TGEOwnerListElement>>();
        for (uint8_t i = 0; i < n; ++i) {
            TGEOwnerListElement e;
            e.Number = StreamReadInt32(s);
            e.ParFac = StreamReadSingle(s);
            if (version >= 334) skip(s, StreamReadInt32(s), "EPC owner entry extension");
            OwnerList->push_back(e);
        }
    }
    if (checkDates) {
        if (!isIntegerText(DateIn)) DateIn = "400101";
        if (!isIntegerText(DateOut)) DateOut = "391231";
    }
}

void TGEBasicData::Store(TStream& s, int version) const {
    writeShortText(s, DateIn, 8);
    writeShortText(s, DateOut, 8);
    StreamWriteInt32(ProjID, s);
    const bool owners = OwnerList && !OwnerList->empty();
    const std::size_t n = owners ? std::min<std::size_t>(OwnerList->size(), 255) : 0;
    writeByte(s, static_cast<uint8_t>((owners ? 1 : 0) | (FlaggedForDeleteInEPC ? 2 : 0)));
    if (!owners) return;
    writeByte(s, static_cast<uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        StreamWriteInt32((*OwnerList)[i].Number, s);
        StreamWriteSingle((*OwnerList)[i].ParFac, s);
        if (version >= 334) StreamWriteInt32(0, s);
    }
}

// ---------------------------------------------------------------------
// TGEBus

std::unique_ptr<TGEBus> TGEBus::Load(TStream& s, int version) {
    auto g = std::make_unique<TGEBus>();
    g->Basic.Load(s, version, true);
    g->SchedVolt = StreamReadSingle(s);
    g->Level = StreamReadInt32(s);
    if (version > 155) {
        g->stisol = StreamReadInt32(s);
        g->islnum = StreamReadInt32(s);
    }
    if (version > 286) {
        g->sdmon = StreamReadSingle(s);
        (void)StreamReadSingle(s);
        (void)StreamReadSingle(s);
        g->dvmax = StreamReadSingle(s);
    }
    if (version > 333) {
        int64_t n = StreamReadInt32(s);
        if (n < 0) throw EReadError("bad length of the EPC bus extension");
        s.RequireRemaining(n, "EPC bus extension");
        if (n > 0) {
            skip(s, std::min<int64_t>(n, 8), "EPC bus extension");
            n -= std::min<int64_t>(n, 8);
        }
        uint8_t flags = 0;
        if (n > 0) {
            flags = readByte(s);
            n -= 1;
        }
        if ((flags & 1) && n > 0) {
            const int64_t before = s.Position();
            g->LongID = trimmed(StreamReadString(s, true));
            n -= s.Position() - before;
            if (n < 0) throw EReadError("EPC bus long id overruns its extension");
        }
        skip(s, n, "EPC bus extension");
    }
    return g;
}

void TGEBus::Store(TStream& s, int version, const TBus& bus) const {
    Basic.Store(s, version);
    StreamWriteSingle(SchedVolt, s);
    StreamWriteInt32(Level, s);
    if (version > 155) {
        StreamWriteInt32(stisol, s);
        StreamWriteInt32(islnum, s);
    }
    const float high = limitSet2(bus.VoltHighLimSpecified);
    const float low = limitSet2(bus.VoltLowLimSpecified);
    if (version > 286) {
        StreamWriteSingle(sdmon, s);
        StreamWriteSingle(high, s);
        StreamWriteSingle(low, s);
        StreamWriteSingle(dvmax, s);
    }
    if (version > 333) {
        const bool hasLong = !LongID.empty();
        StreamWriteInt32(9 + (hasLong ? StringStreamSize(LongID, true) : 0), s);
        StreamWriteSingle(high, s);
        StreamWriteSingle(low, s);
        writeByte(s, hasLong ? 1 : 0);
        if (hasLong) StreamWriteString(LongID, s, true);
    }
}

// ---------------------------------------------------------------------
// TGEMotor

std::unique_ptr<TGEMotor> TGEMotor::Load(TStream& s, int version) {
    auto m = std::make_unique<TGEMotor>();
    m->Basic.Load(s, version, false);
    m->LongID = version >= 334 ? trimmed(StreamReadString(s, true)) : readShortText(s, 8);
    m->ckt = readShortText(s, 2);
    skip(s, 8, "EPC motor record");
    m->st = readByte(s);
    m->ar = StreamReadInt32(s);
    m->z = StreamReadInt32(s);
    m->owner = StreamReadInt32(s);
    m->MotType = readShortText(s, 8);
    m->flag = readByte(s);
    m->mbase = StreamReadSingle(s);
    for (float& v : m->values)
        v = StreamReadSingle(s);
    m->normstatus = readByte(s);
    if (version >= 334) skip(s, StreamReadInt32(s), "EPC motor extension");
    return m;
}

void TGEMotor::Store(TStream& s, int version) const {
    Basic.Store(s, version);
    if (version >= 334)
        StreamWriteString(LongID, s, true);
    else
        writeShortText(s, LongID, 8);
    writeShortText(s, ckt, 2);
    for (int i = 0; i < 8; ++i)
        writeByte(s, 0);
    writeByte(s, st);
    StreamWriteInt32(ar, s);
    StreamWriteInt32(z, s);
    StreamWriteInt32(owner, s);
    writeShortText(s, MotType, 8);
    writeByte(s, flag);
    StreamWriteSingle(mbase, s);
    for (float v : values)
        StreamWriteSingle(v, s);
    writeByte(s, normstatus);
    if (version >= 334) StreamWriteInt32(0, s);
}

// ---------------------------------------------------------------------
// Motors of a bus

bool TBus::addGEMotor(const std::string& ckt) {
    const std::string id = trimmed(ckt.substr(0, 2));
    if (theGEMotorDataList)
        for (const auto& m : *theGEMotorDataList)
            if (m && trimmed(m->ckt) == id) return false;
    if (!theGEMotorDataList) theGEMotorDataList = std::make_unique<TGEMotorList>();
    auto m = std::make_unique<TGEMotor>();
    m->TheBus = this;
    m->ckt = ckt.substr(0, 2);
    theGEMotorDataList->push_back(std::move(m));
    return true;
}

TGEMotor* TBus::FindGEMotor(const std::string& ckt) const {
    if (!theGEMotorDataList) return nullptr;
    auto key = [](const std::string& t) {
        std::string k = trimmed(t);
        for (char& c : k)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    };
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
// Contingency violations

std::unique_ptr<TViolationCTG> TViolationCTG::Load(TStream& s) {
    auto v = std::make_unique<TViolationCTG>();
    const uint8_t flags = readByte(s);
    v->hasCTG = (flags & 1) != 0;
    v->hasViolation = (flags & 2) != 0;
    v->ReverseSign = (flags & 4) != 0;
    if (v->hasCTG) v->TempCTGPosIn = StreamReadInt32(s);
    if (v->hasViolation) v->TempViolationPosIn = StreamReadInt32(s);
    if (flags & 8) v->TempOPFControlSense = readVector(s);
    if (flags & 16) v->TempOPFBusSenseP = readVector(s);
    if (flags & 32) v->TempDCLODFVector = readVector(s);
    if (flags & 64) v->TempOPFBusSenseQ = readVector(s);
    return v;
}

void TViolationCTG::Store(TStream& s) const {
    uint8_t flags = 0;
    if (hasCTG) flags |= 1;
    if (hasViolation) flags |= 2;
    if (ReverseSign) flags |= 4;
    if (TempOPFControlSense) flags |= 8;
    if (TempOPFBusSenseP) flags |= 16;
    if (TempDCLODFVector) flags |= 32;
    if (TempOPFBusSenseQ) flags |= 64;
    writeByte(s, flags);
    if (hasCTG) StreamWriteInt32(TempCTGPosIn, s);
    if (hasViolation) StreamWriteInt32(TempViolationPosIn, s);
    for (const auto* v :
         {&TempOPFControlSense, &TempOPFBusSenseP, &TempDCLODFVector, &TempOPFBusSenseQ})
        if (*v) writeVector(s, **v);
}

std::unique_ptr<TContingencyObjectViolList> TContingencyObjectViolList::Load(TStream& s,
                                                                             int /*version*/) {
    auto l = std::make_unique<TContingencyObjectViolList>();
    (void)readByte(s);
    const int32_t n = StreamReadInt32(s);
    if (n < 0 || n > kMaxListCount) throw EReadError("bad count of contingency violations");
    s.RequireRemaining(n, "contingency violations");  // at least a flag byte each
    l->Items.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        l->Items.push_back(TViolationCTG::Load(s));
    return l;
}

void TContingencyObjectViolList::Store(TStream& s, int /*version*/) const {
    writeByte(s, 0);
    StreamWriteInt32(Count(), s);
    for (const auto& v : Items)
        v->Store(s);
}

}  // namespace kx
