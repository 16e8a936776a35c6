// Island generation balance: whether participation is available, the
// generation an island needs, bringing generation back inside its limits,
// the reset to base dispatch and the participation-factor control.
#include "case/topology/IslandBalance.hpp"

#include <algorithm>
#include <cmath>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Island.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/OptionsPV.hpp"
#include "objects/options/SimAppRecords.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {

namespace {
double mvaBaseDisplay(const TPowerSystem* ps) {
    return ps ? ps->SystemMVABaseInDisplayUnits() : SystemMVABaseInDisplayUnits();
}
}  // namespace

namespace {
// The PV-curve options: the sink side decides whether generators move in
// merit order, the loads change at the tool's power factor and ZIP split.
bool pvToolSettings(TVmAppType, TIslandAGCSettings& s) {
    const TPVDefaults& o = PVDefaults();
    s.EnforceAGC = o.PVCEnforceAGC;
    s.EnforceGenLimits = o.PVCEnforceGenLimits;
    s.EnforcePosLoad = o.PVCEnforcePosLoad;
    s.MeritOrder = o.PVCUseGenMeritOrderSink;
    s.EconomicMeritOrder = o.PVCUseEconomicMeritOrderSink;
    s.pfQMult = o.PVCpfQMult;
    s.LoadPowerFactor = o.PVCUseConstantPF ? -1.0f : o.PVCPowerFac;
    s.ZIPType = o.PVCUseZIPFactors;
    s.ZIP = {o.PVCSellerpfs,  o.PVCSellerpfi,  o.PVCSellerpfz,  o.PVCSellerpfQs,
             o.PVCSellerpfQi, o.PVCSellerpfQz, o.PVCBuyerpfs,   o.PVCBuyerpfi,
             o.PVCBuyerpfz,   o.PVCBuyerpfQs,  o.PVCBuyerpfQi,  o.PVCBuyerpfQz};
    return true;
}

IslandAGCToolOptionsProvider& toolProvider() {
    static IslandAGCToolOptionsProvider p = pvToolSettings;
    return p;
}

bool isPVTool(TVmAppType a) {
    return a == TVmAppType::vmaPVC || a == TVmAppType::vmaCTGPVC;
}
bool isTransferTool(TVmAppType a) {
    return a == TVmAppType::vmaATC || a == TVmAppType::vmaCTGATC;
}
bool areaBased() {
    return SimSolutionDefaults().IslandBasedAGC == 2;
}
}  // namespace

void SetIslandAGCToolOptionsProvider(IslandAGCToolOptionsProvider provider) {
    toolProvider() = std::move(provider);
}

TIslandAGCSettings IslandAGCSettingsFor(TVmAppType theApp) {
    TIslandAGCSettings s;
    if (isPVTool(theApp) && toolProvider() && toolProvider()(theApp, s)) return s;
    s = TIslandAGCSettings{};
    const TSimSolutionDefaults& o = SimSolutionDefaults();
    s.EnforceAGC = o.IslandBasedAGCEnforceAGC;
    s.EnforceGenLimits = o.IslandBasedAGCEnforceGenMWLimits;
    s.EnforcePosLoad = o.IslandBasedAGCEnforcePosLoad;
    s.pfQMult = o.IslandBasedAGCPFQMultiplier;
    s.LoadPowerFactor =
        o.IslandBasedAGCLoadUseConstantPF ? -1.0f : o.IslandBasedAGCLoadUsePowerFactor;
    return s;
}

std::vector<TGen*> TIsland::OnlineAGCGens() const {
    std::vector<TGen*> list;
    for (const TBus* b : IslandBuses)
        for (TGen* g : b->gens)
            if (g->Online() && g->fAGCable) list.push_back(g);
    return list;
}

// Island AGC by an injection group (method 3): the case model holds no
// injection groups yet, so the configured group is never found and the
// method moves nothing.
bool TIsland::GetIslandAGCInjectionGroup() const {
    return SimSolutionDefaults().IslandBasedAGC == 3;
}

void TIsland::SumIslandParticipationFactors(double change, double& pfSum, double& areaSum,
                                            std::map<int32_t, float>& areaPF, bool& any,
                                            bool& anyNonZero) const {
    const bool byArea = areaBased();
    areaPF.clear();
    pfSum = areaSum = 0.0;
    any = anyNonZero = false;
    for (const TGen* g : OnlineAGCGens()) {
        const float pf = g->GetParFac(change);
        float m = 1.0f;
        const int32_t area = g->pBus ? g->pBus->fareanum : 0;
        if (byArea) {
            const auto* a = ThePS ? ThePS->AreaGenControlOf(area) : nullptr;
            m = a ? a->fCTGMakeUpGen : 0.0f;
            if (m > 0 && pf > 0) {
                any = true;
                areaPF[area] += pf;
                pfSum += pf;
            }
        } else if (pf > 0) {
            any = true;
            pfSum += pf;
        }
        if (m > 0 && g->parfac > 0) anyNonZero = true;
    }
    for (const auto& [area, sum] : areaPF)
        if (sum > 0)
            if (const auto* a = ThePS ? ThePS->AreaGenControlOf(area) : nullptr)
                areaSum += a->fCTGMakeUpGen;
}

bool TIsland::HasSomePFAvailable(double mwChange, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const {
    hadAtLeastOneGenOnAGCWithNonZeroPF = true;
    if (GetIslandAGCInjectionGroup()) return false;
    double pfSum = 0.0, areaSum = 0.0;
    std::map<int32_t, float> areaPF;
    bool any = false, anyNonZero = false;
    SumIslandParticipationFactors(mwChange, pfSum, areaSum, areaPF, any, anyNonZero);
    hadAtLeastOneGenOnAGCWithNonZeroPF = anyNonZero;
    return any;
}

void TIsland::GenSetMWSetPoint() {
    const bool dc = ThePS && ThePS->DCPFMode;
    for (TGen* g : OnlineAGCGens())
        g->mwsetpoint = g->MWRef;
    for (const TBus* b : IslandBuses)
        for (const auto& l : b->Loads())
            l->fMWLoadSetPoint = l->MW(dc);
}

double TIsland::IslandGenNeeded(bool estimateLosses, bool ignoreLosses) const {
    if (!estimateLosses || ignoreLosses)
        return TotalLoad(TPowerType::ptP, ignoreLosses) + Shunt(TPowerType::ptP, ignoreLosses) +
               GetDCMWExports(ignoreLosses) - TotalLoadDistGen(TPowerType::ptP, ignoreLosses);
    double load = TotalLoad(TPowerType::ptP, false);
    if (ValidIslandLossPercent() && load > 0) load *= 1.0 + fIslandLossPercent;
    return load + Shunt(TPowerType::ptP, false) + GetDCMWExports(false) -
           TotalLoadDistGen(TPowerType::ptP, ignoreLosses);
}

bool TIsland::IslandNeedsToBringGenerationBackToLimit(TVmAppType /*theApp*/, bool useSlackTol,
                                                      float slackTol) const {
    // (An injection group would be scanned here; none can be found.)
    const bool byArea = areaBased();
    bool result = false, slackAbove = false, slackBelow = false, canRise = false, canFall = false,
         slackSeen = false;
    double excess = 0.0;
    for (const TBus* b : IslandBuses) {
        for (const TGen* g : b->gens) {
            if (!g->Online() || !g->fAGCable) continue;
            const float r = static_cast<float>(g->MWRef);
            bool room = g->parfac > 0;
            if (room && byArea) {
                const auto* a = ThePS ? ThePS->AreaGenControlOf(b->fareanum) : nullptr;
                room = a && a->fCTGMakeUpGen > 0;
            }
            const bool enforce = g->GetShouldEnforceMWLimits();
            const bool atSlack = b->fMyCat == kBusCatSlack;
            if (enforce && r > g->GetMaxMW()) {
                if (atSlack) {
                    slackAbove = slackSeen = true;
                    excess = r - g->GetMaxMW();
                } else {
                    result = true;
                    if (room) canFall = true;
                }
            } else if (enforce && r < g->GetMinMW()) {
                if (atSlack) {
                    slackBelow = slackSeen = true;
                    excess = g->GetMinMW() - r;
                } else {
                    result = true;
                    if (room) canRise = true;
                }
            } else if (atSlack) {
                slackSeen = true;
            } else if (room) {
                canRise = canFall = true;
            }
        }
        if (result) break;
        const bool goOn = !slackSeen || (slackAbove && !canRise) || (slackBelow && !canFall);
        if (!goOn) break;
    }
    if (!result) result = (slackAbove && canRise) || (slackBelow && canFall);
    if (result && useSlackTol) return excess > slackTol;
    return result;
}

float TIsland::ResetAGCDispatchToBase(TVmAppType theApp) {
    const TIslandAGCSettings settings = IslandAGCSettingsFor(theApp);
    const bool byGroup = GetIslandAGCInjectionGroup();
    const bool dc = ThePS && ThePS->DCPFMode;
    float sum = 0.0f;
    for (const TBus* b : IslandBuses)
        for (TGen* g : b->gens) {
            if (!g->Online()) continue;
            if (!(byGroup ? (!settings.EnforceAGC || g->fAGCable) : g->fAGCable)) continue;
            double base = g->BaseDispatchMW;
            if (!g->BaseDispatchOnline) {
                base = 0.0;
                g->ChangeStatus(false);
            }
            sum += static_cast<float>(g->MWRef - base);
            g->EDMWSetPointHigh = g->MWRef;
            g->MWRef = g->BaseDispatchMW;
        }
    const float pf = settings.LoadPowerFactor;
    for (TBus* b : IslandBuses) {
        for (const auto& lp : b->Loads()) {
            TBusLoad& l = *lp;
            if (l.fstatus == 0 || b->fstatus == 0 ||
                l.fIBAGCLoadType == TIslandBasedAGCIGLoadType::ibagcNone)
                continue;
            sum += static_cast<float>(l.fBaseLoadDispatchMW - l.MW(dc));
            // ZIP fractions: constant power unless the PV tool says otherwise.
            std::array<double, 3> fp{1, 0, 0}, fq{1, 0, 0};
            if (isPVTool(theApp)) {
                if (settings.ZIPType == TPVCZIPFactorType::pvcZIPSpecify) {
                    const int o =
                        l.fIBAGCLoadType == TIslandBasedAGCIGLoadType::ibagcSource ? 0 : 6;
                    fp = {settings.ZIP[o], settings.ZIP[o + 1], settings.ZIP[o + 2]};
                    fq = {settings.ZIP[o + 3], settings.ZIP[o + 4], settings.ZIP[o + 5]};
                } else if (settings.ZIPType == TPVCZIPFactorType::pvcZIPExistingRatios) {
                    auto ratios = [](double s, double i, double z) {
                        const double t = s + i + z;
                        return t == 0 ? std::array<double, 3>{1, 0, 0}
                                      : std::array<double, 3>{s / t, i / t, z / t};
                    };
                    fp = ratios(l.fsmw, l.fimw, l.fzmw);
                    fq = ratios(l.fsmvr, l.fimvr, l.fzmvr);
                }
            }
            const double sP = l.fmwscale, sQ = l.fmvrscale;
            double sign = 1.0;
            bool usable = false;
            if (pf == -1.0f) {
                const double pn = (static_cast<double>(l.fsmw) + l.fimw + l.fzmw) * sP;
                const double qn = (static_cast<double>(l.fsmvr) + l.fimvr + l.fzmvr) * sQ;
                if (pn != 0.0) {
                    l.SetIGInitPF(dc);
                    sign = qn / pn < 0 ? -1.0 : 1.0;
                    usable = true;
                }
            }
            l.fsmw = l.fBaseLoadDispatchSMW;
            l.fimw = l.fBaseLoadDispatchIMW;
            l.fzmw = l.fBaseLoadDispatchZMW;
            if (pf == 0.0f) continue;
            l.fsmvr = l.fBaseLoadDispatchSMvar;
            l.fimvr = l.fBaseLoadDispatchIMvar;
            l.fzmvr = l.fBaseLoadDispatchZMvar;
            const double v = b->fvolt;
            const double denom = fp[0] + fp[1] * v + fp[2] * v * v;
            if (denom == 0.0 || sP == 0.0 || sQ == 0.0) continue;
            const double dP = (l.MW(dc) - l.fBaseLoadDispatchMW) / denom;
            double dQ = 0.0;
            if (pf > 0)
                dQ = dP * std::tan(std::acos(std::min(1.0, static_cast<double>(pf))));
            else if (pf == -1.0f && l.IGInitPFSet && usable)
                dQ = dP *
                     std::tan(std::acos(std::clamp(static_cast<double>(l.IGInitPF), -1.0, 1.0))) *
                     settings.pfQMult * sign;
            l.fsmw = static_cast<float>(l.fsmw - dP * fp[0] / sP);
            l.fimw = static_cast<float>(l.fimw - dP * fp[1] / sP);
            l.fzmw = static_cast<float>(l.fzmw - dP * fp[2] / sP);
            l.fsmvr = static_cast<float>(l.fsmvr - dQ * fq[0] / sQ);
            l.fimvr = static_cast<float>(l.fimvr - dQ * fq[1] / sQ);
            l.fzmvr = static_cast<float>(l.fzmvr - dQ * fq[2] / sQ);
        }
    }
    return sum;
}

float TIsland::RestoreGenMWRefFromSetPointHigh() {
    float sum = 0.0f;
    for (TGen* g : OnlineAGCGens()) {
        sum += static_cast<float>(g->EDMWSetPointHigh - g->MWRef);
        g->MWRef = g->EDMWSetPointHigh;
    }
    return sum;
}

void TIsland::StoreGenMWRefAsSetPointHigh() {
    for (TGen* g : OnlineAGCGens())
        g->EDMWSetPointHigh = g->MWRef;
}

bool TIsland::GenMWRefAwayFromSetPoints() const {
    const float t = static_cast<float>(SimSolutionDefaults().ConvergenceTol);
    double sum = 0.0;
    for (const TGen* g : OnlineAGCGens()) {
        const double d = g->mwsetpoint - g->MWRef;
        if (std::fabs(d) > t) return true;
        sum += d;
    }
    return std::fabs(sum) > t;
}

double TIsland::MoveGenMWRefTowardSetPoints(double deltaMinutes, bool putInLog, double& largest,
                                            bool& slackHit, bool& nonSlackHit) {
    largest = 0.0;
    slackHit = nonSlackHit = false;
    const TSimSolutionDefaults& o = SimSolutionDefaults();
    double sum = 0.0;
    for (TGen* g : OnlineAGCGens()) {
        const double change = g->ChangeMWRefWithSlackLimitEnforced(
            g->mwsetpoint - g->MWRef, gmleCheck, deltaMinutes, true, slackHit, nonSlackHit);
        const bool atSlack = g->pBus && g->pBus->IsSlack();
        if (!atSlack && std::fabs(change) > largest) largest = std::fabs(change);
        if (putInLog && !o.SuppressAGCMessages && std::fabs(change) > 0.005 && !atSlack) {
            const double base = mvaBaseDisplay(ThePS);
            AddToMessageLogColored("AGC in island changed gen " + g->fID + " at bus " +
                                       g->pBus->whoAmI(TSimSolutionOptions::GetMessLogIDType(), 0) +
                                       " by " + FormatReal(change * base, 7, 2) + " " +
                                       DisplayUnitsMW() + " to " +
                                       FormatReal(g->MWRef * base, 7, 1),
                                   o.ColorAGCMessages);
        }
        sum += change;
    }
    return sum;
}

void TIsland::SetMakeUpPowerAtLimits(double amount) {
    SolutionInformation.CTGMakeUpPowerAtLimits = true;
    SolutionInformation.CTGMakeUpPowerAmountOverLimit = static_cast<float>(amount);
    if (ThePS)
        ThePS->MakeUpPowerOverLimit = std::max(ThePS->MakeUpPowerOverLimit, std::fabs(amount));
}

bool TIsland::ParticipationFactorControl(double& totalGenMWChange, bool force, bool changeGens,
                                         bool putInLog, double deltaMinutes, TVmAppType theApp) {
    SolutionInformation.CTGMakeUpPowerAtLimits = false;
    SolutionInformation.CTGMakeUpPowerAmountOverLimit = 0.0f;
    bool result = false;
    const bool byGroup = GetIslandAGCInjectionGroup();
    if (changeGens) {
        TIGEconMeritOrderType econ = TIGEconMeritOrderType::igemotNo;
        if (byGroup) {
            const TIslandAGCSettings settings = IslandAGCSettingsFor(theApp);
            if (settings.MeritOrder) econ = settings.EconomicMeritOrder;
        }
        if (econ == TIGEconMeritOrderType::igemotYes &&
            (isPVTool(theApp) || isTransferTool(theApp))) {
            result = true;
        } else {
            const float reset = ResetAGCDispatchToBase(theApp);
            if (byGroup && reset != 0.0f) result = true;
            totalGenMWChange += reset;
        }
    }
    // Without an injection group to shift, that method ends here.
    if (byGroup) return result;

    const double tol = ThePS ? ThePS->GetIslandAGCTolerance() : 0.0;
    const double convTol = SimSolutionDefaults().ConvergenceTol;
    const bool byArea = areaBased();
    double pfSum = 0.0, areaSum = 0.0;
    std::map<int32_t, float> areaPF;
    bool any = false, anyNonZero = false;
    SumIslandParticipationFactors(totalGenMWChange, pfSum, areaSum, areaPF, any, anyNonZero);
    bool slackLimitHit = false;
    for (int pass = 1;; ++pass) {
        slackLimitHit = false;
        if (std::fabs(totalGenMWChange) > 0) {
            for (TGen* g : OnlineAGCGens()) {
                const float pf = g->GetParFac(totalGenMWChange);
                // Only positive factors take a share (the sums hold only those).
                if (!(pf > 0)) continue;
                double share = 0.0;
                if (byArea) {
                    const int32_t area = g->pBus ? g->pBus->fareanum : 0;
                    const auto it = areaPF.find(area);
                    const auto* a = ThePS ? ThePS->AreaGenControlOf(area) : nullptr;
                    if (it != areaPF.end() && it->second > 0 && a && areaSum != 0.0)
                        share = pf / it->second * a->fCTGMakeUpGen / areaSum;
                } else if (pfSum > 0) {
                    share = pf / pfSum;
                }
                if (share == 0.0) continue;
                g->mwsetpoint = g->TermMW() + share * totalGenMWChange;
                result = true;
            }
        }
        if (changeGens) {
            totalGenMWChange -= RestoreGenMWRefFromSetPointHigh();
            if (force || GenMWRefAwayFromSetPoints()) {
                double largest = 0.0;
                bool nonSlackHit = false;
                const double moved = MoveGenMWRefTowardSetPoints(deltaMinutes, putInLog, largest,
                                                                 slackLimitHit, nonSlackHit);
                totalGenMWChange -= moved;
                if (nonSlackHit) result = true;
            }
            StoreGenMWRefAsSetPointHigh();
        }
        const double left = std::fabs(totalGenMWChange);
        if (left >= tol || (slackLimitHit && left > 2 * convTol))
            SumIslandParticipationFactors(totalGenMWChange, pfSum, areaSum, areaPF, any,
                                          anyNonZero);
        if (left < tol && (!slackLimitHit || left <= 2 * convTol)) break;
        if (!(pass < 10 && any && changeGens)) break;
    }
    if (changeGens && slackLimitHit)
        for (TGen* g : OnlineAGCGens())
            if (g->pBus && g->pBus->IsSlack()) g->mwsetpoint = g->MWRef;
    if (changeGens && std::fabs(totalGenMWChange) >= tol) SetMakeUpPowerAtLimits(totalGenMWChange);
    return result;
}

}  // namespace kx
