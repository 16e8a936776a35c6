// The bus record of the binary case file, at every stream version.
#include <cmath>
#include <cstring>

#include "case/Bus.hpp"
#include "case/Island.hpp"
#include "case/PowerSystem.hpp"
#include "core/Exception.hpp"
#include "core/NumberFormat.hpp"
#include "core/Stream.hpp"
#include "core/StreamEncoding.hpp"

namespace kx {

namespace {

constexpr int kCurrentVersion = 508;

uint8_t readByte(TStream& s) {
    return s.ReadValue<uint8_t>();
}
void writeByte(TStream& s, uint8_t b) {
    s.WriteValue<uint8_t>(b);
}

void skipBytes(TStream& s, int64_t n, const char* what) {
    if (n <= 0) return;
    s.RequireRemaining(n, what);
    s.Seek(n, SeekOrigin::Current);
}

std::string trimBlanks(const std::string& t) {
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

bool latitudeValid(double v) {
    return std::fabs(v) <= 90.0;
}
bool longitudeValid(double v) {
    return std::fabs(v) <= 180.0;
}

// Reads a UTF-8 text of the extension block, counting it against the
// remainder of the block.
std::string readExtensionText(TStream& s, int64_t& remaining) {
    if (remaining < 4) throw EReadError("bus record extension too short for a text");
    int64_t before = s.Position();
    std::string t = StreamReadUTF8String(s);
    remaining -= s.Position() - before;
    if (remaining < 0) throw EReadError("bus record extension text overruns its block");
    return t;
}

}  // namespace

void TBus::Store(TStream& s, int version) const {
    TPSElement::Store(s, version);
    const bool utf8 = version >= 265;
    uint8_t a = 0, b = 0;
    if (fMyCat == 0) a |= 1;
    if (fstatus == 1) a |= 2;
    if (fMonEle == 1 || (version < 389 && fMonEle > 127)) a |= 4;
    if (fDevOwner == 0) a |= 8;
    if (fMWMarginalCostEnergy != 0) a |= 32;
    if (fMWMarginalCostCongestion != 0) a |= 64;
    if (fMWMarginalCostLosses != 0) a |= 128;
    if (ContingencyViolList && ContingencyViolList->Count() > 0) a |= 16;
    if (fMVARMarginalCostCongestion != 0) b |= 1;
    if (fMVARMarginalCostLosses != 0) b |= 2;
    const bool hasMotors = theGEMotorDataList && !theGEMotorDataList->empty();
    if (version >= 123) {
        if (theGEBusData) b |= 4;
        if (hasMotors) b |= 8;
    }
    if (version >= 124) {
        if (latitudeValid(flatitude)) b |= 16;
        if (longitudeValid(flongitude)) b |= 32;
        if (!fdatum.empty()) b |= 64;
    }
    if (version >= 209 && fDeltaFrequency != 0) b |= 128;
    if (version < 68) a = b = 0;

    StreamWriteInt32(fnum, s);  // 1
    if (version >= 60) {        // 2
        StreamWriteString(fname, s, utf8);
    } else {
        std::string n = fname.substr(0, 8);
        uint8_t buf[9] = {};
        buf[0] = static_cast<uint8_t>(n.size());
        std::memcpy(buf + 1, n.data(), n.size());
        s.WriteBuffer(buf, sizeof buf);
    }
    if (version >= 68) {  // 3
        writeByte(s, a);
        writeByte(s, b);
    }
    if (version >= 156) {  // 4, 5
        uint8_t c = 0;
        if (version >= 252 && Equiv()) c |= 1;
        if (version >= 489 && fGICIgnoreFull) c |= 2;
        writeByte(s, c);
        writeByte(s, 0);
    }
    if (b & 128) StreamWriteSingle(fDeltaFrequency, s);         // 6
    if (version < 68 || !(a & 1)) StreamWriteInt16(fMyCat, s);  // 7
    StreamWriteSingle(fnomvoltage, s);                          // 8
    if (version >= 173) {                                       // 9
        StreamWriteInt32(fareanum, s);
        StreamWriteInt32(fzonenum, s);
    } else {
        StreamWriteInt16(static_cast<int16_t>(fareanum), s);
        StreamWriteInt16(static_cast<int16_t>(fzonenum), s);
    }
    if (version >= 406) StreamWriteInt32(fBalancingAuthorityNum, s);  // 10
    if (version >= 30) StreamWriteString(fLongName, s, utf8);         // 11
    if (version >= 6 || version <= 1) {                               // 12
        StreamWriteDouble(fvolt, s);
        StreamWriteDouble(fangle, s);
    } else {
        StreamWriteSingle(static_cast<float>(fvolt), s);
        StreamWriteSingle(static_cast<float>(fangle), s);
    }
    const bool noShunt = fg == 0 && fbcap == 0;
    if (version >= 2) writeByte(s, noShunt ? 1 : 0);  // 13
    if (version < 2 || !noShunt) {                    // 14
        StreamWriteSingle(fg, s);
        StreamWriteSingle(fbcap, s);
    }
    if (version < 68 || !(a & 2)) writeByte(s, fstatus);                  // 15
    if (version >= 88) StreamWriteInt32(fLoadThrowOverBus, s);            // 16
    if (version >= 28 && version <= 388 && (version < 68 || !(a & 4))) {  // 17
        int32_t m = fMonEle > 127 ? 1 : fMonEle;
        writeByte(s, m < -127 ? 255 : static_cast<uint8_t>(static_cast<int8_t>(m)));
    } else if (version >= 389 && !(a & 4)) {
        StreamWriteInt32(fMonEle, s);
    }
    if (version >= 9) {  // 18 to 21
        writeByte(s, version < 24 ? 13 : 5);
        if (version < 24) {
            StreamWriteSingle(fLossSensP, s);
            StreamWriteSingle(fLossSensQ, s);
        }
        StreamWriteSingle(fDCLossMult, s);
        writeByte(s, static_cast<uint8_t>(fTopologyBusType));
    }
    if (version >= 460) writeByte(s, fImplicitBreakers ? 1 : 0);                     // 23
    if (version >= 12 && (version < 68 || !(a & 8))) StreamWriteWord(fDevOwner, s);  // 24
    if (a & 16) ContingencyViolList->Store(s, version);                              // 25
    if (version >= 24) {                                                             // 26 to 35
        uint8_t opfA = fOPFByteA;
        setBit(opfA, 3, fVoltMarginalCost != 0);
        setBit(opfA, 5, fLossSensP != 0);
        setBit(opfA, 6, fLossSensQ != 0);
        setBit(opfA, 7, true);
        writeByte(s, opfA);
        if (opfA & 1) StreamWriteSingle(static_cast<float>(fMWMarginalCost), s);
        if (opfA & 2) StreamWriteSingle(static_cast<float>(fMVARMarginalCost), s);
        if (opfA & 4) StreamWriteSingle(static_cast<float>(fVoltMarginalCost), s);
        if (opfA & 16) StreamWriteSingle(fLossSensP, s);
        if (opfA & 32) StreamWriteSingle(fLossSensQ, s);
        writeByte(s, fOPFByteB);
        if (fOPFByteB & 3) {
            StreamWriteSingle(0.9f, s);
            StreamWriteSingle(1.1f, s);
        }
        if (a & 32) StreamWriteSingle(fMWMarginalCostEnergy, s);
        if (a & 64) StreamWriteSingle(fMWMarginalCostCongestion, s);
        if (a & 128) StreamWriteSingle(fMWMarginalCostLosses, s);
        if (b & 1) StreamWriteSingle(fMVARMarginalCostCongestion, s);
        if (b & 2) StreamWriteSingle(fMVARMarginalCostLosses, s);
    }
    if (version >= 113) {  // 36 to 38
        writeByte(s, BooByteC);
        for (const std::vector<float>* lims : {&VoltLowLimSpecified, &VoltHighLimSpecified}) {
            std::size_t k = std::min<std::size_t>(lims->size(), 255);
            writeByte(s, static_cast<uint8_t>(k));
            for (std::size_t i = 0; i < k; ++i)
                StreamWriteSingle((*lims)[i], s);
        }
    }
    if (b & 4) theGEBusData->Store(s, version, *this);  // 39
    if (b & 8) {                                        // 40
        std::vector<const TGEMotor*> motors;
        for (const auto& m : *theGEMotorDataList)
            if (m && motors.size() < 255) motors.push_back(m.get());
        writeByte(s, static_cast<uint8_t>(motors.size()));
        for (const TGEMotor* m : motors)
            m->Store(s, version);
    }
    if (b & 16) StreamWriteDouble(flatitude, s);                                            // 41
    if (b & 32) StreamWriteDouble(flongitude, s);                                           // 42
    if (b & 64) StreamWriteString(fdatum, s, utf8);                                         // 43
    if (version >= 218) StreamWriteInt32(static_cast<int32_t>(UserBusZBRNodePriority), s);  // 44
    if (version >= 318) {  // 45 to 54
        writeByte(s, OPFOptByte);
        uint8_t e = 0;
        if (fOPFAngleTolerance != 0) e |= 1;
        if (fOPFAngleSpecified != 0) e |= 2;
        if (fAngleMarginalCost != 0) e |= 4;
        if (fAngleBinding != 0) e |= 8;
        if (version >= 341 && fPowerFlowTreatment == TPowerFlowTreatment::pftFullAC) e |= 16;
        writeByte(s, e);
        if (e & 1) StreamWriteSingle(fOPFAngleTolerance, s);
        if (e & 2) StreamWriteSingle(fOPFAngleSpecified, s);
        if (e & 4) StreamWriteSingle(fAngleMarginalCost, s);
        const int32_t len = UTF8StringStreamSize(fBusEMSID) + UTF8StringStreamSize(fBusEMSType) +
                            4 + 4 + UTF8StringStreamSize(TSFeederTypeName) + 4 + 4;
        StreamWriteInt32(len, s);
        StreamWriteUTF8String(fBusEMSID, s);
        StreamWriteUTF8String(fBusEMSType, s);
        StreamWriteInt32(fSlackBusPriority, s);
        StreamWriteSingle(TSFeederMVABase, s);
        StreamWriteUTF8String(TSFeederTypeName, s);
        StreamWriteSingle(TSLoadDistGenMVABase, s);
        StreamWriteSingle(pIsland ? pIsland->fIslandLossPercent : -1.0f, s);
    }
    finishStreamStore(s, version);
}

VmPtr<TBus> TBus::Load(TStream& s, int version, TPowerSystem* tThePS) {
    VmPtr<TBus> bus = makeVm<TBus>();
    TBus& u = *bus;
    u.BusPS = tThePS;
    u.LoadElement(s, version);
    u.fpNode = bus.get();
    const bool utf8 = version >= 265;

    u.fnum = StreamReadInt32(s);  // 1
    if (version >= 60) {          // 2
        u.fname = trimBlanks(StreamReadString(s, utf8));
    } else {
        uint8_t buf[9];
        s.ReadBuffer(buf, sizeof buf);
        u.fname.assign(reinterpret_cast<const char*>(buf + 1), std::min<uint8_t>(buf[0], 8));
    }
    uint8_t a = 0, b = 0;
    if (version >= 68) {  // 3
        a = readByte(s);
        b = readByte(s);
    }
    if (version >= 156) {  // 4, 5
        uint8_t c = readByte(s);
        u.SetEquiv(version >= 252 && (c & 1));
        u.fGICIgnoreFull = version >= 489 && (c & 2);
        (void)readByte(s);
    }
    if (version >= 209 && (b & 128)) u.fDeltaFrequency = StreamReadSingle(s);  // 6
    u.fMyCat = 0;
    if (version < 68 || !(a & 1)) u.fMyCat = StreamReadInt16(s);  // 7
    if (u.fMyCat != 0 && u.fMyCat != 2 && u.fMyCat != 3 && u.fMyCat != 4) u.fMyCat = 0;
    u.fnomvoltage = StreamReadSingle(s);  // 8
    if (version >= 173) {                 // 9
        u.fareanum = StreamReadInt32(s);
        u.fzonenum = StreamReadInt32(s);
    } else {
        u.fareanum = StreamReadInt16(s);
        u.fzonenum = StreamReadInt16(s);
    }
    u.fBalancingAuthorityNum = version >= 406 ? StreamReadInt32(s) : u.fareanum;  // 10
    if (version >= 30)                                                            // 11
        u.fLongName = StreamReadString(s, utf8);
    else
        u.fLongName = u.fname + " " + FormatRealSignificant(u.fnomvoltage, 6);
    if (version >= 6 || version <= 1) {  // 12
        u.fvolt = StreamReadDouble(s);
        u.fangle = StreamReadDouble(s);
    } else {
        u.fvolt = StreamReadSingle(s);
        u.fangle = StreamReadSingle(s);
    }
    bool noShunt = false;
    if (version >= 2) noShunt = readByte(s) != 0;  // 13
    if (noShunt) {
        u.fg = u.fbcap = 0.0f;
    } else {  // 14
        u.fg = StreamReadSingle(s);
        u.fbcap = StreamReadSingle(s);
    }
    u.fstatus = 1;
    if (version < 68 || !(a & 2)) u.fstatus = readByte(s);  // 15
    if ((u.fMyCat < 4 && u.fstatus == 0) || (u.fMyCat == 4 && u.fstatus == 1)) {
        if (u.fvolt != 0.0) {
            u.fstatus = 1;
            if (u.fMyCat == 4) u.fMyCat = 0;
        } else {
            u.fstatus = 0;
            u.fMyCat = 4;
        }
    }
    if (version >= 88) u.fLoadThrowOverBus = StreamReadInt32(s);  // 16
    u.fMonEle = 1;
    if (version >= 28 && version <= 388 && (version < 68 || !(a & 4)))  // 17
        u.fMonEle = static_cast<int8_t>(readByte(s));
    else if (version >= 389 && !(a & 4))
        u.fMonEle = StreamReadInt32(s);
    if (version >= 9) {  // 18 to 22
        int32_t n = readByte(s);
        if (version < 24) {
            if (n < 8) throw EReadError("bus record extension count too small");
            u.fLossSensP = StreamReadSingle(s);
            u.fLossSensQ = StreamReadSingle(s);
            n -= 8;
        }
        if (n >= 4) {
            u.fDCLossMult = StreamReadSingle(s);
            n -= 4;
        }
        if (n >= 1) {
            uint8_t t = readByte(s);
            u.fTopologyBusType =
                t <= 3 ? static_cast<TTopologyBusType>(t) : TTopologyBusType::topbtBusBarSection;
            n -= 1;
        }
        skipBytes(s, n, "bus record extension");
    }
    if (version >= 460) u.fImplicitBreakers = readByte(s) != 0;  // 23
    u.fDevOwner = 1;
    if (version >= 12 && (version < 68 || !(a & 8))) {  // 24
        u.fDevOwner = StreamReadWord(s);
        if (u.fDevOwner == 0) u.fDevOwner = 1;
    }
    if (version >= 68 && (a & 16))  // 25
        u.ContingencyViolList = TContingencyObjectViolList::Load(s, version);
    if (version >= 24) {  // 26 to 35
        u.fOPFByteA = readByte(s);
        if (u.fOPFByteA & 1) {
            u.fMWMarginalCost = StreamReadSingle(s);
            u.setHasValidMWMarginalCost(true);
        }
        if (u.fOPFByteA & 2) {
            u.fMVARMarginalCost = StreamReadSingle(s);
            u.setHasValidMvarMarginalCost(true);
        }
        if (u.fOPFByteA & 4) {
            u.fVoltMarginalCost = StreamReadSingle(s);
            u.setHasValidMvarMarginalCost(true);
        }
        if (u.fOPFByteA & 16) u.fLossSensP = StreamReadSingle(s);
        if (u.fOPFByteA & 32) u.fLossSensQ = StreamReadSingle(s);
        if (u.fOPFByteA & 64) {
            u.fOPFByteB = readByte(s);
            u.setIsStarBus(false);
            if (u.fOPFByteB & 3) {
                (void)StreamReadSingle(s);
                (void)StreamReadSingle(s);
            }
        }
        if (a & 32) u.fMWMarginalCostEnergy = StreamReadSingle(s);
        if (a & 64) u.fMWMarginalCostCongestion = StreamReadSingle(s);
        if (a & 128) u.fMWMarginalCostLosses = StreamReadSingle(s);
        if (b & 1) u.fMVARMarginalCostCongestion = StreamReadSingle(s);
        if (b & 2) u.fMVARMarginalCostLosses = StreamReadSingle(s);
    }
    if (version >= 113) {  // 36 to 38
        u.BooByteC = readByte(s);
        u.setBit(u.BooByteC, 4, false);
        for (std::vector<float>* lims : {&u.VoltLowLimSpecified, &u.VoltHighLimSpecified}) {
            uint8_t k = readByte(s);
            s.RequireRemaining(4 * static_cast<int64_t>(k), "bus voltage limits");
            lims->resize(k);
            for (uint8_t i = 0; i < k; ++i)
                (*lims)[i] = StreamReadSingle(s);
        }
    }
    if (version >= 123 && (b & 4)) u.theGEBusData = TGEBus::Load(s, version);  // 39
    if (version >= 123 && (b & 8)) {                                           // 40
        const uint8_t c = readByte(s);
        if (c > 0) {
            u.theGEMotorDataList = std::make_unique<TGEMotorList>();
            for (uint8_t i = 0; i < c; ++i) {
                u.theGEMotorDataList->push_back(TGEMotor::Load(s, version));
                u.theGEMotorDataList->back()->TheBus = bus.get();
            }
        }
    }
    if (version >= 124) {  // 41 to 43
        if (b & 16) u.flatitude = StreamReadDouble(s);
        if (b & 32) u.flongitude = StreamReadDouble(s);
        if (b & 64) u.fdatum = StreamReadString(s, utf8);
    }
    if (version >= 218) u.UserBusZBRNodePriority = static_cast<uint32_t>(StreamReadInt32(s));  // 44
    if (version >= 318) {  // 45 to 55
        u.OPFOptByte = readByte(s);
        uint8_t e = readByte(s);
        u.fAngleBinding = (e & 8) ? 1 : 0;
        if (version >= 341)
            u.fPowerFlowTreatment =
                (e & 16) ? TPowerFlowTreatment::pftFullAC : TPowerFlowTreatment::pftLinearized;
        if (e & 1) u.fOPFAngleTolerance = StreamReadSingle(s);
        if (e & 2) u.fOPFAngleSpecified = StreamReadSingle(s);
        if (e & 4) u.fAngleMarginalCost = StreamReadSingle(s);
        int64_t rest = StreamReadInt32(s);
        if (rest < 0) throw EReadError("bad bus record extension length");
        s.RequireRemaining(rest, "bus record extension");
        auto single = [&](float& v) {
            if (rest <= 0) return false;
            if (rest < 4) throw EReadError("bus record extension value overruns its block");
            v = StreamReadSingle(s);
            rest -= 4;
            return true;
        };
        if (rest > 0) u.fBusEMSID = readExtensionText(s, rest);
        if (rest > 0) u.fBusEMSType = readExtensionText(s, rest);
        if (rest > 0) {
            if (rest < 4) throw EReadError("bus record extension value overruns its block");
            u.fSlackBusPriority = StreamReadInt32(s);
            rest -= 4;
        }
        if (single(u.TSFeederMVABase)) u.TSFeederTypeName = readExtensionText(s, rest);
        single(u.TSLoadDistGenMVABase);
        float loss = 0.0f;
        if (single(loss) && tThePS) tThePS->IslandLossPercentDict.emplace(u.fnum, loss);
        skipBytes(s, rest, "bus record extension");
    }
    u.InitFields(!u.ContingencyViolList);
    return bus;
}

TBus* TBus::InsertBusFromStream(TStream& s, int version, TPowerSystem* ps, bool appendCase,
                                bool forceNewObject,
                                std::vector<std::pair<int32_t, int32_t>>* pasteIDs) {
    VmPtr<TBus> bus = Load(s, version, ps);
    if (forceNewObject && ps) {
        int32_t old = bus->fnum;
        bus->fnum = ps->HighestBusNumber() + 1;
        if (pasteIDs) pasteIDs->emplace_back(old, bus->fnum);
    }
    bus->finishStreamLoad(s, version, nullptr, !forceNewObject);
    if (!ps) throw Exception("a bus record needs a case to be inserted into");
    if (appendCase && !forceNewObject) {
        if (TBus* existing = ps->PSFindBus(bus->fnum)) return existing;
    }
    return ps->InsertTheBusIntoBusArray(std::move(bus));
}

TBus* TBus::CreateAndAssignToUsingStream(TPowerSystem* destination) const {
    TMemoryStream m;
    Store(m, kCurrentVersion);
    m.SetPosition(0);
    return InsertBusFromStream(m, kCurrentVersion, destination, false, false, nullptr);
}

}  // namespace kx
