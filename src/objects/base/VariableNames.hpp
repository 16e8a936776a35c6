#pragma once
// Variable names and field references: how a field of a class is named in
// files, scripts and hints, how such a name parses back into field number,
// location, width and decimals, the names of the locations of special
// fields, and the per-class field substitution.
#include <cstdint>
#include <functional>
#include <string>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

std::string BuildVariableName(const ClassInfo* cls, uint16_t field, int32_t loc,
                              bool forceLocation);
std::string GetVariableNameForClass(const ClassInfo* cls, uint16_t field, int32_t loc);
std::string GetVariableNameForClassEx(const ClassInfo* cls, uint16_t field, int32_t loc,
                                      bool forceLocation);
std::string GetVariableNameForObject(const TVmObject* obj, uint16_t field, int32_t loc);
// The name of a special field's location; empty when it has none.
std::string GetLocationNameForField(const ClassInfo* cls, uint16_t field, int32_t loc);

// Parses a name (class null means the root class). Width and decimals are
// -1 when the name gives none; location -1 means every location and -2
// every field (only with allowCheckAllFields).
bool FindFieldByVariableName(const ClassInfo* cls, const std::string& name, uint16_t& field,
                             int32_t& loc, int32_t& width, int32_t& decimals,
                             bool allowCheckAllFields, const TVmObject* owner);
bool FindFieldByVariableNameForObject(const TVmObject* obj, const std::string& name,
                                      uint16_t& field, int32_t& loc, int32_t& width,
                                      int32_t& decimals, bool allowCheckAllFields,
                                      const TVmObject* owner);
bool FindFieldForClassByVariableName(const ClassInfo* cls, const std::string& name, uint16_t& field,
                                     int32_t& loc, const TVmObject* owner = nullptr);
bool FindFieldForObjectByVariableName(const TVmObject* obj, const std::string& name,
                                      uint16_t& field, int32_t& loc,
                                      const TVmObject* owner = nullptr);

// How the locations of a special field (a field whose location indexes a
// list: custom fields, calculated fields, expressions, data checks) are
// named, found from a name and resolved to the object behind them. The
// owner of each list registers its fields at start-up.
struct SpecialFieldLocations {
    std::function<std::string(const ClassInfo* cls, uint16_t field, int32_t loc)> name;
    // The location of a named entry; negative when none.
    std::function<int32_t(const ClassInfo* cls, uint16_t field, const std::string& text)> find;
    std::function<TVmObject*(uint16_t field, int32_t loc, const TVmObject* obj)> object;
};
void registerSpecialFieldLocations(uint16_t field, SpecialFieldLocations s);

// The object behind the location of a special field (expressions,
// calculated fields, data checks), or null.
TVmObject* FindObjectForSpecialField(uint16_t field, int32_t loc, const TVmObject* obj);

// A reference to a custom expression object or a field: "<Expression>"
// or "<Field>" (any case) followed by a name, or a bare name that is tried
// as an expression of the case model first and as a field of the object
// next. `kind` is 1 for an expression, 2 for a field, 0 when undecided or
// not found; a recognised reference is rewritten with its tag.
bool ParseExpressionOrFieldReference(const TVmObject* obj, TVmGenericDataModel* dm,
                                     std::string& reference, uint8_t& kind, uint16_t& field,
                                     int32_t& loc, TVmObject*& expression, std::string& name);
// The value the reference names (0 when nothing is found).
double EvaluateExpressionOrFieldReference(const TVmObject* obj, TVmGenericDataModel* dm,
                                          std::string& reference);

// Field substitution (class, field, location) -> (field, location); the
// first registration of a key stays.
void RegisterFieldSubstitution(const ClassInfo* cls, uint16_t field, uint16_t newField, int32_t loc,
                               int32_t newLoc);
// Replaces field and location when substitution is enabled and the key is
// registered; answers whether it did.
bool ApplyFieldSubstitution(const ClassInfo* cls, uint16_t& field, int32_t& loc);
void clearFieldSubstitutions();

// The hint text of a field shown on a control.
std::string SetFieldDescriptionHint(const std::string& description, const ClassInfo* cls,
                                    uint16_t field, int32_t loc);

}  // namespace kx
