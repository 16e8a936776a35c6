// Registration of the bus class: its identity hooks, then its fields
// (BusFieldNames.cpp, BusFieldValues.cpp, BusFieldEntry.cpp).
#include "case/Bus.hpp"
#include "case/BusDevices.hpp"
#include "case/BusFieldTables.hpp"
#include "case/CaseRegistry.hpp"
#include "case/Connection.hpp"
#include "case/ElementFilter.hpp"
#include "case/ElementIdentity.hpp"
#include "case/Island.hpp"
#include "case/Ownership.hpp"
#include "case/PowerSystem.hpp"
#include "objects/Registry.hpp"

namespace kx {

void registerBus(Registry& r) {
    ClassInfo& c = TBus::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.setFactory([] {
        return std::unique_ptr<TVmObject>(
            TBus::Create(nullptr, "", 0, 1, 1, 1, 1.0, 0.0, 1.0f, 0.0f, 0.0f).release());
    });
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Bus"); };
    c.hooks().usesLabelsForOldFormat = [](const ClassInfo&) { return true; };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(1, 0);
        return k;
    };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(980, 0);
        return k;
    };

    busfield::declareNames(c);
    busfield::declareValues(c);
    busfield::declareEntry(c);
    c.seal();
}

void registerCaseElements(Registry& r) {
    registerPSElement(r);
    registerBranchBase(r);
    registerBusDevices(r);
    registerBus(r);
    registerIsland(r);
    registerOwnership(r);
    registerElementIdentity(r);
    registerElementFilters(r);
}

}  // namespace kx
