// The bus record of the binary case file, at every stream version.
#include <cmath>

#include "case/bus/Bus.hpp"
#include "case/topology/Island.hpp"
#include "case/system/PowerSystem.hpp"
#include "platform/Exception.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "objects/base/RecordTable.hpp"

namespace kx {

namespace {

using enum RecordKind;

constexpr int kCurrentVersion = 508;

// Flag bytes of the record (slots of its table).
enum {
    kFlagsA,      // category, status, monitoring, owner left out; violations; costs
    kFlagsB,      // reactive costs, EPC data, motors, position, frequency deviation
    kFlagsC,      // equivalent, GIC
    kNoShunt,     // a byte, not 0 when the bus has no shunt
    kOPFA,        // the OPF byte A: which marginal costs and sensitivities follow
    kOPFB,        // the OPF byte B: old voltage limits follow
    kAngleFlags,  // OPF angle values, angle binding, power-flow treatment
};

bool latitudeValid(const TBus& b) {
    return std::fabs(b.flatitude) <= 90.0;
}
bool longitudeValid(const TBus& b) {
    return std::fabs(b.flongitude) <= 180.0;
}

void loadMotors(TBus& b, RecordIO& io) {
    const uint8_t c = StreamReadByte(io.stream());
    if (c == 0) return;
    b.theGEMotorDataList = std::make_unique<TGEMotorList>();
    for (uint8_t i = 0; i < c; ++i) {
        b.theGEMotorDataList->push_back(TGEMotor::Load(io.stream(), io.version()));
        b.theGEMotorDataList->back()->TheBus = &b;
    }
}

void storeMotors(const TBus& b, RecordIO& io) {
    std::vector<const TGEMotor*> motors;
    for (const auto& m : *b.theGEMotorDataList)
        if (m && motors.size() < 255) motors.push_back(m.get());
    StreamWriteByte(static_cast<uint8_t>(motors.size()), io.stream());
    for (const TGEMotor* m : motors)
        m->Store(io.stream(), io.version());
}

// The bus's own items, after the element part and before the label tail.
const RecordTable<TBus>& busRecord() {
    static const RecordTable<TBus> table = [] {
        RecordTable<TBus> t;
        t.item<&TBus::fnum>(Int32);
        t.item<&TBus::fname>(ShortText, 0, 59).width(8);
        t.item<&TBus::fname>(Text, 60).trimSpaces();
        t.flags(kFlagsA, 68);
        t.flags(kFlagsB, 68);
        t.flags(kFlagsC, 156);
        t.bit(kFlagsC, 1, 252)
            .get([](const TBus& b) { return b.Equiv(); })
            .set([](TBus& b, bool on) { b.SetEquiv(on); });
        t.bit<&TBus::fGICIgnoreFull>(kFlagsC, 2, 489);
        t.pad(1, 156);
        t.item<&TBus::fDeltaFrequency>(Single, 209).optional(kFlagsB, 128);
        t.item<&TBus::fMyCat>(Int16).omitted(kFlagsA, 1, kBusCatLoad);
        t.item<&TBus::fnomvoltage>(Single);
        t.item<&TBus::fareanum>(Int16, 0, 172);
        t.item<&TBus::fzonenum>(Int16, 0, 172);
        t.item<&TBus::fareanum>(Int32, 173);
        t.item<&TBus::fzonenum>(Int32, 173);
        t.item<&TBus::fBalancingAuthorityNum>(Int32, 406).orElse([](TBus& b) {
            b.fBalancingAuthorityNum = b.fareanum;
        });
        t.item<&TBus::fLongName>(Text, 30).orElse(
            [](TBus& b) { b.fLongName = b.fname + " " + FormatRealSignificant(b.fnomvoltage, 6); });
        t.item<&TBus::fvolt>(Double, 0, 1);
        t.item<&TBus::fangle>(Double, 0, 1);
        t.item<&TBus::fvolt>(Single, 2, 5);
        t.item<&TBus::fangle>(Single, 2, 5);
        t.item<&TBus::fvolt>(Double, 6);
        t.item<&TBus::fangle>(Double, 6);
        t.flags(kNoShunt, 2).get([](const TBus& b) { return b.fg == 0 && b.fbcap == 0; });
        t.item<&TBus::fg>(Single).unless(kNoShunt, 0xFF);
        t.item<&TBus::fbcap>(Single).unless(kNoShunt, 0xFF);
        t.item<&TBus::fstatus>(Byte).omitted(kFlagsA, 2, 1);
        t.item<&TBus::fLoadThrowOverBus>(Int32, 88);
        // Monitoring: up to version 388 a signed byte, above 127 as 1 and
        // below -127 as -1.
        t.item<&TBus::fMonEle>(Int8, 28, 388)
            .get([](const TBus& b) {
                const int32_t m = b.fMonEle;
                return m > 127 ? 1 : m < -127 ? -1 : m;
            })
            .omitted(kFlagsA, 4, 1);
        t.item<&TBus::fMonEle>(Int32, 389).omitted(kFlagsA, 4, 1);
        t.block(Byte, BlockFit::Whole, "bus record extension", 9);
        t.item<&TBus::fLossSensP>(Single, 9, 23).required();
        t.item<&TBus::fLossSensQ>(Single, 9, 23).required();
        t.item<&TBus::fDCLossMult>(Single);
        t.item<&TBus::fTopologyBusType>(Byte).set([](TBus& b, uint8_t v) {
            b.fTopologyBusType =
                v <= 3 ? static_cast<TTopologyBusType>(v) : TTopologyBusType::topbtBusBarSection;
        });
        t.end();
        t.item<&TBus::fImplicitBreakers>(Bool, 460);
        // An owner 0 is left out and, like one read as 0, reads as 1.
        t.item<&TBus::fDevOwner>(Word, 12)
            .set([](TBus& b, uint16_t v) { b.fDevOwner = v != 0 ? v : 1; })
            .omitted(kFlagsA, 8, 0);
        t.custom(
             [](TBus& b, RecordIO& io) {
                 b.ContingencyViolList =
                     TContingencyObjectViolList::Load(io.stream(), io.version());
             },
             [](const TBus& b, RecordIO& io) {
                 b.ContingencyViolList->Store(io.stream(), io.version());
             },
             68)
            .optional(kFlagsA, 16)
            .has([](const TBus& b) {
                return b.ContingencyViolList && b.ContingencyViolList->Count() > 0;
            });
        // OPF results. Byte A keeps its own bits 1, 2 (valid costs) and 8;
        // the others say which values follow.
        t.flags<&TBus::fOPFByteA>(kOPFA, 24);
        t.item<&TBus::fMWMarginalCost>(Single, 24).when(kOPFA, 1);
        t.item<&TBus::fMVARMarginalCost>(Single, 24).when(kOPFA, 2);
        t.item<&TBus::fVoltMarginalCost>(Single, 24)
            .set([](TBus& b, double v) {
                b.fVoltMarginalCost = v;
                b.setHasValidMvarMarginalCost(true);
            })
            .optional(kOPFA, 4);
        t.item<&TBus::fLossSensP>(Single, 24).optional(kOPFA, 16);
        t.item<&TBus::fLossSensQ>(Single, 24).optional(kOPFA, 32);
        t.flags<&TBus::fOPFByteB>(kOPFB, 24)
            .set([](TBus& b, uint8_t v) {
                b.fOPFByteB = v;
                b.setIsStarBus(false);
            })
            .optional(kOPFA, 64)
            .has([](const TBus&) { return true; });
        // Voltage limits of old versions: written as 0.9 and 1.1, skipped.
        t.item(Single, 24).get([](const TBus&) { return 0.9f; }).when(kOPFB, 3);
        t.item(Single, 24).get([](const TBus&) { return 1.1f; }).when(kOPFB, 3);
        t.item<&TBus::fMWMarginalCostEnergy>(Single, 24).optional(kFlagsA, 32);
        t.item<&TBus::fMWMarginalCostCongestion>(Single, 24).optional(kFlagsA, 64);
        t.item<&TBus::fMWMarginalCostLosses>(Single, 24).optional(kFlagsA, 128);
        t.item<&TBus::fMVARMarginalCostCongestion>(Single, 24).optional(kFlagsB, 1);
        t.item<&TBus::fMVARMarginalCostLosses>(Single, 24).optional(kFlagsB, 2);
        t.item<&TBus::BooByteC>(Byte, 113).set([](TBus& b, uint8_t v) {
            b.BooByteC = v;
            TBus::setBit(b.BooByteC, 4, false);
        });
        t.list<&TBus::VoltLowLimSpecified>(Byte, Single, 113).what("bus voltage limits");
        t.list<&TBus::VoltHighLimSpecified>(Byte, Single, 113).what("bus voltage limits");
        t.custom([](TBus& b,
                    RecordIO& io) { b.theGEBusData = TGEBus::Load(io.stream(), io.version()); },
                 [](const TBus& b, RecordIO& io) {
                     b.theGEBusData->Store(io.stream(), io.version(), b);
                 },
                 123)
            .optional(kFlagsB, 4)
            .has([](const TBus& b) { return b.theGEBusData != nullptr; });
        t.custom(&loadMotors, &storeMotors, 123).optional(kFlagsB, 8).has([](const TBus& b) {
            return b.theGEMotorDataList && !b.theGEMotorDataList->empty();
        });
        t.item<&TBus::flatitude>(Double, 124).optional(kFlagsB, 16).has(&latitudeValid);
        t.item<&TBus::flongitude>(Double, 124).optional(kFlagsB, 32).has(&longitudeValid);
        t.item<&TBus::fdatum>(Text, 124).optional(kFlagsB, 64);
        t.item<&TBus::UserBusZBRNodePriority>(Int32, 218);
        t.item<&TBus::OPFOptByte>(Byte, 318);
        t.flags(kAngleFlags, 318);
        t.bit<&TBus::fAngleBinding>(kAngleFlags, 8, 318);
        t.bit(kAngleFlags, 16, 341)
            .get([](const TBus& b) {
                return b.fPowerFlowTreatment == TPowerFlowTreatment::pftFullAC;
            })
            .set([](TBus& b, bool fullAC) {
                b.fPowerFlowTreatment =
                    fullAC ? TPowerFlowTreatment::pftFullAC : TPowerFlowTreatment::pftLinearized;
            });
        t.item<&TBus::fOPFAngleTolerance>(Single, 318).optional(kAngleFlags, 1);
        t.item<&TBus::fOPFAngleSpecified>(Single, 318).optional(kAngleFlags, 2);
        t.item<&TBus::fAngleMarginalCost>(Single, 318).optional(kAngleFlags, 4);
        t.block(Int32, BlockFit::Tail, "bus record extension", 318);
        t.item<&TBus::fBusEMSID>(Utf8);
        t.item<&TBus::fBusEMSType>(Utf8);
        t.item<&TBus::fSlackBusPriority>(Int32);
        t.item<&TBus::TSFeederMVABase>(Single);
        t.item<&TBus::TSFeederTypeName>(Utf8).withPrevious();
        t.item<&TBus::TSLoadDistGenMVABase>(Single);
        // The island's loss share: the case keeps it by bus number.
        t.item(Single)
            .get([](const TBus& b) { return b.pIsland ? b.pIsland->fIslandLossPercent : -1.0f; })
            .set([](TBus& b, float loss) {
                if (b.BusPS) b.BusPS->IslandLossPercentDict.emplace(b.fnum, loss);
            });
        t.end();
        return t;
    }();
    return table;
}

// A category outside load, generator, slack and dead reads as load; a bus
// whose status contradicts its category follows its voltage.
void repairCategoryAndStatus(TBus& u) {
    if (u.fMyCat != 0 && u.fMyCat != 2 && u.fMyCat != 3 && u.fMyCat != 4) u.fMyCat = 0;
    if ((u.fMyCat < 4 && u.fstatus == 0) || (u.fMyCat == 4 && u.fstatus == 1)) {
        if (u.fvolt != 0.0) {
            u.fstatus = 1;
            if (u.fMyCat == 4) u.fMyCat = 0;
        } else {
            u.fstatus = 0;
            u.fMyCat = 4;
        }
    }
}

}  // namespace

void TBus::Store(TStream& s, int version) const {
    TPSElement::Store(s, version);
    busRecord().store(*this, s, version);
    finishStreamStore(s, version);
}

VmPtr<TBus> TBus::Load(TStream& s, int version, TPowerSystem* tThePS) {
    VmPtr<TBus> bus = makeVm<TBus>();
    TBus& u = *bus;
    u.BusPS = tThePS;
    u.LoadElement(s, version);
    u.fpNode = bus.get();
    busRecord().load(u, s, version);
    repairCategoryAndStatus(u);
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
