#include "case/element/Ownership.hpp"

#include <algorithm>

#include "case/bus/Bus.hpp"
#include "case/element/PSElement.hpp"
#include "case/system/PowerSystem.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TOwnerObject, TVmDataObject)

namespace {

constexpr int32_t kMaxOwnerNumber = 65535;

std::string upperTrim(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::string t = s.substr(b, s.find_last_not_of(' ') - b + 1);
    for (char& c : t)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

std::size_t idx(int32_t position) {
    return static_cast<std::size_t>(position - 1);
}

}  // namespace

// ---------------------------------------------------------------------
// TOwnersList

TOwnerObject* TOwnersList::FindOwner(int32_t number) const {
    auto it = owners_.find(number);
    return it == owners_.end() ? nullptr : it->second.get();
}

TOwnerObject* TOwnersList::CheckAdd(int32_t number) {
    if (number < 1) return nullptr;
    auto& slot = owners_[number];
    if (!slot) {
        slot = makeVm<TOwnerObject>(number);
        OutOfDate = true;
    }
    return slot.get();
}

TOwnerObject* TOwnersList::FindOwnerByName(const std::string& name) const {
    const std::string key = upperTrim(name);
    for (const auto& [num, o] : owners_)
        if (upperTrim(o->fName) == key) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------------
// Owner lists

void ScaleOwnerList(TDeviceOwnerList& list) {
    if (list.empty()) return;
    double sum = 0.0;
    for (TDeviceOwner& o : list) {
        if (o.OwnerPercent < 0.0f) o.OwnerPercent = 0.0f;
        sum += o.OwnerPercent;
    }
    if (sum == 100.0) return;
    if (sum != 0.0) {
        for (TDeviceOwner& o : list)
            o.OwnerPercent = static_cast<float>(o.OwnerPercent * 100.0 / sum);
    } else {
        for (TDeviceOwner& o : list)
            o.OwnerPercent = static_cast<float>(100.0 / static_cast<double>(list.size()));
    }
}

void RemoveDuplicateOwners(TDeviceOwnerList& list, bool doScaling) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].OwnerNumber == 0) continue;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].OwnerNumber != list[i].OwnerNumber) continue;
            double total = 0.0;
            for (const TDeviceOwner& o : list)
                total += o.OwnerPercent;
            if (total > 100.0) {
                double others = total - list[i].OwnerPercent - list[j].OwnerPercent;
                // A share never becomes negative when the others already
                // hold 100 or more.
                list[i].OwnerPercent = static_cast<float>(std::max(0.0, 100.0 - others));
            } else {
                list[i].OwnerPercent += list[j].OwnerPercent;
            }
            if (!list[i].TheOwner) list[i].TheOwner = list[j].TheOwner;
            list[j] = TDeviceOwner{};
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const TDeviceOwner& o) { return o.OwnerNumber == 0; }),
               list.end());
    if (doScaling) ScaleOwnerList(list);
}

// ---------------------------------------------------------------------
// TPSElement: owners

TPowerSystem* TPSElement::elementCase() const {
    if (TPowerSystem* ps = powerSystem()) return ps;
    TBus* b = DefaultOwnerBus();
    return b ? b->BusPS : nullptr;
}

bool TPSElement::GetDeviceOwnerListAndDefaultBus(TBus*& defaultOwnerBus,
                                                 TDeviceOwnerList*& list) const {
    defaultOwnerBus = nullptr;
    list = nullptr;
    if (SupportsMultipleOwners() < 1) return false;
    defaultOwnerBus = DefaultOwnerBus();
    list = owners_.get();
    return true;
}

void TPSElement::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) {
    owners_ = std::move(list);
}

TOwnerObject* TPSElement::ownerObjectOf(TDeviceOwner& entry) const {
    if (!entry.TheOwner)
        if (TPowerSystem* ps = elementCase())
            entry.TheOwner = ps->OwnersList().FindOwner(entry.OwnerNumber);
    return entry.TheOwner;
}

bool TPSElement::DefaultOwner() const {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return true;
    if (!list || list->empty()) return true;
    return list->size() == 1 && bus && (*list)[0].OwnerNumber == bus->fDevOwner;
}

int32_t TPSElement::OwnerCount() const {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return 0;
    if (DefaultOwner()) return 1;
    return static_cast<int32_t>(list->size());
}

TDeviceOwner* TPSElement::GetOwnerInfo(TPowerSystem* ps, int32_t position, int32_t& number,
                                       std::string& name, float& percent) const {
    number = 0;
    name.clear();
    percent = 100.0f;
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return nullptr;
    if (DefaultOwner() && bus) {
        if (position == 1) {
            number = bus->fDevOwner;
            TPowerSystem* c = bus->BusPS ? bus->BusPS : ps;
            if (const TOwnerObject* o = c ? c->OwnersList().FindOwner(number) : nullptr)
                name = o->fName;
        }
        return nullptr;
    }
    if (!list || position < 1 || position > static_cast<int32_t>(list->size())) return nullptr;
    TDeviceOwner& e = (*list)[idx(position)];
    number = e.OwnerNumber;
    percent = e.OwnerPercent;
    if (ps && !e.TheOwner) e.TheOwner = ps->OwnersList().FindOwner(e.OwnerNumber);
    if (e.TheOwner) name = e.TheOwner->fName;
    return &e;
}

TDeviceOwner TPSElement::GetOwnerInfo(int32_t position) const {
    TDeviceOwner r;
    std::string name;
    TDeviceOwner* e = GetOwnerInfo(elementCase(), position, r.OwnerNumber, name, r.OwnerPercent);
    if (e) r.TheOwner = e->TheOwner;
    return r;
}

TDeviceOwner* TPSElement::DeviceOwner(int32_t position) const {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list) || DefaultOwner()) return nullptr;
    if (!list || position < 1 || position > static_cast<int32_t>(list->size())) return nullptr;
    return &(*list)[idx(position)];
}

int32_t TPSElement::OwnerNumber(int32_t position) const {
    return GetOwnerInfo(position).OwnerNumber;
}

float TPSElement::OwnerPercent(int32_t position) const {
    if (SupportsMultipleOwners() < 1) return 0.0f;
    return GetOwnerInfo(position).OwnerPercent;
}

TOwnerObject* TPSElement::TheOwnerByIndex(int32_t position) const {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return nullptr;
    if (DefaultOwner()) {
        if (position > 1 || !bus || !bus->BusPS) return nullptr;
        return bus->BusPS->OwnersList().FindOwner(bus->fDevOwner);
    }
    if (!list || position < 1 || position > static_cast<int32_t>(list->size())) return nullptr;
    return ownerObjectOf((*list)[idx(position)]);
}

float TPSElement::FractionOwner(const TOwnerObject* owner) const {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list) || DefaultOwner()) return 1.0f;
    float f = 0.0f;
    for (TDeviceOwner& e : *list)
        if (ownerObjectOf(e) == owner) f = e.OwnerPercent / 100.0f;
    return f;
}

bool TPSElement::OwnerDisplayFilter() const {
    if (SupportsMultipleOwners() < 1) return true;
    const int32_t n = OwnerCount();
    for (int32_t i = 1; i <= n; ++i) {
        const TOwnerObject* o = TheOwnerByIndex(i);
        if (!o || o->GetDisplayFilter()) return true;
    }
    return false;
}

void TPSElement::AddOwner(TPowerSystem* ps, int32_t number, float percent) {
    if (number <= 0 || percent < 0.0f) return;
    if (!SetOwnerNumber(ps, 0, number)) return;
    if (owners_ && !owners_->empty()) owners_->back().OwnerPercent = percent;
}

bool TPSElement::SetOwnerNumber(TPowerSystem* ps, int32_t position, int32_t number) {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return false;
    if (number > kMaxOwnerNumber) return false;
    if (!owners_) owners_ = std::make_unique<TDeviceOwnerList>();
    TDeviceOwnerList& l = *owners_;
    const int32_t size = static_cast<int32_t>(l.size());
    if (number > 0) {
        TOwnerObject* owner = ps ? ps->OwnersList().CheckAdd(number) : nullptr;
        if (position == 0 || position > size) {
            if (position == 1) {
                l.push_back({number, 100.0f, owner});
            } else {
                if (l.empty() && bus) {
                    TOwnerObject* bo = ps ? ps->OwnersList().CheckAdd(bus->fDevOwner) : nullptr;
                    l.push_back({bus->fDevOwner, 100.0f, bo});
                }
                // Appending beyond the class's number of owners is refused.
                if (static_cast<int32_t>(l.size()) >= SupportsMultipleOwners()) {
                    CheckDefaultOwner();
                    return false;
                }
                l.push_back({number, 0.0f, owner});
            }
            RemoveDuplicateOwners(l, false);
        } else if (l[idx(position)].OwnerNumber != number) {
            if (TOwnerObject* old = l[idx(position)].TheOwner) old->RemoveElement(this);
            l[idx(position)].OwnerNumber = number;
            l[idx(position)].TheOwner = owner;
        }
    } else {
        if (position >= 1 && position <= size) {
            if (TOwnerObject* old = l[idx(position)].TheOwner) old->RemoveElement(this);
            l.erase(l.begin() + (position - 1));
        }
        CheckDefaultOwner();
    }
    if (ps) ps->OwnersList().OutOfDate = true;
    return true;
}

void TPSElement::SetOwnerName(int32_t position, const std::string& name) {
    TDeviceOwner* e = DeviceOwner(position);
    if (!e || name.find_first_not_of(' ') == std::string::npos) return;
    if (TOwnerObject* o = ownerObjectOf(*e)) o->fName = name;
}

bool TPSElement::SetOwnerPercent(int32_t position, float percent) {
    if (SupportsMultipleOwners() < 1 || !owners_ || position < 1 ||
        position > static_cast<int32_t>(owners_->size()))
        return false;
    (*owners_)[idx(position)].OwnerPercent = percent;
    UpdateOwnersList(false);
    UpdateOwnersList(true);
    return true;
}

void TPSElement::SetDefaultOwner() {
    if (!owners_) return;
    // The element leaves the sets of the owners it had.
    UpdateOwnersList(false);
    owners_->clear();
}

void TPSElement::SetOwnerDisplayFilter() {
    if (SupportsMultipleOwners() < 1) return;
    const int32_t n = OwnerCount();
    for (int32_t i = 1; i <= n; ++i)
        if (TOwnerObject* o = TheOwnerByIndex(i)) o->SetDisplayFilter(true);
}

void TPSElement::ScaleOwnership() {
    if (SupportsMultipleOwners() < 1 || DefaultOwner()) return;
    ScaleOwnerList(*owners_);
}

void TPSElement::OwnerRemoveDuplicates(bool doScaling) {
    if (SupportsMultipleOwners() < 1 || !owners_) return;
    RemoveDuplicateOwners(*owners_, doScaling);
}

void TPSElement::CheckDefaultOwner() {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list) || !list || list->size() != 1 || !bus) return;
    const int32_t n = (*list)[0].OwnerNumber;
    if (n == bus->fDevOwner || n == 0) list->clear();
}

void TPSElement::RemoveAllOwners() {
    if (SupportsMultipleOwners() < 1) return;
    UpdateOwnersList(false);
    owners_.reset();
}

void TPSElement::UpdateOwnersList(bool addToOwners) {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return;
    auto link = [&](TOwnerObject* o) {
        if (!o) return;
        if (addToOwners)
            o->AddElement(this);
        else
            o->RemoveElement(this);
    };
    if (DefaultOwner()) {
        if (bus && bus->BusPS) link(bus->BusPS->OwnersList().FindOwner(bus->fDevOwner));
        return;
    }
    for (TDeviceOwner& e : *list)
        link(e.TheOwner);
}

void TPSElement::RemoveOwner(const TOwnerObject* owner) {
    if (!owners_) return;
    for (TDeviceOwner& e : *owners_)
        if (e.TheOwner == owner) e.TheOwner = nullptr;
}

void TPSElement::UpdateDeviceOwnerPointers() {
    TBus* bus;
    TDeviceOwnerList* list;
    if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return;
    TPowerSystem* ps = elementCase();
    if (list && !list->empty()) {
        for (TDeviceOwner& e : *list) {
            e.TheOwner = ps ? ps->OwnersList().FindOwner(e.OwnerNumber) : nullptr;
            if (e.TheOwner) e.TheOwner->AddElement(this);
        }
        return;
    }
    if (bus && bus->BusPS)
        if (TOwnerObject* o = bus->BusPS->OwnersList().FindOwner(bus->fDevOwner))
            o->AddElement(this);
}

void TPSElement::RebuildOwnerList() {
    TBus* bus;
    TDeviceOwnerList* list;
    TPowerSystem* ps = elementCase();
    if (!ps || !GetDeviceOwnerListAndDefaultBus(bus, list)) return;
    if (DefaultOwner()) {
        if (bus && bus->BusPS)
            if (TOwnerObject* o = bus->BusPS->OwnersList().FindOwner(bus->fDevOwner))
                o->AddElement(this);
        return;
    }
    RemoveDuplicateOwners(*list, true);
    for (TDeviceOwner& e : *list) {
        e.TheOwner = ps->OwnersList().CheckAdd(e.OwnerNumber);
        if (e.TheOwner) e.TheOwner->AddElement(this);
    }
    CheckDefaultOwner();
}

void registerOwnership(Registry& r) {
    ClassInfo& c = TOwnerObject::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Owner"); };
    c.seal();
}

}  // namespace kx
