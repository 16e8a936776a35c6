// The ordered registration list of the object base. It calls into every
// subsystem of the object layer (data model, filters, monitors, options), so
// it lives above them all, apart from the class registry itself.
#include "core/Captions.hpp"
#include "core/FieldNameTable.hpp"
#include "objects/CaseDataModel.hpp"
#include "objects/ClassInfo.hpp"
#include "objects/Filter.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"
#include "objects/RootFields.hpp"
#include "objects/VmObject.hpp"

namespace kx {

void registerObjectBaseParts(Registry& r) {
    SetObjectNameResolver([](const ClassInfo* c) { return c ? c->objectName() : std::string(); });
    FieldNameTable::RegisterCoreFieldNames();
    registerRootObject();
    r.addClass(TVmObject::Class());
    registerDataObject(r);
    registerDataMaintainers(r);
    registerCustomFieldDescriptions(r);
    registerSupplementalData(r);
    registerBaseCase(r);
    registerChangeTolerances(r);
    registerAlarmInhibits(r);
    registerCustomMonitors(r);
    registerSolutionOptions(r);
    registerSimulationOptions(r);
    registerStringMappings(r);
    registerObjectExtras(r);
    registerLimitNames(r);
    registerBaseCaseCopies(r);
    registerFilterClasses(r);
    registerBGCalculatedFields(r);
    registerCaseModelClasses(r);
    registerCaseModelMonitors(r);
}

void registerObjects(Registry& r) {
    registerObjectBaseParts(r);
}

}  // namespace kx
