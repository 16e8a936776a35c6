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
// The methods that open, save or close case files, store and restore the
// case state, read case headers or return dynamics results need the case
// file subsystem, which this program does not have yet: they answer a
// "not available" error text instead of pretending success.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/AutomationVariant.hpp"

namespace kx {

class TStream;
class TVmGenericDataModel;

// What the automation object needs of the program that hosts it.
class IAutomationHost {
  public:
    virtual ~IAutomationHost() = default;
    // The open case, none when no case is open.
    virtual TVmGenericDataModel* GetGlobalCase() = 0;
    // Asks for a case when none is open (may leave none).
    virtual void RequestCase() {}
    virtual bool MainWindowVisible() const { return false; }
    virtual void SetMainWindowVisible(bool) {}
};

// The host of the process: the global case object of the data-model layer.
IAutomationHost& DefaultAutomationHost();

class TCorvaneAuto {
  public:
    explicit TCorvaneAuto(IAutomationHost& host = DefaultAutomationHost());

    // ---- Case files (not available yet) ---------------------------------------------
    TAutoVariant OpenCase(const std::string& fileName);
    TAutoVariant OpenCaseType(const std::string& fileName, const std::string& fileType,
                              const TAutoVariant& options);
    TAutoVariant SaveCase(const std::string& fileName, const TAutoVariant& format, bool overwrite);
    TAutoVariant CaseRequest();
    TAutoVariant SaveState();
    TAutoVariant LoadState();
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
    int32_t GetFieldMaxLocation(const std::string& objType, const std::string& variableName);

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

    // ---- Streams ------------------------------------------------------------------------
    // The stream's number, by which file names refer to it as "<n>"; -1 when
    // it could not be kept.
    int32_t AddStream(TStream& stream);
    void RemoveStream(int32_t streamID);
    void ClearAllStreams();

    // Two-dimensional field lists are reduced to their first row.
    static TAutoVariant NormalizeArgument(const TAutoVariant& v);

  private:
    bool FCreateIfNotFound = false;
    IAutomationHost& host_;
};

// The command-line switches of an automation server ("-" or "/" followed by
// the word, any case).
bool StartedAsAutomationServer(const std::vector<std::string>& args);
// Started as a server and no client has made the user interface visible.
bool AutomationWithHiddenUI(const std::vector<std::string>& args);
// Set by UserInterfaceVisible.
bool& UserInterfaceShown();

}  // namespace kx
