#include "case/topology/BreakerStatus.hpp"

#include <unordered_set>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Connection.hpp"
#include "case/system/PowerSystem.hpp"

namespace kx {

namespace {

bool isSwitchingDevice(const TVmBranchDataObject* b) {
    const auto* line = dynamic_cast<const TTRLine*>(b);
    return line && line->IsSwitchingDevice();
}

// Every branch of the case once, found through the buses' connections.
template <class F>
void forEachBranch(const TPowerSystem& ps, F&& f) {
    std::unordered_set<const TVmBranchDataObject*> seen;
    for (int32_t i = 0; i < ps.BusCount(); ++i)
        for (TConnection* r = ps.BusAt(i)->conhd; r; r = r->next)
            if (r->TheBranch && seen.insert(r->TheBranch).second) f(*r->TheBranch);
}

// Steps 4 to 6 of the evaluation: the base status, then the search for
// closed switching devices from the terminals.
uint8_t evaluate(bool baseStatus, TBus* bus, TBus* secondBus, TPSElement* device,
                 bool breakersExist, const ILinearCTGBranchStatus* ctg) {
    uint8_t status = baseStatus ? kDerivedStatusClosed : kDerivedStatusOpen;
    if (!breakersExist || !baseStatus || !bus) return status;
    TPowerSystem* ps = bus->BusPS;
    if (!ps) return status;
    auto* branch = dynamic_cast<TVmBranchDataObject*>(device);
    if (branch && secondBus) {
        if (isSwitchingDevice(branch)) return status;
        const auto* excluded = dynamic_cast<const TTRLine*>(branch);
        const uint8_t before = branch->fstatus;
        if (ctg)
            ctg->SetBranchStatusInLinearCTG(branch, false);
        else
            branch->fstatus = 0;
        const bool atFrom =
            ps->FoundAClosedBreaker(bus, false, false, ctg != nullptr, excluded, ctg);
        const bool atTo =
            ps->FoundAClosedBreaker(secondBus, false, false, ctg != nullptr, excluded, ctg);
        if (ctg)
            ctg->SetBranchStatusInLinearCTG(branch, true);
        else
            branch->fstatus = before;
        if (atFrom && atTo) return kDerivedStatusClosed;
        if (atFrom) return kDerivedStatusFromEndOnly;
        if (atTo) return kDerivedStatusToEndOnly;
        return kDerivedStatusOpen;
    }
    const bool shuntBreakerIsValid = dynamic_cast<TSwitchedSHunt*>(device) != nullptr;
    return ps->FoundAClosedBreaker(bus, true, shuntBreakerIsValid, ctg != nullptr, nullptr, ctg)
               ? kDerivedStatusClosed
               : kDerivedStatusOpen;
}

struct Terminals {
    bool base = true;
    TBus* bus = nullptr;
    TBus* second = nullptr;
    TPSElement* device = nullptr;
    bool known = false;
};

Terminals terminalsOf(TPSElement& e) {
    Terminals t;
    if (auto* g = dynamic_cast<TGen*>(&e)) {
        t = {g->fGstatus != 0, g->pBus, nullptr, nullptr, true};
    } else if (auto* l = dynamic_cast<TBusLoad*>(&e)) {
        t = {l->fstatus != 0, l->pBus, nullptr, nullptr, true};
    } else if (auto* s = dynamic_cast<TSwitchedSHunt*>(&e)) {
        t = {s->fstatus != 0, s->pBus, nullptr, s, true};
    } else if (auto* b = dynamic_cast<TVmBranchDataObject*>(&e)) {
        t = {b->fstatus != 0, b->pfbs, b->ptbs, b, true};
    }
    return t;
}

}  // namespace

void ResetDerivedStatus(bool someBreakersExist, uint8_t& status) {
    status = someBreakersExist ? kDerivedStatusBreakers : kDerivedStatusNoBreakers;
}

uint8_t EvaluateDerivedStatus(bool baseStatus, TBus* bus, TBus* secondBus, uint8_t& status,
                              TPSElement* device) {
    TPowerSystem* ps = bus ? bus->BusPS : nullptr;
    if (ps) {
        if (ps->fCheckTopology) {
            ps->BuildIslands();
            ps->SetCheckTopology(false);
        }
        if (ps->UpdateDerivedStatus) ps->ClearDerivedStatus();
    }
    const bool cleared = status == kDerivedStatusNoBreakers || status == kDerivedStatusBreakers;
    const bool needValidation = ps && ps->BreakersNeedValidationForDerivedStatus;
    if (!cleared && !needValidation) return status;
    bool breakersExist = status == kDerivedStatusBreakers;
    bool again = cleared;
    if (status != kDerivedStatusNoBreakers && needValidation) {
        again = ps->ValidateBreakersForDerivedStatus(breakersExist) || cleared;
    } else if (status == kDerivedStatusNoBreakers && ps) {
        ps->BreakersNeedValidationForDerivedStatus = false;
    }
    if (!again) return status;
    status = evaluate(baseStatus, bus, secondBus, device, breakersExist, nullptr);
    return status;
}

uint8_t EvaluateLinearCTGDerivedStatus(bool baseStatus, TBus* bus, TBus* secondBus,
                                       TPSElement* device, const ILinearCTGBranchStatus& ctg) {
    return evaluate(baseStatus, bus, secondBus, device, true, &ctg);
}

void ClearDerivedStatus(TPSElement& element, bool someBreakersExist) {
    ResetDerivedStatus(someBreakersExist, element.PROTECTED_DerivedStatus);
}

uint8_t GetDerivedStatus(TPSElement& element) {
    Terminals t = terminalsOf(element);
    if (!t.known) return element.getStatus() != 0 ? kDerivedStatusClosed : kDerivedStatusOpen;
    // Without a bus the element keeps its own status.
    if (!t.bus) return t.base ? kDerivedStatusClosed : kDerivedStatusOpen;
    return EvaluateDerivedStatus(t.base, t.bus, t.second, element.PROTECTED_DerivedStatus,
                                 t.device);
}

// ---------------------------------------------------------------------
// The case's side

bool TPowerSystem::DoSomeBreakersExist(TBranchDeviceType type) const {
    bool found = false;
    forEachBranch(*this, [&](const TVmBranchDataObject& b) {
        const auto* line = dynamic_cast<const TTRLine*>(&b);
        if (line && line->BranchDeviceType == type) found = true;
    });
    return found;
}

void TPowerSystem::ClearDerivedStatus() {
    const bool breakers = DoSomeBreakersExist(TBranchDeviceType::btBreaker);
    forEachBranch(*this, [&](TVmBranchDataObject& b) { kx::ClearDerivedStatus(b, breakers); });
    for (int32_t i = 0; i < BusCount(); ++i) {
        TBus* bus = BusAt(i);
        for (TGen* g : bus->gens)
            kx::ClearDerivedStatus(*g, breakers);
        for (const auto& s : bus->SwitchedShunts())
            kx::ClearDerivedStatus(*s, breakers);
        for (const auto& l : bus->Loads())
            kx::ClearDerivedStatus(*l, breakers);
    }
    UpdateDerivedStatus = false;
}

bool TPowerSystem::ValidateBreakersForDerivedStatus(bool& breakersExist) {
    breakersExist = false;
    forEachBranch(*this, [&](const TVmBranchDataObject& b) {
        if (isSwitchingDevice(&b)) breakersExist = true;
    });
    BreakersNeedValidationForDerivedStatus = false;
    return true;
}

bool TPowerSystem::FoundAClosedBreaker(TBus* bus, bool /*shuntDeviceNotAtStartBus*/,
                                       bool /*shuntBreakerIsValid*/, bool doLinearCTGCheck,
                                       const TVmBranchDataObject* excluded,
                                       const ILinearCTGBranchStatus* linearCTG) const {
    if (!bus) return false;
    for (TConnection* r = bus->conhd; r; r = r->next) {
        const TVmBranchDataObject* b = r->TheBranch;
        if (!b || b == excluded || !isSwitchingDevice(b)) continue;
        const bool closed =
            doLinearCTGCheck && linearCTG ? linearCTG->BranchClosedInLinearCTG(b) : b->fstatus != 0;
        if (closed) return true;
    }
    return false;
}

}  // namespace kx
