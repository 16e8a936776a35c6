// The ordered registration list of the object base. It calls into every
// subsystem of the object layer (data model, filters, monitors, options), so
// it lives above them all, apart from the class registry itself.
#include "core/captions/Captions.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "objects/expr/BGCalculatedFields.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/RootFields.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

void registerObjectBaseClasses(Registry& r) {
    SetObjectNameResolver([](const ClassInfo* c) { return c ? c->objectName() : std::string(); });
    FieldNameTable::RegisterCoreFieldNames();
    registerRootObject();
    // The root field CalcField shows the calculated fields of every object.
    declareCalcFieldAspects(TVmObject::Class().declareField(1436));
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
    registerObjectBaseClasses(r);
}

}  // namespace kx
