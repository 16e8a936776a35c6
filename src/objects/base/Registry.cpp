#include "objects/base/Registry.hpp"

#include "objects/base/ClassInfo.hpp"

namespace kx {

Registry& Registry::global() {
    static Registry r;
    return r;
}

std::string Registry::keyOf(const ClassInfo& cls) {
    return cls.className();
}

void Registry::addClass(const ClassInfo& cls) {
    if (byName_.emplace(keyOf(cls), &cls).second) classes_.push_back(&cls);
}

const ClassInfo* Registry::findClassByName(const std::string& className) const {
    auto it = byName_.find(className);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace kx
