#pragma once
// The process-wide registry of variable names by object class and field:
// the caption lookups ask it for the variable name under which a class's
// field is captioned. The object and expression layers fill it at start-up
// (RegisterVariableName); the core library only reads it.
//
// Object classes are identified by their class descriptor, `ClassInfo`,
// which the object layer defines; here it is only an opaque key.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/captions/FieldList.hpp"

namespace kx {

class ClassInfo;

class IVariableNameManager {
  public:
    virtual ~IVariableNameManager() = default;
    // True with the variable name that the class registered for the field;
    // when the registration marks the location as part of the name, the
    // name is followed by ":" and the location's text (the location number
    // in decimal when there is no text for it). False with the empty text
    // when the class has no variable for the field.
    virtual bool TryGetVariableName(const ClassInfo* objectClass, const TSGFieldTypeRec& field,
                                    std::string& variableName) const = 0;
};

class TVariableNameManager : public IVariableNameManager {
  public:
    TVariableNameManager();
    ~TVariableNameManager() override;

    bool TryGetVariableName(const ClassInfo* objectClass, const TSGFieldTypeRec& field,
                            std::string& variableName) const override;

    // Registers the variable name of a class's field (field number, low 16
    // bits). locationInName: the location is part of the name;
    // locationTexts: the text shown for a location (else its number). A
    // second registration of the same class and field replaces the first.
    void RegisterVariableName(const ClassInfo* objectClass, int32_t fieldNumber,
                              std::string variableName, bool locationInName = false,
                              std::map<int32_t, std::string> locationTexts = {});
    // Forgets every registration.
    void Clear();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide manager, created on the first call. Never fails.
TVariableNameManager& GetVariableNameManager();

}  // namespace kx
