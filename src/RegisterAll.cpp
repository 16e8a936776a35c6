#include "RegisterAll.hpp"

#include <mutex>

#include "case/element/CaseRegistry.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/base/Registry.hpp"
#include "objects/auxfile/ScriptAction.hpp"

namespace kx {

void registerAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The order is explained in RegisterAll.hpp.
        Registry& r = Registry::global();
        registerObjects(r);
        registerCaseElements(r);
        registerApplicationOptions(r);
        registerScriptActions();
    });
}

}  // namespace kx
