#pragma once
// The script commands of the auxiliary-file subsystem: their action classes
// (each describes one keyword) and the hooks through which other subsystems
// complete them (filters, sorting, onelines, the distributed-computing
// password). Registration order: registerScriptActions (ScriptAction.hpp).
#include <functional>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"
#include "objects/auxfile/ScriptAction.hpp"

namespace kx {

// ---- File, directory and script-flow commands ---------------------------------
const TScriptActionClass& exitProgramActionClass();
const TScriptActionClass& stopAuxFileActionClass();
const TScriptActionClass& loadScriptActionClass();
const TScriptActionClass& loadDataActionClass();
const TScriptActionClass& loadAuxDirectoryActionClass();
const TScriptActionClass& setCurrentDirectoryActionClass();
const TScriptActionClass& renameFileActionClass();
const TScriptActionClass& copyFileActionClass();
const TScriptActionClass& deleteFileActionClass();
const TScriptActionClass& writeTextToFileActionClass();

// ---- Data commands ---------------------------------------------------------------
const TScriptActionClass& selectAllActionClass();
const TScriptActionClass& unselectAllActionClass();
const TScriptActionClass& deleteActionClass();
const TScriptActionClass& deleteIncludingContentsActionClass();
const TScriptActionClass& deleteDeviceActionClass();
const TScriptActionClass& createDataActionClass();
const TScriptActionClass& setDataActionClass();
const TScriptActionClass& saveDataActionClass();
const TScriptActionClass& saveDataWithExtraActionClass();
const TScriptActionClass& saveObjectFieldsActionClass();

// ---- Distributed computing --------------------------------------------------------
const TScriptActionClass& enterDistMasterPasswordActionClass();

// ---- Spreadsheet, dialog, data-view and remote-computer commands ----------------------
// Registered in their places; applying one fails with "<keyword> is not
// available in this program yet." until the facility exists.
const TScriptActionClass& objectFieldsInputDialogActionClass();
const TScriptActionClass& sendToExcelActionClass();
const TScriptActionClass& verifyDistributedComputersAvailableActionClass();
const TScriptActionClass& openDataViewActionClass();

// The window message that asks the main window to end the program.
inline constexpr uint32_t kExitProgramMessage = 1154;

// ---- Hooks of other subsystems ------------------------------------------------------

// The named filter of a class (none when the name is unknown). Without a
// hook the program's filter list is searched.
using ScriptFilterLookupFn =
    std::function<const TVmObject*(const ClassInfo* cls, const std::string& name)>;
void SetScriptFilterLookup(ScriptFilterLookupFn fn);

// Builds a sort order for a class from the text inside the brackets
// of a sort list and, when objects are given, sorts them by it. Answers
// false with a message when the text is not a valid sort order. Without a
// hook of its own the program's sort filters are used.
using ScriptSortFn = std::function<bool(const std::string& spec, const ClassInfo* cls,
                                        std::vector<TVmObject*>* objects, std::string& errMsg)>;
void SetScriptSort(ScriptSortFn fn);

// Relinks the display objects of every open oneline after deletions.
void SetRelinkOnelinesHook(std::function<void()> fn);

// Checks the distributed computers' master password (true when accepted:
// its digest matches, or no password is set). Without a hook distributed
// computing is not available and the command fails.
using DistPasswordCheckFn = std::function<bool(const std::string& password)>;
void SetDistMasterPasswordCheck(DistPasswordCheckFn fn);

// Attempts and pause of the output-file opening retries (100 and 100 ms).
struct ScriptOutputRetry {
    int attempts = 100;
    int delayMs = 100;
};
ScriptOutputRetry& scriptOutputRetry();

}  // namespace kx
