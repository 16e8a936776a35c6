#pragma once
// The short form of an option-class registration, used by the option sets
// of the object base (solution, simulation and miscellaneous options). The
// option base and the one option-class registry are in AppOptions.hpp; an
// entry made here goes into that registry.
#include <cstdint>
#include <functional>
#include <string>

#include "objects/AppOptions.hpp"

namespace kx {

// The class-level operations of an option class.
struct OptionClassEntry {
    const ClassInfo* cls = nullptr;
    std::function<void()> initFieldsFromFactory;
    std::function<void()> resetCaseSpecificOptions;
};

// Enters an option class under its tool type (ordinal 0..33; others are
// ignored). The instance factory is the class descriptor's.
void RegisterOptionsClass(uint8_t toolType, const OptionClassEntry& entry);
// The entry made by RegisterOptionsClass for a tool type; null when none.
const OptionClassEntry* optionsClass(uint8_t toolType);
// Resets the case-specific options of every registered option class, in the
// order of the tool types.
void ResetCaseSpecificOptionsOfAllTools();

}  // namespace kx
