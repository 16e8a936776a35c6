#pragma once
// Writing one record's values into an object, as the auxiliary-file reader,
// the data script commands and the automation object do: the columns are
// put in the order the class asks for (its priority fields first), columns
// that would change the identity of the object are left out, and each value
// passes the special-value rules ("_same_" keeps the field, "@name" copies
// another field of the object, "&..." is resolved by the data model, a
// blank is put only where the field accepts blanks).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

// Puts the values (value i belongs to column i) into the object in the
// given column order (the columns' own order when none). A column is
// entered when its field's entry level is at least `authorityLevel` (or
// exactly the external level when `fromExternal`) and the object's data
// maintainers allow editing. Answers whether any column could be entered.
// With `refusals` given, the messages of field setters that refused a value
// are added to it (and no message box is shown for them), so that bulk
// writers can report what was not written.
bool auxPasteData(TVmObject& obj, const TSGFieldList& fields,
                  const std::vector<std::string>& values, int32_t authorityLevel, bool fromExternal,
                  const std::vector<int32_t>* order, std::vector<std::string>* refusals = nullptr);

// The order in which the columns are put (the class's priority fields
// first; none when the class has no priority fields), after clearing, in
// `fields`, the columns that would change the identity of an object found
// by this kind of key.
std::optional<std::vector<int32_t>> auxPasteOrder(const ClassInfo& cls, TSGFieldList& fields,
                                                  TAuxDataKeyTypes keyType);

// The value after the special-value rules of "@" and "&".
std::string auxSpecialValue(TVmObject& obj, const std::string& text, uint16_t field, int32_t loc);
// The "&" rule for a class in a model (the text unchanged when unresolved).
std::string auxClassSpecialValue(TVmGenericDataModel* model, const std::string& text);

}  // namespace kx
