// The script commands that need a spreadsheet program, a dialog, a data view
// or the remote computers of distributed computing. Their keywords hold
// their places in the command list, so that the first-match lookup sees
// them where scripts expect them; this program offers none of these
// facilities yet, so applying one of them fails with a message that says so
// instead of passing silently.
#include "objects/auxfile/ScriptCommands.hpp"

namespace kx {

namespace {

using Args = std::vector<std::string>;

// A command whose facility this program does not have: every argument list
// is accepted (the command has nothing to check it against), and Apply
// fails naming the keyword.
template <const TScriptActionClass& (*Cls)()>
class TUnavailableAction : public TScriptAction {
  public:
    const TScriptActionClass& actionClass() const override { return Cls(); }
    static bool parse(TUnavailableAction&, TVmGenericDataModel*, const Args&, bool, std::string&) {
        return true;
    }
    bool Apply(TVmGenericDataModel*, std::string& errMsg) override {
        errMsg = Cls().objectName() + " is not available in this program yet.";
        return false;
    }
};

}  // namespace

const TScriptActionClass& objectFieldsInputDialogActionClass() {
    static const TScriptActionClassOf<TUnavailableAction<objectFieldsInputDialogActionClass>> c(
        "ObjectFieldsInputDialog", false);
    return c;
}
const TScriptActionClass& sendToExcelActionClass() {
    static const TScriptActionClassOf<TUnavailableAction<sendToExcelActionClass>> c("SendToExcel",
                                                                                    false);
    return c;
}
const TScriptActionClass& verifyDistributedComputersAvailableActionClass() {
    static const TScriptActionClassOf<
        TUnavailableAction<verifyDistributedComputersAvailableActionClass>>
        c("VerifyDistributedComputersAvailable", false);
    return c;
}
const TScriptActionClass& openDataViewActionClass() {
    static const TScriptActionClassOf<TUnavailableAction<openDataViewActionClass>> c("OpenDataView",
                                                                                     false);
    return c;
}

}  // namespace kx
