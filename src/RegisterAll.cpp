#include "RegisterAll.hpp"

#include <mutex>

#include "case/CaseRegistry.hpp"
#include "objects/AppOptions.hpp"
#include "objects/Registry.hpp"
#include "objects/ScriptAction.hpp"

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
