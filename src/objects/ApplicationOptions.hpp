#pragma once
// The base of every tool's option set and the process-wide table of option
// classes by tool type.
#include <array>
#include <functional>
#include <string>

#include "objects/VmObject.hpp"

namespace kx {

class TApplicationOptions : public TVmObject {
    KX_VM_CLASS(TApplicationOptions)
  public:
    virtual void initFields() {}
    virtual bool validate(std::string& error) const {
        error.clear();
        return true;
    }
};

// The class-level operations of an option class.
struct OptionClassEntry {
    const ClassInfo* cls = nullptr;
    std::function<void()> initFieldsFromFactory;
    std::function<void()> resetCaseSpecificOptions;
};

// Enters an option class under its tool type (0..255).
void RegisterOptionsClass(uint8_t toolType, const OptionClassEntry& entry);
const OptionClassEntry* optionsClass(uint8_t toolType);
// Resets the case-specific options of every registered option class (a case
// was opened or made).
void ResetCaseSpecificOptionsOfAllTools();

}  // namespace kx
