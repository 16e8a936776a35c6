#pragma once
// The auxiliary file reader and writer. A TCustomAuxFileData lives for one
// DATA or object block: it is built on the block's header (object type,
// columns, delimiter, create option), then reads the block's records into
// the data model, finding or creating the object each record names and
// putting the record's values into its fields. ReadAuxFile reads a whole
// file block by block and hands each SCRIPT block to the statement runner.
// The writer saves a list of objects of one type as a block of an auxiliary
// file or as a CSV table.
//
// File names given to the readers and writers are resolved through the
// stream holder ("<n>") and, when relative, against the script folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/auxfile/AuxDataCustom.hpp"
#include "objects/auxfile/AuxFileFormat.hpp"

namespace kx {

class TAuxLineReader;
class TAuxOutputFile;
class TCircularListBoxGeneric;

// Deepest nesting of auxiliary files loading one another (through script
// commands); a deeper load fails with a message instead of recursing on.
inline constexpr int kMaxAuxFileNesting = 32;

class TCustomAuxFileData : public TBasicDataCustom {
    KX_VM_CLASS(TCustomAuxFileData)
  public:
    // Reads the header of a DATA block (cls null) or of an object block of
    // type cls, from `line` (the text after the block word) and further lines
    // of the source, up to and including its "{"; `valid` tells whether it
    // succeeded and `errormessage` why not.
    TCustomAuxFileData(TVmGenericDataModel* model, const ClassInfo* cls, TAuxLineReader& source,
                       std::string& line, std::string& blockName);

    bool isCSV = false;
    TCreateIfNotFoundOption CreateIfNotFoundFromDataHeader =
        TCreateIfNotFoundOption::cinfPromptUser;

    // Reads the block's records up to the termination string.
    bool ReadDataFile(TAuxLineReader& source, TCreateIfNotFoundOption createIfNotFound,
                      const std::string& terminationString, bool actuallyExecute,
                      TCircularListBoxGeneric* messages);

    // ---- Whole files ---------------------------------------------------------
    static bool ReadAuxFile(const std::string& fileName, TVmGenericDataModel* model,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* onlyTheseTypes,
                            TCircularListBoxGeneric* messages,
                            TAuxFileSectionTypeSet specificSectionType,
                            const std::string& specificSectionName, std::string& anErrMsg,
                            bool actuallyExecute);
    static bool ReadAuxFile(const std::string& fileName, TVmGenericDataModel* model,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* onlyTheseTypes,
                            TCircularListBoxGeneric* messages, std::string& anErrMsg,
                            bool actuallyExecute = true);
    // The same over a line source that is already open (name for the log).
    static bool ReadAuxLines(TAuxLineReader& source, const std::string& displayName,
                             TVmGenericDataModel* model, TCreateIfNotFoundOption createIfNotFound,
                             const std::vector<const ClassInfo*>* onlyTheseTypes,
                             TCircularListBoxGeneric* messages,
                             TAuxFileSectionTypeSet specificSectionType,
                             const std::string& specificSectionName, std::string& anErrMsg,
                             bool actuallyExecute);

    // Cuts the first word off the line (up to a blank, "(" or "{") and says
    // what block it starts; false only for a word that is neither DATA,
    // SCRIPT nor an object type the model knows.
    static bool LookForBlockStart(TVmGenericDataModel* model, std::string& line,
                                  TAuxFileSectionType& kind, const ClassInfo*& cls);
    // Reads a SCRIPT header (optional name, "{") from the text after the word
    // SCRIPT; on success `line` holds the text after "{".
    static bool ReadScriptHeader(TAuxLineReader& source, std::string& line, std::string& name,
                                 std::string& error);
    // The upper-cased names of the named SCRIPT and DATA blocks of a source.
    static bool ReturnScriptDataBlockNames(TVmGenericDataModel* model, TAuxLineReader& source,
                                           std::vector<std::string>& scriptNames,
                                           std::vector<std::string>& dataNames);
    // The grids' interactive load: the file is read with its own folder as
    // the script folder; failures are shown in a message box.
    static bool ReadAuxFileFromStringGrid(const std::string& fileName, TVmGenericDataModel* model,
                                          TCreateIfNotFoundOption createIfNotFound,
                                          const std::vector<const ClassInfo*>* onlyTheseTypes,
                                          TCircularListBoxGeneric* messages);
    // The same later: the request goes to the main window (message 1141).
    static void ReadAuxFileFromStringGridAsync(intptr_t requestingWindow,
                                               const std::string& fileName,
                                               TVmGenericDataModel* model,
                                               TCreateIfNotFoundOption createIfNotFound,
                                               const std::vector<const ClassInfo*>* onlyTheseTypes);

    // ---- Writing ---------------------------------------------------------------
    static bool writeToFileWithSpecifiedFormat(TAuxOutputFile& out, TVmGenericDataModel* model,
                                               const ClassInfo* objectType,
                                               const TSGFieldList* fields,
                                               const std::vector<TVmObject*>* objects,
                                               const std::vector<const ClassInfo*>* subDataClasses,
                                               int defDigits, int defDecimals, bool interactive,
                                               std::string& errMsg, TCustomAuxDataFormat format,
                                               const std::vector<std::string>* extraHeaderNames,
                                               const std::vector<std::string>* extraHeaderValues,
                                               bool writeFormatAndCreate, bool transpose);
    static bool writeToFile(TAuxOutputFile& out, TVmGenericDataModel* model,
                            const ClassInfo* objectType, const TSGFieldList* fields,
                            const std::vector<TVmObject*>* objects,
                            const std::vector<const ClassInfo*>* subDataClasses, int defDigits,
                            int defDecimals, bool interactive, std::string& errMsg,
                            bool writeFormatAndCreate);
    // Opens an output file, asking what to do when it exists.
    static bool openAuxOutputFile(TAuxOutputFile& out, const std::string& fileName,
                                  bool blankLineOnAppend);
    // Opens an output file without asking.
    static bool openAuxOutputFileScript(TAuxOutputFile& out, const std::string& fileName,
                                        bool appendIfExists, bool blankLineOnAppend);
    static TCustomAuxFileMode determineFileMode(const std::string& fileName);
    static bool GetFileForSaveAsAuxiliary(TAuxOutputFile& out, const std::string& filter,
                                          const std::string& defaultExtension);

  private:
    // The header of an object block: the arguments name the fields.
    void useObjectBlockFields(const ClassInfo& cls, const std::vector<std::string>& args);
    // The header in the DATA form; false, with the message, when the
    // arguments do not define a block.
    bool useDataArguments(const ClassInfo* cls, const std::vector<std::string>& args,
                          const std::string& blockName, std::string& error);
};

// Writes the header of a block for the format; with a header-line list the
// field headers are added to it, one per entry, instead.
bool WriteAuxDataHeader(TAuxOutputFile& out, const ClassInfo* objectType,
                        TCustomAuxDataFormat format, const TSGFieldList& fields,
                        std::string& errMsg, const std::vector<std::string>* extraHeaderNames,
                        TVmGenericDataModel* model, bool writeFormatAndCreate,
                        std::vector<std::string>* headerLines);

// The question whether sub-object data is written with each object.
bool AskSaveSubdata(const ClassInfo* subClass, const ClassInfo* ownerClass);
// Whether the writer may ask about sub-object data (on at start; "Never"
// turns it off).
bool& ShowPromptAboutSUBDATA();

// The questions of the interactive writer, for a front end to answer; the
// defaults go through the message-box gate. The sub-data question answers
// 0 Yes, 1 No, 2 Never; the file question the file mode.
using AskSaveSubdataFn = std::function<int(const std::string& message)>;
using AskFileModeFn = std::function<TCustomAuxFileMode(const std::string& fileName)>;
void SetAskSaveSubdataHandler(AskSaveSubdataFn fn);
void SetAskFileModeHandler(AskFileModeFn fn);

// A request to load an auxiliary file that a window hands to the main window
// (window message 1141); the receiver does not keep the pointer.
struct LoadAuxFileRequest {
    uint8_t kind = 0;
    std::string fileName;
    TVmGenericDataModel* model = nullptr;
    uint8_t flag1 = 0;
    TCreateIfNotFoundOption createIfNotFound = TCreateIfNotFoundOption::cinfPromptUser;
    std::vector<const ClassInfo*> types;
    bool hasTypes = false;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
};
inline constexpr uint32_t kLoadAuxFileMessage = 1141;
// The message that asks the main window to refresh every display.
inline constexpr uint32_t kRefreshAllDisplaysMessage = 1130;
// Loads an auxiliary file into the model from a menu command: every block
// kind, creation after asking. The file's folder is the current one while
// it is read; a failure is shown in a message box. After an executing load
// the main window is asked to refresh its displays. A missing file does
// nothing.
void LoadAuxFileIntoModel(TVmGenericDataModel* model, TCircularListBoxGeneric* messages,
                          const std::string& fileName, bool actuallyExecute);
// Posts the request: the main thread hands it to the main window later.
void PostLoadAuxFileRequest(intptr_t requestingWindow, const std::string& fileName,
                            TVmGenericDataModel* model, uint8_t flag1,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* types, uint8_t flag2,
                            uint8_t flag3);
// Sends the request to the main window and waits for it to be handled.
void SendLoadAuxFileRequest(const std::string& fileName, TVmGenericDataModel* model, uint8_t flag1,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* types, uint8_t flag2,
                            uint8_t flag3);

}  // namespace kx
