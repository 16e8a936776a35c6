// The value side of the bus's field protocol: every bus field as a number
// (with its validity) and as text. Values that come from an analysis the
// case does not hold (fault analysis, contingency results, OPF tableau,
// GIC solution, network matrices, regulation groups) have no value here:
// their flag is cleared and their text is empty or the text the field
// shows for "no value".
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

#include "case/BusDevices.hpp"
#include "case/BusFieldTables.hpp"
#include "case/Connection.hpp"
#include "case/Island.hpp"
#include "case/PowerSystem.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/SimSimulationOptions.hpp"
#include "objects/VmObject.hpp"

namespace kx {
namespace busfield {

namespace {

using Val = std::optional<double>;
constexpr double kDeg = 180.0 / std::numbers::pi;

// How a value is written when the field has no text rule of its own.
enum class Form : uint8_t {
    R,       // FormatReal(digits, decimals)
    I,       // nearest integer right-aligned in digits
    D,       // nearest integer, bare
    NV,      // "Not Valid" when not valid, else R
    R0,      // FormatReal with 0 decimals
    Single,  // R of the value taken in single precision
};

struct Rule {
    std::function<Val(const TBus&, int32_t)> value;
    Form form = Form::R;
    std::function<std::string(const TBus&, const FieldTextArgs&)> text;
};

int32_t nearest(double v) {
    return static_cast<int32_t>(std::lround(v));
}

std::string formatValue(Form f, const Val& v, const FieldTextArgs& a) {
    if (!v) return f == Form::NV ? "Not Valid" : std::string();
    switch (f) {
        case Form::I:
            return IntToStrWidth(nearest(*v), a.digits);
        case Form::D:
            return std::to_string(nearest(*v));
        case Form::R0:
            return FormatReal(*v, a.digits, 0);
        case Form::Single:
            return FormatReal(static_cast<float>(*v), a.digits, a.decimals);
        default:
            return FormatReal(*v, a.digits, a.decimals);
    }
}

std::string yn(bool b) {
    return BooleanToYesNo(b);
}

bool pvFlag(const TBus& b, int bitNo) {
    return TBus::bit(b.fBooBytePVMon, bitNo);
}

const TBus* loadThrowOverBus(const TBus& b) {
    if (!b.BusPS || b.fLoadThrowOverBus == 0) return nullptr;
    return b.BusPS->PSFindBus(b.fLoadThrowOverBus);
}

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

// The case's MVA base (Mvar limits are held per unit on it).
double caseBase(const TBus& b) {
    return b.BusPS ? b.BusPS->SystemMVABase : SystemMVABase();
}

bool hasLoads(const TBus& b) {
    return !b.Loads().empty();
}
bool hasShunts(const TBus& b) {
    return b.SSCount() > 0;
}

double genSum(const TBus& b, bool justOnline, double TGen::*member) {
    double s = 0;
    for (const TGen* g : b.gens)
        if (!justOnline || g->Online()) s += g->*member;
    return s;
}
double genSumF(const TBus& b, bool justOnline, float TGen::*member) {
    double s = 0;
    for (const TGen* g : b.gens)
        if (!justOnline || g->Online()) s += g->*member;
    return s;
}

// The generator percentage: 0 for an empty range; for a range across 0 the
// share of the limit on the value's side; otherwise the position in the
// range.
double genPercent(double v, double lo, double hi) {
    if (hi - lo <= 0) return 0.0;
    if (hi > 0 && lo < 0) return v >= 0 ? 100.0 * v / hi : 100.0 * (-v) / lo;
    return 100.0 * (v - lo) / (hi - lo);
}

double loadPowerFactor(double mw, double mvar) {
    if (mw == 0) return 0.0;
    return std::cos(std::atan2(mvar, mw));
}

std::string joinNumbers(const std::vector<const TBus*>& buses) {
    std::string out;
    for (const TBus* n : buses) {
        if (!out.empty()) out += ",";
        out += std::to_string(n->fnum);
    }
    return out;
}

Val specifiedLimit(const std::vector<float>& limits, int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(limits.size())) return std::nullopt;
    float v = limits[static_cast<std::size_t>(n - 1)];
    if (v < 0) return std::nullopt;
    return v;
}

std::string topologyText(TTopologyBusType t) {
    switch (t) {
        case TTopologyBusType::topbtJunction:
            return "Junction";
        case TTopologyBusType::topbtInternal:
            return "Internal_3WND";
        case TTopologyBusType::topbtGround:
            return "Ground";
        default:
            return "BusbarSection";
    }
}

std::map<uint16_t, Rule> buildRules() {
    std::map<uint16_t, Rule> m;
    auto txt = [&m](uint16_t f, std::function<std::string(const TBus&, const FieldTextArgs&)> t) {
        m[f].text = std::move(t);
    };
    auto val = [&m](uint16_t f, std::function<Val(const TBus&, int32_t)> v, Form form = Form::R) {
        m[f].value = std::move(v);
        m[f].form = form;
    };
    auto none = [](const TBus&, int32_t) -> Val { return std::nullopt; };

    // --- Identity, kind and topology ---
    val(1, [](const TBus& b, int32_t l) -> Val {
        if (l == 0) return b.fnum;
        if (l == 1) return b.fLoadThrowOverBus;
        return std::nullopt;
    });
    txt(1, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (a.loc == 0) return IntToStrWidth(b.fnum, 6);
        if (a.loc == 1 && b.fLoadThrowOverBus != 0) return std::to_string(b.fLoadThrowOverBus);
        return {};
    });
    txt(2, [](const TBus& b, const FieldTextArgs&) { return b.fname; });
    txt(452, [](const TBus& b, const FieldTextArgs&) { return b.fLongName; });
    txt(980, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (a.loc == 0) return b.NameNomKVString();
        if (a.loc == 1) {
            const TBus* o = loadThrowOverBus(b);
            return o ? o->NameNomKVString() : std::string();
        }
        return {};
    });
    txt(1118, [](const TBus& b, const FieldTextArgs&) {
        return std::string(b.fstatus != 0 ? "Connected" : "Disconnected");
    });
    txt(272, [](const TBus& b, const FieldTextArgs&) { return b.GetCat(); });
    txt(651, [](const TBus& b, const FieldTextArgs&) { return yn(b.fMyCat == kBusCatSlack); });
    txt(399, [](const TBus& b, const FieldTextArgs&) {
        return std::string(b.Equiv() ? "External" : "Study");
    });
    txt(3555, [](const TBus& b, const FieldTextArgs&) { return yn(b.IsStarBus()); });
    // No multi-section line or three-winding transformer is held by the case.
    txt(1430, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(3037, [](const TBus& b, const FieldTextArgs&) { return topologyText(b.fTopologyBusType); });
    txt(4184, [](const TBus& b, const FieldTextArgs&) { return yn(b.fImplicitBreakers); });
    val(4660, [](const TBus& b, int32_t) -> Val { return b.fBreakerGroupNum; });
    txt(4660, [](const TBus& b, const FieldTextArgs&) {
        return b.fBreakerGroupNum < 0 ? std::string() : std::to_string(b.fBreakerGroupNum);
    });
    txt(2219, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    // No super bus or subnet exists without topology consolidation.
    val(2220, none, Form::R0);
    val(
        2007,
        [](const TBus& b, int32_t l) -> Val {
            if (l == 0) {
                bool g = !b.gens.empty();
                bool w = false;
                for (const TGen* gen : b.gens)
                    if (gen->PRIVATE_maxvar * caseBase(b) >= 50 &&
                        gen->PRIVATE_minvar * caseBase(b) <= -50 && gen->ONAVR())
                        w = true;
                if (b.IsSlack()) return 0;
                if (b.IsDead()) return g && b.IsPVBus() ? (w ? -2 : 2) : 1;
                return g ? (w ? -2 : 2) : 1;
            }
            if (l == 1) {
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
            return std::nullopt;
        },
        Form::D);
    txt(2191, [](const TBus& b, const FieldTextArgs&) { return b.fBusEMSID; });
    txt(4363, [](const TBus& b, const FieldTextArgs&) { return b.fBusEMSType; });
    txt(4633, [](const TBus& b, const FieldTextArgs&) {
        return b.fname + " " + FormatReal(b.fnomvoltage, 3, 0) + "KV";
    });
    txt(4589,
        [](const TBus& b, const FieldTextArgs&) { return yn(b.DataMaintainerInheritBlock()); });
    val(
        2578,
        [](const TBus& b, int32_t l) -> Val {
            return l == 1 ? static_cast<double>(b.fSlackBusPriority)
                          : static_cast<double>(b.UserBusZBRNodePriority);
        },
        Form::D);
    txt(405, [](const TBus& b, const FieldTextArgs&) { return yn(b.ScaleMe()); });
    txt(1036, [](const TBus& b, const FieldTextArgs&) { return yn(b.fTimeDomainSelected); });
    // Without limit groups and a solved limit check the bus is monitored
    // when its limit set number is positive, and nothing is violated.
    txt(449, [](const TBus& b, const FieldTextArgs& a) {
        if (a.loc == 2) return yn(false);
        return yn(b.fMonEle > 0);
    });
    txt(3940, [](const TBus& b, const FieldTextArgs&) {
        return std::string(b.fPowerFlowTreatment == TPowerFlowTreatment::pftFullAC ? "Full AC"
                                                                                   : "Linearized");
    });
    val(
        1447, [](const TBus& b, int32_t) -> Val { return b.NumberOfConnections(); }, Form::I);
    val(
        761, [](const TBus& b, int32_t l) -> Val { return b.Neighbors(l == 1); }, Form::I);
    txt(1980, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (a.loc != 0 && a.loc != 1) return {};
        return joinNumbers(neighborList(b, a.loc == 1));
    });
    // The bus is its own zero-impedance group without topology processing.
    val(983, none, Form::I);
    txt(984, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(985, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (!b.RegHead) return {};
        return b.RegHead == &b ? "Self" : IntToStrWidth(b.RegHead->fnum, a.digits);
    });
    txt(986, [](const TBus& b, const FieldTextArgs&) { return yn(b.fRegSlave); });

    // --- Voltage ---
    val(3, [](const TBus& b, int32_t) -> Val { return b.fvolt; });
    val(4, [](const TBus& b, int32_t) -> Val { return b.fvolt * b.fnomvoltage; });
    val(5, [](const TBus& b, int32_t) -> Val { return b.fnomvoltage; });
    txt(5, [](const TBus& b, const FieldTextArgs& a) {
        return TBus::NomKVStringMinROD(b.fnomvoltage, a.decimals);
    });
    val(6, [](const TBus& b, int32_t l) -> Val {
        return l == 0 ? Val(b.fangle * kDeg) : std::nullopt;
    });
    val(7, [](const TBus& b, int32_t l) -> Val { return l == 0 ? Val(b.fangle) : std::nullopt; });
    val(8, [](const TBus& b, int32_t) -> Val { return b.fe; });
    val(9, [](const TBus& b, int32_t) -> Val { return b.ff; });
    for (uint16_t f : {437, 439, 456, 458})
        val(f, none);  // results of a fault analysis

    // --- Area, zone, balancing authority, substation, owner, island ---
    auto areaNum = [](const TBus& b) -> Val {
        if (b.fareanum < 1) return std::nullopt;
        return b.fareanum;
    };
    val(
        33, [areaNum](const TBus& b, int32_t) { return areaNum(b); }, Form::I);
    txt(34, [](const TBus& b, const FieldTextArgs&) {
        return b.BusPS && b.fareanum >= 1 ? b.BusPS->AreaName(b.fareanum) : std::string();
    });
    val(
        36,
        [](const TBus& b, int32_t) -> Val {
            return b.fzonenum < 1 ? std::nullopt : Val(b.fzonenum);
        },
        Form::I);
    txt(37, [](const TBus& b, const FieldTextArgs&) {
        return b.BusPS && b.fzonenum >= 1 ? b.BusPS->ZoneName(b.fzonenum) : std::string();
    });
    val(
        4422,
        [](const TBus& b, int32_t) -> Val {
            return b.fBalancingAuthorityNum < 1 ? std::nullopt : Val(b.fBalancingAuthorityNum);
        },
        Form::I);
    txt(4421, [](const TBus& b, const FieldTextArgs&) {
        return b.BusPS && b.fBalancingAuthorityNum >= 1 ? b.BusPS->BAName(b.fBalancingAuthorityNum)
                                                        : std::string();
    });
    txt(68, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(4793, [](const TBus& b, const FieldTextArgs&) {
        return std::string(b.areaslack() ? "YES" : "NO");
    });
    // The case holds no substations: the bus has none.
    val(453, none, Form::D);
    txt(454, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(455, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    val(
        304,
        [](const TBus& b, int32_t l) -> Val { return l == 0 ? Val(b.fDevOwner) : std::nullopt; },
        Form::I);
    txt(305, [](const TBus& b, const FieldTextArgs& a) {
        return a.loc == 0 && b.BusPS ? b.BusPS->OwnerName(b.fDevOwner) : std::string();
    });
    val(435, [](const TBus& b, int32_t) -> Val {
        if (!b.pIsland || !b.pIsland->ShowIslandInIslandTable()) return std::nullopt;
        return b.pIsland->fIslandGUINumber;
    });
    txt(435, [](const TBus& b, const FieldTextArgs&) -> std::string {
        if (!b.pIsland || !b.pIsland->ShowIslandInIslandTable()) return {};
        return IntToStrWidth(b.pIsland->fIslandGUINumber, 2);
    });
    txt(207, [](const TBus& b, const FieldTextArgs& a) {
        return b.pIsland ? b.pIsland->SGGetField(207, a.loc, a.digits, a.decimals)
                         : std::string("NO ");
    });

    // --- Geography ---
    val(1526, [](const TBus& b, int32_t l) -> Val {
        bool latOk = std::fabs(b.flatitude) <= 90.0, lonOk = std::fabs(b.flongitude) <= 180.0;
        if (l == 0) return latOk ? Val(b.flatitude) : std::nullopt;
        if (l == 2 && latOk && lonOk) return b.flatitude;
        return std::nullopt;  // no substation holds a position
    });
    val(1527, [](const TBus& b, int32_t l) -> Val {
        bool latOk = std::fabs(b.flatitude) <= 90.0, lonOk = std::fabs(b.flongitude) <= 180.0;
        if (l == 0) return lonOk ? Val(b.flongitude) : std::nullopt;
        if (l == 2 && latOk && lonOk) return b.flongitude;
        return std::nullopt;
    });
    txt(1528, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        bool ok = false;
        double v = b.SGGetValue(1526, a.loc, TOutputType::otPresent, ok);
        return ok ? coordinateToDMSText(v, true, a.digits, a.decimals) : std::string();
    });
    txt(1529, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        bool ok = false;
        double v = b.SGGetValue(1527, a.loc, TOutputType::otPresent, ok);
        return ok ? coordinateToDMSText(v, false, a.digits, a.decimals) : std::string();
    });
    txt(1532, [](const TBus& b, const FieldTextArgs&) { return b.fdatum; });
    txt(1546, [](const TBus& b, const FieldTextArgs&) -> std::string {
        std::string zone = utmZoneNumber(b.flongitude);
        std::string band = utmLatitudeBandLetter(b.flatitude);
        return zone.empty() || band.empty() ? std::string() : zone + band;
    });
    // The UTM grid converter is not part of the case model yet.
    txt(3478, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    for (uint16_t f : {3479, 3480, 3481})
        val(f, none, f == 3479 ? Form::D : Form::R);

    // --- Load, generation, shunts and injections ---
    auto perUnit = [](std::function<double(const TBus&, int32_t)> f,
                      std::function<bool(const TBus&)> has) {
        return [f, has](const TBus& b, int32_t l) -> Val {
            if (has && !has(b)) return std::nullopt;
            return f(b, l) * mvaBase(b);
        };
    };
    val(12, perUnit([](const TBus& b, int32_t) { return b.BLMW(dcMode()); }, hasLoads));
    val(13, perUnit([](const TBus& b, int32_t) { return b.BLMvr(dcMode()); }, hasLoads));
    val(415, perUnit(
                 [](const TBus& b, int32_t) {
                     double p = b.BLMW(dcMode()), q = b.BLMvr(dcMode());
                     return std::sqrt(p * p + q * q);
                 },
                 hasLoads));
    // Distributed generation is not modelled on loads yet: its sums are 0.
    val(4305, perUnit([](const TBus&, int32_t) { return 0.0; }, hasLoads));
    val(4306, perUnit([](const TBus&, int32_t) { return 0.0; }, hasLoads));
    val(1177, [](const TBus& b, int32_t l) -> Val {
        if (!hasLoads(b) || l < 0 || l > 1) return std::nullopt;
        double p = b.BLMW(dcMode()), q = b.BLMvr(dcMode());
        if (l == 1) {
            p += b.BusShunt(TPowerType::ptP, false);
            q -= b.BusShunt(TPowerType::ptQ, false);
        }
        return loadPowerFactor(p, q);
    });
    auto hasGen = [](const TBus& b) { return b.HasGens(); };
    val(14, perUnit([](const TBus& b, int32_t) { return b.SumGenMW(); }, hasGen));
    val(15, perUnit([](const TBus& b, int32_t) { return b.SumGenMVR(true); }, hasGen));
    val(94,
        perUnit([](const TBus& b, int32_t l) { return genSumF(b, l == 1, &TGen::MinMW); }, hasGen));
    val(95,
        perUnit([](const TBus& b, int32_t l) { return genSumF(b, l == 1, &TGen::MaxMW); }, hasGen));
    val(97,
        perUnit([](const TBus& b, int32_t l) { return genSumF(b, l == 1, &TGen::PRIVATE_minvar); },
                hasGen));
    val(98,
        perUnit([](const TBus& b, int32_t l) { return genSumF(b, l == 1, &TGen::PRIVATE_maxvar); },
                hasGen));
    val(4854, [](const TBus& b, int32_t) -> Val {
        if (!b.HasGens()) return std::nullopt;
        if (b.GenNumberOnline() == 0) return 0.0;
        return genPercent(b.SumGenMVR(true), genSumF(b, true, &TGen::PRIVATE_minvar),
                          genSumF(b, true, &TGen::PRIVATE_maxvar));
    });
    val(4855, [](const TBus& b, int32_t) -> Val {
        if (!b.HasGens()) return std::nullopt;
        if (b.GenNumberOnline() == 0) return 0.0;
        return genPercent(genSum(b, true, &TGen::MWRef), genSumF(b, true, &TGen::MinMW),
                          genSumF(b, true, &TGen::MaxMW));
    });
    val(16, perUnit([](const TBus& b, int32_t l) { return b.BusShunt(TPowerType::ptP, l == 1); },
                    nullptr));
    val(17, perUnit([](const TBus& b, int32_t l) { return b.BusShunt(TPowerType::ptQ, l == 1); },
                    nullptr));
    // Switched shunts: the present output, or the nominal output of those
    // on line (location 1). Their block limits and capacities are not held
    // by the shunt model yet, so those fields have no value.
    for (uint16_t f : {18, 1265})
        val(f, perUnit(
                   [f](const TBus& b, int32_t l) {
                       const TPowerType kind = f == 18 ? TPowerType::ptQ : TPowerType::ptP;
                       if (l != 1) return b.TotalSwitchedShuntValue(kind);
                       double sum = 0.0;
                       for (const auto& sh : b.SwitchedShunts())
                           if (sh->Online())
                               sum += f == 18 ? sh->PRIVATE_NomValue : sh->PRIVATE_NomValueG;
                       return sum;
                   },
                   hasShunts));
    for (uint16_t f : {283, 284, 4162})
        val(f, none);
    val(1769, perUnit([](const TBus& b,
                         int32_t) { return b.GetBusNetInjection(TPowerType::ptP, dcMode()); },
                      nullptr));
    val(1770, perUnit([](const TBus& b,
                         int32_t) { return b.GetBusNetInjection(TPowerType::ptQ, dcMode()); },
                      nullptr));
    val(1771, perUnit([](const TBus& b,
                         int32_t) { return b.GetBusNetInjection(TPowerType::ptS, dcMode()); },
                      nullptr));
    // The mismatch vectors belong to a power-flow solution the case does
    // not hold; buses without a Y-bus position have none.
    for (uint16_t f : {26, 27, 28, 132, 133, 316})
        val(f, none);
    val(478, [](const TBus& b, int32_t) -> Val { return b.TSLoadDistGenMVABase; });
    val(4671, [](const TBus& b, int32_t) -> Val { return b.TSFeederMVABase; });
    txt(4312, [](const TBus& b, const FieldTextArgs&) {
        return b.TSLoadDistGenModelList.GetListAsString(false);
    });
    txt(3833, [](const TBus& b, const FieldTextArgs&) { return b.TSFeederTypeName; });

    // --- Remote regulation (the bus's group) and voltage droop (no droop lists) ---
    val(19, [](const TBus& b, int32_t) -> Val {
        if (b.RegBuses.empty()) return std::nullopt;
        return b.RegBuses.front()->GenVoltSet();
    });
    val(20, [](const TBus& b, int32_t) -> Val {
        if (b.RegBuses.empty()) return std::nullopt;
        return b.RegBuses.front()->GenVoltSet() - b.fvolt;
    });
    txt(21, [](const TBus& b, const FieldTextArgs&) -> std::string {
        if (b.RegBuses.empty()) return {};
        switch (b.GenRegGroupAVRAble()) {
            case 0:
                return "No";
            case 1:
                return "Yes";
            default:
                return "Mixed";
        }
    });
    val(22, [](const TBus& b, int32_t) -> Val { return b.GenRegGroupVars() * mvaBase(b); });
    for (uint16_t f : {23, 24})
        val(f, [f](const TBus& b, int32_t) -> Val {
            double mx = 0.0, mn = 0.0;
            // The range is only summed over the group; nothing is changed.
            const_cast<TBus&>(b).GenRegGroupVarRange(mx, mn, nullptr);
            return (f == 23 ? mn : mx) * mvaBase(b);
        });
    for (uint16_t f : {4770, 4773, 4774})
        val(f, none);
    val(25, [](const TBus&, int32_t) -> Val { return 0.0; });
    txt(25, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    val(
        372, [](const TBus& b, int32_t) -> Val { return b.fNumRegulators; }, Form::I);
    txt(1666, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    val(2212, none, Form::D);
    txt(2767, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(2257, [](const TBus&, const FieldTextArgs&) { return std::string(); });

    // --- Voltage limits ---
    txt(460, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(389, [](const TBus& b, const FieldTextArgs&) { return yn(b.GetUseDeviceVoltageLimits()); });
    val(
        390,
        [](const TBus& b, int32_t l) -> Val {
            return l >= 1 ? specifiedLimit(b.VoltLowLimSpecified, l) : std::nullopt;
        },
        Form::Single);
    val(
        391,
        [](const TBus& b, int32_t l) -> Val {
            return l >= 1 ? specifiedLimit(b.VoltHighLimSpecified, l) : std::nullopt;
        },
        Form::Single);
    val(1672, none, Form::Single);
    val(1673, none, Form::Single);

    // --- Contingency results (none recorded) ---
    for (uint16_t f : {208, 424})
        val(f, none, Form::I);
    for (uint16_t f : {403, 404, 1623, 644, 646, 645, 647})
        val(f, none);
    for (uint16_t f : {408, 409, 1624})
        txt(f, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(4067, [](const TBus& b, const FieldTextArgs&) -> std::string {
        const TBus* o = loadThrowOverBus(b);
        return o ? o->WhoAmIByKeyFieldStatus(0) : std::string();
    });

    // --- OPF, marginal costs and losses ---
    auto mwCost = [](double TBus::*d) {
        return [d](const TBus& b, int32_t) -> Val {
            return b.HasValidMWMarginalCost() ? Val(b.*d) : std::nullopt;
        };
    };
    auto mwCostF = [](float TBus::*d) {
        return [d](const TBus& b, int32_t) -> Val {
            return b.HasValidMWMarginalCost() ? Val(b.*d) : std::nullopt;
        };
    };
    val(29, mwCost(&TBus::fMWMarginalCost), Form::NV);
    val(1151, mwCostF(&TBus::fMWMarginalCostEnergy), Form::NV);
    val(1152, mwCostF(&TBus::fMWMarginalCostCongestion), Form::NV);
    val(1153, mwCostF(&TBus::fMWMarginalCostLosses), Form::NV);
    auto mvarCost = [](auto TBus::*d) {
        return [d](const TBus& b, int32_t) -> Val {
            return b.HasValidMvarMarginalCost() ? Val(b.*d) : std::nullopt;
        };
    };
    val(30, mvarCost(&TBus::fMVARMarginalCost), Form::NV);
    val(1211, mvarCost(&TBus::fMVARMarginalCostCongestion), Form::NV);
    val(1212, mvarCost(&TBus::fMVARMarginalCostLosses), Form::NV);
    for (uint16_t f : {30, 1211, 1212})
        txt(f, [f](const TBus& b, const FieldTextArgs& a) -> std::string {
            bool ok = false;
            double v = b.SGGetValue(f, a.loc, TOutputType::otPresent, ok);
            if (!ok) return "Not Valid";
            uint8_t t = b.ReactiveEquationType();
            if (t != 1) return TBus::ReactiveEquationTypeString(t);
            return FormatReal(v, a.digits, a.decimals);
        });
    val(31, mvarCost(&TBus::fVoltMarginalCost), Form::NV);
    val(3862, [](const TBus& b, int32_t) -> Val {
        if (b.fAngleMarginalCost == 0) return std::nullopt;
        return b.fAngleMarginalCost * std::numbers::pi / 180.0;
    });
    // No OPF tableau: no per-constraint values.
    for (uint16_t f : {428, 1181, 988})
        val(f, none);
    txt(388, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (a.loc == 0) return TBus::VoltBindingString(b.VoltBinding());
        if (a.loc == 1)
            return b.fAngleBinding == 0 ? "No" : b.fAngleBinding == 1 ? "Yes" : std::string();
        return {};
    });
    txt(392, [](const TBus& b, const FieldTextArgs&) {
        return BooleanToYesOrBlank(b.VoltLPOPFUnenforceable());
    });
    txt(3863, [](const TBus& b, const FieldTextArgs&) {
        return BooleanToYesOrBlank(TBus::bit(b.OPFOptByte, 1) || TBus::bit(b.OPFOptByte, 2));
    });
    val(3858, [](const TBus& b, int32_t) -> Val { return b.fOPFAngleSpecified * kDeg; });
    val(3859, [](const TBus& b, int32_t) -> Val { return b.fOPFAngleTolerance * kDeg; });
    val(10, [](const TBus& b, int32_t) -> Val { return b.GetLossSens(TPowerType::ptP); });
    val(11, [](const TBus& b, int32_t) -> Val { return b.GetLossSens(TPowerType::ptQ); });
    val(246, [](const TBus& b, int32_t) -> Val {
        double s = b.GetLossSens(TPowerType::ptP);
        if (s == 1.0) return std::nullopt;
        return 1.0 / (1.0 - s);
    });
    txt(246, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        double s = b.GetLossSens(TPowerType::ptP);
        if (s == 1.0) return "Infinite";
        return FormatReal(1.0 / (1.0 - s), a.digits, a.decimals);
    });
    val(1128, [](const TBus& b, int32_t) -> Val { return b.fDCLossMult; });
    val(32, none, Form::NV);

    // --- Sensitivities ---
    val(270, [](const TBus& b, int32_t) -> Val { return b.fGenericSensP; });
    val(271, [](const TBus& b, int32_t) -> Val {
        return b.IsPVBus() ? std::nullopt : Val(b.fGenericSensQ);
    });
    val(282, [](const TBus& b, int32_t) -> Val {
        return b.IsPVBus() ? Val(b.fGenericSensQ) : std::nullopt;
    });
    for (uint16_t f : {1574, 1575, 1576, 783, 1627, 1628, 3427, 3428, 3430, 4867, 1229, 3881})
        val(f, none);
    val(1231, [](const TBus& b, int32_t) -> Val { return b.fETLR; });
    val(1232, [](const TBus& b, int32_t) -> Val { return b.fWTLR; });
    txt(4871, [](const TBus&, const FieldTextArgs&) { return yn(false); });
    txt(4872, [](const TBus&, const FieldTextArgs&) { return yn(false); });
    for (uint16_t f : {471, 472})
        val(f, none);

    // --- PV and QV analysis ---
    const std::pair<uint16_t, int> pvFlags[] = {{331, 3},  {332, 5},  {334, 6}, {335, 7},
                                                {1162, 8}, {1295, 4}, {782, 2}};
    for (auto [f, bitNo] : pvFlags)
        txt(f,
            [bitNo = bitNo](const TBus& b, const FieldTextArgs&) { return yn(pvFlag(b, bitNo)); });
    txt(1616, [](const TBus& b, const FieldTextArgs&) { return yn(b.fPVMonSensVP); });
    txt(4124, [](const TBus& b, const FieldTextArgs&) { return yn(b.QVSelected); });
    for (int i = 0; i < 3; ++i)
        val(static_cast<uint16_t>(532 + i), [i](const TBus& b, int32_t) -> Val {
            if (!b.QVCurveConstraints) return std::nullopt;
            return (*b.QVCurveConstraints)[static_cast<std::size_t>(i)];
        });

    // --- Fault analysis (no fault results) ---
    for (uint16_t f : {3376, 1794, 1795})
        val(f, none);
    txt(648, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    val(4519, [](const TBus& b, int32_t l) -> Val {
        switch (l) {
            case 0:
                return b.fDriveZR;
            case 1:
                return b.fDriveZX;
            case 2:
                return std::hypot(static_cast<double>(b.fDriveZR), b.fDriveZX);
            case 3:
                return std::atan2(static_cast<double>(b.fDriveZX), b.fDriveZR) * kDeg;
            default:
                return std::nullopt;
        }
    });

    // --- GIC (no GIC solution; the bus has no substation) ---
    val(3544, [](const TBus& b, int32_t) -> Val { return b.fGICDCVolt; });
    val(3542, [](const TBus&, int32_t) -> Val { return 0.0; });
    val(3543, [](const TBus& b, int32_t) -> Val { return b.fGICDCVolt; });
    for (uint16_t f : {3613, 3614, 3615, 4164, 4165, 4166, 4167, 4195, 4200})
        val(f, none);
    val(4194, [](const TBus&, int32_t) -> Val { return 1.0; });
    val(3661, [](const TBus&, int32_t) -> Val { return 0.0; });
    val(4504, [](const TBus&, int32_t) -> Val { return 0.0; });
    txt(4798, [](const TBus& b, const FieldTextArgs&) { return yn(b.fGICIgnoreFull); });

    // --- Network matrices and other fields ---
    for (uint16_t f : {563, 1057, 1058, 1059})
        txt(f, [](const TBus&, const FieldTextArgs&) { return std::string(); });
    txt(568, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if (a.loc == 1) return "Real Power ";
        std::string q = b.GetCatQ();
        if (!q.empty() && q[0] == 'Q') return "Reactive Power " + q.substr(1);
        if (!q.empty() && q[0] == 'V') return "Voltage Magnitude " + q.substr(1);
        return q;
    });
    // Without a Jacobian the block entries are 0 and valid.
    val(569, [](const TBus&, int32_t) -> Val { return 0.0; });
    val(2835, none);
    val(2836, none);
    txt(361, [](const TBus& b, const FieldTextArgs& a) -> std::string {
        if ((a.loc < 0 || a.loc > 9) && a.loc != 19) return "Not done yet";
        double mw = 0, mvr = 0;
        return b.Pout(b.GetOutputType(), a.loc, dcMode(), mw, mvr, false);
    });
    val(1178, [](const TBus& b, int32_t) -> Val { return b.getFrequency(); });
    return m;
}

}  // namespace

std::string coordinateToDMSText(double v, bool latitude, int32_t width, int32_t decimals) {
    const double limit = latitude ? 90.0 : 180.0;
    if (!(std::fabs(v) <= limit)) return {};
    if (width < 7 || width > 15) width = 15;
    const double a = std::fabs(v);
    const int32_t d = static_cast<int32_t>(a);
    const double minutes = (a - d) * 60.0;
    const int32_t m = static_cast<int32_t>(minutes);
    const double sec = (minutes - m) * 60.0;
    std::string secText = trimmed(FormatReal(sec, width - 5, std::min(std::max(decimals, 0), 8)));
    if (TextToReal(secText, 0.0) < 10) secText = "0" + secText;
    std::string degText = d < 10 ? "0" + std::to_string(d) : IntToStrWidth(d, 3);
    std::string minText = m < 10 ? "0" + std::to_string(m) : IntToStrWidth(m, 2);
    const char hemi = latitude ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E');
    return degText + ":" + minText + ":" + secText + " " + hemi;
}

bool textToCoordinate(const std::string& text, bool latitude, double& value) {
    const double limit = latitude ? 90.0 : 180.0;
    const std::string t = trimmed(text);
    bool ok = false;
    double plain = TryTextToReal(t, 0.0, ok);
    if (ok) {
        value = plain;
        return true;
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= t.size(); ++i)
        if (i == t.size() || t[i] == ':') {
            pieces.push_back(trimmed(t.substr(start, i - start)));
            start = i + 1;
        }
    if (pieces.size() != 3 || pieces[2].empty()) return false;
    const char hemi = static_cast<char>(std::toupper(static_cast<unsigned char>(pieces[2].back())));
    const char pos = latitude ? 'N' : 'E', neg = latitude ? 'S' : 'W';
    if (hemi != pos && hemi != neg) return false;
    bool okD = false, okM = false, okS = false;
    double deg = TryTextToReal(pieces[0], 0.0, okD);
    double min = TryTextToReal(pieces[1], 0.0, okM);
    double sec = TryTextToReal(trimmed(pieces[2].substr(0, pieces[2].size() - 1)), 0.0, okS);
    if (!okD || !okM || !okS) return false;
    if (!(std::fabs(deg) <= limit) || min > 60 || sec > 60) return false;
    value = deg + min / 60.0 + sec / 3600.0;
    if (hemi == neg) value = -value;
    return true;
}

std::string utmLatitudeBandLetter(double latitude) {
    static const char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
    if (!(latitude >= -80.0 && latitude <= 84.0)) return {};
    if (latitude >= 72.0) return "X";
    return std::string(1, kBands[static_cast<int>(std::floor((latitude + 80.0) / 8.0))]);
}

std::string utmZoneNumber(double longitude) {
    if (!(longitude >= -180.0 && longitude <= 180.0)) return {};
    if (longitude == 180.0) return "60";
    return std::to_string(static_cast<int>(std::floor((longitude + 180.0) / 6.0)) + 1);
}

void declareValues(ClassInfo& c) {
    static const std::map<uint16_t, Rule> rules = buildRules();
    for (const auto& [f, rule] : rules) {
        FieldDecl& d = c.declareField(f);
        const Rule* r = &rule;
        if (r->value)
            d.value = [r](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
                Val v = r->value(asBus(o), loc);
                valid = v.has_value();
                return v.value_or(0.0);
            };
        if (r->text)
            d.text = [r](const TVmObject& o, const FieldTextArgs& a) {
                return r->text(asBus(o), a);
            };
        else if (r->value)
            d.text = [r](const TVmObject& o, const FieldTextArgs& a) {
                return formatValue(r->form, r->value(asBus(o), a.loc), a);
            };
    }
}

}  // namespace busfield

// --- Bus operations the field values use ------------------------------------

std::string TBus::NomKVStringMinROD(double v, int32_t minDecimals) {
    int32_t d = v < 0.001  ? 7
                : v < 0.01 ? 6
                : v < 0.1  ? 5
                : v < 1    ? 4
                : v < 10   ? 3
                : v < 100  ? 2
                : v < 1000 ? 1
                           : 0;
    return busfield::trimmed(FormatReal(v, 8, std::max(d, minDecimals)));
}

std::string TBus::NameNomKVString() const {
    return busfield::trimmed(fname) + "_" + NomKVStringMinROD(fnomvoltage, 0);
}

double TBus::getFrequency() const {
    return TSimSimulationOptions::values().SysNominalFrequency + fDeltaFrequency;
}

float TBus::GetBusNetInjection(TPowerType type, bool forDCPF) const {
    double p = SumGenMW() - BLMW(forDCPF) - BusShunt(TPowerType::ptP, false) -
               TotalSwitchedShuntValue(TPowerType::ptP);
    double q = SumGenMVR(true) - BLMvr(forDCPF) + BusShunt(TPowerType::ptQ, false) +
               TotalSwitchedShuntValue(TPowerType::ptQ);
    switch (type) {
        case TPowerType::ptP:
            return static_cast<float>(p);
        case TPowerType::ptQ:
            return static_cast<float>(q);
        case TPowerType::ptS:
            return static_cast<float>(std::sqrt(p * p + q * q));
        default:
            return 0.0f;
    }
}

bool TBus::sgGetValueVector(uint16_t field, int32_t, std::vector<double>* list,
                            int returnKind) const {
    if (!list) return false;
    list->clear();
    bool result = false;
    if (field == 1288) {
        list->push_back(fnomvoltage);
        result = true;
    }
    std::sort(list->begin(), list->end());
    if (!list->empty() && returnKind == 1) list->resize(1);
    if (!list->empty() && returnKind == 2) list->erase(list->begin(), list->end() - 1);
    return result;
}

}  // namespace kx
