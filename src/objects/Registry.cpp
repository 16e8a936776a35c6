#include "objects/Registry.hpp"

#include "core/Captions.hpp"
#include "core/FieldNameTable.hpp"
#include "objects/CaseDataModel.hpp"
#include "objects/ClassInfo.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/RootFields.hpp"
#include "objects/VmObject.hpp"

namespace kx {

Registry& Registry::global() {
    static Registry r;
    return r;
}

std::string Registry::keyOf(const ClassInfo& cls) {
    return cls.className();
}

void Registry::addClass(const ClassInfo& cls) {
    if (byName_.emplace(keyOf(cls), &cls).second) classes_.push_back(&cls);
}

const ClassInfo* Registry::findClassByName(const std::string& className) const {
    auto it = byName_.find(className);
    return it == byName_.end() ? nullptr : it->second;
}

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
    registerObjectExtras(r);
    registerLimitNames(r);
    registerBaseCaseCopies(r);
    registerCaseModelClasses(r);
}

void registerObjects(Registry& r) {
    registerObjectBaseParts(r);
}

}  // namespace kx
