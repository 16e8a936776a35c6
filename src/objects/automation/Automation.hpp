#pragma once
// The automation object: the in-process interface through which another
// program (the command-line program, a Python module) drives the open case.
// It reads and changes fields of case objects, lists objects, writes
// auxiliary files, runs script commands and reports on the program.
//
// Conventions shared by the methods: most answer a zero-based result array
// whose element 0 is an error text, empty on success; an error text begins
// with the method's name, a colon and a blank; a caught exception gives the
// method's name, ": Exception: " and its message. Message boxes that a call
// would have shown while the user interface is hidden are recorded
// (TandrilMessageList); a call starts with an empty record and, when it has
// no error text of its own, answers the newest recorded text.
//
// Requests that the program would send to its main window (open, save and
// provide cases, dynamics results) go to the host (IAutomationHost). The
// default host has no case-file or dynamics-results subsystem: it answers
// that the facility is not available instead of pretending success. The
// case state and the header of the open case come from the case model.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/automation/AutomationResults.hpp"
#include "objects/automation/AutomationStreams.hpp"
#include "objects/automation/AutomationVariant.hpp"

namespace kx {

class TStream;
class TVmGenericDataModel;

// What the automation object needs of the program that hosts it: the
// requests that the program sends to its main window. The
// defaults are those of a host without the case-file and dynamics-results
// subsystems: they answer that the facility is not available.
class IAutomationHost : public ITSResultsReceiver {
  public:
    virtual ~IAutomationHost() = default;
    // The open case, none when no case is open.
    virtual TVmGenericDataModel* GetGlobalCase() = 0;
    // Asks for a case when none is open (may leave none).
    virtual void RequestCase() {}
    virtual bool MainWindowVisible() const { return false; }
    virtual void SetMainWindowVisible(bool) {}
    // Whether the open case has its case status set; by default asked of
    // the case model (false when it cannot answer).
    virtual bool CaseStatusSet();
    // The requests for case files: each answers an error text, empty when
    // done. The file names are full paths.
    virtual std::string OpenCase(const std::string& fileName);
    // The file name, the file type, then the options.
    virtual std::string OpenCaseType(const std::vector<std::string>& request);
    // `format` is empty for the default format.
    virtual std::string SaveCase(const std::string& fileName, const std::string& format);
    // Asked with a case open.
    virtual std::string CaseRequest();
    // The folder of the open case file; the script folder by default.
    virtual std::string CaseDirectory();
    // Opens the case held in the stream (positioned at its start); an error
    // text, empty when the case was opened.
    virtual std::string OpenCaseFromStream(TStream& caseFile);
    // Writes the open case as a case file into the stream; false when it
    // could not.
    virtual bool SaveCaseToStream(TStream&) { return false; }
    // Stored dynamics results (see AutomationResults.hpp).
    void TSResultsRequest(TTSResultsInputParams& params) override;
};

// The host of the process: the global case object of the data-model layer.
IAutomationHost& DefaultAutomationHost();

class TCorvaneAuto {
  public:
    // `syncName` names the system-wide lock of served files (one served
    // file open at a time across the computer).
    explicit TCorvaneAuto(IAutomationHost& host = DefaultAutomationHost(),
                          const std::string& syncName = kDataStreamSyncName);

    // ---- Case files and the case state -------------------------------------------------
    TAutoVariant OpenCase(const std::string& fileName);
    TAutoVariant OpenCaseType(const std::string& fileName, const std::string& fileType,
                              const TAutoVariant& options);
    TAutoVariant SaveCase(const std::string& fileName, const TAutoVariant& format, bool overwrite);
    TAutoVariant CaseRequest();
    // The case stores its state; raises when the case cannot.
    TAutoVariant SaveState();
    TAutoVariant LoadState();
    // [error, header lines]: of the open case for an empty file name (the
    // header of a case file is not available yet).
    TAutoVariant GetCaseHeader(const std::string& fileName);
    TAutoVariant TSGetResults(const std::string& ctgName, const TAutoVariant& plotAndFields,
                              const std::string& startTime, const std::string& endTime);
    TAutoVariant SendToExcel(const std::string& objType, const std::string& filter,
                             const TAutoVariant& fieldList);

    // ---- Auxiliary files and scripts --------------------------------------------------
    TAutoVariant ProcessAuxFile(const std::string& fileName);
    TAutoVariant RunScriptCommand(const std::string& command);
    bool RunScriptCommandWithStatus(const std::string& command, std::string& errorText);
    TAutoVariant WriteAuxFile(const std::string& fileName, const std::string& filter,
                              const std::string& objType, bool append,
                              const TAutoVariant& fieldList);

    // ---- Parameters and lists ---------------------------------------------------------
    TAutoVariant GetParameters(const std::string& objType, const TAutoVariant& fieldList,
                               const TAutoVariant& values);
    TAutoVariant GetParametersSingleElement(const std::string& objType,
                                            const TAutoVariant& fieldList,
                                            const TAutoVariant& values) {
        return GetParameters(objType, fieldList, values);
    }
    TAutoVariant GetParametersMultipleElement(const std::string& objType,
                                              const TAutoVariant& fieldList,
                                              const TAutoVariant& filter);
    TAutoVariant GetParametersMultipleElementFlatOutput(const std::string& objType,
                                                        const TAutoVariant& fieldList,
                                                        const TAutoVariant& filter);
    TAutoVariant GetParametersMultipleElementRect(const std::string& objType,
                                                  const TAutoVariant& fieldList,
                                                  const std::string& filter);
    TAutoVariant ChangeParameters(const std::string& objType, const TAutoVariant& fieldList,
                                  const TAutoVariant& values);
    TAutoVariant ChangeParametersSingleElement(const std::string& objType,
                                               const TAutoVariant& fieldList,
                                               const TAutoVariant& values) {
        return ChangeParameters(objType, fieldList, values);
    }
    TAutoVariant ChangeParametersMultipleElement(const std::string& objType,
                                                 const TAutoVariant& fieldList,
                                                 const TAutoVariant& valueLists);
    TAutoVariant ChangeParametersMultipleElementFlatInput(const std::string& objType,
                                                          const TAutoVariant& fieldList,
                                                          int32_t objectCount,
                                                          const TAutoVariant& values);
    TAutoVariant ChangeParametersMultipleElementRect(const std::string& objType,
                                                     const TAutoVariant& fieldList,
                                                     const TAutoVariant& valueArray);
    TAutoVariant ListOfDevices(const std::string& objType, const std::string& filter);
    TAutoVariant ListOfDevicesAsVariantStrings(const std::string& objType,
                                               const std::string& filter);
    // The list flattened: [error, objects N, fields F, then object-major
    // texts]. Raises kx::Exception when no list with objects was made.
    TAutoVariant ListOfDevicesFlatOutput(const std::string& objType, const std::string& filter);
    int32_t GetFieldMaxLocation(const std::string& objType, const std::string& variableName);
    // [newest recorded message, table of every field of the type]; the table
    // holds variants (GetFieldList) or strings (GetFieldListAsStrings).
    // Raises kx::Exception when no case is open or the type is unknown.
    TAutoVariant GetFieldList(const std::string& objType);
    TAutoVariant GetFieldListAsStrings(const std::string& objType);
    // [error, table of the listed fields].
    TAutoVariant GetSpecificFieldList(const std::string& objType, const TAutoVariant& fieldList);

    // ---- Properties and information -----------------------------------------------------
    bool CreateIfNotFound() const { return FCreateIfNotFound; }
    void SetCreateIfNotFound(bool value) { FCreateIfNotFound = value; }
    // The folder script commands resolve relative file names against.
    std::string CurrentDir() const;
    void SetCurrentDir(const std::string& folder);
    int32_t ProcessID() const;
    bool UserInterfaceVisible() const;
    void SetUserInterfaceVisible(bool visible);
    bool MainWindowVisible() const { return false; }
    void SetMainWindowVisible(bool) { host_.SetMainWindowVisible(false); }
    TAutoVariant GetComputerInformation() const;
    // The calling thread's priority by name ("Normal", "AboveNormal",
    // "Highest", "TimeCritical", "Idle", "Lowest", "BelowNormal"; empty for
    // any other). Setting takes only these names, exactly written; a
    // priority the system refuses is left as it was.
    std::string ThreadPriority() const;
    void SetThreadPriority(const std::string& name);
    // The day the program file was built, counted from 1899-12-30; 0 when
    // it cannot be read.
    int32_t ProgramBuildDate() const;
    // Rows ["version", major version, build date, "21"], ["addons",
    // "Kexon Server"], ["executable", path of the program file].
    TAutoVariant ProgramInformation() const;

    // ---- Streams (answers: the codes of autoresult) -----------------------------------
    // A new stream over an empty memory buffer.
    int32_t NewStream(std::unique_ptr<TStream>& stream);
    int32_t OpenCaseFromStream(TStream& stream);
    int32_t SaveCaseToStream(TStream& stream);
    // Keeps a copy of the stream under a number, by which file names refer
    // to it as "<n>"; the number is -1 when it could not be kept.
    int32_t AddStream(TStream& stream, int32_t& streamID);
    int32_t RemoveStream(int32_t streamID);
    int32_t ClearAllStreams();
    // A data object serving the file: "%TEMP%" stands for the process's
    // temporary folder, and a relative name is taken in the case folder.
    int32_t GetFileData(const std::string& fileName, std::shared_ptr<ICorvaneCOMData>& data);

    // Two-dimensional field lists are reduced to their first row.
    static TAutoVariant NormalizeArgument(const TAutoVariant& v);
    // A command as the body of a SCRIPT block: trimmed, ending in ";" and
    // the closing brace.
    static std::string ScriptBlockText(const std::string& command);

  private:
    TAutoVariant fieldList(const std::string& objType, TAutoVariant::ElementType type);
    TAutoVariant listOfDevices(const std::string& objType, const std::string& filter,
                               bool asVariantStrings);
    // A script command run on the case: the runner's answer and text, or
    // the call's own error text (no case, an exception).
    struct ScriptRun {
        bool ok = false;
        std::string runnerError;
        std::string error;
    };
    ScriptRun runScript(const std::string& command);

    bool FCreateIfNotFound = false;
    IAutomationHost& host_;
    std::shared_ptr<TNamedLock> dataStreamSync_;
};

// The command-line switches of an automation server ("-" or "/" followed by
// the word, any case).
bool StartedAsAutomationServer(const std::vector<std::string>& args);
// Started as a server and no client has made the user interface visible.
bool AutomationWithHiddenUI(const std::vector<std::string>& args);
// Set by UserInterfaceVisible.
bool& UserInterfaceShown();

}  // namespace kx
