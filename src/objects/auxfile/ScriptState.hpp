#pragma once
// Script execution state (read from any thread: an abort is requested from
// the user interface), the script folder, the data-model holder and the
// global case object. Script commands and the running of script statements
// are in objects/ScriptAction.hpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "objects/model/GlobalCase.hpp"
#include "objects/base/ObjectTypes.hpp"

namespace kx {

class DataModelClass;
class TVmDataModel;

uint8_t ScriptIsRunning();
TScriptSubMode ScriptRunMode();
uint8_t ScriptStopState();
void SetScriptIsRunning(uint8_t value);
void SetScriptRunMode(TScriptSubMode value);
// Stores values up to 5; larger values are ignored.
void SetScriptStopState(uint8_t value);
// True when a script runs (1), is in `mode` and an abort was requested (4).
bool ScriptAbort(TScriptSubMode mode);

// Script commands, their registry and the running of statements on a
// data model: objects/ScriptAction.hpp.
class TScriptActionClass;

// The data-model holder: lets low-level units find object classes by name
// among the registered data-model classes.
class TVmDataModelHolder {
  public:
    void RegisterDataModelClass(const DataModelClass* cls);
    const ClassInfo* findVmObjectClass(const std::string& name, bool includeSubClasses) const;
    const ClassInfo* findVmObjectClassUntilCertainClassesAreRemovedFromBeingGenerallySupported(
        const std::string& name, bool returnNil) const;
    const ClassInfo* FindClassFromSimpleString(const std::string& text) const;
    const TScriptActionClass* findScriptActionClass(const std::string& keyword) const;

  private:
    std::vector<const DataModelClass*> list_;
};
TVmDataModelHolder& GetDataModelHolder();

// The global case object: objects/GlobalCase.hpp.

// ---- The script folder --------------------------------------------------------

// The folder (absolute, no trailing separator except for the root); at first
// use the process's working directory.
std::string ScriptCurrentDirectory();
// Sets the folder without checking it; a relative folder is taken relative
// to the present script folder.
void SetScriptCurrentDirectory(const std::string& folder);
// The name made absolute against the script folder ("" stays "").
std::string ResolveScriptPath(const std::string& name);
// The folder part of a name ("" when it has none) and the name without it.
std::string ScriptPathFolder(const std::string& name);
std::string ScriptPathFileName(const std::string& name);

// Remembers the script folder and puts it back when it goes away.
class ScriptDirectoryKeeper {
  public:
    ScriptDirectoryKeeper() : saved_(ScriptCurrentDirectory()) {}
    ~ScriptDirectoryKeeper() { SetScriptCurrentDirectory(saved_); }
    ScriptDirectoryKeeper(const ScriptDirectoryKeeper&) = delete;
    ScriptDirectoryKeeper& operator=(const ScriptDirectoryKeeper&) = delete;
    const std::string& saved() const { return saved_; }

  private:
    std::string saved_;
};

}  // namespace kx
