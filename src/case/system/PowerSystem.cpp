#include "case/system/PowerSystem.hpp"

#include <algorithm>

#include "case/topology/Connection.hpp"
#include "case/topology/Island.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/SimAppRecords.hpp"

namespace kx {

namespace {
std::string upperTrim(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::string t = s.substr(b, s.find_last_not_of(' ') - b + 1);
    for (char& c : t)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}
}  // namespace

TPowerSystem::TPowerSystem() = default;

TPowerSystem::~TPowerSystem() {
    islands_.clear();
    // Connection records point at branches and buses; drop them first.
    for (auto& b : buses_)
        b->DestroyConLL();
    buses_.clear();
}

int32_t TPowerSystem::PSFindBusPos(int32_t num) const {
    auto it = std::lower_bound(buses_.begin(), buses_.end(), num,
                               [](const VmPtr<TBus>& b, int32_t n) { return b->fnum < n; });
    if (it == buses_.end() || (*it)->fnum != num) return -1;
    return static_cast<int32_t>(it - buses_.begin());
}

TBus* TPowerSystem::PSFindBus(int32_t num) const {
    int32_t pos = PSFindBusPos(num);
    return pos < 0 ? nullptr : buses_[static_cast<std::size_t>(pos)].get();
}

TBus* TPowerSystem::FindBusByName(const std::string& name) const {
    const std::string key = upperTrim(name);
    for (const auto& b : buses_)
        if (upperTrim(b->fname) == key) return b.get();
    return nullptr;
}

TBus* TPowerSystem::InsertTheBusIntoBusArray(VmPtr<TBus> bus) {
    auto it = std::upper_bound(buses_.begin(), buses_.end(), bus->fnum,
                               [](int32_t n, const VmPtr<TBus>& b) { return n < b->fnum; });
    bus->BusPS = this;
    TBus* raw = bus.get();
    buses_.insert(it, std::move(bus));
    return raw;
}

TBus* TPowerSystem::AddBus(int32_t num, const std::string& name, float nomkV, double volt,
                           double angleDeg) {
    return InsertTheBusIntoBusArray(
        TBus::Create(this, name, num, 1, 1, 1, volt, angleDeg, nomkV, 0.0f, 0.0f));
}

void TPowerSystem::SetOwnerName(int32_t num, const std::string& name) {
    if (TOwnerObject* o = ownersList_.CheckAdd(num)) o->fName = name;
}

std::string TPowerSystem::OwnerName(int32_t num) const {
    const TOwnerObject* o = ownersList_.FindOwner(num);
    return o ? o->fName : std::string();
}

int32_t TPowerSystem::FindOwnerByName(const std::string& name) const {
    const TOwnerObject* o = ownersList_.FindOwnerByName(name);
    return o ? o->fNumber : -1;
}

std::string TPowerSystem::AreaName(int32_t num) const {
    auto it = areas_.find(num);
    return it == areas_.end() ? std::string() : it->second;
}

int32_t TPowerSystem::findByName(const std::map<int32_t, std::string>& m, const std::string& name) {
    const std::string key = upperTrim(name);
    if (key.empty()) return -1;
    for (const auto& [num, n] : m)
        if (upperTrim(n) == key) return num;
    return -1;
}

void TPowerSystem::BuildIslands() {
    islands_.clear();
    for (auto& b : buses_)
        b->pIsland = nullptr;
    int32_t number = 0;
    for (auto& start : buses_) {
        if (start->pIsland || start->fstatus != 1) continue;
        auto island = std::make_unique<TIsland>(this, ++number, false, nullptr, 0);
        std::vector<TBus*> todo{start.get()};
        start->pIsland = island.get();
        while (!todo.empty()) {
            TBus* b = todo.back();
            todo.pop_back();
            island->AddIslandBus(b);
            for (TConnection* r = b->conhd; r; r = r->next)
                if (r->cat == Ltype::ac && r->TheBranch && r->TheBranch->FullyClosed() &&
                    r->TheBus && r->TheBus->fstatus == 1 && !r->TheBus->pIsland) {
                    r->TheBus->pIsland = island.get();
                    todo.push_back(r->TheBus);
                }
        }
        std::sort(island->IslandBuses.begin(), island->IslandBuses.end(),
                  [](const TBus* a, const TBus* b) { return a->fnum < b->fnum; });
        for (TBus* b : island->IslandBuses)
            if (b->IsSlack()) {
                island->slack = b;
                island->forgslackbuscat = b->fMyCat;
                break;
            }
        island->fViable = island->slack != nullptr;
        for (TBus* b : island->IslandBuses)
            b->fIsland = island->fNumberIslandInternal;
        islands_.push_back(std::move(island));
    }
    int32_t gui = 0;
    for (auto& i : islands_)
        i->fIslandGUINumber = i->ShowIslandInIslandTable() ? ++gui : 0;
}

double TPowerSystem::SystemMVABaseInDisplayUnits() const {
    return static_cast<double>(SystemMVABase) * DisplayPowerUnitFactor();
}

double TPowerSystem::GetIslandAGCTolerance() const {
    const TSimSolutionDefaults& o = SimSolutionDefaults();
    return std::max(static_cast<double>(o.IslandBasedAGCTolerance), 4.0 * o.ConvergenceTol);
}

}  // namespace kx
