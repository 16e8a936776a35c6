#include "objects/auxfile/ScriptAction.hpp"

#include <map>
#include <mutex>

#include "core/captions/MessageLog.hpp"
#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/auxfile/AuxPlatform.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptCommands.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/MessageLoop.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TScriptAction, TVmObject)

// ---------------------------------------------------------------------
// Class-level operations

bool TScriptActionClass::Validate(TVmGenericDataModel* model, const std::vector<std::string>& args,
                                  std::string& errMsg) const {
    return ParseArguments(model, args, nullptr, errMsg);
}

VmPtr<TScriptAction> TScriptActionClass::CreateFromArguments(TVmGenericDataModel* model,
                                                             const std::vector<std::string>& args,
                                                             bool& valid,
                                                             std::string& errMsg) const {
    VmPtr<TScriptAction> action = create();
    valid = ParseArguments(model, args, action.get(), errMsg);
    return action;
}

std::string TScriptActionClass::PrettyName(const std::vector<std::string>& args) const {
    std::string s = objectName();
    if (args.empty()) return s;
    s += "(" + textutil::trim(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i)
        s += "," + args[i];
    return s + ")";
}

std::string TScriptActionClass::LogText(const TScriptStatement& statement) const {
    if (!ArgumentsAreConfidential()) return statement.Command;
    return statement.keyword + (statement.arguments.empty() ? ";" : "(...);");
}

// ---------------------------------------------------------------------
// Registry

TScriptActionClassList& ScriptActionList() {
    static TScriptActionClassList list;
    return list;
}

TScriptActionClassList& OnelineScriptActionList() {
    static TScriptActionClassList list;
    return list;
}

void RegisterScriptActionClass(const TScriptActionClass& cls) {
    ScriptActionList().push_back(&cls);
}

void RegisterOnelineScriptActionClass(const TScriptActionClass& cls) {
    OnelineScriptActionList().push_back(&cls);
}

const TScriptActionClass* findScriptActionClass(const std::string& keyword,
                                                const TScriptActionClassList* list) {
    if (!list) return nullptr;
    std::string wanted = textutil::lower(keyword);
    for (const TScriptActionClass* c : *list)
        if (textutil::lower(c->objectName()) == wanted) return c;
    return nullptr;
}

namespace {

std::map<const DataModelClass*, const TScriptActionClassList*>& supportedLists() {
    static std::map<const DataModelClass*, const TScriptActionClassList*> m;
    return m;
}

}  // namespace

void SetSupportedScriptActions(const DataModelClass& modelClass,
                               const TScriptActionClassList* list) {
    supportedLists()[&modelClass] = list;
}

const TScriptActionClassList* GetListOfSupportedScriptActions(const TVmGenericDataModel* model) {
    if (!model) return nullptr;
    const auto& m = supportedLists();
    for (const DataModelClass* c = &model->modelClass(); c; c = c->parent()) {
        auto it = m.find(c);
        if (it != m.end()) return it->second;
    }
    return nullptr;
}

VmPtr<TScriptAction> getScriptAction(TVmGenericDataModel* themodel,
                                     const TScriptStatement* statement, bool& valid,
                                     std::string& errMsg) {
    valid = false;
    if (!statement) {
        errMsg = "Script Statement Not Initialized";
        return nullptr;
    }
    const TScriptActionClass* cls =
        findScriptActionClass(statement->keyword, GetListOfSupportedScriptActions(themodel));
    if (!cls) {
        errMsg = "Script Action " + statement->keyword + " Not Recognized";
        return nullptr;
    }
    return cls->CreateFromArguments(themodel, statement->arguments, valid, errMsg);
}

void DoScriptInitialization() {
    uint8_t mode = auxplatform::programMode();
    if (mode == 0)
        auxplatform::setProgramSubMode(0);
    else if (mode == 1)
        auxplatform::setProgramSubMode(1);
}

void DoValidateScriptInitialization() {
    auxplatform::saveProgramSubMode();
}

void DoValidateScriptFinalization() {
    auxplatform::restoreProgramSubMode();
}

TCircularListBoxGeneric*& ScriptMessageList() {
    static TCircularListBoxGeneric* list = nullptr;
    return list;
}

void AddScriptMessage(const std::string& line) {
    if (ScriptMessageList()) ScriptMessageList()->Add(line, false);
}

void registerScriptActions() {
    static std::once_flag once;
    std::call_once(once, [] {
        // In the order of the command table; the first keyword match wins.
        auto both = [](const TScriptActionClass& c) {
            RegisterScriptActionClass(c);
            RegisterOnelineScriptActionClass(c);
        };
        both(exitProgramActionClass());
        both(loadScriptActionClass());
        both(loadDataActionClass());
        both(selectAllActionClass());
        both(unselectAllActionClass());
        both(objectFieldsInputDialogActionClass());
        both(saveDataActionClass());
        both(saveDataWithExtraActionClass());
        both(writeTextToFileActionClass());
        both(deleteActionClass());
        both(deleteDeviceActionClass());
        RegisterScriptActionClass(deleteIncludingContentsActionClass());
        both(createDataActionClass());
        both(setDataActionClass());
        both(deleteFileActionClass());
        both(renameFileActionClass());
        both(copyFileActionClass());
        both(setCurrentDirectoryActionClass());
        both(saveObjectFieldsActionClass());
        RegisterScriptActionClass(enterDistMasterPasswordActionClass());
        both(sendToExcelActionClass());
        both(stopAuxFileActionClass());
        both(loadAuxDirectoryActionClass());
        RegisterScriptActionClass(verifyDistributedComputersAvailableActionClass());
        RegisterScriptActionClass(openDataViewActionClass());
        // Case data models offer the case list.
        SetSupportedScriptActions(dataModelLevelClass(), &ScriptActionList());
    });
}

// ---------------------------------------------------------------------
// Statement runner

namespace {

std::string modelText(std::string_view key) {
    return auxLogText(kDataModelUnit, key);
}

// The stop test before a statement: 0 go on, 1 skip (stop requested), 2
// abort.
int stopTest() {
    uint8_t stop = ScriptStopState();
    if (!((ScriptIsRunning() == 1 && stop == 4) || stop > 4)) return 0;
    return stop == 5 ? 1 : 2;
}

// The command class of a statement, or the failure text.
const TScriptActionClass* classOf(TVmGenericDataModel* model, const TScriptStatement& st,
                                  std::string& errMsg) {
    const TScriptActionClass* cls =
        findScriptActionClass(st.keyword, GetListOfSupportedScriptActions(model));
    if (!cls) {
        errMsg = modelText("VmS_Log_UnknownScriptCommand") + "\"" + st.keyword + "\".";
        return nullptr;
    }
    if (model && model->ReadingCompleteModelFromAUX && !cls->ValidForCompleteModelLoadFromAux()) {
        errMsg = modelText("VmS_Log_ScriptCommandNotValidForCompleteModelLoad") + "\"" +
                 st.keyword + "\".";
        return nullptr;
    }
    return cls;
}

void processPendingMessages() {
    if (platform::MessageLoop::isMainThread()) platform::MessageLoop::main().processPending();
}

}  // namespace

bool ValidateScriptStatementList(TVmGenericDataModel* model, const TScriptStatementList& statements,
                                 std::string& errMsg) {
    DoValidateScriptInitialization();
    errMsg.clear();
    // Only a statement that validates makes the list valid: an empty list,
    // or one whose statements a stop request skipped, was not checked.
    bool result = false;
    for (const auto& st : statements) {
        int stop = stopTest();
        if (stop == 1) continue;
        if (stop == 2) {
            errMsg = modelText("VmS_Log_ScriptCommandsAborted");
            result = false;
            break;
        }
        const TScriptActionClass* cls = classOf(model, *st, errMsg);
        if (!cls) {
            result = false;
            break;
        }
        try {
            result = cls->Validate(model, st->arguments, errMsg);
        } catch (const std::exception& e) {
            errMsg = e.what();
            result = false;
        }
        if (!result) break;
    }
    DoValidateScriptFinalization();
    return result;
}

bool ExecuteScriptStatementList(TVmGenericDataModel* model, const TScriptStatementList& statements,
                                TCircularListBoxGeneric* log, std::string& errMsg) {
    errMsg.clear();
    bool result = true;
    for (const auto& st : statements) {
        int stop = stopTest();
        if (stop == 1) continue;
        if (stop == 2) {
            // Logged here like every other failure of the run, so that the
            // caller need not log the error text again.
            errMsg = modelText("VmS_Log_ScriptCommandsAborted");
            if (log) log->Add(modelText("VmS_Log_Errorinscriptactionexecution") + errMsg, false);
            return false;
        }
        errMsg.clear();
        const TScriptActionClass* cls = classOf(model, *st, errMsg);
        if (cls) {
            if (log) log->Add("Script: " + cls->LogText(*st), false);
            try {
                result = cls->Validate(model, st->arguments, errMsg);
            } catch (const std::exception& e) {
                errMsg = e.what();
                result = false;
            }
        } else {
            result = false;
        }
        if (!errMsg.empty() && log)
            log->Add(modelText(result ? "VmS_Log_Warninginscriptactionvalidation"
                                      : "VmS_Log_Errorinscriptactionvalidation") +
                         errMsg,
                     false);
        if (!result) return false;
        errMsg.clear();
        try {
            VmPtr<TScriptAction> action =
                cls->CreateFromArguments(model, st->arguments, result, errMsg);
            if (result && action) result = action->Apply(model, errMsg);
        } catch (const std::exception& e) {
            errMsg = e.what();
            result = false;
        }
        if (!errMsg.empty() && log)
            log->Add(modelText("VmS_Log_Errorinscriptactionexecution") + errMsg, false);
        if (!result) return false;
        processPendingMessages();
    }
    return result;
}

namespace {

// Reads the statements of a text held in memory; its lines are read in turn,
// and nothing beyond the text.
bool readStatementsFromText(const std::string& text, TScriptStatementList& statements,
                            std::string& parseError) {
    TAuxTextLineReader lines(text);
    std::string buffer;
    lines.readLine(buffer);
    return ReadScriptStatements(buffer, statements, true, &lines, parseError);
}

}  // namespace

bool RunScriptStatementsFromText(TVmGenericDataModel* model, TCircularListBoxGeneric* log,
                                 const std::string& text, std::string& errMsg) {
    TScriptStatementList statements;
    std::string parseError;
    errMsg.clear();
    bool result = false;
    if (readStatementsFromText(text, statements, parseError)) {
        result = ExecuteScriptStatementList(model, statements, log, errMsg);
    } else if (log) {
        // The parser's reason goes to the message list; without one the
        // failure is answered alone.
        errMsg = auxLogText(kDataModelHolderUnit, "VmS_Log_Errorinscriptstatementsdefinition") +
                 parseError;
        log->Add(errMsg, false);
    }
    if (ScriptStopState() == 5) SetScriptStopState(1);
    return result;
}

bool ValidateScriptStatementsFromText(TVmGenericDataModel* model, const std::string& text,
                                      std::string& errMsg) {
    TScriptStatementList statements;
    std::string parseError;
    errMsg.clear();
    bool result = false;
    if (readStatementsFromText(text, statements, parseError))
        result = ValidateScriptStatementList(model, statements, errMsg);
    else
        errMsg = auxLogText(kDataModelHolderUnit, "VmS_Log_Errorinscriptstatementsdefinition") +
                 parseError;
    if (ScriptStopState() == 5) SetScriptStopState(1);
    return result;
}

}  // namespace kx
