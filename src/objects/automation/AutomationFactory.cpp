#include "objects/automation/AutomationFactory.hpp"

#include "platform/Exception.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/Settings.hpp"

namespace kx {

namespace {

const std::string kClasses = "Software\\Classes\\";

std::string classKey() {
    return kClasses + "CLSID\\" + TTandrilObjectFactory::kClassId;
}

}  // namespace

const char* const TTandrilObjectFactory::kClassId = "{6F1C2A8E-3B4D-4E5F-9A7B-2C8D1E0F3A41}";
const char* const TTandrilObjectFactory::kAppId = "{6F1C2A8E-3B4D-4E5F-9A7B-2C8D1E0F3A42}";
const char* const TTandrilObjectFactory::kDescription = "Kexon Automation Server";

std::string TTandrilObjectFactory::ProgId() {
    return "Kexon.CorvaneAuto";
}

std::string TTandrilObjectFactory::VersionedProgId() {
    return ProgId() + ".21";
}

TAutomationSwitches ParseAutomationSwitches(const std::vector<std::string>& args) {
    TAutomationSwitches s;
    bool server = false;
    for (const std::string& a : args) {
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
        const std::string word = textutil::upper(a.substr(1));
        if (word == "REGSERVER" || word == "REGSERVERPERUSER") {
            s.mode = TAutomationStartMode::Register;
            s.perUser = word == "REGSERVERPERUSER";
        } else if (word == "UNREGSERVER" || word == "UNREGSERVERPERUSER") {
            s.mode = TAutomationStartMode::Unregister;
            s.perUser = word == "UNREGSERVERPERUSER";
        } else if (word == "EMBEDDING" || word == "AUTOMATION") {
            server = true;
        }
    }
    if (s.mode == TAutomationStartMode::None && server) s.mode = TAutomationStartMode::Server;
    return s;
}

void TTandrilObjectFactory::UpdateRegistry(platform::Settings& store, bool doRegister,
                                           const std::string& serverCommand) {
    const std::string progId = kClasses + ProgId();
    const std::string versioned = kClasses + VersionedProgId();
    if (doRegister) {
        // The class itself, then the versioned program identifier, which
        // replaces the plain one under the class key.
        store.writeString(classKey(), "", kDescription);
        store.writeString(classKey() + "\\LocalServer32", "", serverCommand);
        store.writeString(classKey() + "\\ProgID", "", ProgId());
        store.writeString(progId, "", kDescription);
        store.writeString(progId + "\\Clsid", "", kClassId);
        store.writeString(versioned, "", kDescription);
        store.writeString(versioned + "\\Clsid", "", kClassId);
        store.writeString(classKey() + "\\ProgID", "", VersionedProgId());
    } else {
        store.deleteKey(versioned + "\\Clsid");
        store.deleteKey(versioned);
        store.deleteKey(progId);
        store.deleteKey(classKey());
    }
    RegisterTandrilAppID(store, doRegister);
}

void RegisterTandrilAppID(platform::Settings& store, bool doRegister) {
    const std::string appKey = kClasses + "AppID\\" + TTandrilObjectFactory::kAppId;
    const std::string exeKey = kClasses + "AppID\\Velmora.exe";
    if (doRegister) {
        store.writeString(appKey, "", "Tandril");
        store.writeString(exeKey, "AppID", TTandrilObjectFactory::kAppId);
        store.writeString(classKey(), "AppID", TTandrilObjectFactory::kAppId);
    } else {
        store.deleteKey(appKey);
        store.deleteKey(exeKey);
    }
}

bool ApplyAutomationRegistration(const TAutomationSwitches& switches,
                                 const std::string& serverCommand, std::string& error) {
    error.clear();
    if (switches.mode != TAutomationStartMode::Register &&
        switches.mode != TAutomationStartMode::Unregister)
        return true;
    try {
        const bool doRegister = switches.mode == TAutomationStartMode::Register;
        if (switches.perUser) {
            TTandrilObjectFactory::UpdateRegistry(platform::Settings::instance(), doRegister,
                                                  serverCommand);
        } else {
            // The machine-wide store, written as its own user file.
            platform::Settings machine(platform::Settings::defaultMachineFile());
            TTandrilObjectFactory::UpdateRegistry(machine, doRegister, serverCommand);
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kx
