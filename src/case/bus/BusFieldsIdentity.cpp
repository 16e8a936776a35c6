// Bus field rows: identity and kind, monitoring, connections, voltage and
// the groups a bus belongs to (area, zone, balancing authority,
// substation, owner, island).
#include <algorithm>
#include <cmath>

#include "case/bus/BusFieldTables.hpp"
#include "case/topology/Connection.hpp"
#include "case/topology/Island.hpp"
#include "case/element/Ownership.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/Captions.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx::busfield {

namespace {

using textutil::trimSpacesTabs;

constexpr const char* kUnit = "Globals";

// A caption in two pieces with a text between them.
std::string msg2(const std::string& key, const std::string& middle) {
    return GetMSGCaption(kUnit, key + ":1") + middle + GetMSGCaption(kUnit, key + ":2");
}

// --- Identity and kind ---

bool putNumber(TBus& b, int32_t, double v, std::string& msg) {
    const auto n = static_cast<int32_t>(v);
    if (n == b.fnum) return true;
    // Two buses with one number would break every lookup of the case.
    if (n < 1 || (b.BusPS && b.BusPS->PSFindBus(n))) {
        msg = "Bus number " + std::to_string(n) + " is not available.";
        return false;
    }
    b.fnum = n;
    return true;
}

bool putName(TBus& b, int32_t, const std::string& t, std::string&) {
    if (!trimSpacesTabs(t).empty()) b.fname = trimSpacesTabs(t);
    return true;
}

template <std::string TBus::*M>
bool putTrimmed(TBus& b, int32_t, const std::string& t, std::string&) {
    b.*M = trimSpacesTabs(t);
    return true;
}

Num equivIndex(const TBus& b, int32_t) {
    return b.Equiv() ? 0 : 1;
}
bool setEquivIndex(TBus& b, int32_t, double v, std::string&) {
    b.SetEquiv(v == 0);
    return true;
}

// Entered by the first letter: External or Study.
bool putEquiv(TBus& b, int32_t, const std::string& t, std::string&) {
    const int c = firstLetter(t);
    if (c == 'E') b.SetEquiv(true);
    if (c == 'S') b.SetEquiv(false);
    return true;
}

Num topologyIndex(const TBus& b, int32_t) {
    return static_cast<int>(b.fTopologyBusType);
}
bool setTopologyIndex(TBus& b, int32_t, double v, std::string&) {
    b.fTopologyBusType = static_cast<TTopologyBusType>(static_cast<int>(v));
    return true;
}

// Entered by the first letter of the kind.
bool putTopology(TBus& b, int32_t, const std::string& t, std::string&) {
    switch (firstLetter(t)) {
        case 'B':
            b.fTopologyBusType = TTopologyBusType::topbtBusBarSection;
            break;
        case 'G':
            b.fTopologyBusType = TTopologyBusType::topbtGround;
            break;
        case 'I':
            b.fTopologyBusType = TTopologyBusType::topbtInternal;
            break;
        case 'J':
            b.fTopologyBusType = TTopologyBusType::topbtJunction;
            break;
        default:
            break;
    }
    return true;
}

bool putTreatment(TBus& b, int32_t, const std::string& t, std::string&) {
    const int c = firstLetter(t);
    if (c == 'F') b.fPowerFlowTreatment = TPowerFlowTreatment::pftFullAC;
    if (c == 'L') b.fPowerFlowTreatment = TPowerFlowTreatment::pftLinearized;
    return true;
}

bool putSlack(TBus& b, int32_t, const std::string& t, std::string&) {
    if (firstLetter(t) == 'Y') {
        b.SetToSlack();
    } else if (b.IsSlack()) {
        b.fMyCat = b.HasGens() ? kBusCatGen : kBusCatLoad;
        if (b.pIsland && b.pIsland->slack == &b) b.pIsland->forgslackbuscat = b.fMyCat;
    }
    return true;
}

// The EPC bus type: 0 slack, 1 load, 2 generator, -2 a generator bus with
// a wide var range on AVR.
Num epcType(const TBus& b, int32_t) {
    const double base = b.BusPS ? b.BusPS->SystemMVABase : SystemMVABase();
    bool g = !b.gens.empty();
    bool w = false;
    for (const TGen* gen : b.gens)
        if (gen->PRIVATE_maxvar * base >= 50 && gen->PRIVATE_minvar * base <= -50 && gen->ONAVR())
            w = true;
    if (b.IsSlack()) return 0;
    if (b.IsDead()) return g && b.IsPVBus() ? (w ? -2 : 2) : 1;
    return g ? (w ? -2 : 2) : 1;
}

// The RAW bus type: 4 disconnected, else the base category (a generator
// bus without a connected generator is a load bus).
Num rawType(const TBus& b, int32_t) {
    if (b.fstatus == 0) return 4;
    int c = b.BaseCat();
    if (c == 0) c = 1;
    if (c == 2) {
        bool connected = false;
        for (const TGen* gen : b.gens)
            if (gen->fGstatus == 1) connected = true;
        if (!connected) c = 1;
    }
    return c;
}

std::string breakerGroup(const TBus& b, const FieldTextArgs&) {
    return b.fBreakerGroupNum < 0 ? std::string() : std::to_string(b.fBreakerGroupNum);
}

bool putZBRPriority(TBus& b, int32_t, const std::string& t, std::string&) {
    b.UserBusZBRNodePriority =
        static_cast<uint32_t>(TextToReal(t, static_cast<double>(b.UserBusZBRNodePriority)));
    return true;
}

// --- Monitoring ---

Num monitored(const TBus& b, int32_t) {
    return b.fMonEle > 0;
}

Num notViolated(const TBus&, int32_t) {
    return 0;
}

bool putMonitor(TBus& b, int32_t, const std::string& t, std::string&) {
    if (!TextToBoolean(t))
        b.fMonEle = -std::abs(b.fMonEle);
    else
        b.fMonEle = b.fMonEle != 0 ? std::abs(b.fMonEle) : 1;
    return true;
}

void toggleMonitor(TBus& b, int32_t) {
    b.fMonEle = b.fMonEle == 0 ? 1 : -b.fMonEle;
}

TFieldEnabled inLimitGroup(const TBus& b, TOutputType, int32_t, std::string& why) {
    if (b.fMonEle != 0) return 1;
    why = "Bus is not assigned to a limit group";
    return -1;
}

// --- Connections ---

// Neighbouring buses in connection order (each once), counted as the
// neighbour count counts them.
std::vector<const TBus*> neighborList(const TBus& b, bool ignoreStatus) {
    std::vector<const TBus*> seen;
    for (TConnection* r = b.conhd; r; r = r->next) {
        if (!r->TheBus) continue;
        bool counts =
            ignoreStatus ||
            ((r->cat == Ltype::ac || r->cat == Ltype::ltdcline || r->cat == Ltype::ltVSCDCLine) &&
             r->TheBranch && r->TheBranch->FullyClosed()) ||
            (r->cat == Ltype::mtdcl && r->TheBranch && r->TheBranch->fstatus == 1);
        if (counts && std::find(seen.begin(), seen.end(), r->TheBus) == seen.end())
            seen.push_back(r->TheBus);
    }
    return seen;
}

std::string neighborNumbers(const TBus& b, const FieldTextArgs& a) {
    std::string out;
    for (const TBus* n : neighborList(b, a.loc == 1)) {
        if (!out.empty()) out += ",";
        out += std::to_string(n->fnum);
    }
    return out;
}

// --- Voltage ---

void voltageEntered(TBus& b, bool polar) {
    if (polar)
        b.ToRectangular();
    else
        b.ToPolar();
    b.setBusStatusJustChanged(false);
    b.BusVoltagePhasorUpdatedOnReadAuxSet(true);
}

bool putVolt(TBus& b, int32_t, double v, std::string&) {
    b.fvolt = v;
    voltageEntered(b, true);
    return true;
}

bool putKV(TBus& b, int32_t, double v, std::string&) {
    b.fvolt = b.fnomvoltage == 0 ? 0.0 : v / b.fnomvoltage;
    voltageEntered(b, true);
    return true;
}

bool putNomKV(TBus& b, int32_t, double v, std::string&) {
    if (v > 0) b.fnomvoltage = static_cast<float>(v);
    return true;
}

bool putAngleDeg(TBus& b, int32_t, double v, std::string&) {
    b.fangle = v / kDeg;
    voltageEntered(b, true);
    return true;
}

bool putAngleRad(TBus& b, int32_t, double v, std::string&) {
    b.fangle = v;
    voltageEntered(b, true);
    return true;
}

// An angle written at another location changes nothing but the phasor
// marks.
bool markPhasor(TBus& b, int32_t, const std::string&, std::string&) {
    voltageEntered(b, true);
    return true;
}

bool putReal(TBus& b, int32_t, double v, std::string&) {
    b.fe = v;
    voltageEntered(b, false);
    return true;
}

bool putImag(TBus& b, int32_t, double v, std::string&) {
    b.ff = v;
    voltageEntered(b, false);
    return true;
}

// Phase (or sequence) rows of a result the case does not hold: locations
// 0 to 2 named with their suffixes, the other locations with the texts of
// location 0.
void phaseRows(BusTable& t, uint16_t f, const char* const names[3], const char* const suffixes[3],
               const char* units) {
    for (int32_t loc = 0; loc < 3; ++loc)
        t.real(f, loc, names[loc], none).units(units).suffix(suffixes[loc]);
    otherLocationsEmpty(t, f).suffix("");
}

// --- Groups: area, zone, balancing authority, owner ---

// A kind of group a bus belongs to by number (area, zone, balancing
// authority): the bus's member, the case's names of the groups and the
// refusals of a bad number or an unknown name.
struct GroupKind {
    int32_t TBus::*member;
    bool (TPowerSystem::*has)(int32_t) const;
    std::string (TPowerSystem::*name)(int32_t) const;
    void (TPowerSystem::*setName)(int32_t, const std::string&);
    int32_t (TPowerSystem::*findByName)(const std::string&) const;
    std::string (*badNumber)();
    std::string (*unknownName)(const std::string& text);
};

constexpr GroupKind kArea = {
    &TBus::fareanum,
    &TPowerSystem::HasArea,
    &TPowerSystem::AreaName,
    &TPowerSystem::SetAreaName,
    &TPowerSystem::FindAreaByName,
    [] {
        return GetMSGCaption(kUnit, "VmS_Msg_AnareamusthaveanareanumbergreaterthanzeroTryagain");
    },
    [](const std::string& t) { return msg2("VmS_Msg_AnareanameddoesnotexistTryagain", t); }};
constexpr GroupKind kZone = {
    &TBus::fzonenum,
    &TPowerSystem::HasZone,
    &TPowerSystem::ZoneName,
    &TPowerSystem::SetZoneName,
    &TPowerSystem::FindZoneByName,
    [] { return GetMSGCaption(kUnit, "VmS_Msg_AzonemusthaveazonenumbergreaterthanzeroTryagain"); },
    [](const std::string& t) { return msg2("VmS_Msg_AzonenameddoesnotexistTryagain", t); }};
constexpr GroupKind kBalancingAuthority = {
    &TBus::fBalancingAuthorityNum,
    &TPowerSystem::HasBA,
    &TPowerSystem::BAName,
    &TPowerSystem::SetBAName,
    &TPowerSystem::FindBAByName,
    [] {
        return std::string(
            "A BalancingAuthority must have an BalancingAuthority number greater than zero.  "
            "Try again.");
    },
    [](const std::string& t) {
        return "A BalancingAuthority named " + t + " does not exist.  Try again.";
    }};

// Moves the bus into the group numbered n (creating it, named by its
// number, when the case has none).
void joinGroup(TBus& b, const GroupKind& g, int32_t n) {
    b.*g.member = n;
    TPowerSystem* ps = b.BusPS;
    if (ps && !(ps->*g.has)(n)) (ps->*g.setName)(n, std::to_string(n));
}

template <const GroupKind& G>
Num groupNumber(const TBus& b, int32_t) {
    if (b.*G.member < 1) return std::nullopt;
    return b.*G.member;
}

// A number below 1 is refused with a message (the write is still taken).
template <const GroupKind& G>
bool putGroupNumber(TBus& b, int32_t, const std::string& t, std::string& msg) {
    if (trimSpacesTabs(t).empty()) return true;
    int32_t n = TextToInteger(t, b.*G.member);
    if (n >= 1)
        joinGroup(b, G, n);
    else
        msg = G.badNumber();
    return true;
}

template <const GroupKind& G>
std::string groupName(const TBus& b, int32_t) {
    const int32_t n = b.*G.member;
    return b.BusPS && n >= 1 ? (b.BusPS->*G.name)(n) : std::string();
}

// A group written by its name; an unknown name is refused with a message.
template <const GroupKind& G>
bool putGroupName(TBus& b, int32_t, const std::string& t, std::string& msg) {
    std::string name = trimSpacesTabs(t);
    if (name.empty()) return true;
    int32_t n = b.BusPS ? (b.BusPS->*G.findByName)(name) : -1;
    if (n >= 1)
        joinGroup(b, G, n);
    else
        msg = G.unknownName(t);
    return true;
}

bool putOwnerNumber(TBus& b, int32_t, const std::string& t, std::string&) {
    int32_t n = TextToInteger(t, -100);
    if (n < 1 || n > 65535) return true;
    TPowerSystem* ps = b.BusPS;
    if (ps && !ps->HasOwner(n)) {
        bool yes = true;
        if (objectSwitches().PutDataShowMessages) {
            const std::string key = "VmS_Msg_OwnernumberdoesnotexistWouldyouliketocreateanewown";
            yes = ShowMessageDlg(msg2(key, std::to_string(n)), platform::mtConfirmation,
                                 static_cast<TMsgDlgButtons>(platform::mbYes | platform::mbNo), 0,
                                 static_cast<uint16_t>(platform::mrYes), true) == platform::mrYes;
        }
        if (yes) ps->OwnersList().CheckAdd(n);
    }
    if (ps && ps->HasOwner(n)) b.SetDevOwner(static_cast<uint16_t>(n));
    if (ps) ps->OwnersList().OutOfDate = true;
    return true;
}

bool putOwnerName(TBus& b, int32_t, const std::string& t, std::string& msg) {
    TPowerSystem* ps = b.BusPS;
    if (!ps) return true;
    int32_t n = ps->FindOwnerByName(t);
    if (n >= 1 && n <= 65535) {
        b.SetDevOwner(static_cast<uint16_t>(n));
        ps->OwnersList().OutOfDate = true;
        return true;
    }
    // An owner that still has its default name (none, or its number)
    // takes the text as its name.
    std::string present = trimSpacesTabs(ps->OwnerName(b.fDevOwner));
    if (ps->HasOwner(b.fDevOwner) && (present.empty() || present == std::to_string(b.fDevOwner)))
        ps->SetOwnerName(b.fDevOwner, trimSpacesTabs(t));
    else
        msg = msg2("VmS_Msg_OwnerdoesnotexistPleasecreatethisownerfirstorenter", t);
    return true;
}

Num islandNumber(const TBus& b, int32_t) {
    if (!b.pIsland || !b.pIsland->ShowIslandInIslandTable()) return std::nullopt;
    return b.pIsland->fIslandGUINumber;
}

void kindRows(BusTable& t) {
    t.integer(1, 0, "Number", member<&TBus::fnum>, putNumber)
        .width(6)
        .level(kLevelNever)
        .storage(kCustom);
    otherLocationsTakeNothing(t, 1).namesOtherLocations();
    t.text<&TBus::fname>(2, 0, "Name").put(putName).storage(kCustom).padForAux(12);
    t.text(980, 0, "NameNomkV", [](const TBus& b, int32_t) { return b.NameNomKVString(); })
        .put(takeNothing)
        .level(kLevelNever)
        .storage(kCustom);
    otherLocationsTakeNothing(t, 980).namesOtherLocations();
    t.text<&TBus::fLongName>(452, 0, "LongName").blanks();
    t.text(1118, 0, "Status", [](const TBus& b, int32_t) {
         return std::string(b.fstatus != 0 ? "Connected" : "Disconnected");
     }).storage(kCustom);
    t.text(272, 0, "BusCat", [](const TBus& b, int32_t) { return b.GetCat(); });
    // Keyword 0 (External) is the flag set.
    t.keyword(399, 0, "Equiv", {"External", "Study"}, equivIndex, setEquivIndex).put(putEquiv);
    t.yesNo(3555, 0, "IsStarBus", flag<&TBus::IsStarBus>);
    // No multi-section line or three-winding transformer is held by the case.
    t.custom(1430, 0, "DummyMS3XF", FieldRowKind::Text).storage(kCalculated);
    t.keyword(3037, 0, "TopologyBusType", {"BusbarSection", "Junction", "Internal_3WND", "Ground"},
              topologyIndex, setTopologyIndex)
        .put(putTopology)
        .storage(kCustom)
        .padForAux(13);
    t.yesNo<&TBus::fImplicitBreakers>(4184, 0, "ImplicitBreakers");
    t.integer(4660, 0, "BreakerGroupNum", member<&TBus::fBreakerGroupNum>).format(breakerGroup);
    // No super bus or subnet exists without topology consolidation.
    t.integer(2220, 0, "PrimaryNode", none).namesOtherLocations();
    t.integer(2220, 1, "SubnetNode", none);
    parentHeaderAndDescription(t.custom(2219, 0, "SuperBusNodes", FieldRowKind::Text));
    t.integer(2007, 0, "EPCType", epcType).width(0);
    t.integer(2007, 1, "RAWType", rawType).width(0);
    otherLocationsEmpty(t, 2007).namesOtherLocations();
    t.text<&TBus::fBusEMSID>(2191, 0, "EMSID")
        .put(putTrimmed<&TBus::fBusEMSID>)
        .generic(1)
        .blanks();
    t.text<&TBus::fBusEMSType>(4363, 0, "EMSType")
        .put(putTrimmed<&TBus::fBusEMSType>)
        .generic(2)
        .blanks();
    t.text(4633, 0, "EMSViolID", [](const TBus& b, int32_t) {
        return b.fname + " " + FormatReal(b.fnomvoltage, 3, 0) + "KV";
    });
    t.yesNo(4589, 0, "DataMaintainerInheritBlock", flag<&TBus::DataMaintainerInheritBlock>,
            setFlag<&TBus::SetDataMaintainerInheritBlock>)
        .genericBoolean(3);
    t.integer(2578, 0, "Priority", member<&TBus::UserBusZBRNodePriority>)
        .put(putZBRPriority)
        .width(0)
        .generic(0)
        .namesOtherLocations();
    t.integer<&TBus::fSlackBusPriority>(2578, 1, "SlackPriority").width(0);
    t.yesNo(651, 0, "Slack", flag<&TBus::IsSlack>)
        .put(putSlack)
        .level(kLevelExternal)
        .genericBoolean(2);
    t.yesNo(405, 0, "Scale", flag<&TBus::ScaleMe>, setFlag<&TBus::SetScaleMe>);
    t.yesNo<&TBus::fTimeDomainSelected>(1036, 0, "TimeStepSelected");
}

// Monitoring: location 0 says whether the bus's voltage is monitored (the
// limit set number is positive); without a solved limit check nothing is
// violated.
void monitorRows(BusTable& t) {
    t.yesNo(449, 0, "Monitor", monitored)
        .put(putMonitor)
        .toggle(nullptr, toggleMonitor)
        .enabled(inLimitGroup)
        .storage(kCustom);
    // The other locations read as MonitorActual.
    for (int32_t loc : {1, 2, kOtherLocations}) {
        const char* name = loc == 1 ? "MonitorActual" : loc == 2 ? "ViolatedNormal" : nullptr;
        Row& r = t.yesNo(449, loc, name, loc == 2 ? notViolated : monitored)
                     .put(takeNothing)
                     .level(kLevelNever)
                     .enabled(monitoredEnabled);
        if (name)
            r.genericBoolean(loc - 1);
        else
            r.namesOtherLocations();
    }
}

void connectionRows(BusTable& t) {
    t.integer(1447, 0, "CountConnections",
              [](const TBus& b, int32_t) -> Num { return b.NumberOfConnections(); });
    auto neighbors = [](const TBus& b, int32_t loc) -> Num { return b.Neighbors(loc == 1); };
    t.integer(761, 0, "NeighborsInservice", neighbors).namesOtherLocations();
    t.integer(761, 1, "Neighbors", neighbors);
    t.custom(1980, 0, "NeighborListInservice", FieldRowKind::Text).format(neighborNumbers);
    t.custom(1980, 1, "NeighborList", FieldRowKind::Text).format(neighborNumbers);
    otherLocationsEmpty(t, 1980).namesOtherLocations();
    // The bus is its own zero-impedance group without topology processing.
    t.integer(983, 0, "ZBRPrimary", none);
    t.custom(984, 0, "ZBRNeighbors", FieldRowKind::Text);
}

void voltageRows(BusTable& t) {
    t.real(3, 0, "Vpu", member<&TBus::fvolt>, putVolt).units("pu").storage(kCustom);
    t.real(
         4, 0, "kV", [](const TBus& b, int32_t) -> Num { return b.fvolt * b.fnomvoltage; }, putKV)
        .units("KV")
        .storage(kCustom);
    t.real(5, 0, "NomkV", member<&TBus::fnomvoltage>, putNomKV)
        .format([](const TBus& b, const FieldTextArgs& a) {
            return TBus::NomKVStringMinROD(b.fnomvoltage, a.decimals);
        })
        .units("KV")
        .storage(kCustom);
    t.real(
         6, 0, "Vangle", [](const TBus& b, int32_t) -> Num { return b.fangle * kDeg; }, putAngleDeg)
        .units("deg")
        .storage(kCustom);
    otherLocationsEmpty(t, 6).put(markPhasor).level(kLevelNever).namesOtherLocations();
    t.real(7, 0, "VangleRad", member<&TBus::fangle>, putAngleRad).units("rad").storage(kCustom);
    otherLocationsEmpty(t, 7).put(markPhasor).level(kLevelNever).namesOtherLocations();
    t.real(8, 0, "VpuReal", member<&TBus::fe>, putReal).units("pu").storage(kCustom);
    t.real(9, 0, "VpuImag", member<&TBus::ff>, putImag).units("pu").storage(kCustom);
    // Phase voltages are results of a fault analysis.
    static const char* const phases[3] = {" A", " B", " C"};
    static const char* const vpu[3] = {"VpuA", "VpuB", "VpuC"};
    static const char* const angle[3] = {"VangleA", "VangleB", "VangleC"};
    phaseRows(t, 437, vpu, phases, "pu");
    phaseRows(t, 439, angle, phases, "deg");
}

void groupRows(BusTable& t) {
    t.integer(33, 0, "AreaNumber", groupNumber<kArea>).put(putGroupNumber<kArea>).storage(kCustom);
    t.text(34, 0, "AreaName", groupName<kArea>).put(putGroupName<kArea>).storage(kCustom);
    t.text(4793, 0, "IsAreaSlack", [](const TBus& b, int32_t) {
         return std::string(b.areaslack() ? "YES" : "NO");
     }).storage(kCustom);
    t.integer(36, 0, "ZoneNumber", groupNumber<kZone>).put(putGroupNumber<kZone>).storage(kCustom);
    t.text(37, 0, "ZoneName", groupName<kZone>).put(putGroupName<kZone>).storage(kCustom);
    t.integer(4422, 0, "BANumber", groupNumber<kBalancingAuthority>)
        .put(putGroupNumber<kBalancingAuthority>)
        .storage(kCustom);
    t.text(4421, 0, "BAName", groupName<kBalancingAuthority>)
        .put(putGroupName<kBalancingAuthority>)
        .storage(kCustom);
    t.custom(68, 0, "SuperAreaName", FieldRowKind::Text);
    // The case holds no substations: the bus has none.
    t.integer(453, 0, "SubNumber", none).width(0).level(kLevelRun).blanks().storage(kCustom);
    t.custom(454, 0, "SubName", FieldRowKind::Text).level(kLevelRun).storage(kCustom);
    t.custom(455, 0, "SubIDExtra", FieldRowKind::Text).level(kLevelRun).storage(kCustom);
    t.integer(304, 0, "OwnerNumber", member<&TBus::fDevOwner>).put(putOwnerNumber).storage(kCustom);
    otherLocationsTakeNothing(t, 304).level(kLevelRun);
    t.text(305, 0, "OwnerName",
           [](const TBus& b, int32_t) {
               return b.BusPS ? b.BusPS->OwnerName(b.fDevOwner) : std::string();
           })
        .put(putOwnerName)
        .level(kLevelNever)
        .storage(kCustom);
    otherLocationsTakeNothing(t, 305);
    t.integer(435, 0, "IslandNumber", islandNumber).width(2);
    t.custom(207, 0, "IslandSolved", FieldRowKind::Text)
        .format([](const TBus& b, const FieldTextArgs& a) {
            return b.pIsland ? b.pIsland->SGGetField(207, a.loc, a.digits, a.decimals)
                             : std::string("NO ");
        });
}

// Fields without a variable name of the bus.
void unnamedRows(BusTable& t) {
    t.keyword(
         3940, 0, "PowerFlowTreatment", {"Full AC", "Linearized"},
         [](const TBus& b, int32_t) -> Num {
             return b.fPowerFlowTreatment == TPowerFlowTreatment::pftFullAC ? 0 : 1;
         },
         [](TBus& b, int32_t, double v, std::string&) {
             b.fPowerFlowTreatment =
                 v == 0 ? TPowerFlowTreatment::pftFullAC : TPowerFlowTreatment::pftLinearized;
             return true;
         })
        .put(putTreatment)
        .globalOnly();
    t.real(1178, 0, "Frequency", [](const TBus& b, int32_t) -> Num {
         return b.getFrequency();
     }).globalOnly();
    t.custom(1288, 0, "BGNominalkvRange", FieldRowKind::Real)
        .type(TSGFieldTypeType::sgFieldTypeVector)
        .globalOnly()
        .inheritedAvail();
    t.real(4200, 0, "SubSanityBusField", none).globalOnly().hidden();
}

}  // namespace

void identityRows(BusTable& t) {
    kindRows(t);
    monitorRows(t);
    connectionRows(t);
    voltageRows(t);
    groupRows(t);
    unnamedRows(t);
}

}  // namespace kx::busfield
