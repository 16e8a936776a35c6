#pragma once
// Field lists as text: the header and data lines of auxiliary-file blocks,
// field-list strings and complete object descriptions (names and values as
// two parallel delimited strings), and the lists of all fields of a class.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

// Appends every available (field, location) of the class.
void addAllFields(const ClassInfo& cls, TSGFieldList& list, TVmGenericDataModel* dm);
// As addAllFields, leaving out what any class of `except` also offers.
void addAllFieldsExcept(const ClassInfo& cls, TSGFieldList& list,
                        const std::vector<const ClassInfo*>& except);

// Splits one field-list string into its items; no list for an empty string.
std::optional<std::vector<std::string>> ReadFieldListString(const std::string& line,
                                                            char delimiter);

// Splits `text` at any character of `delimiters` and appends the fields the
// names denote (placeholders of field 0 for unresolved names).
void ReadFieldListVariables(const ClassInfo& cls, const std::string& text,
                            const std::string& delimiters, TSGFieldList& list,
                            std::vector<std::string>* warnings, bool allowCheckAllFields,
                            TVmGenericDataModel* dm);
void ReadFieldListVariablesFromStringList(const ClassInfo& cls,
                                          const std::vector<std::string>& names, TSGFieldList& list,
                                          std::vector<std::string>* warnings,
                                          bool allowCheckAllFields, TVmGenericDataModel* dm);

// The header text of a field list, as lines.
std::vector<std::string> WriteFieldListVariables(const ClassInfo& cls, const TSGFieldList& list,
                                                 const std::string& delimiter, int maxCharsPerLine,
                                                 int indentLines,
                                                 const std::vector<std::string>* extraHeaders,
                                                 bool useColHeaders, TVmGenericDataModel* dm,
                                                 bool returnActualHeaders, char encloser);

// One data line of an object.
std::string writeFieldList(const TVmObject& obj, const TSGFieldList& list,
                           const std::string& delimiter, int defDigits, int defRod,
                           const std::vector<std::string>* extraValues, bool spacePadUpToDigits,
                           bool removeExtraSpaceAndSkipEnclosersIfPossible,
                           const TSGFieldList* keyFieldList);
// One value of a data line.
std::string writeFieldListSingleField(const TVmObject& obj, uint16_t field, int32_t loc, int width,
                                      int decimals, int defWidth, int defDecimals,
                                      const std::string& delimiter, bool spacePadUpToDigits,
                                      bool removeExtraSpaceAndSkipEnclosersIfPossible);

void GetCompleteObjectDescription(const TVmObject& obj, TSGFieldList& list,
                                  std::vector<std::string>& values);
void GetCompleteObjectDescriptionFromStrings(const ClassInfo& cls, TSGFieldList& list,
                                             std::vector<std::string>& values,
                                             const std::string& fieldString,
                                             const std::string& valueString, char delim);
// Writes the values into the object; the message about unresolved names,
// empty when all resolved.
std::string SetCompleteObjectDescriptionFromStrings(TVmObject& obj, const std::string& fieldString,
                                                    const std::string& valueString, char delim);

}  // namespace kx
