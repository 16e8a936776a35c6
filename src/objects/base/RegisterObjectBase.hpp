#pragma once
// The registration functions of the parts of the object base, in the order
// in which registerObjects calls them.
namespace kx {
class Registry;
void registerObjectBaseClasses(Registry& r);
void registerDataObject(Registry& r);
void registerDataMaintainers(Registry& r);
void registerCustomFieldDescriptions(Registry& r);
void registerSupplementalData(Registry& r);
void registerBaseCase(Registry& r);
void registerChangeTolerances(Registry& r);
void registerAlarmInhibits(Registry& r);
void registerCustomMonitors(Registry& r);
void registerSolutionOptions(Registry& r);
void registerSimulationOptions(Registry& r);
void registerStringMappings(Registry& r);
void registerObjectExtras(Registry& r);
void registerLimitNames(Registry& r);
void registerBaseCaseCopies(Registry& r);
void registerBGCalculatedFields(Registry& r);
// The monitors of every case model and the model-wide slots of monitors,
// alarms and inhibits.
void registerCaseModelMonitors(Registry& r);
}  // namespace kx
