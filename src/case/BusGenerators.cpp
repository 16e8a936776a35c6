// Generators at a bus: the list, the classification of the bus and the
// sharing of the generation the network requires.
#include <algorithm>
#include <cmath>

#include "case/Bus.hpp"
#include "case/BusDevices.hpp"
#include "case/Island.hpp"
#include "core/StringClass.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TGen, TPSElement)

namespace {
std::string genKey(const std::string& id) {
    std::size_t b = id.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::string t = id.substr(b, id.find_last_not_of(' ') - b + 1);
    for (char& c : t)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}
}  // namespace

bool TGen::Online() const {
    return (!pBus || pBus->fstatus == 1) && fGstatus == 1;
}

bool TGen::ONAVR() const {
    return (fAvrable || (pBus && pBus->IsSlack())) && !setoffAVR && Online() &&
           (!pBus || pBus->IsViableRemoteRegulator());
}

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
        if (genKey(g->fID) == key) return g;
    return nullptr;
}

std::string TBus::GenNextID(const std::string& defaultID) const {
    if (!FindGen(defaultID)) return defaultID;
    std::string best = genKey(defaultID);
    for (TGen* g : gens)
        best = std::max(best, genKey(g->fID));
    std::string next = StringClass::GoToNextCircuitID(best, 2);
    return std::string(next.size() < 2 ? 2 - next.size() : 0, ' ') + next;
}

int32_t TBus::GenNumberOnline() const {
    return static_cast<int32_t>(
        std::count_if(gens.begin(), gens.end(), [](const TGen* g) { return g->Online(); }));
}

bool TBus::GenAvrable() const {
    return std::any_of(gens.begin(), gens.end(),
                       [](const TGen* g) { return g->Online() && g->fAvrable; });
}

TGen* TBus::PVGen_Old() const {
    if (fstatus == 0 || IsDead()) return nullptr;
    TGen* last = nullptr;
    for (TGen* g : gens)
        if (g->ONAVR()) last = g;
    return last;
}

uint8_t TBus::ReactiveEquationType() const {
    if (fstatus == 0) return 0;
    if (fMyCat == kBusCatSlack) return 5;
    if (!IsPVBus()) return 1;
    return 3;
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

double TBus::SumGenMW() const {
    double s = 0;
    for (const TGen* g : gens)
        if (g->Online()) s += g->MWRef;
    return s;
}

double TBus::SumGenMVR(bool includeNonAVRAble) const {
    double s = 0;
    for (const TGen* g : gens)
        if (g->Online() && (includeNonAVRAble || g->fAvrable)) s += g->mvr;
    return s;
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

int16_t TBus::BaseCat() const {
    if (pIsland && pIsland->slack == this) return pIsland->forgslackbuscat;
    return fMyCat;
}

void TBus::GenAllocateVars(double tmvr, int allocationType) {
    if (!HasGensOnAVR()) return;
    int t = allocationType;
    double x = tmvr, smax = 0, smin = 0, sr = 0;
    int n = 0;
    std::vector<TGen*> avr;
    for (TGen* g : gens) {
        if (!g->Online()) continue;
        if (!g->fAvrable) {
            x -= g->mvr;
            continue;
        }
        avr.push_back(g);
        ++n;
        if (g->PRIVATE_maxvar >= g->PRIVATE_minvar) {
            smax += g->PRIVATE_maxvar;
            smin += g->PRIVATE_minvar;
            sr += g->RMPCT(1e-5f);
            if (g->PRIVATE_minvar > 0 || g->PRIVATE_maxvar < 0) t = 1;
        } else {
            double mean = (g->PRIVATE_maxvar + g->PRIVATE_minvar) / 2.0;
            smax += mean;
            smin += mean;
        }
    }
    const double d0 = smax - smin;
    if (d0 < 0 || n == 0) return;
    double d = 0, e = 0;
    if (d0 != 0) {
        d = (x - smin) / d0;
        if (d > 1) {
            e = (d - 1) * d0;
            d = 1;
        } else if (d < 0) {
            e = d * d0;
            d = 0;
        }
    } else {
        e = x - smax;
    }
    double residual = 0, freeR = 0;
    auto clampOut = [&](TGen* g) {
        if (g->mvr > g->PRIVATE_maxvar) {
            residual += g->mvr - g->PRIVATE_maxvar;
            g->mvr = g->PRIVATE_maxvar;
        } else if (g->mvr < g->PRIVATE_minvar) {
            residual += g->mvr - g->PRIVATE_minvar;
            g->mvr = g->PRIVATE_minvar;
        } else {
            freeR += g->RMPCT(1e-5f);
        }
    };
    for (TGen* g : avr) {
        g->setoffAVR = false;
        const float mx = g->PRIVATE_maxvar, mn = g->PRIVATE_minvar;
        if (mx < mn)
            g->mvr = static_cast<float>((mx + mn) / 2.0 + e / n);
        else if (d == 0 && (d0 == 0 || x - smin <= 0))
            g->mvr = static_cast<float>(mn + e / n);
        else if (d == 1)
            g->mvr = static_cast<float>(mx + e / n);
        else if (t == 1)
            g->mvr = static_cast<float>(mn + d * (mx - mn));
        else {
            g->mvr = static_cast<float>(x * g->RMPCT(1e-5f) / sr);
            clampOut(g);
        }
    }
    if (t == 1 || d == 0 || d == 1) return;
    // Spread what the limits cut off among the generators still inside.
    for (int pass = 0; std::fabs(residual) > 1e-4 && pass < 1000; ++pass) {
        double amount = residual, divisor = freeR;
        residual = 0;
        freeR = 0;
        bool inside = false;
        for (TGen* g : avr) {
            if (g->PRIVATE_maxvar < g->PRIVATE_minvar || !(g->mvr > g->PRIVATE_minvar) ||
                !(g->mvr < g->PRIVATE_maxvar))
                continue;
            inside = true;
            g->mvr = static_cast<float>(g->mvr + amount * g->RMPCT(1e-5f) / divisor);
            clampOut(g);
        }
        if (!inside) break;
    }
}

void TBus::GenAllocateSlackMW(double tmw) {
    std::vector<TGen*> on;
    int m = 0;
    for (TGen* g : gens)
        if (g->Online()) {
            on.push_back(g);
            if (g->fAGCable) ++m;
        }
    if (on.empty()) return;
    std::vector<TGen*> share;
    for (TGen* g : on) {
        if (m > 0 && !g->fAGCable)
            tmw -= g->MWRef;
        else
            share.push_back(g);
    }
    double smax = 0, smin = 0;
    for (TGen* g : share) {
        smax += g->MaxMW;
        smin += g->MinMW;
    }
    for (TGen* g : share) {
        double s;
        if (smax > 0)
            s = smin <= 0      ? g->MaxMW / smax
                : smax == smin ? 1.0
                               : (g->MaxMW - g->MinMW) / (smax - smin);
        else
            s = 1.0 / static_cast<double>(share.size());
        g->MWRef = (tmw - smin) * s + g->MinMW;
    }
}

}  // namespace kx
