// Filters of case elements through the objects they belong to: owners for
// every element with owners; devices, branches, owner and island for buses.
#include <algorithm>

#include "case/element/ElementFilter.hpp"

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Connection.hpp"
#include "case/topology/Island.hpp"
#include "case/element/Ownership.hpp"
#include "case/system/PowerSystem.hpp"
#include "objects/base/Criteria.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

namespace {

// The class of the objects a filter argument is about: a filter's object
// class, a case object's own class, nullptr otherwise.
const ClassInfo* filterObjectClass(const TVmObject* filter, const TVmObject& self) {
    if (!filter) return nullptr;
    if (const auto* c = dynamic_cast<const TCriteria*>(filter))
        return c->isFilter() ? c->filterObjectClass() : &self.classInfo();
    return &filter->classInfo();
}

bool taken(const TVmObject* obj, const TVmObject* filter) {
    return obj && (!filter || obj->MeetsFilter(filter));
}

bool inList(const std::vector<TVmObject*>& list, const TVmObject* obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
}

TOwnerObject* busOwner(const TBus& b) {
    return b.BusPS ? b.BusPS->OwnersList().FindOwner(b.fDevOwner) : nullptr;
}

void elementSecondaryClasses(const ClassInfo& self, std::vector<const ClassInfo*>& which) {
    TVmDataObject::Class().hook (&ClassHooks::secondaryFilterClasses)(self, which);
    if (TPSElement::ownerLimitOfClass(self) > 0) which.push_back(&TOwnerObject::Class());
}

}  // namespace

// ---------------------------------------------------------------------
// TPSElement

bool TPSElement::MeetsFilter(const TVmObject* filter) const {
    const ClassInfo* about = filterObjectClass(filter, *this);
    if (about && about->inheritsFrom(&TOwnerObject::Class()) &&
        !classInfo().inheritsFrom(&TOwnerObject::Class()) && SupportsMultipleOwners() > 0) {
        const int32_t n = OwnerCount();
        for (int32_t i = 1; i <= n; ++i) {
            const TOwnerObject* o = TheOwnerByIndex(i);
            if (o && o->MeetsFilter(filter)) return true;
        }
        return false;
    }
    return TVmObject::MeetsFilter(filter);
}

void TPSElement::SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                             std::vector<TVmObject*>& list) const {
    if (elementCase()) {
        // Inside a case the collections that hold elements (interfaces,
        // injection groups, scheduled outages) answer; none of them holds
        // this element yet.
        list.clear();
        return;
    }
    if (filterClass && filterClass->inheritsFrom(&TOwnerObject::Class()) &&
        !classInfo().inheritsFrom(&TOwnerObject::Class()) && SupportsMultipleOwners() > 0) {
        list.clear();
        const int32_t n = OwnerCount();
        for (int32_t i = 1; i <= n; ++i) {
            TOwnerObject* o = TheOwnerByIndex(i);
            if (taken(o, filter)) list.push_back(o);
        }
        return;
    }
    TVmObject::SecondaryFilterClassObjects(filterClass, filter, list);
}

// ---------------------------------------------------------------------
// TBus

bool TBus::MeetsFilter(const TVmObject* filter) const {
    const ClassInfo* about = filterObjectClass(filter, *this);
    if (!about) return TPSElement::MeetsFilter(filter);
    auto any = [&](auto&& range) {
        for (const auto& o : range)
            if (o && o->MeetsFilter(filter)) return true;
        return false;
    };
    if (about->inheritsFrom(&TGen::Class())) return any(gens);
    if (about->inheritsFrom(&TBusLoad::Class())) return any(Loads());
    if (about->inheritsFrom(&TSwitchedSHunt::Class())) return any(SwitchedShunts());
    if (about->inheritsFrom(&TTRLine::Class())) {
        for (TConnection* r = conhd; r; r = r->next)
            if (dynamic_cast<const TTRLine*>(r->TheBranch) && r->TheBranch->MeetsFilter(filter))
                return true;
        return false;
    }
    if (about->inheritsFrom(&TOwnerObject::Class())) {
        const TOwnerObject* o = busOwner(*this);
        return o && o->MeetsFilter(filter);
    }
    if (about->inheritsFrom(&TIsland::Class())) return pIsland && pIsland->MeetsFilter(filter);
    return TPSElement::MeetsFilter(filter);
}

void TBus::SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                       std::vector<TVmObject*>& list) const {
    list.clear();
    SecondaryFilterClassObjectsContinueCount(filterClass, filter, list);
}

void TBus::SecondaryFilterClassObjectsContinueCount(const ClassInfo* filterClass,
                                                    const TVmObject* filter,
                                                    std::vector<TVmObject*>& list) const {
    if (!filterClass) return;
    const bool hadSome = !list.empty();
    auto takeAll = [&](const auto& range) {
        for (const auto& o : range)
            if (taken(&*o, filter)) list.push_back(&*o);
    };
    if (filterClass->inheritsFrom(&TGen::Class())) return takeAll(gens);
    if (filterClass->inheritsFrom(&TBusLoad::Class())) return takeAll(Loads());
    if (filterClass->inheritsFrom(&TSwitchedSHunt::Class())) return takeAll(SwitchedShunts());
    if (filterClass->inheritsFrom(&TTRLine::Class())) {
        for (TConnection* r = conhd; r; r = r->next) {
            auto* line = dynamic_cast<TTRLine*>(r->TheBranch);
            if (!taken(line, filter)) continue;
            if (hadSome && inList(list, line)) continue;
            list.push_back(line);
        }
        return;
    }
    if (filterClass->inheritsFrom(&TOwnerObject::Class())) {
        TOwnerObject* o = busOwner(*this);
        if (taken(o, filter)) list.push_back(o);
        return;
    }
    if (filterClass->inheritsFrom(&TIsland::Class())) {
        if (taken(pIsland, filter)) list.push_back(pIsland);
        return;
    }
    std::vector<TVmObject*> more;
    TPSElement::SecondaryFilterClassObjects(filterClass, filter, more);
    list.insert(list.end(), more.begin(), more.end());
}

bool TBus::ObjectStatus(uint8_t objectType) const {
    if (fstatus == 0) return false;
    switch (objectType) {
        case 1:
            return std::any_of(gens.begin(), gens.end(), [](const TGen* g) { return g->Online(); });
        case 2:
            return std::any_of(Loads().begin(), Loads().end(),
                               [](const auto& l) { return l->fstatus != 0; });
        case 3:
            return std::any_of(SwitchedShunts().begin(), SwitchedShunts().end(),
                               [](const auto& s) { return s->fstatus != 0; });
        default:
            return true;
    }
}

void registerElementFilters(Registry& /*r*/) {
    TPSElement::Class().hooks().secondaryFilterClasses = elementSecondaryClasses;
    ClassInfo& bus = TBus::Class();
    bus.hooks().classLevelForSecondaryFilterClasses = [](const ClassInfo&) { return 100; };
    bus.hooks().secondaryFilterClasses = [](const ClassInfo& self,
                                            std::vector<const ClassInfo*>& which) {
        elementSecondaryClasses(self, which);
        for (const ClassInfo* c : {&TGen::Class(), &TBusLoad::Class(), &TSwitchedSHunt::Class(),
                                   &TTRLine::Class(), &TOwnerObject::Class(), &TIsland::Class()})
            which.push_back(c);
    };
}

}  // namespace kx
