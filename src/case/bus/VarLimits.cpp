// Var limits of the generators at a bus (the range, the check after each
// power-flow step with its oscillation guard and log texts) and line-drop
// compensation (generators regulating a point behind R + jX).
#include <algorithm>
#include <cmath>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/Captions.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/SimAppRecords.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {

namespace {
bool takesPart(const TGen* g, const TDroopReactiveEquation* e) {
    return e == nullptr || g->fMyDroopReactiveEquation == e;
}

// The line-drop generators' sums and the last generator's impedance and
// set point.
struct LineDrop {
    bool any = false;
    double p = 0.0, q = 0.0, r = 0.0, x = 0.0, vset = 0.0, v = 0.0, z = 0.0;
};

LineDrop lineDropOf(const TBus& b) {
    LineDrop d;
    for (const TGen* g : b.GenLineDropCompGenList()) {
        d.any = true;
        d.p += g->TermMW();
        d.q += g->mvr;
        d.r = g->GetRLineDropComp();
        d.x = g->GetXLineDropComp();
        d.vset = g->GetVoltSet();
    }
    d.v = b.fvolt;
    d.z = std::sqrt(d.r * d.r + d.x * d.x);
    return d;
}

std::string busText(const TBus* b) {
    return b->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0);
}

void logTurnedOffAVR(const TBus* b) {
    AddToMessageLogColored(
        GetLOGCaption("Globals", "VmS_Log_TurningallgeneratorsoffAVRcontrolatbusbecauselined:1") +
            busText(b) +
            GetLOGCaption("Globals",
                          "VmS_Log_TurningallgeneratorsoffAVRcontrolatbusbecauselined:2"),
        clRed);
}
}  // namespace

// ---------------------------------------------------------------------------
// Var range and limits
// ---------------------------------------------------------------------------

double TBus::GenVarRange(double& theMaxVar, double& theMinVar,
                         const TDroopReactiveEquation* e) const {
    theMaxVar = theMinVar = 0.0;
    for (const TGen* g : gens) {
        if (!g->Online() || !g->fAvrable || !takesPart(g, e)) continue;
        if (g->PRIVATE_maxvar < g->PRIVATE_minvar) {
            const double mean = (static_cast<double>(g->PRIVATE_maxvar) + g->PRIVATE_minvar) / 2.0;
            theMaxVar += mean;
            theMinVar += mean;
        } else {
            theMaxVar += g->PRIVATE_maxvar;
            theMinVar += g->PRIVATE_minvar;
        }
    }
    return theMaxVar - theMinVar;
}

bool TBus::GenNoVarRange() {
    if (gens.empty()) return true;
    double mx = 0.0, mn = 0.0;
    if (std::fabs(GenVarRange(mx, mn, nullptr)) >= 1e-4) return false;
    for (TGen* g : gens)
        if (g->Online() && g->fAvrable) {
            g->setoffAVR = true;
            g->mvr = g->PRIVATE_maxvar;
        }
    return true;
}

bool TBus::GenAtVarLimit(bool maxLimit) const {
    return std::any_of(gens.begin(), gens.end(), [&](const TGen* g) {
        if (!g->Online() || !g->fAvrable ||
            std::fabs(static_cast<double>(g->PRIVATE_maxvar) - g->PRIVATE_minvar) < 1e-4)
            return false;
        return maxLimit ? g->mvr >= g->PRIVATE_maxvar - 1e-5 : g->mvr <= g->PRIVATE_minvar + 1e-5;
    });
}

void TBus::GenSetAtVarLimit(int maxmin, const TDroopReactiveEquation* e) {
    for (TGen* g : gens) {
        if (!g->Online() || !g->fAvrable || !takesPart(g, e)) continue;
        g->setoffAVR = true;
        g->mvr = maxmin > 0 ? g->PRIVATE_maxvar : g->PRIVATE_minvar;
        g->FixVarLimOscillations();
    }
}

bool TBus::GenBackOffVarLimit(const TDroopReactiveEquation* e) {
    double mx = 0.0, mn = 0.0;
    if (!(std::fabs(GenVarRange(mx, mn, e)) > 1e-4)) return false;
    bool changed = false;
    for (TGen* g : gens) {
        if (!g->Online() || !takesPart(g, e)) continue;
        if (g->fAvrable && g->setoffAVR) changed = true;
        g->setoffAVR = false;
    }
    return changed;
}

bool TBus::HasOscVarLim() const {
    return std::any_of(gens.begin(), gens.end(), [](const TGen* g) {
        return g->Online() && g->fAvrable && g->setoffAVR &&
               g->OscCnt >= GenVarLimitOscillationLimit;
    });
}

bool TBus::GenChkVarLim(int solutionType, double howFar, bool allowUnitBackOff, bool rectangular,
                        TVarLimitCheck& out) {
    out = TVarLimitCheck{};
    if (GenNumberOnline() == 0) return false;
    // Without voltage-droop equations the check runs once for all the
    // generators of the bus.
    const TDroopReactiveEquation* e = nullptr;
    bool result = false;
    double qmax = 0.0, qmin = 0.0;
    GenVarRange(qmax, qmin, nullptr);
    bool viable = IsViableRemoteRegulator();
    double q = 0.0;
    for (const TGen* g : gens)
        if (g->Online() && g->fAvrable) q += g->mvr;
    const std::string who = busText(this);
    if (IsSlack() && (q > qmax || q < qmin)) {
        out.msg = "Gen at Slack bus " + who +
                  (q > qmax ? " violating max vars - not enforced"
                            : " violating min vars - not enforced");
        SetGensAsPV();
        return false;
    }
    const bool lineDrop = HasAGenOnLineDropComp(false);
    if (lineDrop) {
        q = GenOnLineDropCompMvar();
        GenLineDropCompVarRange(qmax, qmin);
        viable = true;
    }
    if (!HasGenOnAVR(e) && qmin + 1e-4 < q && q < qmax - 1e-4 && viable && GenBackOffVarLimit(e)) {
        out.msg = who + " has backed off var limit";
        result = true;
    }
    if (q > qmax + howFar * (qmax - qmin) + 1e-4) {
        out.newmis = qmax - q;
        GenSetAtVarLimit(1, e);
        out.msg = who + " at max vars";
        result = true;
        out.max = true;
        out.limit = static_cast<float>(qmax);
    } else if (q < qmin - howFar * (qmax - qmin) - 1e-4) {
        out.newmis = qmin - q;
        GenSetAtVarLimit(-1, e);
        out.msg = who + " at min vars";
        result = true;
        out.min = true;
        out.limit = static_cast<float>(qmin);
    }
    if (!allowUnitBackOff || result || !viable) return result;
    // Back-off by the voltage error.
    double dv = 0.0;
    const TBus* reg = nullptr;
    if (lineDrop) {
        dv = GenLineDropCompVoltage() - GenVoltSet();
    } else {
        reg = TheGenRegBus(false);
        if (reg) {
            dv = reg->fvolt - GenVoltSet();
            const double t = reg->GetVoltSetTolerance();
            if (t > 0.0) {
                if (reg->groupList() &&
                    SimSolutionDefaults().RemoteRegVarAllocationType != kVarAllocMinMaxRange)
                    dv = 0.0;
                else if (q >= qmax)
                    dv += t;
                else if (q <= qmin)
                    dv -= t;
            }
        }
    }
    int s = 1;
    if (HasOscVarLim()) {
        double r = 0.0;
        if (lineDrop)
            r = -GenLineDropCompVoltageSensitivity(solutionType);
        else if (reg && BusPS && BusPS->dVdQFFFB)
            r = BusPS->dVdQFFFB(solutionType, this, reg);
        s = r > 0 ? -1 : (r < 0 ? 1 : 0);
        if (fOscHighLow == 0) {
            fOscHighLow = static_cast<int8_t>(s < 0 ? -1 : 1);
        } else if (fOscHighLow < 0 && s > 0) {
            fOscHighLow = static_cast<int8_t>(std::min(-fOscHighLow + 1, 127));
        } else if (fOscHighLow > 0 && s < 0) {
            fOscHighLow = static_cast<int8_t>(-std::min(fOscHighLow + 1, 127));
        }
    }
    if (std::abs(fOscHighLow) <= 2 && qmax != qmin &&
        ((s * dv > 5e-5 && q == qmax) || (-s * dv > 5e-5 && q == qmin)) && GenBackOffVarLimit(e)) {
        result = true;
        const double vreg = reg ? reg->fvolt : fvolt;
        if (lineDrop)
            out.newmis = GenLineDropCompRequiredMVAR() - q;
        else if (rectangular)
            out.newmis = static_cast<double>(GenVoltSet()) * GenVoltSet() - vreg * vreg;
        else
            out.newmis = GenVoltSet() - vreg;
        out.msg = who + " has backed off var limit" + (q == qmax ? " max" : " min");
    }
    return result;
}

// ---------------------------------------------------------------------------
// Line-drop compensation
// ---------------------------------------------------------------------------

bool TBus::HasAGenOnLineDropComp(bool checkSetOffAVR) const {
    if (BusPS && BusPS->DontCheckLineDropCompBecauseThereAreNone) return false;
    return std::any_of(gens.begin(), gens.end(), [&](const TGen* g) {
        return g->GenIsOnLineDropCompVoltageControl() && g->fAvrable && g->Online() &&
               (!checkSetOffAVR || !g->setoffAVR);
    });
}

std::vector<TGen*> TBus::GenLineDropCompGenList() const {
    std::vector<TGen*> list;
    for (TGen* g : gens)
        if (g->Online() && g->fAvrable && g->GenIsOnLineDropCompVoltageControl()) list.push_back(g);
    return list;
}

double TBus::GenLineDropCompVoltage() const {
    const LineDrop d = lineDropOf(*this);
    if (!d.any || d.v == 0.0) return 0.0;
    const double a = d.q * d.x + d.p * d.r - d.v * d.v, b = d.p * d.x - d.q * d.r;
    return std::sqrt(a * a + b * b) / d.v;
}

double TBus::GenLineDropCompRequiredMVAR() const {
    const LineDrop d = lineDropOf(*this);
    if (!d.any || d.z == 0.0) return 0.0;
    const double v2 = d.v * d.v;
    const double u = d.p * d.z - (d.r / d.z) * v2;
    const double w = std::sqrt(std::max(0.0, v2 * d.vset * d.vset - u * u));
    const double base = d.x * v2 / (d.z * d.z);
    return d.x > 0 ? base - w / d.z : base + w / d.z;
}

double TBus::GenLineDropCompdQdVValue() const {
    const LineDrop d = lineDropOf(*this);
    if (!d.any || d.z == 0.0) return 0.0;
    const double v2 = d.v * d.v;
    const double u = d.p * d.z - (d.r / d.z) * v2;
    const double w = std::sqrt(std::max(0.0, v2 * d.vset * d.vset - u * u));
    if (w == 0.0) return 0.0;
    const double inner =
        (d.vset * d.vset + 2.0 * d.r * d.p - 2.0 * (d.r / d.z) * (d.r / d.z) * v2) / w;
    return (d.v / d.z) * (2.0 * d.x / d.z + (d.x > 0 ? -inner : inner));
}

double TBus::GenOnLineDropCompMvar() const {
    return lineDropOf(*this).q;
}

double TBus::GenLineDropCompVarRange(double& max, double& min) const {
    max = min = 0.0;
    for (const TGen* g : GenLineDropCompGenList()) {
        if (g->PRIVATE_maxvar < g->PRIVATE_minvar) {
            const double mean = (static_cast<double>(g->PRIVATE_maxvar) + g->PRIVATE_minvar) / 2.0;
            max += mean;
            min += mean;
        } else {
            max += g->PRIVATE_maxvar;
            min += g->PRIVATE_minvar;
        }
    }
    return max - min;
}

double TBus::GenLineDropCompVoltageSensitivity(int solutionType) const {
    const LineDrop d = lineDropOf(*this);
    if (!d.any || d.v == 0.0) return 0.0;
    const double v2 = d.v * d.v;
    const double e = d.q * d.x + d.p * d.r - v2;
    const double c = std::sqrt(e * e + std::pow(d.p * d.x - d.q * d.r, 2)) / d.v;
    if (c == 0.0) return 0.0;
    const double s = BusPS && BusPS->dVdQFFFB ? BusPS->dVdQFFFB(solutionType, this, this) : 0.0;
    return (d.q * (d.x * d.x + d.r * d.r) - d.x * v2) / (v2 * c) +
           (-2.0 * e / d.v / c - c / d.v) * (-s / (2.0 * d.v));
}

bool TBus::GenLineDropCompSetMVAR() {
    const bool result = HasAGenOnLineDropComp(false);
    if (result && HasAGenOnLineDropComp(true))
        GenAllocateVarsForSpecificGensBetweenLimits(GenLineDropCompRequiredMVAR(),
                                                    GenLineDropCompGenList());
    return result;
}

bool TBus::GenLineDropCompdQdV(double& gendQdV) const {
    const bool result = HasAGenOnLineDropComp(false);
    gendQdV = result && HasAGenOnLineDropComp(true) ? GenLineDropCompdQdVValue() : 0.0;
    return result;
}

bool TBus::CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary() {
    const LineDrop d = lineDropOf(*this);
    if (!d.any || d.z == 0.0) return false;
    const double v2 = d.v * d.v, vset2 = d.vset * d.vset;
    const double u = d.p * d.z - (d.r / d.z) * v2;
    double q = 0.0;
    if (v2 * vset2 - u * u <= 0.0) {
        // The compensated voltage cannot reach its set point.
        q = d.x * v2 / (d.z * d.z);
    } else {
        const double dqdv = GenLineDropCompdQdVValue();
        if (!((d.x > 0 && dqdv < 0) || (d.x <= 0 && dqdv > 0))) return false;
        // The Mvar of the operating point at which dQ/dV is zero.
        const double rz = d.r / d.z;
        if (std::fabs(rz) > 0.05) {
            const double root = std::sqrt(std::max(0.0, vset2 + 4.0 * d.r * d.p));
            const double k = (d.z / d.r) * (d.z / d.r) / 2.0;
            double t = k * (vset2 + 2.0 * d.r * d.p - d.x * d.vset / d.z * root);
            if (t < 0) t = k * (vset2 + 2.0 * d.r * d.p + d.x * d.vset / d.z * root);
            const double rad = t * vset2 - std::pow(d.p * d.z - rz * t, 2);
            if (t < 0 || rad < 0)
                q = 0.0;
            else
                q = d.x * t / (d.z * d.z) + (d.x > 0 ? -1.0 : 1.0) * std::sqrt(rad) / d.z;
        } else {
            q = d.x == 0.0 || vset2 == 0.0 ? 0.0
                                           : (std::pow(d.p * d.x, 2) / vset2 - vset2 / 4.0) / d.x;
        }
    }
    GenAllocateVars(q, false);
    SetGensAsPQ(false);
    logTurnedOffAVR(this);
    return true;
}

bool TBus::ConvertSingleGenLineDropToBusLineDrop() {
    const std::vector<TGen*> list = GenLineDropCompGenList();
    if (list.size() < 2) return false;
    const double v2 = fvolt * fvolt;
    double s = 0.0, sumX = 0.0, sumP = 0.0, sumQ = 0.0;
    for (const TGen* g : list) {
        const double x = g->GetXLineDropComp(), p = g->TermMW(), vs = g->GetVoltSet();
        if (x != 0.0) s += (v2 - std::sqrt(std::max(0.0, v2 * vs * vs - (p * x) * (p * x)))) / x;
        sumX += x;
        sumP += p;
        sumQ += g->mvr;
    }
    GenAllocateVarsForSpecificGensBetweenLimits(sumQ, list);
    const double xbar = sumX / static_cast<double>(list.size());
    const double vnew =
        fvolt == 0.0 ? 0.0
                     : std::sqrt(std::pow(s * xbar - v2, 2) + std::pow(sumP * xbar, 2)) / fvolt;
    for (TGen* g : list) {
        g->SetXLineDropComp(static_cast<float>(xbar));
        g->ChangeVoltSet(static_cast<float>(vnew));
        g->InitializeSetOffAVR();
    }
    return true;
}

void TBus::SetLineDropCompVoltSetToPresentV() {
    const float v = static_cast<float>(GenLineDropCompVoltage());
    for (TGen* g : gens)
        if (g->GenIsOnLineDropCompVoltageControl()) g->ChangeVoltSet(v);
}

}  // namespace kx
