#pragma once
// The command layer of the script language. Every script command is an
// action class derived from TScriptAction, described by one
// TScriptActionClass (its keyword and class-level operations). Command
// classes are registered, in an order that matters (the first keyword match
// wins), in two lists: ScriptActionList, offered by case data models, and
// OnelineScriptActionList, offered by oneline models. A statement is
// resolved to a class by keyword, the class parses and checks its argument
// texts into a new action, and the action's Apply runs the command.
//
// The statement runner validates and executes the statements of a SCRIPT
// block in order, writing every message to the log it is given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/auxfile/ScriptStatement.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class DataModelClass;
class TCircularListBoxGeneric;
class TScriptActionClass;

class TScriptAction : public TVmObject {
    KX_VM_CLASS(TScriptAction)
  public:
    virtual const TScriptActionClass& actionClass() const = 0;
    // Runs the command; false when it failed. A message with a true result
    // is a warning.
    virtual bool Apply(TVmGenericDataModel* themodel, std::string& errMsg) = 0;
};

class TScriptActionClass {
  public:
    virtual ~TScriptActionClass() = default;

    // The keyword.
    virtual std::string objectName() const = 0;
    // Parses and checks the argument texts; with a target action of this
    // class the parsed values are stored in it, otherwise (validation) only
    // checked.
    virtual bool ParseArguments(TVmGenericDataModel* model, const std::vector<std::string>& args,
                                TScriptAction* target, std::string& errMsg) const = 0;
    virtual VmPtr<TScriptAction> create() const = 0;
    // Whether the command may run while a whole model is read from a file.
    virtual bool ValidForCompleteModelLoadFromAux() const { return false; }
    // Whether the arguments hold secrets (a password) that never reach a log.
    virtual bool ArgumentsAreConfidential() const { return false; }

    bool Validate(TVmGenericDataModel* model, const std::vector<std::string>& args,
                  std::string& errMsg) const;
    // A new action, valid or not (the caller frees it).
    VmPtr<TScriptAction> CreateFromArguments(TVmGenericDataModel* model,
                                             const std::vector<std::string>& args, bool& valid,
                                             std::string& errMsg) const;
    // The keyword, then "(", the first argument trimmed, each further one
    // untrimmed after ",", and ")".
    std::string PrettyName(const std::vector<std::string>& args) const;
    // The statement as it may be written to a log: its text, or for a
    // command with confidential arguments the keyword and "(...);".
    std::string LogText(const TScriptStatement& statement) const;
};

// A command class described by an action type A, which provides
//   static bool parse(A& into, TVmGenericDataModel* model,
//                     const std::vector<std::string>& args, bool validating,
//                     std::string& errMsg);
template <class A>
class TScriptActionClassOf : public TScriptActionClass {
  public:
    TScriptActionClassOf(std::string keyword, bool validForLoad, bool confidential = false)
        : keyword_(std::move(keyword)), validForLoad_(validForLoad), confidential_(confidential) {}
    std::string objectName() const override { return keyword_; }
    bool ParseArguments(TVmGenericDataModel* model, const std::vector<std::string>& args,
                        TScriptAction* target, std::string& errMsg) const override {
        A* into = target ? dynamic_cast<A*>(target) : nullptr;
        if (into) return A::parse(*into, model, args, false, errMsg);
        A scratch;
        return A::parse(scratch, model, args, true, errMsg);
    }
    VmPtr<TScriptAction> create() const override { return VmPtr<TScriptAction>(new A()); }
    bool ValidForCompleteModelLoadFromAux() const override { return validForLoad_; }
    bool ArgumentsAreConfidential() const override { return confidential_; }

  private:
    std::string keyword_;
    bool validForLoad_;
    bool confidential_;
};

using TScriptActionClassList = std::vector<const TScriptActionClass*>;

// ---- Registry -------------------------------------------------------------------

TScriptActionClassList& ScriptActionList();
TScriptActionClassList& OnelineScriptActionList();
void RegisterScriptActionClass(const TScriptActionClass& cls);
void RegisterOnelineScriptActionClass(const TScriptActionClass& cls);
// The first class of the list whose keyword equals the text without regard
// to ASCII case (no trimming); none for no list.
const TScriptActionClass* findScriptActionClass(const std::string& keyword,
                                                const TScriptActionClassList* list);

// Which list a class of data models offers (set by the model's owner at
// start-up; a model class without an entry inherits its parent's, and the
// generic model offers none).
void SetSupportedScriptActions(const DataModelClass& modelClass,
                               const TScriptActionClassList* list);
const TScriptActionClassList* GetListOfSupportedScriptActions(const TVmGenericDataModel* model);

// The action of a statement in the model's command list.
VmPtr<TScriptAction> getScriptAction(TVmGenericDataModel* themodel,
                                     const TScriptStatement* statement, bool& valid,
                                     std::string& errMsg);

// Called before a script is read or run: the program sub-mode follows the
// program mode (edit 0, run 1).
void DoScriptInitialization();
// Bracket a validation pass (the program sub-mode is kept).
void DoValidateScriptInitialization();
void DoValidateScriptFinalization();

// The message list for warnings and the log output of script commands; none
// by default (lines are then dropped). Main thread only.
TCircularListBoxGeneric*& ScriptMessageList();
// Adds a line to ScriptMessageList when there is one.
void AddScriptMessage(const std::string& line);

// Registers the commands of the auxiliary-file subsystem, in their order
// (once; a second call does nothing).
void registerScriptActions();

// ---- Running statements ------------------------------------------------------------

// Validates every statement in order; stops at the first failure. An empty
// list, or one whose statements were all skipped by a stop, is not valid.
bool ValidateScriptStatementList(TVmGenericDataModel* model, const TScriptStatementList& statements,
                                 std::string& errMsg);
// Validates and applies each statement in order, logging to `log` when
// given; a failure ends the run.
bool ExecuteScriptStatementList(TVmGenericDataModel* model, const TScriptStatementList& statements,
                                TCircularListBoxGeneric* log, std::string& errMsg);
// Reads the text as the statements of a SCRIPT block (up to its "}") and
// applies them. A parse error answers false; its reason goes to `errMsg`
// and the log only when there is a log.
bool RunScriptStatementsFromText(TVmGenericDataModel* model, TCircularListBoxGeneric* log,
                                 const std::string& text, std::string& errMsg);
bool ValidateScriptStatementsFromText(TVmGenericDataModel* model, const std::string& text,
                                      std::string& errMsg);

}  // namespace kx
