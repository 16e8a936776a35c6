// Chain upkeep, settings and totals of the loads at a bus, and the simple
// questions about the bus's shunts.
#include <algorithm>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/text/StringClass.hpp"

namespace kx {

namespace {

std::string nextLoadId(const std::string& id) {
    std::string n = StringClass::GoToNextCircuitID(id, 2);
    if (n.size() > 2) n.resize(2);
    return n;
}

void zeroAll(TBusLoad& l) {
    l.fsmw = l.fimw = l.fzmw = l.fsmvr = l.fimvr = l.fzmvr = 0.0f;
}

}  // namespace

VmPtr<TBusLoad> TBus::BLRemove(const std::string& id) {
    const std::string key = deviceIdKey(id);
    for (auto it = loads_.begin(); it != loads_.end(); ++it)
        if (deviceIdKey((*it)->fID) == key) {
            VmPtr<TBusLoad> out = std::move(*it);
            loads_.erase(it);
            return out;
        }
    return nullptr;
}

VmPtr<TBusLoad> TBus::BLRemoveByLoadPointer(const TBusLoad* load) {
    for (auto it = loads_.begin(); it != loads_.end(); ++it)
        if (it->get() == load) {
            VmPtr<TBusLoad> out = std::move(*it);
            loads_.erase(it);
            return out;
        }
    return nullptr;
}

bool TBus::BLDelete(TBusLoad*& load) {
    if (!load) return false;
    // Only loads of this chain are freed here: the load itself, or else the
    // first load with its id.
    VmPtr<TBusLoad> gone = BLRemoveByLoadPointer(load);
    if (!gone) gone = BLRemove(load->fID);
    load = nullptr;
    return true;
}

bool TBus::BLMove(const std::string& id, TBus* toBus) {
    TBusLoad* found = BLFind(id);
    if (!found) return false;
    if (!toBus) {
        VmPtr<TBusLoad> gone = BLRemoveByLoadPointer(found);
        return false;
    }
    VmPtr<TBusLoad> moving = BLRemoveByLoadPointer(found);
    moving->pBus = toBus;
    // BLAdd keeps a refused load out of its chain; put it back here.
    const std::string key = deviceIdKey(moving->fID);
    for (const auto& l : toBus->Loads())
        if (deviceIdKey(l->fID) == key) {
            moving->pBus = this;
            loads_.push_back(std::move(moving));
            return false;
        }
    return toBus->BLAdd(std::move(moving), false) != nullptr;
}

TBusLoad* TBus::BLFirstOnline() const {
    for (const auto& l : loads_)
        if (l->fstatus == 1) return l.get();
    return nullptr;
}

TBusLoad* TBus::BLLargestMW() const {
    TBusLoad* best = nullptr;
    float bestMW = 0.0f;
    for (const auto& l : loads_) {
        if (l->fstatus != 1) continue;
        const float mw = l->MW(false);
        if (!best || mw > bestMW) {
            best = l.get();
            bestMW = mw;
        }
    }
    return best;
}

TBusLoad* TBus::BuildEquivalentLoadAtBus(const std::string& tryThisID, float theP, float theQ) {
    std::string id = tryThisID.substr(0, 2);
    // At most every two-character id once.
    for (int guard = 0; BLFind(id) && guard < 64 * 64; ++guard)
        id = nextLoadId(id);
    if (BLFind(id)) return nullptr;
    return BLAdd(makeVm<TBusLoad>(this, id, 1, theP, theQ), false);
}

void TBus::BLSetStatus(uint8_t newStatus) {
    for (auto& l : loads_)
        l->fstatus = newStatus;
}

void TBus::BLSetMWScale(float scale) {
    for (auto& l : loads_)
        l->fmwscale = scale;
}

void TBus::BLSetMVRScale(float scale) {
    for (auto& l : loads_)
        l->fmvrscale = scale;
}

void TBus::BLZeroLoad() {
    for (auto& l : loads_)
        zeroAll(*l);
}

void TBus::BLSetMWCnst(float value) {
    if (loads_.empty())
        BLAdd(makeVm<TBusLoad>(this, "1 ", 1, value, 0.0f), false);
    else
        loads_.front()->fsmw = value;
}

void TBus::BLSetMVRCnst(float value) {
    if (loads_.empty())
        BLAdd(makeVm<TBusLoad>(this, "1 ", 1, 0.0f, value), false);
    else
        loads_.front()->fsmvr = value;
}

void TBus::BLSetPercentNominalLoad(float percent, bool scaleMW, bool scaleMVR) {
    const float f = percent / 100.0f;
    for (auto& l : loads_) {
        if (scaleMW) {
            l->fsmw *= f;
            l->fimw *= f;
            l->fzmw *= f;
        }
        if (scaleMVR) {
            l->fsmvr *= f;
            l->fimvr *= f;
            l->fzmvr *= f;
        }
    }
}

void TBus::BLGetPercentNominalLoad(float percent, float& tsmw, float& timw, float& tzmw,
                                   float& tsmvr, float& timvr, float& tzmvr, bool removeMW,
                                   bool removeMVR, bool onlyOnLine) {
    tsmw = timw = tzmw = tsmvr = timvr = tzmvr = 0.0f;
    const float a = percent / 100.0f;
    for (const auto& l : loads_) {
        if (onlyOnLine && l->fstatus != 1) continue;
        tsmw += a * l->fsmw;
        timw += a * l->fimw;
        tzmw += a * l->fzmw;
        tsmvr += a * l->fsmvr;
        timvr += a * l->fimvr;
        tzmvr += a * l->fzmvr;
    }
    BLSetPercentNominalLoad((1.0f - a) * 100.0f, removeMW, removeMVR);
}

void TBus::BLAddNominalLoad(float tsmw, float timw, float tzmw, float tsmvr, float timvr,
                            float tzmvr, bool ignoreStatus, bool calledByCTG) {
    if (loads_.empty()) {
        auto l = makeVm<TBusLoad>(this, "1 ", 1, tsmw, tsmvr);
        l->fimw = timw;
        l->fzmw = tzmw;
        l->fimvr = timvr;
        l->fzmvr = tzmvr;
        l->CreatedByCTG_CanBeDeletedDuringSystemRestore = calledByCTG;
        BLAdd(std::move(l), false);
        return;
    }
    TBusLoad& l = *loads_.front();
    if (!ignoreStatus && l.fstatus == 0) {
        l.fstatus = 1;
        zeroAll(l);
    }
    l.fsmw += tsmw;
    l.fimw += timw;
    l.fzmw += tzmw;
    l.fsmvr += tsmvr;
    l.fimvr += timvr;
    l.fzmvr += tzmvr;
}

double TBus::BLEquivG(bool actual) const {
    if (loads_.empty() || fvolt == 0.0) return 0.0;
    double sum = 0.0;
    for (const auto& l : loads_)
        sum += l->MW(false);
    return actual ? sum / (fvolt * fvolt) : sum;
}

double TBus::BLEquivB(bool actual) const {
    if (loads_.empty() || fvolt == 0.0) return 0.0;
    double sum = 0.0;
    for (const auto& l : loads_)
        sum -= l->MVR(false);
    return actual ? sum / (fvolt * fvolt) : sum;
}

TBus* TBus::LoadThrowOverBus() const {
    if (fLoadThrowOverBus == 0 || !BusPS) return nullptr;
    return BusPS->PSFindBus(fLoadThrowOverBus);
}

// ---------------------------------------------------------------------
// Shunts

bool TBus::HasShunts() const {
    return std::abs(fbcap) > 1e-4f || std::abs(fg) > 1e-4f;
}

TSwitchedSHunt* TBus::GetSwitchedShuntAtPos(int32_t pos) const {
    if (pos < 0 || pos >= SSCount()) return nullptr;
    return shunts_[static_cast<std::size_t>(pos)].get();
}

TSwitchedSHunt* TBus::SShuntFindAllowDefault(const std::string& id) const {
    if (shunts_.empty()) return nullptr;
    if (id.empty() || id == " " || id == "  ") return shunts_.front().get();
    return SShuntFind(id);
}

bool TBus::SShuntDelete(const std::string& id) {
    const TSwitchedSHunt* s = SShuntFind(id);
    if (!s) return false;
    shunts_.erase(
        std::find_if(shunts_.begin(), shunts_.end(), [s](const auto& p) { return p.get() == s; }));
    return true;
}

TSwitchedSHunt* TBus::SSFirstOnline() const {
    for (const auto& s : shunts_)
        if (s->fstatus == 1 && fstatus == 1) return s.get();
    return nullptr;
}

TSwitchedSHunt* TBus::FindFirstNonBusShunt() const {
    for (const auto& s : shunts_)
        if (s->fControlMode != 3) return s.get();
    return nullptr;
}

}  // namespace kx
