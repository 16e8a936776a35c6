#pragma once
// Captions, column headers and descriptions of fields, looked up in the
// caption tables by the class's object name and the variable name of the
// field address (the registered name, else the field-table name followed by
// ":" and the location when it is not 0, else the name of the row that
// declares the field). Without an entry the caption lookup answers the
// field's caption in the global field table, else the variable name itself
// (core/Captions.hpp); only a field without any name answers the marker form
// "FLD::", "HDR::" or "DSC::" + object name + "_".
#include <cstdint>
#include <string>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

std::string captionVariableName(const ClassInfo& cls, uint16_t field, int32_t loc);
std::string GetObjectFieldCaption(const ClassInfo& cls, uint16_t field, int32_t loc);
std::string GetObjectHeaderCaption(const ClassInfo& cls, uint16_t field, int32_t loc);
std::string GetObjectDescriptionCaption(const ClassInfo& cls, uint16_t field, int32_t loc);

// Field declarations whose caption, header and description all come from
// the caption tables for the concrete class (or for `fixedClass` when
// given), offered at location 0 only.
void declareCaptionedField(ClassInfo& cls, uint16_t field, const ClassInfo* fixedClass = nullptr);

}  // namespace kx
