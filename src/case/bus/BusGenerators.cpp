// Generators at a bus: the list, the classification of the bus as PV, PQ,
// remotely regulated or slack, the per-bus sums, the generation the network
// requires at a PV or slack bus and its sharing among the generators.
#include <algorithm>
#include <cmath>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Connection.hpp"
#include "case/topology/Island.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/Captions.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/SimAppRecords.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {

namespace {

// Where x lies between smin and smax as a fraction d in [0, 1], and what
// lies beyond the range (negative below it); an empty range puts all of x
// above smax into the excess.
void positionInRange(double x, double smin, double smax, double& d, double& excess) {
    const double range = smax - smin;
    d = 0.0;
    excess = 0.0;
    if (range != 0) {
        d = (x - smin) / range;
        if (d > 1) {
            excess = (d - 1) * range;
            d = 1;
        } else if (d < 0) {
            excess = d * range;
            d = 0;
        }
    } else {
        excess = x - smax;
    }
}

double mvaBaseDisplay(const TPowerSystem* ps) {
    return ps ? ps->SystemMVABaseInDisplayUnits() : SystemMVABaseInDisplayUnits();
}
}  // namespace

KX_VM_CLASS_DEFINE(TGen, TPSElement)

int GenVarLimitOscillationLimit = 5;

namespace {
// Generator ids compare trimmed and upper-cased, byte by byte.
std::string genKey(const std::string& id) {
    std::size_t b = id.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return textutil::upper(id.substr(b, id.find_last_not_of(' ') - b + 1));
}

int allocationType() {
    return SimSolutionDefaults().RemoteRegVarAllocationType;
}
}  // namespace

// ---------------------------------------------------------------------------
// The generator stand-in
// ---------------------------------------------------------------------------

bool TGen::Online() const {
    return (!pBus || pBus->fstatus == 1) && fGstatus == 1;
}

bool TGen::Online(bool alsoIncludeFastStart) const {
    return Online() || (alsoIncludeFastStart && fOPFFastStart);
}

bool TGen::ONAVR() const {
    const TPowerSystem* ps = pBus ? pBus->BusPS : nullptr;
    return (fAvrable || (pBus && pBus->IsSlack())) && !setoffAVR && Online() &&
           (!pBus || pBus->IsViableRemoteRegulator() || GenIsOnLineDropCompVoltageControl()) &&
           !(ps && ps->POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE);
}

float TGen::RMPCT(bool zeroForSlack, float minimum) const {
    if (zeroForSlack && pBus && pBus->IsSlack()) return 0.0f;
    return RMPCT(minimum);
}

namespace {
double zbrThreshold() {
    return TSimSolutionOptions::getZBRThreshold();
}
}  // namespace

TBus* TGen::RegBusUsed() const {
    if (UseLineDropComp == TGenLineDropCompStatus::gldcsYes && pBus && !pBus->IsSlack()) {
        const double thr = zbrThreshold() * 1.0001;
        if (std::fabs(RLineDropComp) <= thr && std::fabs(XLineDropComp) <= thr) return pBus;
    }
    return fRegBusSpecified ? fRegBusSpecified : pBus;
}

void TGen::SetAVRAble(bool value) {
    if (value != fAvrable && pBus && pBus->RegHead) pBus->RegHead->RegBusesAreValid = false;
    fAvrable = value;
    if (!value) setoffAVR = false;
}

double TGen::TermMW() const {
    const TPowerSystem* ps = pBus ? pBus->BusPS : nullptr;
    return ps && ps->GenImbalanceAsAcceleratingPower ? MWRef - mwaccel : MWRef;
}

double TGen::ChangeMWRef(double delmw, int enforcement, double delminutes, bool enforceSlack) {
    bool slackHit = false, otherHit = false;
    return ChangeMWRefWithSlackLimitEnforced(delmw, enforcement, delminutes, enforceSlack, slackHit,
                                             otherHit);
}

double TGen::ChangeMWRefWithSlackLimitEnforced(double delmw, int enforcement, double /*delminutes*/,
                                               bool enforceSlack, bool& didEnforceSlackLimit,
                                               bool& didEnforceNonSlackLimit) {
    const double old = MWRef;
    MWRef += delmw;
    const bool atSlack = pBus && pBus->IsSlack();
    bool clamp = enforcement == gmleLimits;
    if (enforcement == gmleCheck) clamp = GetShouldEnforceMWLimits() && (!atSlack || enforceSlack);
    if (clamp) {
        double limited =
            std::clamp(MWRef, static_cast<double>(MinMW),
                       std::max(static_cast<double>(MinMW), static_cast<double>(MaxMW)));
        if (limited != MWRef) {
            (atSlack ? didEnforceSlackLimit : didEnforceNonSlackLimit) = true;
            MWRef = limited;
        }
    }
    return MWRef - old;
}

bool TGen::GetShouldEnforceMWLimits() const {
    return pBus && fEnforceMWLimits && SimSolutionDefaults().EnforceGenLimits;
}

float TGen::GetParFac(double delmw) const {
    if (GetShouldEnforceMWLimits()) {
        const float mw = static_cast<float>(TermMW());
        if ((mw == MaxMW && delmw > 0) || (mw == MinMW && delmw < 0)) return 0.0f;
    }
    return parfac;
}

void TGen::ChangeVoltSet(float newVoltSet) {
    if (!(newVoltSet > 0.0f)) return;
    PRIVATE_voltset = newVoltSet;
    if (pBus && pBus->IsSlack()) pBus->SetVoltP(newVoltSet, pBus->fangle);
}

bool TGen::GenIsOnLineDropCompVoltageControl() const {
    if (!pBus || pBus->IsSlack() || UseLineDropComp != TGenLineDropCompStatus::gldcsYes)
        return false;
    const double thr = zbrThreshold() * 1.0001;
    return std::fabs(RLineDropComp) > thr || std::fabs(XLineDropComp) > thr;
}

void TGen::SetXLineDropComp(float x) {
    if (std::fabs(x) < 1e-4f) x = x < 0 ? -1e-4f : 1e-4f;
    if (!pBus) {
        XLineDropComp = x;
        return;
    }
    for (TGen* g : pBus->gens)
        g->XLineDropComp = x;
}

void TGen::FixVarLimOscillations() {
    if (OscCnt < 255) ++OscCnt;
    if (OscCnt >= GenVarLimitOscillationLimit && SimSolutionDefaults().PreventOscillations &&
        fAvrable) {
        AddToMessageLog(
            GetLOGCaption("Globals",
                          "VmS_Log_VarenforcementatappearstobeoscillatingTheunitwillb:1") +
            whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
            GetLOGCaption("Globals",
                          "VmS_Log_VarenforcementatappearstobeoscillatingTheunitwillb:2"));
        SetAVRAble(false);
    }
}

void TGen::InitializeSetOffAVR() {
    if (!Online() || !fAvrable || mvr == 0.0f) return;
    if (mvr >= PRIVATE_maxvar - 1e-4f) {
        setoffAVR = true;
        mvr = PRIVATE_maxvar;
    } else if (mvr <= PRIVATE_minvar + 1e-4f) {
        setoffAVR = true;
        mvr = PRIVATE_minvar;
    }
}

double TGen::MVRReserves(int direction) const {
    if (!Online()) return 0.0;
    return direction > 0 ? PRIVATE_maxvar - mvr : mvr - PRIVATE_minvar;
}

double TGen::GenMvarPercent(double mvar, double minMvar, double maxMvar) {
    if (!(maxMvar - minMvar > 0)) return 0.0;
    if (maxMvar > 0 && minMvar < 0)
        return mvar >= 0 ? 100.0 * mvar / maxMvar : 100.0 * -mvar / minMvar;
    return 100.0 * (mvar - minMvar) / (maxMvar - minMvar);
}

double TGen::GenMWPercent(double mw, double minMW, double maxMW) {
    return GenMvarPercent(mw, minMW, maxMW);
}

// ---------------------------------------------------------------------------
// List maintenance and lookup
// ---------------------------------------------------------------------------

void TBus::AddGen(TGen* gen) {
    const std::string key = genKey(gen->fID);
    auto it = std::find_if(gens.begin(), gens.end(),
                           [&](const TGen* g) { return genKey(g->fID) >= key; });
    if (it != gens.end() && genKey((*it)->fID) == key) return;
    gens.insert(it, gen);
    if (fMyCat == kBusCatLoad) fMyCat = kBusCatGen;
}

TGen* TBus::RemoveGen(const std::string& id) {
    const std::string key = genKey(id);
    auto it = std::find_if(gens.begin(), gens.end(),
                           [&](const TGen* g) { return genKey(g->fID) == key; });
    if (it == gens.end()) return nullptr;
    TGen* g = *it;
    gens.erase(it);
    if (gens.empty() && fMyCat == kBusCatGen) fMyCat = kBusCatLoad;
    return g;
}

TGen* TBus::FindGen(const std::string& id) const {
    const std::string key = genKey(id);
    for (TGen* g : gens)
        if (!g->HideGenInGUI() && genKey(g->fID) == key) return g;
    return nullptr;
}

TGen* TBus::FindGensIncludingFakeGens(const std::string& id) const {
    const std::string key = genKey(id);
    for (TGen* g : gens)
        if (genKey(g->fID) == key) return g;
    return nullptr;
}

TGen* TBus::FindGenOrFirst(const std::string& id) const {
    if (TGen* g = FindGen(id)) return g;
    return gens.empty() ? nullptr : gens.front();
}

TGen* TBus::FindGenAllowDefault(const std::string& id) const {
    if (genKey(id).empty()) return gens.empty() ? nullptr : gens.front();
    return FindGensIncludingFakeGens(id);
}

// "1" to "99" in turn; when every one is taken the result is empty.
std::string TBus::FindFreeGenID() const {
    for (int i = 1; i <= 99; ++i) {
        std::string id = std::to_string(i);
        if (!FindGen(id)) return id;
    }
    return {};
}

std::string TBus::GenNextID(const std::string& defaultID) const {
    if (!FindGen(defaultID)) return defaultID;
    const std::string key = genKey(defaultID);
    std::string best;
    for (TGen* g : gens) {
        const std::string k = genKey(g->fID);
        if (k > key && k > best) best = k;
    }
    if (best.empty()) best = defaultID;
    std::string next = StringClass::GoToNextCircuitID(best, 2);
    return std::string(next.size() < 2 ? 2 - next.size() : 0, ' ') + next;
}

TGen* TBus::OnlineGen(bool alsoIncludeFastStart) const {
    for (TGen* g : gens)
        if (g->Online(alsoIncludeFastStart)) return g;
    return nullptr;
}

void TBus::TurnOnOffGens(uint8_t tstatus) {
    for (TGen* g : gens)
        g->ChangeStatus(tstatus > 0);
}

// ---------------------------------------------------------------------------
// Counts and tests
// ---------------------------------------------------------------------------

int32_t TBus::GenNumberOnline(bool alsoIncludeFastStart) const {
    return static_cast<int32_t>(std::count_if(
        gens.begin(), gens.end(), [&](const TGen* g) { return g->Online(alsoIncludeFastStart); }));
}

int32_t TBus::GenNumberAGCAble(bool alsoIncludeFastStart) const {
    return static_cast<int32_t>(std::count_if(gens.begin(), gens.end(), [&](const TGen* g) {
        return g->Online(alsoIncludeFastStart) && g->fAGCable;
    }));
}

int32_t TBus::GenCount(bool includeHideGenInGUI) const {
    return static_cast<int32_t>(std::count_if(gens.begin(), gens.end(), [&](const TGen* g) {
        return includeHideGenInGUI || !g->HideGenInGUI();
    }));
}

bool TBus::HasAConnectedGen() const {
    return std::any_of(gens.begin(), gens.end(),
                       [](const TGen* g) { return !g->HideGenInGUI() && g->fGstatus == 1; });
}

bool TBus::GenAvrable() const {
    return std::any_of(gens.begin(), gens.end(),
                       [](const TGen* g) { return g->Online() && g->fAvrable; });
}

namespace {
bool takesPart(const TGen* g, const TDroopReactiveEquation* e) {
    return e == nullptr || g->fMyDroopReactiveEquation == e;
}
}  // namespace

bool TBus::HasGenOnAVR(const TDroopReactiveEquation* e) const {
    if (fstatus == 0) return false;
    return std::any_of(gens.begin(), gens.end(),
                       [&](const TGen* g) { return takesPart(g, e) && g->ONAVR(); });
}

TGen* TBus::PVGen_Old() const {
    if (fstatus == 0 || IsDead()) return nullptr;
    TGen* last = nullptr;
    for (TGen* g : gens)
        if (g->ONAVR()) last = g;
    return last;
}

TSwitchedSHunt* TBus::PVSS(bool includeOutOfRange) const {
    for (const auto& s : shunts_) {
        bool inRange = false;
        if (s->ContinuousVoltageControl(inRange) && (inRange || includeOutOfRange)) return s.get();
    }
    return nullptr;
}

bool TBus::HasGensOnAVR() const {
    return PVGen_Old() != nullptr || PVSS(false) != nullptr;
}

bool TBus::GenLocalReg() const {
    if (PVGen_Old() && (!RegHead || RegHead == this)) return true;
    const TSwitchedSHunt* s = PVSS(false);
    return s && s->RegBusOrOwn() == this;
}

// ---------------------------------------------------------------------------
// Regulated bus and set point
// ---------------------------------------------------------------------------

TBus* TBus::TheGenRegBus(bool ignoreZBRs, bool& onlineOrWillBe, TGen*& gen) const {
    onlineOrWillBe = false;
    gen = nullptr;
    TBus* self = const_cast<TBus*>(this);
    if (fMyCat == kBusCatSlack) return self;
    TBus* result = nullptr;
    int best = -1;
    for (TGen* g : gens) {
        const bool c = g->Online();
        const int rank = (c ? 2 : 0) + (g->fAvrable ? 1 : 0);
        TBus* reg = g->RegBusUsed();
        if (reg && !ignoreZBRs) reg = reg->zbrBus();
        if (rank > best) {
            best = rank;
            result = reg;
            onlineOrWillBe = c;
            gen = g;
        } else if (rank == best && result != self && reg == self) {
            result = self;
            onlineOrWillBe = c;
            gen = g;
        }
        if (best == 3 && result == self) break;
    }
    return result;
}

TBus* TBus::TheGenRegBus(bool ignoreZBRs) const {
    bool online = false;
    TGen* g = nullptr;
    return TheGenRegBus(ignoreZBRs, online, g);
}

TBus* TBus::PVRegBus(bool ignoreZBRs) const {
    if (PVGen_Old()) return TheGenRegBus(false);
    const TSwitchedSHunt* s = PVSS(false);
    if (!s) return nullptr;
    TBus* r = s->RegBusOrOwn();
    return ignoreZBRs || !r ? r : r->zbrBus();
}

TBus* TBus::PVRegBusIgnoreAVR(bool ignoreZBRs) const {
    if (HasGens()) return TheGenRegBus(ignoreZBRs);
    const TSwitchedSHunt* s = PVSS(true);
    if (!s) return nullptr;
    TBus* r = s->RegBusOrOwn();
    return ignoreZBRs || !r ? r : r->zbrBus();
}

float TBus::PVBusVoltSet() const {
    if (const TGen* g = PVGen_Old()) return g->PRIVATE_voltset;
    if (const TSwitchedSHunt* s = PVSS(false)) return s->getVdesired(true);
    return 0.0f;
}

float TBus::GenVoltSet() const {
    const TGen* pick = nullptr;
    for (const TGen* g : gens)
        if (g->Online() && g->ONAVR()) pick = g;
    if (!pick)
        for (const TGen* g : gens)
            if (g->Online()) {
                pick = g;
                break;
            }
    return pick ? pick->PRIVATE_voltset : 1.0f;
}

const std::vector<TBus*>* TBus::groupList() const {
    if (!RegBuses.empty()) return &RegBuses;
    if (RegHead && !RegHead->RegBuses.empty()) return &RegHead->RegBuses;
    return nullptr;
}

float TBus::GetVoltSetTolerance() const {
    if (IsSlack()) return 0.0f;
    const TBus* src = this;
    if (const std::vector<TBus*>* list = groupList()) {
        src = list->front();
        for (const TBus* b : *list)
            if (!b->fRegSlave) {
                src = b;
                break;
            }
    }
    const TGen* pick = nullptr;
    for (const TGen* g : src->gens)
        if (g->Online() && g->ONAVR()) pick = g;
    if (!pick)
        for (const TGen* g : src->gens)
            if (g->Online()) {
                pick = g;
                break;
            }
    const float tol = pick ? std::fabs(pick->PRIVATE_VoltSetTol) : 0.0f;
    return tol < 1e-5f ? 0.0f : tol;
}

void TBus::SetGenVoltSet(float newVolt) {
    for (TGen* g : gens)
        g->ChangeVoltSet(newVolt);
}

void TBus::SetGenVoltSetTol(float newVoltTol) {
    for (TGen* g : gens)
        g->PRIVATE_VoltSetTol = newVoltTol;
}

int16_t TBus::BaseCat() const {
    if (pIsland && pIsland->slack == this) return pIsland->forgslackbuscat;
    return fMyCat;
}

uint8_t TBus::ReactiveEquationType() const {
    if (fstatus == 0) return 0;
    if (fMyCat == kBusCatSlack) return 5;
    if (NotPVBus() || fRegSlave || HasAGenOnLineDropComp(false)) return 1;
    if (const TSwitchedSHunt* s = PVSS(false))
        return s->fRegBus == nullptr || s->fRegBus == this ? 3 : 4;
    return TheGenRegBus(false) == this ? 3 : 4;
}

std::string TBus::ReactiveEquationTypeString(uint8_t type) {
    switch (type) {
        case 0:
            return "Dead";
        case 1:
            return "PQ Bus";
        case 3:
            return "PV Bus";
        case 4:
            return "Remotely Regulated";
        case 5:
            return "Slack Bus";
    }
    return {};
}

// ---------------------------------------------------------------------------
// Sums
// ---------------------------------------------------------------------------

double TBus::SumGenMW(bool includeHideGenInGUI) const {
    double s = 0;
    for (const TGen* g : gens)
        if (g->Online() && (includeHideGenInGUI || !g->HideGenInGUI())) s += g->TermMW();
    return s;
}

double TBus::SumGenMWinMW(bool includeHideGenInGUI) const {
    return SumGenMW(includeHideGenInGUI) * mvaBaseDisplay(BusPS);
}

double TBus::SumGenMWref(bool includeHideGenInGUI) const {
    double s = 0;
    for (const TGen* g : gens)
        if (includeHideGenInGUI || !g->HideGenInGUI()) s += g->MWRef;
    return s;
}

double TBus::SumGenMVR(bool includeNonAVRAble, bool includeHideGenInGUI) const {
    double s = 0;
    for (const TGen* g : gens)
        if (g->Online() && (includeNonAVRAble || g->fAvrable) &&
            (includeHideGenInGUI || !g->HideGenInGUI()))
            s += g->mvr;
    return s;
}

double TBus::SumGenMVRinMVR(bool includeHideGenInGUI) const {
    return SumGenMVR(true, includeHideGenInGUI) * mvaBaseDisplay(BusPS);
}

double TBus::SumGenMVRRef(bool includeHideGenInGUI) const {
    double s = 0;
    for (const TGen* g : gens)
        if (includeHideGenInGUI || !g->HideGenInGUI()) s += g->mvr;
    return s;
}

double TBus::GenParFac(bool includeOffLine, bool onlyAGCAble) const {
    double s = 0;
    for (const TGen* g : gens)
        if ((includeOffLine || g->Online()) && (!onlyAGCAble || g->fAGCable)) s += g->parfac;
    return s;
}

float TBus::TrainerGenInertia() const {
    float s = 0;
    for (const TGen* g : gens)
        s += g->fTrainerInertia;
    return s;
}

void TBus::GenMVRReserves(double& posReserves, double& negReserves) const {
    posReserves = negReserves = 0;
    for (const TGen* g : gens)
        if (g->Online()) {
            posReserves += g->MVRReserves(1);
            negReserves += g->MVRReserves(-1);
        }
}

void TBus::GenMaxMinMW(double& maxMW, double& minMW, bool& allMWLimits) const {
    maxMW = minMW = 0;
    allMWLimits = true;
    for (const TGen* g : gens) {
        if (!g->Online()) continue;
        maxMW += g->GetMaxMW();
        minMW += g->GetMinMW();
        if (g->GetMaxMW() == 0.0f && g->GetMinMW() == 0.0f) allMWLimits = false;
    }
    if (maxMW == minMW) allMWLimits = false;
}

double TBus::GenMinMW(bool includeNegMW) const {
    double s = 0;
    for (const TGen* g : gens)
        if (g->Online() && (includeNegMW || g->GetMinMW() >= 0)) s += g->GetMinMW();
    return s;
}

double TBus::GenMaxMW(bool checkActual, bool onlyAGCAble) const {
    double s = 0;
    for (const TGen* g : gens) {
        if (!g->Online() || (onlyAGCAble && !g->fAGCable)) continue;
        double mx = g->GetMaxMW();
        if (checkActual && g->TermMW() > mx) mx = g->TermMW();
        s += mx;
    }
    return s;
}

double TBus::GetGenMaxMW(bool justOnline) const {
    double s = 0;
    for (const TGen* g : gens)
        if (!justOnline || g->Online()) s += g->GetMaxMW();
    return s;
}

double TBus::GetGenMinMW(bool justOnline) const {
    double s = 0;
    for (const TGen* g : gens)
        if (!justOnline || g->Online()) s += g->GetMinMW();
    return s;
}

double TBus::GetGenMaxMVar(bool justOnline) const {
    double s = 0;
    for (const TGen* g : gens)
        if (!g->HideGenInGUI() && (!justOnline || g->Online())) s += g->PRIVATE_maxvar;
    return s;
}

double TBus::GetGenMinMvar(bool justOnline) const {
    double s = 0;
    for (const TGen* g : gens)
        if (!g->HideGenInGUI() && (!justOnline || g->Online())) s += g->PRIVATE_minvar;
    return s;
}

bool TBus::GenInfo(double& tmw, double& tmvr, double& tmaxvar, double& tminvar) const {
    tmw = tmvr = tmaxvar = tminvar = 0;
    bool any = false;
    for (const TGen* g : gens) {
        if (!g->Online()) continue;
        any = true;
        tmw += g->TermMW();
        tmvr += g->mvr;
        tmaxvar += g->PRIVATE_maxvar;
        tminvar += g->PRIVATE_minvar;
    }
    return any;
}

double TBus::GetGenMvarPercent() const {
    if (GenNumberOnline() == 0) return 0.0;
    return TGen::GenMvarPercent(SumGenMVR(true, true), GetGenMinMvar(true), GetGenMaxMVar(true));
}

double TBus::GetGenMWPercent() const {
    if (GenNumberOnline() == 0) return 0.0;
    return TGen::GenMWPercent(SumGenMW(true), GetGenMinMW(true), GetGenMaxMW(true));
}

// ---------------------------------------------------------------------------
// Changes of regulation state
// ---------------------------------------------------------------------------

void TBus::SetGensAsPV() {
    for (TGen* g : gens) {
        g->SetAVRAble(true);
        g->setoffAVR = false;
    }
}

void TBus::SetGensAsPQ(bool includeRemote) {
    for (TGen* g : gens)
        g->SetAVRAble(false);
    if (!includeRemote) return;
    for (TBus* b : RegBuses)
        for (TGen* g : b->gens)
            if (g->RegBusUsed() == this) g->SetAVRAble(false);
}

void TBus::SetBusAsPQ() {
    SetGensAsPQ(false);
    const TSimSolutionDefaults& o = SimSolutionDefaults();
    if (!((o.EnableSSControl || o.EnableSVCControl) && o.SSContPFInnerLoop)) return;
    for (const auto& s : shunts_)
        if ((s->fControlMode == 2 || s->fControlMode == 4) && s->fEnabledForControl)
            s->fAutoControl = TShuntControlType::sctNo;
}

void TBus::SetSetOffAVR(bool newStatus, bool resetMVR) {
    for (TGen* g : gens) {
        g->setoffAVR = newStatus;
        if (resetMVR && g->ONAVR()) g->mvr = 0.0f;
    }
}

// ---------------------------------------------------------------------------
// Generation required and its sharing
// ---------------------------------------------------------------------------

double TBus::GetTotalLineMWFlow(bool /*forDCPF*/) const {
    // The DC view: flow = (angle here - angle there) / x on closed AC lines.
    double sum = 0.0;
    for (const TConnection* c = conhd; c; c = c->next) {
        const TVmBranchDataObject* br = c->TheLine();
        if (!br || !br->FullyClosed() || !c->TheBus || br->PRIVATE_x == 0.0) continue;
        sum += (fangle - c->TheBus->fangle) / br->PRIVATE_x;
    }
    return sum;
}

void TBus::GenCalcOutputPrivate(int32_t buspos, int /*gtype*/, bool forDCPF, const TYbusView& ybus,
                                double& tmw, double& tmvr) const {
    if (forDCPF) {
        double shuntNom = fg;
        for (const auto& s : shunts_)
            if (s->fstatus == 1) shuntNom += s->PRIVATE_NomValueG;
        tmw = GetTotalLineMWFlow(true) + BLMW(true) + shuntNom;
        tmvr = 0.0;
        return;
    }
    double ir = 0.0, ii = 0.0;
    if (ybus.rows && ybus.buses && buspos >= 0 &&
        static_cast<std::size_t>(buspos) < ybus.rows->size()) {
        for (const TYbusEntry& y : (*ybus.rows)[static_cast<std::size_t>(buspos)]) {
            if (y.col < 0 || static_cast<std::size_t>(y.col) >= ybus.buses->size()) continue;
            const TBus* k = (*ybus.buses)[static_cast<std::size_t>(y.col)];
            if (!k) continue;
            ir += k->fe * y.G - k->ff * y.B;
            ii += k->ff * y.G + k->fe * y.B;
        }
    }
    tmw = BLMW(false) + fe * ir + ff * ii;
    tmvr = BLMvr(false) + ff * ir - fe * ii;
}

void TBus::GenCalcOutput(int32_t buspos, int gtype, bool forDCPF, const TYbusView& ybus) {
    if (GenNumberOnline() == 0) return;
    double tmw = 0.0, tmvr = 0.0;
    GenCalcOutputPrivate(buspos, gtype, forDCPF, ybus, tmw, tmvr);
    if (!forDCPF && (gtype == 2 || gtype == 4) && HasGens() && !IsSlack() && PVGen_Old())
        GenAllocateVars(tmvr, true);
    if (!((gtype == 3 || gtype == 4) && fMyCat >= kBusCatSlack)) return;
    if (IsSlack() && !forDCPF) SetGensAsPV();
    if (!PVGen_Old() && !forDCPF) {
        ShowMessageBoxOKTopMost(
            GetMSGCaption("Globals", "VmS_Msg_ErrorSlackBusnotonAutomaticVoltageRegulationContro"),
            "Error");
        return;
    }
    int n = 0, m = 0;
    for (const TGen* g : gens)
        if (g->Online()) {
            ++n;
            if (g->fAGCable) ++m;
        }
    if (m > 0)
        for (const TGen* g : gens)
            if (g->Online() && !g->fAGCable) tmw -= g->MWRef;
    bool economic = false;
    if (m > 1 && BusPS)
        if (const auto* a = BusPS->AreaGenControlOf(fareanum)) {
            auto isED = [](TAreaControl c) {
                return c == TAreaControl::acED || c == TAreaControl::acOPF;
            };
            economic = isED(a->ControlStatus) || isED(a->SAControlStatus);
        }
    if (economic) {
        for (const TGen* g : gens)
            if (g->Online() && g->fAGCable) tmw -= g->MWRef;
        for (TGen* g : gens)
            if (g->Online() && g->fAGCable) g->ChangeMWRef(tmw / m, gmleNone, -1.0, false);
    } else {
        std::vector<TGen*> share;
        for (TGen* g : gens)
            if (g->Online() && (m == 0 || g->fAGCable)) share.push_back(g);
        double smax = 0.0, smin = 0.0;
        for (const TGen* g : share) {
            smax += g->GetMaxMW();
            smin += g->GetMinMW();
        }
        const bool accel = BusPS && BusPS->GenImbalanceAsAcceleratingPower;
        for (TGen* g : share) {
            double s;
            if (smax > 0)
                s = smin <= 0      ? g->GetMaxMW() / smax
                    : smax == smin ? 1.0
                                   : (g->GetMaxMW() - g->GetMinMW()) / (smax - smin);
            else
                s = 1.0 / (m > 0 ? m : n);
            if (accel) {
                g->mwaccel = static_cast<float>(g->GetMechMW() - (tmw - smin) * s);
            } else {
                g->SetMWRef((tmw - smin) * s + g->GetMinMW());
                g->ChangeMWRef(0.0, gmleNone, -1.0, false);
            }
        }
    }
    GenAllocateVars(tmvr, true);
}

void TBus::GenAllocateVars(double tmvr, bool checkGenLineDropComp) {
    if (checkGenLineDropComp && GenLineDropCompSetMVAR()) return;
    int t = allocationType();
    // Without voltage-droop equations the sharing runs once for all the
    // generators of the bus.
    const TDroopReactiveEquation* e = nullptr;
    double x = tmvr, smax = 0.0, smin = 0.0, sr = 0.0;
    std::vector<TGen*> avr;
    for (TGen* g : gens) {
        if (!g->Online() || !takesPart(g, e)) continue;
        if (!g->fAvrable) {
            x -= g->mvr;
            continue;
        }
        avr.push_back(g);
        if (g->PRIVATE_maxvar >= g->PRIVATE_minvar) {
            smax += g->PRIVATE_maxvar;
            smin += g->PRIVATE_minvar;
            sr += g->RMPCT(false, 1e-5f);
            if (g->PRIVATE_minvar > 0 || g->PRIVATE_maxvar < 0) t = kVarAllocMinMaxRange;
        } else {
            const double mean = (static_cast<double>(g->PRIVATE_maxvar) + g->PRIVATE_minvar) / 2.0;
            smax += mean;
            smin += mean;
        }
    }
    const double n = static_cast<double>(avr.size());
    const double range = smax - smin;
    if (range < 0 || avr.empty()) return;
    double d = 0.0, excess = 0.0;
    positionInRange(x, smin, smax, d, excess);
    // Generators with crossed limits sit at their mean; sharing by
    // percentage gives the others what is left of x, so that the outputs add
    // up to what is required.
    double xShared = x;
    if (t != kVarAllocMinMaxRange)
        for (const TGen* g : avr)
            if (g->PRIVATE_maxvar < g->PRIVATE_minvar)
                xShared -=
                    (static_cast<double>(g->PRIVATE_maxvar) + g->PRIVATE_minvar) / 2.0 + excess / n;
    double residual = 0.0, freeR = 0.0;
    auto clampOut = [&](TGen* g) {
        if (g->mvr > g->PRIVATE_maxvar) {
            residual += static_cast<double>(g->mvr) - g->PRIVATE_maxvar;
            g->mvr = g->PRIVATE_maxvar;
        } else if (g->mvr < g->PRIVATE_minvar) {
            residual += static_cast<double>(g->mvr) - g->PRIVATE_minvar;
            g->mvr = g->PRIVATE_minvar;
        } else {
            freeR += g->RMPCT(false, 1e-5f);
        }
    };
    for (TGen* g : avr) {
        g->setoffAVR = false;
        const double mx = g->PRIVATE_maxvar, mn = g->PRIVATE_minvar;
        if (mx < mn) {
            g->mvr = static_cast<float>((mx + mn) / 2.0 + excess / n);
        } else if (d == 0) {
            g->mvr = static_cast<float>(mn + excess / n);
        } else if (d == 1) {
            g->mvr = static_cast<float>(mx + excess / n);
        } else if (t == kVarAllocMinMaxRange) {
            g->mvr = static_cast<float>(mn + d * (mx - mn));
        } else {
            g->mvr = static_cast<float>(xShared * g->RMPCT(false, 1e-5f) / sr);
            clampOut(g);
        }
    }
    if (t == kVarAllocMinMaxRange) return;
    // Spread what the limits cut off among the generators still inside
    // theirs, in proportion to their percentages.
    for (int pass = 0; std::fabs(residual) > 1e-4 && pass < 1000; ++pass) {
        const double amount = residual, divisor = freeR;
        residual = 0.0;
        freeR = 0.0;
        for (TGen* g : avr) {
            if (g->PRIVATE_maxvar < g->PRIVATE_minvar || !(g->mvr > g->PRIVATE_minvar) ||
                !(g->mvr < g->PRIVATE_maxvar))
                continue;
            g->mvr = static_cast<float>(g->mvr + amount * g->RMPCT(false, 1e-5f) / divisor);
            clampOut(g);
        }
    }
}

void TBus::GenAllocateVarsForSpecificGensBetweenLimits(double x, const std::vector<TGen*>& list) {
    if (list.empty()) return;
    double smax = 0.0, smin = 0.0;
    for (const TGen* g : list) {
        if (g->PRIVATE_maxvar >= g->PRIVATE_minvar) {
            smax += g->PRIVATE_maxvar;
            smin += g->PRIVATE_minvar;
        } else {
            const double mean = (static_cast<double>(g->PRIVATE_maxvar) + g->PRIVATE_minvar) / 2.0;
            smax += mean;
            smin += mean;
        }
    }
    const double range = smax - smin;
    if (range < 0) return;
    double d = 0.0, excess = 0.0;
    positionInRange(x, smin, smax, d, excess);
    const double n = static_cast<double>(list.size());
    for (TGen* g : list) {
        const double mx = g->PRIVATE_maxvar, mn = g->PRIVATE_minvar;
        g->mvr = static_cast<float>(mx < mn ? (mx + mn) / 2.0 + excess / n
                                            : mn + d * (mx - mn) + excess / n);
    }
}

float TBus::GenMWAllocate(double totalMW, double deltaMinutes, bool ignoreLimits) {
    const int enforcement = ignoreLimits ? gmleNone : gmleCheck;
    std::vector<TGen*> on;
    for (TGen* g : gens)
        if (g->Online()) on.push_back(g);
    if (on.empty()) return 0.0f;
    if (on.size() == 1)
        return static_cast<float>(
            on.front()->ChangeMWRef(totalMW, enforcement, deltaMinutes, false));
    double smax = 0.0, smin = 0.0;
    bool all = true;
    GenMaxMinMW(smax, smin, all);
    float sum = 0.0f;
    for (TGen* g : on) {
        const double change = all ? totalMW * (g->GetMaxMW() - g->GetMinMW()) / (smax - smin)
                                  : totalMW / static_cast<double>(on.size());
        sum += static_cast<float>(g->ChangeMWRef(change, enforcement, deltaMinutes, false));
    }
    return sum;
}

void TBus::GenScale(double tmwscale, bool enforceLimits, bool onlyAGCable) {
    for (TGen* g : gens) {
        if (!g->Online() || (onlyAGCable && !g->fAGCable)) continue;
        float v = static_cast<float>(g->MWRef * tmwscale);
        if (enforceLimits) {
            if (v > g->GetMaxMW()) v = g->GetMaxMW();
            if (v < g->GetMinMW()) v = g->GetMinMW();
        }
        g->SetMWRef(v);
    }
}

void TBus::ChangeGensToShunts() {
    if (fstatus != 1) return;
    const float v2 = static_cast<float>(fvolt * fvolt);
    if (!(v2 > 0.0f)) return;
    fg = static_cast<float>(fg - SumGenMW(true) / v2);
    fbcap = static_cast<float>(fbcap + SumGenMVR(true, true) / v2);
}

void TBus::ChangeGenLoadsToCurrents(int32_t busPos, std::vector<std::complex<double>>& aIVector) {
    if (fstatus != 1) return;
    const double v2 = fvolt * fvolt;
    if (!(v2 > 0.0) || busPos < 1 || static_cast<std::size_t>(busPos) > aIVector.size()) return;
    const double dp = SumGenMW(true) - BLMW(false);
    const double dq = SumGenMVR(true, true) - BLMvr(false);
    aIVector[static_cast<std::size_t>(busPos - 1)] +=
        std::complex<double>((fe * dp + ff * dq) / v2, (ff * dp - fe * dq) / v2);
}

}  // namespace kx
