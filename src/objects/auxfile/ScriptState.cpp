#include "objects/auxfile/ScriptState.hpp"

#include <atomic>
#include <filesystem>
#include <mutex>

#include "core/captions/Captions.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::atomic<uint8_t> gRunning{0};
std::atomic<uint8_t> gRunMode{0};
std::atomic<uint8_t> gStopState{0};

struct ScriptFolder {
    std::mutex mutex;
    std::string folder;
    bool set = false;
};

ScriptFolder& scriptFolder() {
    static ScriptFolder f;
    return f;
}

std::string normalFolder(const std::filesystem::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string currentFolderLocked(ScriptFolder& f) {
    if (!f.set) {
        std::error_code ec;
        std::filesystem::path cwd = std::filesystem::current_path(ec);
        f.folder = ec ? std::string("/") : normalFolder(cwd);
        f.set = true;
    }
    return f.folder;
}

}  // namespace

uint8_t ScriptIsRunning() {
    return gRunning.load();
}

void SetScriptIsRunning(uint8_t value) {
    gRunning.store(value);
}

TScriptSubMode ScriptRunMode() {
    return static_cast<TScriptSubMode>(gRunMode.load());
}

void SetScriptRunMode(TScriptSubMode value) {
    gRunMode.store(static_cast<uint8_t>(value));
}

uint8_t ScriptStopState() {
    return gStopState.load();
}

void SetScriptStopState(uint8_t value) {
    if (value <= 5) gStopState.store(value);
}

bool ScriptAbort(TScriptSubMode mode) {
    return ScriptIsRunning() == 1 && ScriptRunMode() == mode && ScriptStopState() == 4;
}

void TVmDataModelHolder::RegisterDataModelClass(const DataModelClass* cls) {
    list_.push_back(cls);
}

const ClassInfo* TVmDataModelHolder::findVmObjectClass(const std::string& name,
                                                       bool includeSubClasses) const {
    for (const DataModelClass* c : list_)
        if (const ClassInfo* found = c->findVmObjectClass(name, includeSubClasses)) return found;
    return nullptr;
}

const ClassInfo*
TVmDataModelHolder::findVmObjectClassUntilCertainClassesAreRemovedFromBeingGenerallySupported(
    const std::string& name, bool returnNil) const {
    for (const DataModelClass* c : list_)
        if (const ClassInfo* found =
                c->findVmObjectClassUntilCertainClassesAreRemovedFromBeingGenerallySupported(
                    name, returnNil))
            return found;
    return nullptr;
}

const ClassInfo* TVmDataModelHolder::FindClassFromSimpleString(const std::string& text) const {
    std::vector<std::string> tokens = textutil::splitQuoted(textutil::trim(text), ' ', '"');
    for (std::string t : tokens) {
        t = textutil::trim(t);
        if (t.empty()) continue;
        if (t.size() > 1 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        return findVmObjectClass(textutil::trim(t), false);
    }
    return nullptr;
}

const TScriptActionClass* TVmDataModelHolder::findScriptActionClass(
    const std::string& keyword) const {
    return kx::findScriptActionClass(keyword, &ScriptActionList());
}

TVmDataModelHolder& GetDataModelHolder() {
    static TVmDataModelHolder h;
    return h;
}

std::string ScriptCurrentDirectory() {
    ScriptFolder& f = scriptFolder();
    std::lock_guard<std::mutex> lock(f.mutex);
    return currentFolderLocked(f);
}

void SetScriptCurrentDirectory(const std::string& folder) {
    ScriptFolder& f = scriptFolder();
    std::lock_guard<std::mutex> lock(f.mutex);
    std::filesystem::path p(folder);
    if (p.is_relative()) p = std::filesystem::path(currentFolderLocked(f)) / p;
    f.folder = normalFolder(p);
    f.set = true;
}

std::string ResolveScriptPath(const std::string& name) {
    if (name.empty()) return name;
    std::filesystem::path p(name);
    if (p.is_absolute()) return name;
    return (std::filesystem::path(ScriptCurrentDirectory()) / p).string();
}

std::string ScriptPathFolder(const std::string& name) {
    std::size_t k = name.find_last_of('/');
    if (k == std::string::npos) return {};
    return k == 0 ? std::string("/") : name.substr(0, k);
}

std::string ScriptPathFileName(const std::string& name) {
    std::size_t k = name.find_last_of('/');
    return k == std::string::npos ? name : name.substr(k + 1);
}

}  // namespace kx
