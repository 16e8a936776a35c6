#pragma once
// The object layer's view of the global field table (field number to
// variable name, default caption, value kind and units). The rows are
// filled from the field declarations of the classes at registration; the
// rest of the object layer reads the table through these functions only.
#include <cstdint>
#include <string>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

// Fills the row of `field` (a row that a Part names). A row filled twice
// with another name raises kx::Exception.
void declareGlobalField(uint16_t field, const std::string& name, const std::string& caption,
                        TSGFieldTypeType kind, const std::string& units = "");

bool globalFieldKnown(uint16_t field);
// The field's default variable name; empty when the row is not filled.
std::string globalFieldName(uint16_t field);
// The field's default caption (may hold unit placeholders).
std::string globalFieldCaption(uint16_t field);
// The field's value kind; real for a row that is not filled.
TSGFieldTypeType globalFieldKind(uint16_t field);
std::string globalFieldUnits(uint16_t field);
// The field number of a variable name, compared without regard to letter
// case; -1 when no row has that name.
int findGlobalFieldByName(const std::string& name);

// The caption of the row passed through ReplaceUnitPlaceholders.
std::string DefaultFieldColumnHeader(uint16_t field);

}  // namespace kx
