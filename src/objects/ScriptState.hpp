#pragma once
// The script execution state shared by script runners, the auxiliary-file
// reader and long analyses: whether a script runs, which analysis it has
// entered and whether a stop was asked for. The values may be read from any
// thread (an abort is requested from the user interface); they are written
// by the runners.
//
// The script folder: the folder against which script commands and
// auxiliary files resolve relative file names. It stands in for the
// process's current directory, which this program never changes because
// other threads rely on it. Commands that load further files set it to the
// loaded file's folder while that file is read and restore it afterwards;
// only SetCurrentDirectory changes it for the statements that follow.
#include <cstdint>
#include <string>

namespace kx {

// Which analysis a running script has entered (ssmNone ... ssmQV; defined
// with the global enumerations of the core).
enum class TScriptSubMode : uint8_t;

// 0 no script runs; 1 a script of the script window runs; 4 a time-point
// script of the time-domain optimal power flow runs.
uint8_t ScriptIsRunning();
void SetScriptIsRunning(uint8_t value);
TScriptSubMode ScriptRunMode();
void SetScriptRunMode(TScriptSubMode value);
// 0 none; 1 running normally; 4 abort requested; 5 stop requested (the
// rest of the script or auxiliary file is skipped).
uint8_t ScriptStopState();
// Values above 5 are ignored.
void SetScriptStopState(uint8_t value);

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
