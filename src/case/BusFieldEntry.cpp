// The entry side of the bus's field protocol: who may enter which field,
// what writing a text into a field does, which texts are blanks that
// count, the toggles, the enabled state with its reason, the database and
// never-blank texts, the quick power-flow lines and the small queries that
// the same callers use.
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "case/BusDevices.hpp"
#include "case/BusFieldTables.hpp"
#include "case/Island.hpp"
#include "case/Ownership.hpp"
#include "case/PowerSystem.hpp"
#include "core/Captions.hpp"
#include "core/MessageBoxes.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/SimSolutionOptions.hpp"

namespace kx {
namespace busfield {

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr int16_t kLossSensUserSpecified = 5;
constexpr const char* kUnit = "Globals";

// Writes a text into a field; sets `message` for a refusal or a note the
// user is told about. Answers whether the write was taken.
using PutRule = std::function<bool(TBus&, int32_t loc, const std::string& text, std::string& msg)>;

bool messagesOn() {
    return objectSwitches().PutDataShowMessages;
}

std::string msg2(const std::string& key, const std::string& middle) {
    return GetMSGCaption(kUnit, key + ":1") + middle + GetMSGCaption(kUnit, key + ":2");
}

void voltageEntered(TBus& b, bool polar) {
    if (polar)
        b.ToRectangular();
    else
        b.ToPolar();
    b.setBusStatusJustChanged(false);
    b.BusVoltagePhasorUpdatedOnReadAuxSet(true);
}

// Moves the bus into the area, zone or balancing authority numbered n
// (creating it, named by its number, when the case has none).
void joinGroup(TBus& b, uint16_t numberField, int32_t n) {
    TPowerSystem* ps = b.BusPS;
    switch (numberField) {
        case 33:
            b.fareanum = n;
            if (ps && !ps->HasArea(n)) ps->SetAreaName(n, std::to_string(n));
            break;
        case 36:
            b.fzonenum = n;
            if (ps && !ps->HasZone(n)) ps->SetZoneName(n, std::to_string(n));
            break;
        default:
            b.fBalancingAuthorityNum = n;
            if (ps && !ps->HasBA(n)) ps->SetBAName(n, std::to_string(n));
            break;
    }
}

int32_t groupNumber(const TBus& b, uint16_t numberField) {
    return numberField == 33   ? b.fareanum
           : numberField == 36 ? b.fzonenum
                               : b.fBalancingAuthorityNum;
}

void setSpecifiedLimit(std::vector<float>& limits, int32_t n, float value) {
    if (limits.size() < static_cast<std::size_t>(n))
        limits.resize(static_cast<std::size_t>(n), -1.0f);
    limits[static_cast<std::size_t>(n - 1)] = value;
}

const float kQVDefaults[3] = {0.1f, 1.1f, 0.01f};

void setQVConstraint(TBus& b, const std::string& text, int which) {
    std::string t = trimmed(text);
    if (t.empty()) {
        if (b.QVCurveConstraints) (*b.QVCurveConstraints)[which] = kQVDefaults[which];
    } else {
        bool ok = false;
        double v = TryTextToReal(t, 0.0, ok);
        if (!ok) return;
        if (!b.QVCurveConstraints)
            b.QVCurveConstraints =
                std::array<float, 3>{kQVDefaults[0], kQVDefaults[1], kQVDefaults[2]};
        (*b.QVCurveConstraints)[which] = static_cast<float>(v);
    }
    // Constraints equal to the defaults are dropped.
    if (b.QVCurveConstraints) {
        bool defaults = true;
        for (int i = 0; i < 3; ++i)
            if (std::fabs((*b.QVCurveConstraints)[i] - kQVDefaults[i]) > 1e-4) defaults = false;
        if (defaults) b.QVCurveConstraints.reset();
    }
}

TBus* findBusByNameKV(const TPowerSystem* ps, const std::string& text) {
    if (!ps) return nullptr;
    const std::string key = upperTrimmed(text);
    for (int32_t i = 0; i < ps->BusCount(); ++i) {
        TBus* o = ps->BusAt(i);
        if (upperTrimmed(o->NameNomKVString()) == key) return o;
    }
    return nullptr;
}

// A bus named by its simple identification ("BUS 5", "5" or "BUS '5'").
TBus* findBusBySimpleString(const TPowerSystem* ps, const std::string& text) {
    if (!ps) return nullptr;
    std::string t = upperTrimmed(text);
    if (t.rfind("BUS", 0) == 0) t = trimmed(t.substr(3));
    if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    bool ok = false;
    double v = TryTextToReal(t, 0.0, ok);
    if (!ok || v != std::floor(v)) return nullptr;
    return ps->PSFindBus(static_cast<int32_t>(v));
}

std::map<uint16_t, PutRule> buildPutRules() {
    std::map<uint16_t, PutRule> m;
    auto boolRule = [](std::function<void(TBus&, bool)> set) -> PutRule {
        return [set](TBus& b, int32_t, const std::string& t, std::string&) {
            set(b, TextToBoolean(t));
            return true;
        };
    };

    // --- Identity and voltage ---
    m[1] = [](TBus& b, int32_t loc, const std::string& t, std::string& msg) {
        if (loc == 1) {
            b.fLoadThrowOverBus = trimmed(t).empty() ? 0 : TextToInteger(t, b.fLoadThrowOverBus);
            return true;
        }
        if (loc != 0) return true;
        int32_t n = TextToInteger(t, b.fnum);
        if (n == b.fnum) return true;
        // Two buses with one number would break every lookup of the case.
        if (n < 1 || (b.BusPS && b.BusPS->PSFindBus(n))) {
            msg = "Bus number " + std::to_string(n) + " is not available.";
            return false;
        }
        b.fnum = n;
        return true;
    };
    m[2] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        if (!trimmed(t).empty()) b.fname = trimmed(t);
        return true;
    };
    m[452] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fLongName = t;
        return true;
    };
    m[1532] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fdatum = t;
        return true;
    };
    m[2191] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fBusEMSID = trimmed(t);
        return true;
    };
    m[4363] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fBusEMSType = trimmed(t);
        return true;
    };
    m[3] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fvolt = TextToReal(t, b.fvolt);
        voltageEntered(b, true);
        return true;
    };
    m[4] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        if (b.fnomvoltage == 0)
            b.fvolt = 0;
        else
            b.fvolt = TextToReal(t, b.fnomvoltage * b.fvolt) / b.fnomvoltage;
        voltageEntered(b, true);
        return true;
    };
    m[5] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        double v = TextToReal(t, b.fnomvoltage);
        if (v > 0) b.fnomvoltage = static_cast<float>(v);
        return true;
    };
    m[6] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 0) b.fangle = TextToReal(t, b.fangle * kDeg) / kDeg;
        voltageEntered(b, true);
        return true;
    };
    m[7] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 0) b.fangle = TextToReal(t, b.fangle);
        voltageEntered(b, true);
        return true;
    };
    m[8] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fe = TextToReal(t, b.fe);
        voltageEntered(b, false);
        return true;
    };
    m[9] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.ff = TextToReal(t, b.ff);
        voltageEntered(b, false);
        return true;
    };

    // --- Areas, zones, balancing authorities and owner ---
    const std::map<uint16_t, std::string> numberMsg = {
        {33, "VmS_Msg_AnareamusthaveanareanumbergreaterthanzeroTryagain"},
        {36, "VmS_Msg_AzonemusthaveazonenumbergreaterthanzeroTryagain"}};
    for (uint16_t f : {33, 36, 4422}) {
        std::string key = f == 4422 ? std::string() : numberMsg.at(f);
        m[f] = [f, key](TBus& b, int32_t, const std::string& t, std::string& msg) {
            if (trimmed(t).empty()) return true;
            int32_t n = TextToInteger(t, groupNumber(b, f));
            if (n >= 1)
                joinGroup(b, f, n);
            else
                msg = f == 4422 ? "A BalancingAuthority must have an BalancingAuthority number "
                                  "greater than zero.  Try again."
                                : GetMSGCaption(kUnit, key);
            return true;
        };
    }
    for (uint16_t f : {34, 37, 4421}) {
        m[f] = [f](TBus& b, int32_t, const std::string& t, std::string& msg) {
            std::string name = trimmed(t);
            if (name.empty()) return true;
            TPowerSystem* ps = b.BusPS;
            int32_t n = !ps       ? -1
                        : f == 34 ? ps->FindAreaByName(name)
                        : f == 37 ? ps->FindZoneByName(name)
                                  : ps->FindBAByName(name);
            uint16_t numberField = f == 34 ? 33 : f == 37 ? 36 : 4422;
            if (n >= 1)
                joinGroup(b, numberField, n);
            else if (f == 4421)
                msg = "A BalancingAuthority named " + t + " does not exist.  Try again.";
            else
                msg = msg2(f == 34 ? "VmS_Msg_AnareanameddoesnotexistTryagain"
                                   : "VmS_Msg_AzonenameddoesnotexistTryagain",
                           t);
            return true;
        };
    }
    m[304] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc != 0) return true;
        int32_t n = TextToInteger(t, -100);
        if (n < 1 || n > 65535) return true;
        TPowerSystem* ps = b.BusPS;
        if (ps && !ps->HasOwner(n)) {
            bool yes = true;
            if (messagesOn()) {
                const std::string key =
                    "VmS_Msg_OwnernumberdoesnotexistWouldyouliketocreateanewown";
                yes =
                    ShowMessageDlg(msg2(key, std::to_string(n)), platform::mtConfirmation,
                                   static_cast<TMsgDlgButtons>(platform::mbYes | platform::mbNo), 0,
                                   static_cast<uint16_t>(platform::mrYes), true) == platform::mrYes;
            }
            if (yes) ps->OwnersList().CheckAdd(n);
        }
        if (ps && ps->HasOwner(n)) b.SetDevOwner(static_cast<uint16_t>(n));
        if (ps) ps->OwnersList().OutOfDate = true;
        return true;
    };
    m[305] = [](TBus& b, int32_t loc, const std::string& t, std::string& msg) {
        if (loc != 0 || !b.BusPS) return true;
        TPowerSystem* ps = b.BusPS;
        int32_t n = ps->FindOwnerByName(t);
        if (n >= 1 && n <= 65535) {
            b.SetDevOwner(static_cast<uint16_t>(n));
            ps->OwnersList().OutOfDate = true;
            return true;
        }
        // An owner that still has its default name (none, or its number)
        // takes the text as its name.
        std::string present = trimmed(ps->OwnerName(b.fDevOwner));
        if (ps->HasOwner(b.fDevOwner) &&
            (present.empty() || present == std::to_string(b.fDevOwner)))
            ps->SetOwnerName(b.fDevOwner, trimmed(t));
        else
            msg = msg2("VmS_Msg_OwnerdoesnotexistPleasecreatethisownerfirstorenter", t);
        return true;
    };

    // --- Kind, slack and topology ---
    m[651] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        if (!upperTrimmed(t).empty() && upperTrimmed(t)[0] == 'Y') {
            b.SetToSlack();
        } else if (b.IsSlack()) {
            b.fMyCat = b.HasGens() ? kBusCatGen : kBusCatLoad;
            if (b.pIsland && b.pIsland->slack == &b) b.pIsland->forgslackbuscat = b.fMyCat;
        }
        return true;
    };
    m[399] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (!u.empty() && u[0] == 'E') b.SetEquiv(true);
        if (!u.empty() && u[0] == 'S') b.SetEquiv(false);
        return true;
    };
    m[405] = boolRule([](TBus& b, bool v) { b.SetScaleMe(v); });
    m[3037] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (u.empty()) return true;
        switch (u[0]) {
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
    };
    m[4184] = boolRule([](TBus& b, bool v) { b.fImplicitBreakers = v; });
    m[3940] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (!u.empty() && u[0] == 'F') b.fPowerFlowTreatment = TPowerFlowTreatment::pftFullAC;
        if (!u.empty() && u[0] == 'L') b.fPowerFlowTreatment = TPowerFlowTreatment::pftLinearized;
        return true;
    };
    m[2578] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 1)
            b.fSlackBusPriority = TextToInteger(t, b.fSlackBusPriority);
        else
            b.UserBusZBRNodePriority =
                static_cast<uint32_t>(TextToReal(t, static_cast<double>(b.UserBusZBRNodePriority)));
        return true;
    };
    m[1036] = boolRule([](TBus& b, bool v) { b.fTimeDomainSelected = v; });
    m[4589] = boolRule([](TBus& b, bool v) { b.SetDataMaintainerInheritBlock(v); });
    m[4798] = boolRule([](TBus& b, bool v) { b.fGICIgnoreFull = v; });

    // --- Regulation, limits and monitoring ---
    m[19] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        if (b.RegBuses.empty()) return true;
        b.GenRegGroupChangeSetVolt(
            static_cast<float>(TextToReal(t, b.RegBuses.front()->GenVoltSet())));
        return true;
    };
    m[21] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (u.empty()) return true;
        b.GenRegGroupSetAVRAble(!(u[0] == '0' || u[0] == 'F' || u[0] == 'N'));
        return true;
    };
    m[449] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc != 0) return true;
        if (!TextToBoolean(t))
            b.fMonEle = -std::abs(b.fMonEle);
        else
            b.fMonEle = b.fMonEle != 0 ? std::abs(b.fMonEle) : 1;
        return true;
    };
    m[389] = boolRule([](TBus& b, bool v) { b.SetUseDeviceVoltageLimits(v); });
    for (uint16_t f : {390, 391})
        m[f] = [f](TBus& b, int32_t loc, const std::string& t, std::string&) {
            float v = static_cast<float>(TextToReal(t, -1.0));
            if (v < 0) return true;
            if (loc >= 1 && loc <= 4)
                setSpecifiedLimit(f == 390 ? b.VoltLowLimSpecified : b.VoltHighLimSpecified, loc,
                                  v);
            return true;
        };
    m[4067] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        if (TBus* o = findBusBySimpleString(b.BusPS, t)) b.fLoadThrowOverBus = o->fnum;
        return true;
    };
    m[980] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc != 1) return true;
        if (TBus* o = findBusByNameKV(b.BusPS, t)) b.fLoadThrowOverBus = o->fnum;
        return true;
    };
    for (uint16_t f : {16, 17})
        m[f] = [f](TBus& b, int32_t loc, const std::string& t, std::string&) {
            if (loc != 1) return true;
            const double base = mvaBase(b);
            float& target = f == 16 ? b.fg : b.fbcap;
            target = static_cast<float>(TextToReal(t, target * base) / base);
            return true;
        };

    // --- OPF, marginal costs and losses ---
    m[29] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (!u.empty() && u[0] == 'N') {
            b.setHasValidMWMarginalCost(false);
            return true;
        }
        b.fMWMarginalCost = TextToReal(t, b.fMWMarginalCost);
        if (!b.HasValidMWMarginalCost()) {
            b.setHasValidMWMarginalCost(true);
            b.fMWMarginalCostEnergy = static_cast<float>(b.fMWMarginalCost);
            b.fMWMarginalCostCongestion = 0;
            b.fMWMarginalCostLosses = 0;
        }
        return true;
    };
    for (uint16_t f : {1151, 1152, 1153})
        m[f] = [f](TBus& b, int32_t, const std::string& t, std::string&) {
            float* parts[3] = {&b.fMWMarginalCostEnergy, &b.fMWMarginalCostCongestion,
                               &b.fMWMarginalCostLosses};
            float& part = *parts[f - 1151];
            // A text that is no number ("Not Valid") leaves the costs as
            // they are instead of marking them valid.
            bool number = false;
            double v = TryTextToReal(trimmed(t), 0.0, number);
            if (!number) return true;
            part = static_cast<float>(v);
            if (!b.HasValidMWMarginalCost()) {
                b.setHasValidMWMarginalCost(true);
                b.fMWMarginalCost = part;
                for (float* p : parts)
                    if (p != &part) *p = 0;
            }
            return true;
        };
    m[30] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        std::string u = upperTrimmed(t);
        if (!u.empty() && u[0] == 'N') {
            b.setHasValidMvarMarginalCost(false);
            return true;
        }
        b.fMVARMarginalCost = TextToReal(t, b.fMVARMarginalCost);
        if (!b.HasValidMvarMarginalCost()) {
            b.setHasValidMvarMarginalCost(true);
            b.fMVARMarginalCostCongestion = 0;
            b.fMVARMarginalCostLosses = static_cast<float>(b.fMVARMarginalCost);
        }
        return true;
    };
    for (uint16_t f : {1211, 1212})
        m[f] = [f](TBus& b, int32_t, const std::string& t, std::string&) {
            float& part = f == 1211 ? b.fMVARMarginalCostCongestion : b.fMVARMarginalCostLosses;
            float& other = f == 1211 ? b.fMVARMarginalCostLosses : b.fMVARMarginalCostCongestion;
            bool number = false;
            double v = TryTextToReal(trimmed(t), 0.0, number);
            if (!number) return true;
            part = static_cast<float>(v);
            if (!b.HasValidMvarMarginalCost()) {
                b.setHasValidMvarMarginalCost(true);
                b.fMVARMarginalCost = part;
                other = 0;
            }
            return true;
        };
    m[31] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fVoltMarginalCost = TextToReal(t, b.fVoltMarginalCost);
        return true;
    };
    m[3862] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fAngleMarginalCost = static_cast<float>(TextToReal(t, b.fAngleMarginalCost));
        return true;
    };
    m[388] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 0) {
            b.SetVoltBindingFromString(t);
        } else if (loc == 1) {
            std::string u = upperTrimmed(t);
            if (!u.empty() && u[0] == 'N') b.fAngleBinding = 0;
            if (!u.empty() && u[0] == 'Y') b.fAngleBinding = 1;
        }
        return true;
    };
    m[392] = boolRule([](TBus& b, bool v) { b.SetVoltLPOPFUnenforceable(v); });
    m[3858] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fOPFAngleSpecified =
            static_cast<float>(TextToReal(t, b.fOPFAngleSpecified * kDeg) / kDeg);
        return true;
    };
    m[3859] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        double v = TextToReal(t, b.fOPFAngleTolerance * kDeg);
        if (v >= 0) b.fOPFAngleTolerance = static_cast<float>(v / kDeg);
        return true;
    };
    m[10] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fLossSensP = static_cast<float>(TextToReal(t, b.fLossSensP));
        return true;
    };
    m[11] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.fLossSensQ = static_cast<float>(TextToReal(t, b.fLossSensQ));
        return true;
    };
    m[1128] = [](TBus& b, int32_t, const std::string& t, std::string& msg) {
        double v = TextToReal(t, 1.0);
        if (v <= 0 || v >= 2) {
            msg = "DC Loss Estimate Multiplier must be greater than 0 and smaller than 2";
            return true;
        }
        b.fDCLossMult = static_cast<float>(TextToReal(t, b.fDCLossMult));
        return true;
    };

    // --- PV and QV analysis ---
    const std::pair<uint16_t, int> pvFlags[] = {{331, 3},  {332, 5},  {334, 6}, {335, 7},
                                                {1162, 8}, {1295, 4}, {782, 2}};
    for (auto [f, bitNo] : pvFlags)
        m[f] =
            boolRule([bitNo = bitNo](TBus& b, bool v) { TBus::setBit(b.fBooBytePVMon, bitNo, v); });
    m[1616] = boolRule([](TBus& b, bool v) { b.fPVMonSensVP = v; });
    m[4124] = boolRule([](TBus& b, bool v) { b.QVSelected = v; });
    for (int i = 0; i < 3; ++i)
        m[static_cast<uint16_t>(532 + i)] = [i](TBus& b, int32_t, const std::string& t,
                                                std::string&) {
            setQVConstraint(b, t, i);
            return true;
        };

    // --- Geography ---
    m[1526] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 0) b.flatitude = trimmed(t).empty() ? 100.0 : TextToReal(t, b.flatitude);
        return true;
    };
    m[1527] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        if (loc == 0) b.flongitude = trimmed(t).empty() ? 200.0 : TextToReal(t, b.flongitude);
        return true;
    };
    m[1528] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        double v = 0;
        if (loc == 0 && trimmed(t).empty())
            b.flatitude = 100.0;
        else if (loc == 0 && textToCoordinate(t, true, v))
            b.flatitude = v;
        return true;
    };
    m[1529] = [](TBus& b, int32_t loc, const std::string& t, std::string&) {
        double v = 0;
        if (loc == 0 && trimmed(t).empty())
            b.flongitude = 200.0;
        else if (loc == 0 && textToCoordinate(t, false, v))
            b.flongitude = v;
        return true;
    };

    // --- Dynamics ---
    m[3833] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        // Feeder types are looked up in the case's list; without one only
        // clearing is possible.
        if (trimmed(t).empty()) b.TSFeederTypeName.clear();
        return true;
    };
    m[4671] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.TSFeederMVABase = static_cast<float>(TextToReal(t, b.TSFeederMVABase));
        return true;
    };
    m[478] = [](TBus& b, int32_t, const std::string& t, std::string&) {
        b.TSLoadDistGenMVABase = static_cast<float>(TextToReal(t, b.TSLoadDistGenMVABase));
        return true;
    };
    return m;
}

int32_t lossSensLevel(const TBus& b) {
    return b.BusPS && TSimSolutionOptions::values().LossSenseFunc == kLossSensUserSpecified
               ? kLevelRun
               : kLevelExternal;
}

// The bus's own levels; nullopt for a field it leaves to the element base.
std::optional<int32_t> busLevel(const TBus& b, uint16_t f, int32_t loc) {
    switch (f) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 8:
        case 9:
        case 19:
        case 21:
        case 29:
        case 30:
        case 31:
        case 33:
        case 34:
        case 36:
        case 37:
        case 304:
        case 399:
        case 405:
        case 452:
        case 478:
        case 1036:
        case 1128:
        case 1151:
        case 1152:
        case 1153:
        case 1211:
        case 1212:
        case 1532:
        case 2191:
        case 2578:
        case 3037:
        case 3833:
        case 3858:
        case 3859:
        case 3940:
        case 4067:
        case 4363:
        case 4421:
        case 4422:
        case 4589:
        case 4671:
        case 4798:
        case 331:
        case 332:
        case 532:
        case 533:
        case 534:
        case 782:
        case 1162:
        case 1295:
        case 1616:
        case 4124:
        case 453:
        case 454:
        case 455:
        case 4184:
            return kLevelRun;
        case 389:
        case 460:
            return kLevelAlways;
        case 388:
        case 392:
        case 651:
            return kLevelExternal;
        case 68:
        case 305:
        case 1546:
        case 2007:
        case 3863:
        case 4312:
        case 4633:
        case 4660:
            return kLevelNever;
        case 1:
            return loc == 1 ? kLevelRun : kLevelNever;
        case 6:
        case 7:
        case 449:
        case 1528:
        case 1529:
        case 3478:
        case 3479:
        case 3480:
        case 3481:
            return loc == 0 ? kLevelRun : kLevelNever;
        case 16:
        case 17:
        case 980:
            return loc == 1 ? kLevelRun : kLevelNever;
        case 1526:
        case 1527:
            return loc == 0 ? kLevelRun : loc == 1 ? kLevelExternal : kLevelNever;
        case 10:
        case 11:
            return lossSensLevel(b);
        case 334:
        case 335:
            return b.Loads().empty() ? kLevelNever : kLevelRun;
        case 390:
        case 391:
            if (loc >= 1 && loc <= 4) return kLevelAlways;
            return loc == 0 && b.GetUseDeviceVoltageLimits() ? kLevelAlways : kLevelNever;
        case 1672:
        case 1673:
            return b.GetUseDeviceVoltageLimits() ? kLevelAlways : kLevelNever;
        default:
            return std::nullopt;
    }
}

// --- Toggles ----------------------------------------------------------------

struct Toggle {
    std::function<bool(const TBus&, int32_t)> allow;
    std::vector<std::string> choices;
    std::function<void(TBus&, int32_t)> next;
};

std::map<uint16_t, Toggle> buildToggles() {
    std::map<uint16_t, Toggle> m;
    const std::vector<std::string> yesNo = {"YES", "NO"};
    auto always = [](const TBus&, int32_t) { return true; };
    auto flipBit = [](uint8_t TBus::*byte, int bitNo) {
        return [byte, bitNo](TBus& b, int32_t) {
            TBus::setBit(b.*byte, bitNo, !TBus::bit(b.*byte, bitNo));
        };
    };
    m[21] = {always, yesNo,
             [](TBus& b, int32_t) { b.GenRegGroupSetAVRAble(b.GenRegGroupAVRAble() != 1); }};
    m[389] = {always, yesNo, [](TBus& b, int32_t) {
                  b.SetUseDeviceVoltageLimits(!b.GetUseDeviceVoltageLimits());
              }};
    m[399] = {always, {"External", "Study"}, [](TBus& b, int32_t) { b.SetEquiv(!b.Equiv()); }};
    m[405] = {always, yesNo, [](TBus& b, int32_t) { b.SetScaleMe(!b.ScaleMe()); }};
    m[1036] = {always, yesNo,
               [](TBus& b, int32_t) { b.fTimeDomainSelected = !b.fTimeDomainSelected; }};
    m[449] = {[](const TBus&, int32_t loc) { return loc == 0; }, yesNo,
              [](TBus& b, int32_t loc) {
                  if (loc == 0) b.fMonEle = b.fMonEle == 0 ? 1 : -b.fMonEle;
              }};
    const std::pair<uint16_t, int> pvFlags[] = {{331, 3}, {332, 5}, {1162, 8}, {1295, 4}, {782, 2}};
    for (auto [f, bitNo] : pvFlags)
        m[f] = {always, yesNo, flipBit(&TBus::fBooBytePVMon, bitNo)};
    m[1616] = {always, yesNo, [](TBus& b, int32_t) { b.fPVMonSensVP = !b.fPVMonSensVP; }};
    m[4124] = {always, yesNo, [](TBus& b, int32_t) { b.QVSelected = !b.QVSelected; }};
    for (auto [f, bitNo] : {std::pair<uint16_t, int>{334, 6}, {335, 7}})
        m[f] = {[](const TBus& b, int32_t) { return !b.Loads().empty(); }, yesNo,
                [bitNo = bitNo](TBus& b, int32_t) {
                    if (!b.Loads().empty())
                        TBus::setBit(b.fBooBytePVMon, bitNo, !TBus::bit(b.fBooBytePVMon, bitNo));
                }};
    m[3037] = {
        always, {"BusbarSection", "Junction", "Internal_3WND", "Ground"}, [](TBus& b, int32_t) {
            switch (b.fTopologyBusType) {
                case TTopologyBusType::topbtBusBarSection:
                    b.fTopologyBusType = TTopologyBusType::topbtJunction;
                    break;
                case TTopologyBusType::topbtJunction:
                    b.fTopologyBusType = TTopologyBusType::topbtInternal;
                    break;
                case TTopologyBusType::topbtInternal:
                    b.fTopologyBusType = TTopologyBusType::topbtGround;
                    break;
                default:
                    b.fTopologyBusType = TTopologyBusType::topbtBusBarSection;
                    break;
            }
        }};
    m[3940] = {always, {"Full AC", "Linearized"}, [](TBus& b, int32_t) {
                   b.fPowerFlowTreatment = b.fPowerFlowTreatment == TPowerFlowTreatment::pftFullAC
                                               ? TPowerFlowTreatment::pftLinearized
                                               : TPowerFlowTreatment::pftFullAC;
               }};
    m[4184] = {always, yesNo, [](TBus& b, int32_t) { b.fImplicitBreakers = !b.fImplicitBreakers; }};
    m[4589] = {always, yesNo, [](TBus& b, int32_t) {
                   b.SetDataMaintainerInheritBlock(!b.DataMaintainerInheritBlock());
               }};
    m[4798] = {always, yesNo, [](TBus& b, int32_t) { b.fGICIgnoreFull = !b.fGICIgnoreFull; }};
    return m;
}

}  // namespace

void declareEntry(ClassInfo& c) {
    static const std::map<uint16_t, PutRule> puts = buildPutRules();
    static const std::map<uint16_t, Toggle> toggles = buildToggles();
    for (uint16_t f : allFields()) {
        FieldDecl& d = c.declareField(f);
        d.enterLevel = [f](const TVmObject& o, int32_t loc) -> int32_t {
            if (auto l = busLevel(asBus(o), f, loc)) return *l;
            if (auto* inherited =
                    ClassInfo::inheritedAspect(TBus::Class(), f, &FieldDecl::enterLevel))
                return (*inherited)(o, loc);
            return kLevelNever;
        };
        auto p = puts.find(f);
        if (p != puts.end()) {
            const PutRule* rule = &p->second;
            d.put = [rule](TVmObject& o, int32_t loc, const std::string& t, std::string& msg) {
                TBus& b = asBus(o);
                bool taken = (*rule)(b, loc, t, msg);
                if (taken) b.fdbNeedsUpdate = true;
                return taken;
            };
        }
        auto t = toggles.find(f);
        if (t != toggles.end()) {
            const Toggle* tg = &t->second;
            d.toggleAllow = [tg](const TVmObject& o, int32_t loc) {
                return tg->allow(asBus(o), loc);
            };
            d.toggleChoices = [tg](const TVmObject& o, int32_t loc, std::vector<std::string>& out) {
                if (tg->allow(asBus(o), loc)) out = tg->choices;
            };
            d.toggleToNext = [tg](TVmObject& o, int32_t loc) {
                TBus& b = asBus(o);
                if (!tg->allow(b, loc)) return;
                tg->next(b, loc);
                b.fdbNeedsUpdate = true;
            };
        }
        switch (f) {
            case 452:
            case 453:
            case 532:
            case 533:
            case 534:
            case 1526:
            case 1527:
            case 1528:
            case 1529:
            case 1532:
            case 2191:
            case 3833:
            case 4363:
                d.allowBlanks = [](const ClassInfo&) { return true; };
                break;
            default:
                break;
        }
    }
    c.hooks().getListOfCommonlyUsedFieldTypes = [](const ClassInfo& self, TSGFieldList& list) {
        TVmObject::Class().hook (&ClassHooks::getListOfCommonlyUsedFieldTypes)(self, list);
        for (uint16_t f : {2, 1, 3, 29, 30, 6, 10})
            list.addfield(f, 0);
    };
}

}  // namespace busfield

// --- Enabled state ------------------------------------------------------------

TFieldEnabled TBus::GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                    std::string& explanation) const {
    TFieldEnabled base = TPSElement::GetFieldEnabled(ot, field, loc, explanation);
    if (base != 1) return base;
    if (fstatus == 0) {
        explanation = "Bus is not inservice";
        return 0;
    }
    auto no = [&explanation](const std::string& why) -> TFieldEnabled {
        explanation = why;
        return -1;
    };
    switch (field) {
        case 29:
        case 1151:
        case 1152:
        case 1153:
            if (!HasValidMWMarginalCost())
                return no("Values have not been calculated by the OPF (or manually entered) yet");
            break;
        case 30:
        case 31:
        case 1211:
        case 1212:
            // No area of the case is on OPF control.
            if (!HasValidMvarMarginalCost()) return no("Bus area is not on OPF control");
            break;
        case 390:
        case 391:
        case 1672:
        case 1673:
            if (fMonEle == 0) return no("Bus is not assigned to a limit group");
            if (fMonEle < 0) return no("Monitor Bus Voltage is set to NO");
            if (loc >= 1 && !GetUseDeviceVoltageLimits())
                return no(
                    "Bus is not set to use specific limits.  Bus will use the Limit Group "
                    "per unit values.");
            break;
        case 449:
        case 460:
            if (fMonEle == 0) return no("Bus is not assigned to a limit group");
            if (fMonEle < 0 && (field == 460 || loc != 0))
                return no("Monitor Bus Voltage is set to NO");
            break;
        case 3858:
        case 3859:
            return no("Bus area is not on OPF control");
        default:
            break;
    }
    return 1;
}

// --- Texts that depend on the consumer -----------------------------------------

std::string TBus::SGGetDBField(uint16_t field, int32_t loc, int32_t digits,
                               int32_t decimals) const {
    std::string t = busfield::trimmed(SGGetField(field, loc, digits, decimals));
    switch (field) {
        case 29:
        case 30:
        case 31:
        case 1151:
        case 1152:
        case 1153:
        case 1211:
        case 1212:
            if (t == "Not Valid") return "NULL";
            break;
        case 392:
            if (t.empty()) return "\"N\"";
            break;
        default:
            break;
    }
    return t;
}

std::string TBus::sgGetFieldNonBlank(uint16_t field, int32_t loc, int32_t digits, int32_t decimals,
                                     TVmGenericDataModel* dm) const {
    std::string t = TPSElement::sgGetFieldNonBlank(field, loc, digits, decimals, dm);
    if (!t.empty() || field < 532 || field > 534) return t;
    const std::size_t i = field - 532u;
    double v = QVCurveConstraints ? (*QVCurveConstraints)[i] : busfield::kQVDefaults[i];
    return FormatReal(v, digits, decimals);
}

// --- Small queries -----------------------------------------------------------------

bool TBus::IsValidTransientRASField(uint16_t field, int32_t loc, bool& first, bool& second) const {
    first = second = false;
    if (loc != 0) return false;
    switch (field) {
        case 3:
        case 4:
        case 6:
        case 7:
        case 1178:
            return true;
        case 1118:
            second = true;
            return true;
        default:
            return false;
    }
}

void TBus::ReturnTxFieldFromTSField(uint16_t field, int32_t loc, uint16_t& txField,
                                    int32_t& txLoc) const {
    txField = field;
    txLoc = loc;
    if (loc != 0) return;
    switch (field) {
        case 3:
            txField = 2229;
            break;
        case 4:
            txField = 4528;
            break;
        case 6:
            txField = 2230;
            break;
        case 7:
            txField = 4532;
            break;
        default:
            break;
    }
}

bool TBus::LimitViol(uint16_t field, int32_t) const {
    // Voltage violations need the limit groups of the case, which it does
    // not hold yet.
    if ((field != 23 && field != 24) || RegBuses.empty()) return false;
    double mx = 0.0, mn = 0.0;
    const_cast<TBus*>(this)->GenRegGroupVarRange(mx, mn, nullptr);
    const double q = GenRegGroupVars();
    return field == 23 ? q <= mn : q >= mx;
}

bool TBus::IncludedInLPOPF() const {
    // No area of the case is on OPF control.
    return false;
}

// --- Quick power-flow list --------------------------------------------------------

std::string TBus::Pout(TOutputType, int poutType, bool justShowDCPF, double& tmw, double& tmvr,
                       bool includeGICFlows) const {
    tmw = 0;
    tmvr = 0;
    auto field = [this](uint16_t f, int32_t w, int32_t d) { return SGGetField(f, 0, w, d); };
    auto value = [this](uint16_t f) {
        bool ok = false;
        return SGGetValue(f, 0, GetOutputType(), ok);
    };
    switch (poutType) {
        case 1: {
            std::string s = "BUS " + IntToStrWidth(fnum, 7) + " " + PadRightTrimmed(fname, 12) +
                            " " + FormatReal(fnomvoltage, 5, 1) + "   ppp";
            if (!justShowDCPF) s += "    qqq     sss";
            s += "   % ";
            if (includeGICFlows) s += "GIC Amps ";
            s += field(3, 6, 4) + " " + field(6, 6, 2) + IntToStrWidth(fareanum, 4) + " ";
            if (BusPS && fareanum >= 1) s += BusPS->AreaName(fareanum);
            return ReplaceUnitPlaceholders(s);
        }
        case 2:
            return "Nominal kV: " + FormatReal(fnomvoltage, 6, 1) + "   " +
                   IntToStrWidth(fareanum, 3) + std::string(42, ' ') + field(8, 7, 5) + "  " +
                   field(9, 7, 5);
        case 3: {
            double mw = value(16), mvar = value(17);
            std::string s = " SHUNT [GEN = +]           " + FormatReal(-mw, 8, 2);
            if (!justShowDCPF)
                s += FormatReal(mvar, 8, 2) + FormatReal(std::sqrt(mw * mw + mvar * mvar), 8, 1);
            return s;
        }
        case 4: {
            double mvar = value(18);
            std::string s = " TOTAL SWITCHED SHUNT          0.00" + FormatReal(mvar, 8, 2);
            if (!justShowDCPF) s += FormatReal(std::fabs(mvar), 8, 1);
            if (includeGICFlows) s += FormatReal(0.0, 8, 2);
            return s;
        }
        case 7:
            return " GIC DC Volt = " + field(3544, 7, 2);
        default:
            // Kind 19 (mismatch) needs a built Y-bus, which the case does
            // not hold: its line is empty.
            return {};
    }
}

}  // namespace kx
