#pragma once
// Explicit, ordered registration of the object classes of the object base.
// Each subsystem has one registerXxx(Registry&) function; the program and
// each test binary call them in the order of the subsystems, because the
// order of registration is behaviour (supported-class lists, first keyword
// match). Nothing relies on the order of static initialisation: class
// descriptors are filled here, and a second call changes nothing.
#include <map>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class Registry {
  public:
    // The registry of the process.
    static Registry& global();

    // Enters a class descriptor (once) so that it can be found by name.
    void addClass(const ClassInfo& cls);
    const ClassInfo* findClassByName(const std::string& className) const;
    const std::vector<const ClassInfo*>& classes() const { return classes_; }
    bool has(const ClassInfo& cls) const { return byName_.count(keyOf(cls)) != 0; }

  private:
    static std::string keyOf(const ClassInfo& cls);
    std::vector<const ClassInfo*> classes_;
    std::map<std::string, const ClassInfo*> byName_;
};

// The object base: root object, data object, data maintainers, custom field
// descriptions, supplemental data, base-case classes, limit names and the
// option sets, with their fields, variable names and global field-table
// rows, and their data-model registrations.
void registerObjects(Registry& r);

}  // namespace kx
