#include "case/bus/BusDevices.hpp"

#include <algorithm>
#include <cmath>

#include "case/bus/Bus.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBusLoad, TPSElement)
KX_VM_CLASS_DEFINE(TSwitchedSHunt, TPSElement)

std::string deviceIdKey(const std::string& id) {
    std::string t = id.substr(0, 2);
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return textutil::upper(t.substr(b, t.find_last_not_of(' ') - b + 1));
}

namespace {
std::string padTwo(std::string id) {
    if (id.size() > 2) id.resize(2);
    return std::string(2 - id.size(), ' ') + id;
}
std::string nextId(const std::string& id) {
    return padTwo(StringClass::GoToNextCircuitID(id, 2));
}
}  // namespace

TPowerSystem* TBusLoad::powerSystem() const {
    return pBus ? pBus->BusPS : nullptr;
}
TPowerSystem* TSwitchedSHunt::powerSystem() const {
    return pBus ? pBus->BusPS : nullptr;
}
TPowerSystem* TGen::powerSystem() const {
    return pBus ? pBus->BusPS : nullptr;
}

float TBusLoad::MW(bool forDCPF) const {
    if (fstatus == 0) return 0.0f;
    double v = forDCPF || !pBus ? 1.0 : pBus->fvolt;
    return static_cast<float>((fsmw + fimw * v + fzmw * v * v) * fmwscale);
}

float TBusLoad::MVR(bool forDCPF) const {
    if (fstatus == 0) return 0.0f;
    double v = forDCPF || !pBus ? 1.0 : pBus->fvolt;
    return static_cast<float>((fsmvr + fimvr * v + fzmvr * v * v) * fmvrscale);
}

int CompareSwitchedShuntsInGroup(const TSwitchedSHunt& a, const TSwitchedSHunt& b) {
    if (a.fControlMode != b.fControlMode) return a.fControlMode < b.fControlMode ? -1 : 1;
    const long long sa = std::llround(static_cast<double>(a.fVarRegulationSharing) * 1e4);
    const long long sb = std::llround(static_cast<double>(b.fVarRegulationSharing) * 1e4);
    if (sa != sb) return sa > sb ? -1 : 1;
    const int32_t na = a.pBus ? a.pBus->fnum : 0, nb = b.pBus ? b.pBus->fnum : 0;
    if (na != nb) return na < nb ? -1 : 1;
    return deviceIdKey(a.fID).compare(deviceIdKey(b.fID)) < 0   ? -1
           : deviceIdKey(a.fID).compare(deviceIdKey(b.fID)) > 0 ? 1
                                                                : 0;
}

void SortSwitchedShuntsInGroup(std::vector<TSwitchedSHunt*>& shunts) {
    std::stable_sort(shunts.begin(), shunts.end(),
                     [](const TSwitchedSHunt* a, const TSwitchedSHunt* b) {
                         return CompareSwitchedShuntsInGroup(*a, *b) < 0;
                     });
}

TBusLoad* TBus::BLAdd(VmPtr<TBusLoad> load, bool overwrite) {
    const std::string key = deviceIdKey(load->fID);
    for (auto& l : loads_)
        if (deviceIdKey(l->fID) == key) {
            if (!overwrite) return nullptr;
            l = std::move(load);
            return l.get();
        }
    loads_.push_back(std::move(load));
    return loads_.back().get();
}

TBusLoad* TBus::BLFind(const std::string& id) const {
    if (loads_.empty()) return nullptr;
    if (id.empty()) return loads_.front().get();
    if (loads_.size() == 1 && id.substr(0, 2) == "  ") return loads_.front().get();
    const std::string key = deviceIdKey(id);
    for (const auto& l : loads_)
        if (deviceIdKey(l->fID) == key) return l.get();
    return nullptr;
}

int32_t TBus::BLCount(bool onlyClosed) const {
    return static_cast<int32_t>(std::count_if(loads_.begin(), loads_.end(), [&](const auto& l) {
        return !onlyClosed || l->fstatus != 0;
    }));
}

std::string TBus::BLNextID(const std::string& defaultID) const {
    if (loads_.empty()) return defaultID.substr(0, 2);
    std::string greatest = deviceIdKey(loads_.front()->fID);
    for (const auto& l : loads_)
        greatest = std::max(greatest, deviceIdKey(l->fID));
    return nextId(greatest);
}

float TBus::BLMW(bool forDCPF) const {
    if (fstatus == 0) return 0.0f;
    float sum = 0.0f;
    for (const auto& l : loads_)
        sum += l->MW(forDCPF);
    return sum;
}

float TBus::BLMvr(bool forDCPF) const {
    if (fstatus == 0) return 0.0f;
    float sum = 0.0f;
    for (const auto& l : loads_)
        sum += l->MVR(forDCPF);
    return sum;
}

double TBus::BusShunt(TPowerType type, bool getNom) const {
    double g = fg, b = fbcap;
    double value = type == TPowerType::ptP   ? g
                   : type == TPowerType::ptQ ? b
                   : type == TPowerType::ptS ? std::sqrt(g * g + b * b)
                                             : 0.0;
    if (getNom) return value;
    return fstatus == 1 ? value * fvolt * fvolt : 0.0;
}

TSwitchedSHunt* TBus::SSAdd(VmPtr<TSwitchedSHunt> shunt) {
    shunts_.push_back(std::move(shunt));
    return shunts_.back().get();
}

TSwitchedSHunt* TBus::SShuntFind(const std::string& id) const {
    const std::string key = deviceIdKey(id);
    for (const auto& s : shunts_)
        if (deviceIdKey(s->fID) == key) return s.get();
    return nullptr;
}

std::string TBus::SSNextID(const std::string& defaultID) const {
    if (!SShuntFind(defaultID)) return defaultID.substr(0, 2);
    std::string greatest;
    for (const auto& s : shunts_)
        greatest = std::max(greatest, deviceIdKey(s->fID));
    return nextId(greatest);
}

std::string TBus::SSNextIDFromStartingID(const std::string& startingID) const {
    if (!SShuntFind(startingID)) return startingID;
    std::string id = nextId(startingID);
    // At most every two-character id once: the walk always ends.
    for (int guard = 0; SShuntFind(id) && guard < 36 * 36; ++guard)
        id = nextId(id);
    return id;
}

void registerBusDevices(Registry& r) {
    for (ClassInfo* c : {&TBusLoad::Class(), &TSwitchedSHunt::Class(), &TGen::Class()}) {
        if (c->sealed()) continue;
        r.addClass(*c);
        c->seal();
    }
    TPSElement::setOwnerLimitOfClass(TSwitchedSHunt::Class(), 4);
    TPSElement::setOwnerLimitOfClass(TGen::Class(), 8);
}

bool TSwitchedSHunt::Online() const {
    return fstatus == 1 && (!pBus || pBus->fstatus == 1);
}

bool TSwitchedSHunt::ContinuousVoltageControl(bool& inRange) const {
    inRange = fContinuousInRange;
    return (fControlMode == 2 || fControlMode == 4) && Online() && fEnabledForControl &&
           fAutoControl != TShuntControlType::sctNo;
}

float TSwitchedSHunt::getVdesired(bool enforceLimits) const {
    if (!enforceLimits) return PRIVATE_Vdesired;
    return std::max(fVLow, std::min(fVHigh, PRIVATE_Vdesired));
}

double TSwitchedSHunt::MW() const {
    if (!Online()) return 0.0;
    const double v = pBus ? pBus->fvolt : 1.0;
    return PRIVATE_NomValueG * v * v;
}

double TSwitchedSHunt::MVR() const {
    if (!Online()) return 0.0;
    const double v = pBus ? pBus->fvolt : 1.0;
    return PRIVATE_NomValue * v * v;
}

void TBusLoad::SetIGInitPF(bool forDCPF) {
    if (IGInitPFSet) return;
    const double p = MW(forDCPF), q = MVR(forDCPF);
    IGInitPF = p == 0.0 ? 0.0f : static_cast<float>(std::cos(std::atan2(q, p)));
    IGInitPFSet = true;
}

double TBus::TotalSwitchedShuntValue(TPowerType kind) const {
    double p = 0.0, q = 0.0;
    for (const auto& s : shunts_) {
        p += s->MW();
        q += s->MVR();
    }
    return kind == TPowerType::ptP   ? p
           : kind == TPowerType::ptQ ? q
           : kind == TPowerType::ptS ? std::sqrt(p * p + q * q)
                                     : 0.0;
}

}  // namespace kx
