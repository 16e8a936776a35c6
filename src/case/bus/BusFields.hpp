#pragma once
// The bus's part of the field protocol beyond the class table: the case a
// data model stands for (set by the case model), used by the headers of the
// network-matrix fields and the other rules that need the case.
#include <functional>

namespace kx {

class TPowerSystem;
class TVmGenericDataModel;

// Resolves the case behind a data model; empty (no case) until the case
// model sets it.
std::function<TPowerSystem*(TVmGenericDataModel*)>& caseOfDataModel();

}  // namespace kx
