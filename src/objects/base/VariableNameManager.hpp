#pragma once
// The variable-name manager of the object layer: the registry that maps
// (object class, variable name) to a field address and back, with the value
// type, the units and the base-case storage of each name. Classes register
// their names lazily: the first question about a class runs its
// SGRegisterVariableNames. Names match without regard to letter case and
// surrounding blanks. Names registered at location 0 are also handed to the
// core's caption registry (core/VariableNameManager.hpp), which the caption
// lookups of the core consult.
#include <cstdint>
#include <string>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class DataModelClass;

class IVmVariableNameManager {
  public:
    virtual ~IVmVariableNameManager() = default;

    // Registers at once every class that the data-model class lists as
    // supported, in that order.
    virtual void InitializeDataModelVariableNames(const DataModelClass& dm) = 0;
    virtual void AddVariableNameTypeUnits(const ClassInfo* cls, const std::string& name,
                                          TSGFieldTypeType type, const std::string& units,
                                          const TSGFieldTypeRec& rec) = 0;
    virtual void AddVariableNameTypeUnitsAndBaseCase(const ClassInfo* cls, const std::string& name,
                                                     TSGFieldTypeType type,
                                                     const std::string& units,
                                                     const TSGFieldTypeRec& rec,
                                                     TBCFieldStorage storage) = 0;
    virtual void AddVariableNameLegacy(const ClassInfo* cls, const std::string& legacyName,
                                       const std::string& name) = 0;
    // Copies every name of one class to another (less the fields listed in
    // `exceptions`, compared by field number), with a prefix.
    virtual void CopyVariableNameTypeUnitsBetweenClasses(const ClassInfo* from, const ClassInfo* to,
                                                         const std::string& prefix,
                                                         const TSGFieldList* exceptions) = 0;
    // Copies only the fields listed in `onlyThese` (all when null).
    virtual void CopyVariableNameTypeUnitsBetweenClassesOnlyThese(
        const ClassInfo* from, const ClassInfo* to, const std::string& prefix,
        const TSGFieldList* onlyThese) = 0;
    virtual bool TryGetFieldRec(const ClassInfo* cls, const std::string& name,
                                TSGFieldTypeRec& rec) = 0;
    virtual bool TryGetVariableName(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                                    std::string& name) = 0;
    virtual bool TryGetVariableTypeUnits(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                                         TSGFieldTypeType& type, std::string& units) = 0;
    virtual bool TryGetBaseCaseInfo(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                                    TBCFieldStorage& storage, int32_t& position,
                                    TSGFieldTypeType& type) = 0;
    virtual TBCFieldStorage TryGetBaseCaseStorage(const ClassInfo* cls,
                                                  const TSGFieldTypeRec& rec) = 0;
    // The generic base-case layout of a class: its generically stored fields
    // and the four slot counts.
    virtual bool TryReferenceTo_SGFieldListHandleGeneric(const ClassInfo* cls,
                                                         const TSGFieldList*& list,
                                                         int32_t& valueCount, int32_t& integerCount,
                                                         int32_t& stringCount,
                                                         int32_t& booleanCount) = 0;
};

// The process-wide manager, created on first use.
IVmVariableNameManager& GetVmVariableNameManager();
// Drops the process-wide manager; the next call creates a fresh one (unit
// end and tests).
void ResetVmVariableNameManager();

// The value type of a field address for a class: the registered type, else
// the global field table's.
TSGFieldTypeType variableType(const ClassInfo* cls, uint16_t field, int32_t loc);

}  // namespace kx
