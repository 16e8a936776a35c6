#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/base/ChangeEvents.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/io/MemoryMappedStream.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "objects/auxfile/ScriptStatement.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/MessageLoop.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCustomAuxFileData, TBasicDataCustom)

namespace {

std::string logText(std::string_view key) {
    return auxLogText(kAuxFileUnit, key);
}

std::string logPiece(std::string_view key, int n) {
    return auxLogPiece(kAuxFileUnit, key, n);
}

void logLine(TCircularListBoxGeneric* messages, const std::string& text) {
    if (messages) messages->Add(text, false);
}

void logColoured(TCircularListBoxGeneric* messages, const std::string& text, int32_t colour,
                 int32_t fill) {
    if (messages) messages->Add(text, colour, fill, false);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Depth of auxiliary files being read inside one another on this thread.
thread_local int gAuxNesting = 0;

struct NestingGuard {
    NestingGuard() { ++gAuxNesting; }
    ~NestingGuard() { --gAuxNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Drops lines up to and including one that begins with "}" (comment lines
// skipped), or to the end of the source.
void skipToBlockEnd(TAuxLineReader& source) {
    std::string line;
    while (source.nextNonCommentLine(line))
        if (line[0] == '}') return;
}

}  // namespace

// ---------------------------------------------------------------------
// Block headers

namespace {

// Reads the optional block name in front of "(" from s, appending further
// lines of the source as needed; pos ends on the "(". False, with the
// message, when the source ends first or a character does not belong there.
bool readBlockName(TAuxStatementScanner& scanner, std::string& s, int64_t& pos,
                   std::string& blockName, std::string& error) {
    int state = 0;  // 0 before the name, 1 in it, 2 after it
    std::size_t nameStart = 0, nameEnd = 0;
    for (pos = 0;; ++pos) {
        while (pos >= static_cast<int64_t>(s.size())) {
            if (!scanner.AppendNextNonCommentLine(s)) {
                error = scripttext::endOfArguments();
                return false;
            }
        }
        char c = s[static_cast<std::size_t>(pos)];
        if (c == '(') break;
        if (isScriptIdentifierChar(c)) {
            if (state == 2) {
                error = scripttext::expectingCharacter('(', c);
                return false;
            }
            if (state == 0) {
                state = 1;
                nameStart = static_cast<std::size_t>(pos);
            }
            nameEnd = static_cast<std::size_t>(pos) + 1;
        } else if (isBlank(c)) {
            if (state == 1) state = 2;
        } else if (c == '/' && pos + 1 < static_cast<int64_t>(s.size()) &&
                   s[static_cast<std::size_t>(pos) + 1] == '/') {
            s.resize(static_cast<std::size_t>(pos));
            pos = static_cast<int64_t>(s.size()) - 1;
        } else {
            error = scripttext::invalidCharacter(c);
            return false;
        }
    }
    if (state > 0) blockName = s.substr(nameStart, nameEnd - nameStart);
    return true;
}

}  // namespace

TCustomAuxFileData::TCustomAuxFileData(TVmGenericDataModel* model, const ClassInfo* cls,
                                       TAuxLineReader& source, std::string& line,
                                       std::string& blockName)
    : TBasicDataCustom(model) {
    blockName.clear();
    auto fail = [this](std::string message) {
        valid = false;
        errormessage = std::move(message);
    };
    TAuxStatementScanner scanner(true, &source);
    std::string s = textutil::trim(line);
    if (s.empty() && !scanner.AppendNextNonCommentLine(s)) {
        fail(scripttext::noStatementNoEnd());
        return;
    }
    int64_t pos = 0;
    std::string error;
    if (!readBlockName(scanner, s, pos, blockName, error)) {
        fail(error);
        return;
    }
    std::string buffer = s.substr(static_cast<std::size_t>(pos) + 1);
    std::vector<std::string> args;
    if (!scanner.ReadArgumentList(buffer, args, error, true)) {
        fail(error);
        return;
    }
    // An object block lists its fields; a DATA block (or an object block
    // whose first argument is a bracketed field list) has the DATA form.
    if (cls && (args.empty() || textutil::trim(args[0]).compare(0, 1, "[") != 0)) {
        useObjectBlockFields(*cls, args);
    } else if (!useDataArguments(cls, args, blockName, error)) {
        fail(error);
        return;
    }
    fieldcount = fieldlist->Count();
    if (fieldlist->Count() == 0 || !FindIdentifyingFields()) {
        fail(logText("VmS_Log_Theinputdatadoesnotadequatelydefineeachobject"));
        return;
    }
    int64_t at = 0;
    if (!scanner.ExpectCharacter(buffer, at, error, '{')) {
        fail(error);
        return;
    }
    line = buffer.substr(static_cast<std::size_t>(at) + 1);
}

void TCustomAuxFileData::useObjectBlockFields(const ClassInfo& cls,
                                              const std::vector<std::string>& args) {
    objecttype = &cls;
    fieldlist = std::make_unique<TSGFieldList>();
    std::vector<std::string> names;
    for (const std::string& a : args) {
        std::string n = textutil::trim(a);
        textutil::unquote(n, '"');
        if (!textutil::trim(n).empty()) names.push_back(textutil::trim(n));
    }
    ReadFieldListVariablesFromStringList(cls, names, *fieldlist, &warningmessages, true, theModel);
    isCSV = false;
    CreateIfNotFoundFromDataHeader = TCreateIfNotFoundOption::cinfAlways;
}

bool TCustomAuxFileData::useDataArguments(const ClassInfo* cls,
                                          const std::vector<std::string>& args,
                                          const std::string& blockName, std::string& error) {
    // The DATA form: type, [fields], format, create option; an object block
    // has its type in front and the defaults AUXDEF and YES at the end.
    std::vector<std::string> dataArgs;
    if (cls) {
        objecttype = cls;
        dataArgs.push_back(cls->objectName());
        dataArgs.insert(dataArgs.end(), args.begin(), args.end());
        if (dataArgs.size() < 3) dataArgs.push_back("AUXDEF");
        if (dataArgs.size() < 4) dataArgs.push_back("YES");
    } else {
        dataArgs = args;
    }
    if (dataArgs.size() < 2 || dataArgs.size() > 4) {
        const char* k = "VmS_Log_TheDatastatementmustcontainexactly2or3arguments";
        error = logPiece(k, 1) + blockName + logPiece(k, 2);
        return false;
    }
    if (!cls) {
        std::string typeName = textutil::trim(dataArgs[0]);
        objecttype = FindObjectClassByName(typeName);
        if (!objecttype) {
            error = logText("VmS_Log_Unrecognizedobjecttype") + ": " + typeName;
            return false;
        }
    }
    std::string fieldText = textutil::trim(dataArgs[1]);
    if (fieldText.size() >= 2 && fieldText.front() == '[' && fieldText.back() == ']')
        fieldText = fieldText.substr(1, fieldText.size() - 2);
    std::vector<std::string> names;
    for (std::string piece : textutil::splitQuoted(fieldText, ',', '"')) {
        piece = textutil::trim(piece);
        textutil::unquote(piece, '"');
        piece = textutil::trim(piece);
        if (!piece.empty()) names.push_back(piece);
    }
    fieldlist = std::make_unique<TSGFieldList>();
    ReadFieldListVariablesFromStringList(*objecttype, names, *fieldlist, &warningmessages, true,
                                         theModel);
    const std::string formatText = dataArgs.size() >= 3 ? textutil::upperTrim(dataArgs[2]) : "";
    isCSV = dataArgs.size() >= 3 &&
            (formatText == "AUXCSV" || formatText == "CSVAUX" || formatText == "CSV");
    CreateIfNotFoundFromDataHeader = TCreateIfNotFoundOption::cinfPromptUser;
    const std::string createText = dataArgs.size() >= 4 ? textutil::upperTrim(dataArgs[3]) : "";
    if (!createText.empty()) {
        char c0 = createText[0];
        if (c0 == 'C' || c0 == 'Y')
            CreateIfNotFoundFromDataHeader = TCreateIfNotFoundOption::cinfAlways;
        else if (c0 == 'N')
            CreateIfNotFoundFromDataHeader = TCreateIfNotFoundOption::cinfNever;
    }
    return true;
}

// ---------------------------------------------------------------------
// Whole files

bool TCustomAuxFileData::LookForBlockStart(TVmGenericDataModel* model, std::string& line,
                                           TAuxFileSectionType& kind, const ClassInfo*& cls) {
    cls = nullptr;
    std::size_t end = line.find_first_of(" \t({");
    std::string word = textutil::upper(line.substr(0, end));
    line = end == std::string::npos ? std::string() : line.substr(end);
    if (word == "DATA") {
        kind = TAuxFileSectionType::afstDATA;
        return true;
    }
    if (word == "SCRIPT") {
        kind = TAuxFileSectionType::afstSCRIPT;
        return true;
    }
    kind = TAuxFileSectionType::afstOBJECT;
    cls = model && !word.empty() ? model->findVmObjectClass(word, false) : nullptr;
    return cls != nullptr;
}

bool TCustomAuxFileData::ReadScriptHeader(TAuxLineReader& source, std::string& line,
                                          std::string& name, std::string& error) {
    name.clear();
    error.clear();
    std::string s = line;
    int state = 0;
    std::size_t nameStart = 0, nameEnd = 0;
    std::size_t pos = 0;
    for (;; ++pos) {
        while (pos >= s.size()) {
            std::string more;
            if (!source.nextNonCommentLine(more)) {
                error = auxLogText(kAuxDefsUnit,
                                   "VmS_Log_Errorendoffilereachedbeforethestartofthescript");
                return false;
            }
            if (s.empty()) {
                s = more;
                pos = 0;
            } else {
                s += " " + more;
            }
        }
        char c = s[pos];
        if (c == '{') break;
        if (isScriptIdentifierChar(c)) {
            if (state == 2) {
                error = scripttext::expectingCharacter('{', c);
                return false;
            }
            if (state == 0) {
                state = 1;
                nameStart = pos;
            }
            nameEnd = pos + 1;
        } else if (isBlank(c)) {
            if (state == 1) state = 2;
        } else if (c == '/' && pos + 1 < s.size() && s[pos + 1] == '/') {
            s.resize(pos);
            if (pos == 0) {
                // The next line starts the text afresh.
                pos = static_cast<std::size_t>(-1);
            } else {
                --pos;
            }
        } else {
            error = scripttext::invalidCharacter(c);
            return false;
        }
    }
    if (state > 0) name = s.substr(nameStart, nameEnd - nameStart);
    line = s.substr(pos + 1);
    return true;
}

namespace {

// One pass over the blocks of an auxiliary source: SCRIPT blocks are read
// and run (or validated), DATA and object blocks read into the model when
// their type, kind and name are wanted.
class AuxBlocksReader {
  public:
    AuxBlocksReader(TAuxLineReader& source, TVmGenericDataModel* model,
                    TCreateIfNotFoundOption createIfNotFound,
                    const std::vector<const ClassInfo*>* onlyTheseTypes,
                    TCircularListBoxGeneric* messages, TAuxFileSectionTypeSet kinds,
                    const std::string& sectionName, std::string& anErrMsg, bool actuallyExecute)
        : source_(source),
          model_(model),
          createIfNotFound_(createIfNotFound),
          onlyTheseTypes_(onlyTheseTypes),
          messages_(messages),
          kinds_(kinds),
          sectionName_(sectionName),
          anErrMsg_(anErrMsg),
          actuallyExecute_(actuallyExecute) {}

    // Reads block after block until the source ends or a block fails.
    bool readBlocks();

  private:
    void unknownBlock(const std::string& first);
    // Reads and runs one SCRIPT block; false when the reading stops there
    // (a bad header, or a script that stopped it).
    bool scriptBlock(std::string& line);
    void runScript(const std::string& name, const TScriptStatementList& statements);
    void dataBlock(const std::string& first, std::string& line, TAuxFileSectionType kind,
                   const ClassInfo* cls);
    void logCounts(const TCustomAuxFileData& block, bool ok);

    TAuxLineReader& source_;
    TVmGenericDataModel* const model_;
    const TCreateIfNotFoundOption createIfNotFound_;
    const std::vector<const ClassInfo*>* const onlyTheseTypes_;
    TCircularListBoxGeneric* const messages_;
    const TAuxFileSectionTypeSet kinds_;
    const std::string& sectionName_;
    std::string& anErrMsg_;
    const bool actuallyExecute_;
    bool result_ = true;
    // Upper-cased names of the scripts already run.
    std::vector<std::string> scriptsRun_;
};

bool AuxBlocksReader::readBlocks() {
    std::string first;
    while (result_ && source_.nextNonCommentLine(first)) {
        std::string line = first;
        TAuxFileSectionType kind = TAuxFileSectionType::afstDATA;
        const ClassInfo* cls = nullptr;
        if (!TCustomAuxFileData::LookForBlockStart(model_, line, kind, cls)) {
            unknownBlock(first);
            break;
        }
        if (kind == TAuxFileSectionType::afstSCRIPT) {
            if (!scriptBlock(line)) break;
            continue;
        }
        dataBlock(first, line, kind, cls);
    }
    return result_;
}

void AuxBlocksReader::unknownBlock(const std::string& first) {
    result_ = false;
    std::string text = logText("VmS_Log_ErrorOnlySCRIPTandDATAcommandsareallowedinCorvane");
    std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, first);
    else
        text += " " + first;
    anErrMsg_ = text;
    logColoured(messages_, text, clRed, clWhite);
}

bool AuxBlocksReader::scriptBlock(std::string& line) {
    std::string name, error;
    if (!TCustomAuxFileData::ReadScriptHeader(source_, line, name, error)) {
        logLine(messages_, logText("VmS_Log_Errorinscriptheader") + error);
        anErrMsg_ = error;
        result_ = false;
        return false;
    }
    // The script runs outside the model's bracket of changes.
    if (model_) model_->FinishOffChangesForEntireModel();
    TScriptStatementList statements;
    if (!ReadScriptStatements(line, statements, true, &source_, error)) {
        logLine(messages_, logText("VmS_Log_Errorinscriptstatementsdefinition") + error);
        anErrMsg_ = error;
        result_ = false;
    } else if (kinds_.contains(TAuxFileSectionType::afstSCRIPT)) {
        runScript(name, statements);
        if (ScriptStopState() == 5) {
            SetScriptStopState(0);
            if (model_) model_->OnStartChangesForEntireModel();
            return false;
        }
    }
    if (model_) model_->OnStartChangesForEntireModel();
    return true;
}

void AuxBlocksReader::runScript(const std::string& name, const TScriptStatementList& statements) {
    std::string upperName = textutil::upper(name);
    bool wanted = sectionName_.empty() || textutil::upper(sectionName_) == upperName;
    if (!wanted) return;
    if (std::find(scriptsRun_.begin(), scriptsRun_.end(), upperName) != scriptsRun_.end()) {
        const char* k = "VmS_Log_WarningThereareseveralScriptsectionsinthefileOnlyt";
        logLine(messages_, logPiece(k, 1) + name + logPiece(k, 2) + logPiece(k, 3));
        return;
    }
    if (!sectionName_.empty() && !name.empty()) scriptsRun_.push_back(upperName);
    std::string message;
    if (actuallyExecute_) {
        // The run logs its own validation and execution errors into the
        // message list; logging its error text here again would show the
        // same failure twice.
        result_ = ExecuteScriptStatementList(model_, statements, messages_, message);
    } else {
        result_ = ValidateScriptStatementList(model_, statements, message);
        if (!result_)
            logLine(messages_, logText("VmS_Log_Errorinscriptactionvalidation") + message);
    }
    if (!result_) anErrMsg_ = message;
}

void AuxBlocksReader::dataBlock(const std::string& first, std::string& line,
                                TAuxFileSectionType kind, const ClassInfo* cls) {
    std::string blockName;
    TCustomAuxFileData block(model_, kind == TAuxFileSectionType::afstOBJECT ? cls : nullptr,
                             source_, line, blockName);
    if (!block.valid) {
        logLine(messages_, block.errormessage);
        skipToBlockEnd(source_);
        return;
    }
    bool typeWanted =
        !onlyTheseTypes_ || std::find(onlyTheseTypes_->begin(), onlyTheseTypes_->end(),
                                      block.objecttype) != onlyTheseTypes_->end();
    bool kindWanted = kinds_.contains(TAuxFileSectionType::afstDATA) ||
                      (kind == TAuxFileSectionType::afstOBJECT &&
                       kinds_.contains(TAuxFileSectionType::afstOBJECT));
    bool nameWanted = sectionName_.empty() || textutil::sameText(sectionName_, blockName);
    if (!(typeWanted && kindWanted && nameWanted)) {
        skipToBlockEnd(source_);
        if (!typeWanted)
            logLine(messages_,
                    block.objecttype->objectName() + logText("VmS_Log_Skippingrecordsofthistype"));
        return;
    }
    logLine(messages_, textutil::upper(first) + ":");
    if (!block.warningmessages.empty()) {
        logLine(messages_, logText("VmS_Log_ThefollowingwarningswereencounteredintheDATAsectio"));
        for (const std::string& w : block.warningmessages)
            logLine(messages_, " " + w);
    }
    bool ok = block.ReadDataFile(source_, createIfNotFound_, "}", actuallyExecute_, messages_);
    if (!ok) {
        result_ = false;
        anErrMsg_ = block.errormessage;
        block.numrecords = block.numskipped = block.NumCreated = 0;
    }
    if (messages_) logCounts(block, ok);
}

void AuxBlocksReader::logCounts(const TCustomAuxFileData& block, bool ok) {
    if (!actuallyExecute_) {
        logLine(messages_,
                ok ? logText("VmS_Log_Successfulvalidationofrecords") : block.errormessage);
        return;
    }
    logLine(messages_, std::to_string(block.numrecords) + logText("VmS_Log_recordsreadfromfile"));
    if (block.numskipped > 0)
        logLine(messages_,
                std::to_string(block.numskipped) +
                    logText("VmS_Log_recordsskippedwhenreadingfileobjectnotfoundcreated"));
    if (block.NumCreated > 0) {
        std::string t = std::to_string(block.NumCreated) + " records created";
        if (block.NumCreated == block.numrecords)
            logLine(messages_, t);
        else
            logColoured(messages_, t, clRed, clNoFill);
    }
    if (!ok) logLine(messages_, block.errormessage);
}

}  // namespace

bool TCustomAuxFileData::ReadAuxLines(TAuxLineReader& source, const std::string& displayName,
                                      TVmGenericDataModel* model,
                                      TCreateIfNotFoundOption createIfNotFound,
                                      const std::vector<const ClassInfo*>* onlyTheseTypes,
                                      TCircularListBoxGeneric* messages,
                                      TAuxFileSectionTypeSet kinds, const std::string& sectionName,
                                      std::string& anErrMsg, bool actuallyExecute) {
    anErrMsg.clear();
    if (model) model->OnStartChangesForEntireModel();
    struct EndBracket {
        TVmGenericDataModel* model;
        ~EndBracket() {
            if (model) model->FinishOffChangesForEntireModel();
        }
    } endBracket{model};
    (void)displayName;
    AuxBlocksReader reader(source, model, createIfNotFound, onlyTheseTypes, messages, kinds,
                           sectionName, anErrMsg, actuallyExecute);
    return reader.readBlocks();
}

bool TCustomAuxFileData::ReadAuxFile(const std::string& fileName, TVmGenericDataModel* model,
                                     TCreateIfNotFoundOption createIfNotFound,
                                     const std::vector<const ClassInfo*>* onlyTheseTypes,
                                     TCircularListBoxGeneric* messages,
                                     TAuxFileSectionTypeSet kinds, const std::string& sectionName,
                                     std::string& anErrMsg, bool actuallyExecute) {
    const std::string dashes(83, '-');
    NestingGuard nesting;
    anErrMsg.clear();
    if (gAuxNesting > kMaxAuxFileNesting) {
        anErrMsg = "Auxiliary files load one another more than " +
                   std::to_string(kMaxAuxFileNesting) + " levels deep; " + fileName +
                   " was not loaded.";
        if (messages) messages->Add(anErrMsg, clRed, clNoFill, false);
        return false;
    }
    if (messages) {
        ++messages->PresentIndentLevel;
        messages->Add(dashes, false);
        messages->Add("Starting load of auxiliary file: " + fileName, false);
        messages->Add(dashes, false);
    }
    auto notice = std::make_shared<TVmPSChangeEvent>(pscAUXRead);
    notice->Suppress(true);
    bool result = false;
    {
        std::string realName = ResolveScriptPath(LocalStreamHolder().GetRealFileName(fileName));
        TAuxFileLineReader source;
        if (!source.open(realName)) {
            anErrMsg = "Cannot open file " + realName;
            if (messages) messages->Add(anErrMsg, clRed, clNoFill, false);
        } else {
            try {
                result = ReadAuxLines(source, fileName, model, createIfNotFound, onlyTheseTypes,
                                      messages, kinds, sectionName, anErrMsg, actuallyExecute);
            } catch (const std::exception& e) {
                result = false;
                anErrMsg = e.what();
                if (messages) messages->Add(anErrMsg, clRed, clNoFill, false);
            }
        }
    }
    notice->Unsuppress();
    if (messages) {
        messages->Add(dashes, false);
        messages->Add("Finished load of auxiliary file: " + fileName, false);
        messages->Add(dashes, false);
        --messages->PresentIndentLevel;
    }
    return result;
}

bool TCustomAuxFileData::ReadAuxFile(const std::string& fileName, TVmGenericDataModel* model,
                                     TCreateIfNotFoundOption createIfNotFound,
                                     const std::vector<const ClassInfo*>* onlyTheseTypes,
                                     TCircularListBoxGeneric* messages, std::string& anErrMsg,
                                     bool actuallyExecute) {
    return ReadAuxFile(fileName, model, createIfNotFound, onlyTheseTypes, messages,
                       TAuxFileSectionTypeSet::all(), std::string(), anErrMsg, actuallyExecute);
}

bool TCustomAuxFileData::ReturnScriptDataBlockNames(TVmGenericDataModel* model,
                                                    TAuxLineReader& source,
                                                    std::vector<std::string>& scriptNames,
                                                    std::vector<std::string>& dataNames) {
    scriptNames.clear();
    dataNames.clear();
    std::string first;
    while (source.nextNonCommentLine(first)) {
        std::string line = first;
        TAuxFileSectionType kind = TAuxFileSectionType::afstDATA;
        const ClassInfo* cls = nullptr;
        if (!LookForBlockStart(model, line, kind, cls)) return false;
        if (kind == TAuxFileSectionType::afstSCRIPT) {
            std::string name, error;
            TScriptStatementList statements;
            if (!ReadScriptHeader(source, line, name, error) ||
                !ReadScriptStatements(line, statements, true, &source, error))
                return false;
            if (!name.empty()) scriptNames.push_back(textutil::upper(name));
            continue;
        }
        std::string blockName;
        TCustomAuxFileData block(model, kind == TAuxFileSectionType::afstOBJECT ? cls : nullptr,
                                 source, line, blockName);
        if (block.valid && !blockName.empty()) dataNames.push_back(textutil::upper(blockName));
        skipToBlockEnd(source);
    }
    return true;
}

bool TCustomAuxFileData::ReadAuxFileFromStringGrid(
    const std::string& fileName, TVmGenericDataModel* model,
    TCreateIfNotFoundOption createIfNotFound, const std::vector<const ClassInfo*>* onlyTheseTypes,
    TCircularListBoxGeneric* messages) {
    std::string name = ResolveScriptPath(LocalStreamHolder().GetRealFileName(fileName));
    ScriptDirectoryKeeper keep;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) {
        const char* k = "VmS_Msg_ThefileyouspecifieddoesnotexistTryagain";
        ShowMessageDlg(auxMsgText(kAuxFileUnit, std::string(k) + ":1") + name +
                           auxMsgText(kAuxFileUnit, std::string(k) + ":2"),
                       platform::mtInformation, platform::mbOK, 0, platform::mrOk, true);
        return false;
    }
    std::string folder = ScriptPathFolder(name);
    if (!folder.empty()) SetScriptCurrentDirectory(folder);
    DoScriptInitialization();
    std::string error;
    bool ok = ReadAuxFile(ScriptPathFileName(name), model, createIfNotFound, onlyTheseTypes,
                          messages, error, true);
    if (!ok) {
        const char* k = "VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau";
        ShowMessageDlg(auxMsgText(kAuxFileUnit, std::string(k) + ":1") +
                           auxMsgText(kAuxFileUnit, std::string(k) + ":2") + name + ":\r\n\r\n" +
                           error + "\r\n\r\n" + auxMsgText(kAuxFileUnit, std::string(k) + ":3"),
                       platform::mtInformation, platform::mbOK, 0, platform::mrOk, true);
    }
    return ok;
}

void LoadAuxFileIntoModel(TVmGenericDataModel* model, TCircularListBoxGeneric* messages,
                          const std::string& fileName, bool actuallyExecute) {
    ScriptDirectoryKeeper keep;
    std::string name = ResolveScriptPath(fileName);
    std::string folder = ScriptPathFolder(name);
    if (!folder.empty()) {
        SetScriptCurrentDirectory(folder);
        name = ScriptPathFileName(name);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ResolveScriptPath(name), ec)) return;
    std::string error;
    try {
        bool ok = TCustomAuxFileData::ReadAuxFile(
            name, model, TCreateIfNotFoundOption::cinfPromptUser, nullptr, messages,
            TAuxFileSectionTypeSet::all(), "", error, actuallyExecute);
        if (!ok) {
            const char* k = "VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau";
            ShowMessageDlg(auxMsgText(kDataModelHolderUnit, std::string(k) + ":1") + name +
                               ":\r\n\r\n" + error + "\r\n\r\n" +
                               auxMsgText(kDataModelHolderUnit, std::string(k) + ":2"),
                           platform::mtInformation, platform::mbOK, 0, platform::mrOk, true);
        }
    } catch (const EInOutError& e) {
        // The text holds two "%s": the file name, then the error.
        std::string text = auxMsgText(kDataModelHolderUnit, "VmS_MSG_READAUXIOEXCEPTION");
        for (const std::string& v : {name, std::string(e.what())}) {
            std::size_t at = text.find("%s");
            if (at == std::string::npos) break;
            text.replace(at, 2, v);
        }
        ShowMessageDlg(text, platform::mtInformation, platform::mbOK, 0, platform::mrOk, true);
    }
    if (actuallyExecute) {
        platform::MessageLoop& loop = platform::MessageLoop::main();
        loop.send([&] {
            return loop.sendMessage(loop.mainWindow(), kRefreshAllDisplaysMessage, 0, 0);
        });
    }
}

// ---------------------------------------------------------------------
// Load requests to the main window

namespace {

std::unique_ptr<LoadAuxFileRequest> makeRequest(uint8_t kind, const std::string& fileName,
                                                TVmGenericDataModel* model, uint8_t flag1,
                                                TCreateIfNotFoundOption createIfNotFound,
                                                const std::vector<const ClassInfo*>* types,
                                                uint8_t flag2, uint8_t flag3) {
    auto r = std::make_unique<LoadAuxFileRequest>();
    r->kind = kind;
    r->fileName = ResolveScriptPath(LocalStreamHolder().GetRealFileName(fileName));
    r->model = model;
    r->flag1 = flag1;
    r->createIfNotFound = createIfNotFound;
    if (types) {
        r->types = *types;
        r->hasTypes = true;
    }
    r->flag2 = flag2;
    r->flag3 = flag3;
    return r;
}

void postRequest(uint8_t kind, intptr_t requestingWindow, const std::string& fileName,
                 TVmGenericDataModel* model, uint8_t flag1,
                 TCreateIfNotFoundOption createIfNotFound,
                 const std::vector<const ClassInfo*>* types, uint8_t flag2, uint8_t flag3) {
    std::shared_ptr<LoadAuxFileRequest> r =
        makeRequest(kind, fileName, model, flag1, createIfNotFound, types, flag2, flag3);
    platform::MessageLoop& loop = platform::MessageLoop::main();
    loop.post([r, requestingWindow, &loop] {
        loop.sendMessage(loop.mainWindow(), kLoadAuxFileMessage,
                         reinterpret_cast<intptr_t>(r.get()), requestingWindow);
    });
}

}  // namespace

void PostLoadAuxFileRequest(intptr_t requestingWindow, const std::string& fileName,
                            TVmGenericDataModel* model, uint8_t flag1,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* types, uint8_t flag2,
                            uint8_t flag3) {
    postRequest(0, requestingWindow, fileName, model, flag1, createIfNotFound, types, flag2, flag3);
}

void TCustomAuxFileData::ReadAuxFileFromStringGridAsync(
    intptr_t requestingWindow, const std::string& fileName, TVmGenericDataModel* model,
    TCreateIfNotFoundOption createIfNotFound, const std::vector<const ClassInfo*>* onlyTheseTypes) {
    postRequest(1, requestingWindow, fileName, model, 0, createIfNotFound, onlyTheseTypes, 1, 0);
}

void SendLoadAuxFileRequest(const std::string& fileName, TVmGenericDataModel* model, uint8_t flag1,
                            TCreateIfNotFoundOption createIfNotFound,
                            const std::vector<const ClassInfo*>* types, uint8_t flag2,
                            uint8_t flag3) {
    std::unique_ptr<LoadAuxFileRequest> r =
        makeRequest(0, fileName, model, flag1, createIfNotFound, types, flag2, flag3);
    platform::MessageLoop& loop = platform::MessageLoop::main();
    loop.send([&] {
        return loop.sendMessage(loop.mainWindow(), kLoadAuxFileMessage,
                                reinterpret_cast<intptr_t>(r.get()), 0);
    });
}

}  // namespace kx
