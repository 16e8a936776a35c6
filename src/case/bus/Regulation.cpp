// Generator voltage regulation groups: the buses whose generators regulate
// one remote bus, their master, the sharing of the group's Mvar, the
// voltage-tolerance form of the master's equation and the checks after a
// solution that put generators held at var limits back on regulation.
#include "case/bus/Regulation.hpp"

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
int allocationType() {
    return SimSolutionDefaults().RemoteRegVarAllocationType;
}

bool takesPart(const TGen* g, const TDroopReactiveEquation* e) {
    return e == nullptr || g->fMyDroopReactiveEquation == e;
}

// Whether the generator would be on AVR had it not hit a var limit.
bool onAVRIgnoringSetOff(TGen* g) {
    const bool saved = g->setoffAVR;
    g->setoffAVR = false;
    const bool on = g->ONAVR();
    g->setoffAVR = saved;
    return on;
}

std::string busText(const TBus* b) {
    return b->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0);
}

void logGenMvar(const std::string& text) {
    AddToMessageLogColored(text, SimSolutionDefaults().ColorGenMVARMessages);
}

// The Mvar the network draws out of bus b through its Y-bus row.
double reactiveFlowOut(const TBus* b, const TYbusView& ybus) {
    double p = 0.0, q = 0.0;
    b->GenCalcOutputPrivate(b->fybspos, 2, false, ybus, p, q);
    return q - b->BLMvr(false);
}
}  // namespace

// ---------------------------------------------------------------------------
// List maintenance
// ---------------------------------------------------------------------------

TBus* TBus::GenRegGroupAdd(TBus* theBus) {
    if (!theBus) return nullptr;
    auto it = std::find_if(RegBuses.begin(), RegBuses.end(),
                           [&](const TBus* b) { return b->fnum >= theBus->fnum; });
    if (it != RegBuses.end() && *it == theBus) return theBus;
    for (TBus* b : RegBuses)
        if (b == theBus) return theBus;
    RegBuses.insert(it, theBus);
    return theBus;
}

void TBus::GenRegGroupDelete(TBus* deleteBus) {
    auto it = std::find(RegBuses.begin(), RegBuses.end(), deleteBus);
    if (it != RegBuses.end()) RegBuses.erase(it);
}

TBus* TBus::GenRegGroupFind(TBus* theBus) const {
    auto it = std::find(RegBuses.begin(), RegBuses.end(), theBus);
    return it == RegBuses.end() ? nullptr : *it;
}

bool TBus::GenRegGroupMember() const {
    const TBus* r = TheGenRegBus(false);
    return r && r->RegBuses.size() >= 2;
}

TBus* TBus::GenRegGroupSlackBus() const {
    if (const auto* list = groupList())
        for (TBus* b : *list)
            if (b->IsSlack()) return b;
    return nullptr;
}

TBus* TBus::GenRegGroupGetMasterBus() const {
    TBus* master = nullptr;
    if (const auto* list = groupList())
        for (TBus* b : *list)
            if (!b->fRegSlave) master = b;
    return master;
}

int TBus::GenRegGroupAVRAble() const {
    const auto* list = groupList();
    if (!list) return 0;
    bool avr = false, other = false;
    for (const TBus* b : *list)
        for (const TGen* g : b->gens)
            if (g->Online()) (g->fAvrable ? avr : other) = true;
    if (!avr) return 0;
    return other ? 2 : 1;
}

void TBus::GenRegGroupSetAVRAble(bool value) {
    if (const auto* list = groupList())
        for (TBus* b : *list)
            for (TGen* g : b->gens)
                if (g->Online()) g->SetAVRAble(value);
}

void TBus::GenRegGroupChangeSetVolt(float newVolt) {
    if (!RegBusesAreValid) return;
    for (TBus* b : RegBuses)
        b->SetGenVoltSet(newVolt);
}

void TBus::GenRegGroupChangeSetVoltTol(float newVoltTol) {
    if (!RegBusesAreValid) return;
    for (TBus* b : RegBuses)
        b->SetGenVoltSetTol(newVoltTol);
}

bool TBus::CanBeRegGroupMaster() {
    return getTotalRMPCT(true, nullptr) > 0 || allocationType() == kVarAllocMinMaxRange;
}

void TBus::GenRegGroupSetMasterBus() {
    TBus* master = nullptr;
    for (TBus* b : RegBuses) {
        if (b->PVGen_Old() && b->CanBeRegGroupMaster() && (!master || b == this)) {
            if (master) master->fRegSlave = true;
            master = b;
            b->fRegSlave = false;
        } else {
            b->fRegSlave = true;
        }
    }
    if (!master) return;
    GenRegGroupChangeSetVolt(master->GenVoltSet());
    GenRegGroupChangeSetVoltTol(master->GetVoltSetTolerance());
}

void TBus::BuildRegulationGroups(TPowerSystem& ps, bool includeGensOffAVR) {
    const int32_t n = ps.BusCount();
    std::vector<bool> stayOut(static_cast<std::size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        TBus* b = ps.BusAt(i);
        b->RegBuses.clear();
        b->fRegSlave = false;
        b->RegHead = nullptr;
        b->RegBusesAreValid = true;
        stayOut[static_cast<std::size_t>(i)] = b->HasAGenOnLineDropComp(false);
    }
    auto hasRange = [](const TBus* b) {
        double mx = 0, mn = 0;
        return std::fabs(b->GenVarRange(mx, mn, nullptr)) >= 1e-4;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < n; ++i) {
            TBus* b = ps.BusAt(i);
            if (stayOut[static_cast<std::size_t>(i)] || b->IsSlack() ||
                !b->IsViableRemoteRegulator())
                continue;
            for (TGen* g : b->gens) {
                TBus* r = g->RegBusUsed();
                if (!r) continue;
                r = r->zbrBus();
                if (!includeGensOffAVR && !(g->Online() && hasRange(b))) continue;
                // Remote regulators first; a bus regulating itself joins a
                // group that others already formed around it.
                if (pass == 0 ? r == b : (r != b || r->RegBuses.empty())) continue;
                r->GenRegGroupAdd(b);
                b->RegHead = r;
            }
        }
    for (int32_t i = 0; i < n; ++i) {
        TBus* b = ps.BusAt(i);
        if (!b->RegBuses.empty()) b->GenRegGroupSetMasterBus();
    }
}

// ---------------------------------------------------------------------------
// Quantities of one bus
// ---------------------------------------------------------------------------

double TBus::GenVarsNotOnAVR(const TDroopReactiveEquation* e, double& outside) const {
    double inside = 0.0;
    outside = 0.0;
    for (const TGen* g : gens) {
        if (!g->Online()) continue;
        if (!takesPart(g, e))
            outside += g->mvr;
        else if (!g->ONAVR())
            inside += g->mvr;
    }
    return inside;
}

double TBus::getTotalMaxMinVars(double& max, double& min, const TDroopReactiveEquation* e) {
    max = min = 0.0;
    if (GenNoVarRange()) return 0.0;
    for (const TGen* g : gens)
        if (g->Online() && g->fAvrable && g->ONAVR() && takesPart(g, e)) {
            max += g->PRIVATE_maxvar;
            min += g->PRIVATE_minvar;
        }
    return max - min;
}

float TBus::getTotalRMPCT(bool onlyAVR, const TDroopReactiveEquation* e) {
    if (GenNoVarRange()) return 0.0f;
    float sum = 0.0f;
    int count = 0;
    bool regulating = false;
    for (TGen* g : gens) {
        if (!takesPart(g, e)) continue;
        const bool wasSetOff = g->setoffAVR;
        const bool on = onAVRIgnoringSetOff(g);
        if (g->Online() && g->fAvrable && (!onlyAVR || on)) {
            sum += g->RMPCT(true, 1e-5f);
            ++count;
            if (!wasSetOff) regulating = true;
        }
    }
    if (onlyAVR && !regulating) return 0.0f;
    if (count == 0) return 0.0f;
    return allocationType() == kVarAllocSumRegPerc ? sum : sum / static_cast<float>(count);
}

void TBus::GenRegGroupVarsSharingIgnoreSetOffAVR(double& theMvar, double& theShare,
                                                 bool& allSetOffAVRAtHigh, bool& allSetOffAVRAtLow,
                                                 const TDroopReactiveEquation* e) {
    theMvar = theShare = 0.0;
    allSetOffAVRAtHigh = allSetOffAVRAtLow = false;
    if (GenNoVarRange()) return;
    allSetOffAVRAtHigh = allSetOffAVRAtLow = true;
    bool anyTakesPart = false;
    int count = 0;
    for (TGen* g : gens) {
        if (!takesPart(g, e)) continue;
        anyTakesPart = true;
        const bool wasSetOff = g->setoffAVR;
        if (!(g->Online() && g->fAvrable && onAVRIgnoringSetOff(g))) continue;
        if (!wasSetOff) {
            allSetOffAVRAtHigh = allSetOffAVRAtLow = false;
        } else {
            if (g->mvr > g->PRIVATE_maxvar - 1e-4f) allSetOffAVRAtLow = false;
            if (g->mvr < g->PRIVATE_minvar + 1e-4f) allSetOffAVRAtHigh = false;
        }
        theMvar += g->mvr;
        theShare += g->RMPCT(true, 1e-5f);
        ++count;
    }
    if (!anyTakesPart) allSetOffAVRAtHigh = allSetOffAVRAtLow = false;
    if (count >= 1 && allocationType() != kVarAllocSumRegPerc) theShare /= count;
}

bool TBus::GetVarMinMaxIgnoreSetOffAVR(double& theMvar, double& theQmax, double& theQmin) const {
    bool result = false;
    double setOffSum = 0.0, fixedSum = 0.0;
    for (TGen* g : gens) {
        if (!g->Online()) continue;
        const bool wasSetOff = g->setoffAVR;
        if (g->fAvrable && onAVRIgnoringSetOff(g)) {
            theQmax += g->PRIVATE_maxvar;
            theQmin += g->PRIVATE_minvar;
            if (!wasSetOff)
                result = true;
            else
                setOffSum += g->mvr;
        } else {
            fixedSum += g->mvr;
        }
    }
    if (result)
        theMvar += fixedSum;
    else
        theMvar -= setOffSum;
    return result;
}

void TBus::MakeSureVToleranceNotTooBig(double& localVTol, double theQrange) {
    if (theQrange <= 0.0) {
        localVTol = 0.0;
        return;
    }
    if (2.0 * localVTol / theQrange > 10.0) localVTol = 5.0 * theQrange;
}

// ---------------------------------------------------------------------------
// Quantities of a group
// ---------------------------------------------------------------------------

double TBus::GenRegGroupVars() const {
    double s = 0.0;
    for (const TBus* b : RegBuses)
        s += b->SumGenMVR(false, true);
    return s;
}

double TBus::GenRegGroupVarRange(double& max, double& min, const TDroopReactiveEquation* e) {
    max = min = 0.0;
    for (TBus* b : RegBuses) {
        double mx = 0.0, mn = 0.0;
        b->getTotalMaxMinVars(mx, mn, e);
        max += mx;
        min += mn;
    }
    return max - min;
}

double TBus::GenRegGroupTotalRMPCT(const TDroopReactiveEquation* e) {
    double s = 0.0;
    for (TBus* b : RegBuses)
        s += b->getTotalRMPCT(true, e);
    return s;
}

double TBus::GenRegGroupVarShare(TBus* bus, const TDroopReactiveEquation* e) {
    const double total = GenRegGroupTotalRMPCT(e);
    if (!(total > 0.0) || !bus->PVGen_Old()) return 0.0;
    return bus->getTotalRMPCT(true, e) / total;
}

double TBus::GenRegGroupCalVarOutput(const TYbusView& ybus, const TDroopReactiveEquation* e) const {
    double result = 0.0;
    for (const TBus* b : RegBuses) {
        double outside = 0.0;
        if (e == nullptr) {
            double p = 0.0, q = 0.0;
            b->GenCalcOutputPrivate(b->fybspos, 2, false, ybus, p, q);
            const double notOn = b->GenVarsNotOnAVR(e, outside);
            result += q - outside - notOn;
        } else if (b->zbrBus() == this) {
            result -= b->GenVarsNotOnAVR(e, outside);
        }
    }
    return result;
}

double TBus::VarInjectionAtSlave(const TYbusView& ybus) {
    TBus* r = RegHead;
    if (!r) return 0.0;
    const TDroopReactiveEquation* e = nullptr;
    double total = 0.0;
    if (allocationType() == kVarAllocMinMaxRange) {
        double mx = 0.0, mn = 0.0, gmx = 0.0, gmn = 0.0;
        const double own = getTotalMaxMinVars(mx, mn, e);
        const double groupRange = r->GenRegGroupVarRange(gmx, gmn, e);
        total += mn;
        if (groupRange != 0.0)
            total += (r->GenRegGroupCalVarOutput(ybus, e) - gmn) * own / groupRange;
    } else {
        total += r->GenRegGroupVarShare(this, e) * r->GenRegGroupCalVarOutput(ybus, e);
    }
    double outside = 0.0;
    total += GenVarsNotOnAVR(e, outside);
    return total + outside;
}

// A group without var range gives no share (the division has no meaning).
double TBus::IncrementalVarInjectionAtSlave(TBus* theBus, const TDroopReactiveEquation* e) {
    if (allocationType() == kVarAllocMinMaxRange) {
        double mx = 0.0, mn = 0.0, gmx = 0.0, gmn = 0.0;
        const double groupRange = GenRegGroupVarRange(gmx, gmn, e);
        if (groupRange == 0.0) return 0.0;
        return theBus->getTotalMaxMinVars(mx, mn, e) / groupRange;
    }
    return GenRegGroupVarShare(theBus, e);
}

double TBus::VarInjectionAtMasterTolerance(double qMisAtMaster, double localVTol,
                                           const TYbusView& ybus) const {
    double theMvar = 0.0, theQmax = 0.0, theQmin = 0.0, v = fvolt;
    if (const auto* list = groupList()) {
        bool regulating = false;
        for (const TBus* b : *list) {
            if (!b->GetVarMinMaxIgnoreSetOffAVR(theMvar, theQmax, theQmin)) continue;
            regulating = true;
            if (b != this) {
                qMisAtMaster -= b->BLMvr(false);
                qMisAtMaster -= reactiveFlowOut(b, ybus);
            }
        }
        if (!regulating) {
            GetVarMinMaxIgnoreSetOffAVR(theMvar, theQmax, theQmin);
            return qMisAtMaster + theMvar;
        }
        const TBus* reg = TheGenRegBus(false);
        v = reg ? reg->fvolt : fvolt;
    } else {
        if (!GetVarMinMaxIgnoreSetOffAVR(theMvar, theQmax, theQmin)) return qMisAtMaster + theMvar;
    }
    MakeSureVToleranceNotTooBig(localVTol, std::fabs(theQmax - theQmin));
    if (theQmin == theQmax) return v - GenVoltSet();
    return v - GenVoltSet() + localVTol +
           2.0 * localVTol / (theQmin - theQmax) * (theQmax + qMisAtMaster + theMvar);
}

// ---------------------------------------------------------------------------
// Checks after a solution
// ---------------------------------------------------------------------------

bool TBus::GenRegGroupPV(int outputLevel, bool changeValues) {
    if (GenRegGroupAVRAble() == 0) return false;
    const auto* list = groupList();
    bool result = false, someAtMax = false, someAtMin = false;
    for (const TBus* b : *list) {
        if (b->PVGen_Old())
            result = true;
        else if (b->GenAtVarLimit(true))
            someAtMax = true;
        else if (b->GenAtVarLimit(false))
            someAtMin = true;
    }
    if (!changeValues) return result;
    if (someAtMax) result = someAtMin || result;
    if (!result) return false;
    for (TBus* b : *list) {
        if (outputLevel > 0 && !b->PVGen_Old() && !SimSolutionDefaults().SuppressGenMVARMessages)
            logGenMvar(GetLOGCaption("Globals", "VmS_Log_Gensatbusbackingoffvarlimits:1") +
                       busText(b) +
                       GetLOGCaption("Globals", "VmS_Log_Gensatbusbackingoffvarlimits:2"));
        b->SetSetOffAVR(false, false);
    }
    return true;
}

bool TBus::GenRegGroupRevaluateSetOffAVR(std::vector<TVarShareRecord>& tempVarShareList,
                                         bool doLogMessages) {
    const auto* list = groupList();
    if (!list || IsSlack()) return false;
    const TDroopReactiveEquation* e = nullptr;
    const double tol = SimSolutionDefaults().ConvergenceTol;
    bool result = false;
    // Survey of the group.
    bool anyOnAVR = false, anySetOff = false, noneAtMax = true, noneAtMin = true;
    double vset = 0.0, v = 0.0, vtol = 0.0;
    for (const TBus* b : *list) {
        if (b->fstatus == 0) continue;
        bool hasOnline = false;
        for (const TGen* g : b->gens) {
            if (!g->Online() || !takesPart(g, e)) continue;
            hasOnline = true;
            if (g->ONAVR()) anyOnAVR = true;
            if (g->setoffAVR) {
                anySetOff = true;
                if (g->mvr > g->PRIVATE_maxvar - 1e-4f) noneAtMax = false;
                if (g->mvr < g->PRIVATE_minvar + 1e-4f) noneAtMin = false;
            }
        }
        if (hasOnline && (!b->fRegSlave || !(vtol > 0.0))) {
            vset = b->GenVoltSet();
            const TBus* reg = b->TheGenRegBus(false);
            v = reg ? reg->fvolt : b->fvolt;
            vtol = b->GetVoltSetTolerance();
        }
    }
    auto backOnAVR = [&](TBus* b, bool atHigh) {
        for (TGen* g : b->gens)
            if (g->Online() && takesPart(g, e)) g->setoffAVR = false;
        if (doLogMessages)
            logGenMvar(busText(b) + " has backed off var limit" + (atHigh ? " max" : " min"));
    };
    if (anySetOff && anyOnAVR) {
        tempVarShareList.clear();
        double sumShare = 0.0, sumMvar = 0.0;
        int nHigh = 0, nLow = 0;
        for (TBus* b : *list) {
            TVarShareRecord r;
            r.MyBus = b;
            b->GenRegGroupVarsSharingIgnoreSetOffAVR(r.Mvar, r.Share, r.AllSetOffAVRAtHigh,
                                                     r.AllSetOffAVRAtLow, e);
            sumShare += r.Share;
            sumMvar += r.Mvar;
            nHigh += r.AllSetOffAVRAtHigh ? 1 : 0;
            nLow += r.AllSetOffAVRAtLow ? 1 : 0;
            tempVarShareList.push_back(r);
        }
        if ((nHigh > 0) == (nLow > 0)) return false;
        const bool high = nHigh > 0;
        int number = high ? nHigh : nLow;
        auto flagged = [&](const TVarShareRecord& r) {
            return high ? r.AllSetOffAVRAtHigh : r.AllSetOffAVRAtLow;
        };
        auto fairOf = [&](const TVarShareRecord& r) {
            return sumShare != 0.0 ? sumMvar * r.Share / sumShare : 0.0;
        };
        // Leave out, one at a time, the held bus furthest from its fair share
        // in the direction of its limit.
        while (number > 1) {
            int pick = -1;
            double best = 0.0;
            for (std::size_t i = 0; i < tempVarShareList.size(); ++i) {
                const TVarShareRecord& r = tempVarShareList[i];
                if (!flagged(r)) continue;
                const double fair = fairOf(r);
                const double ratio = std::fabs(fair) < 1e-6 ? 1.0 : r.Mvar / fair;
                if (high ? (ratio < 1.0 && (pick < 0 || ratio < best))
                         : (ratio > 1.0 && (pick < 0 || ratio > best))) {
                    pick = static_cast<int>(i);
                    best = ratio;
                }
            }
            if (pick < 0) {
                tempVarShareList.clear();
                number = 0;
                break;
            }
            sumShare -= tempVarShareList[static_cast<std::size_t>(pick)].Share;
            sumMvar -= tempVarShareList[static_cast<std::size_t>(pick)].Mvar;
            tempVarShareList.erase(tempVarShareList.begin() + pick);
            --number;
        }
        for (const TVarShareRecord& r : tempVarShareList) {
            if (!flagged(r)) continue;
            const double fair = fairOf(r);
            if ((high && r.Mvar - tol > fair) || (!high && fair > r.Mvar + tol)) {
                backOnAVR(r.MyBus, high);
                result = true;
            }
        }
        return result;
    }
    if (vtol > 0.0 && !anyOnAVR && anySetOff) {
        if (noneAtMin)
            result = v > vset - vtol + 1e-6;
        else if (noneAtMax)
            result = v < vset + vtol - 1e-6;
        if (result)
            for (TBus* b : *list)
                if (b->fstatus != 0) backOnAVR(b, noneAtMin);
    }
    return result;
}

bool TBus::GenRegGroupCheckSolutionIntegrity() {
    if (!GenRegGroupPV(0, false)) return false;
    const TDroopReactiveEquation* e = nullptr;
    struct Candidate {
        TBus* bus;
        double mvar, qmax, qmin;
    };
    std::vector<Candidate> candidates;
    double sumMvar = 0.0, sumR = 0.0;
    const TBus* cluster = zbrBus();
    auto counts = [&](const TGen* g) {
        const TBus* r = g->RegBusUsed();
        return takesPart(g, e) && r && r->zbrBus() == cluster && g->Online() && g->fAvrable &&
               g->RMPCT(true, 0.0f) != 0.0f;
    };
    for (TBus* b : RegBuses) {
        if (!b->IsViableRemoteRegulator() || b->GenNoVarRange()) continue;
        Candidate c{b, 0.0, 0.0, 0.0};
        int n = 0;
        bool allSetOff = true;
        for (const TGen* g : b->gens) {
            if (!counts(g)) continue;
            ++n;
            c.mvar += g->mvr;
            c.qmax += g->PRIVATE_maxvar;
            c.qmin += g->PRIVATE_minvar;
            if (!g->setoffAVR) allSetOff = false;
        }
        if (n == 0) continue;
        sumMvar += c.mvar;
        sumR += b->getTotalRMPCT(false, e);
        if (allSetOff) candidates.push_back(c);
    }
    while (!candidates.empty()) {
        int pick = -1;
        double bestDist = 0.0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            const double p = c.bus->getTotalRMPCT(false, e);
            const double target = sumR != 0.0 ? p / sumR * sumMvar : 0.0;
            double dist;
            if (target >= c.qmax)
                dist = std::fabs(target - c.qmax);
            else if (target <= c.qmin)
                dist = std::fabs(target - c.qmin);
            else
                continue;
            if (pick < 0 || dist > bestDist || bestDist == 0.0) {
                pick = static_cast<int>(i);
                bestDist = dist;
            }
        }
        if (pick < 0) break;
        const Candidate& c = candidates[static_cast<std::size_t>(pick)];
        sumMvar -= c.mvar;
        sumR -= c.bus->getTotalRMPCT(false, e);
        candidates.erase(candidates.begin() + pick);
    }
    if (candidates.empty()) return false;
    for (const Candidate& c : candidates)
        for (TGen* g : c.bus->gens)
            if (takesPart(g, e) && g->setoffAVR) g->setoffAVR = false;
    return true;
}

}  // namespace kx
