#include "objects/auxfile/AuxCaseAutoLoad.hpp"

#include <vector>

#include "core/captions/MessageLog.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/Settings.hpp"

namespace kx {

bool CaseAuxiliaryFilesAllowed(const platform::Settings& settings) {
    return settings.readBool(kCaseAuxFilesSettingsKey, kCaseAuxFilesSettingName, false);
}

bool LoadCaseAuxiliaryFiles(TVmGenericDataModel* model, const CaseAuxFileOptions& options,
                            const platform::Settings& settings, TCircularListBoxGeneric* log,
                            std::string& errMsg) {
    errMsg.clear();
    std::vector<std::string> files;
    if (!options.DoNotAutoLoadAuxFile && !textutil::trim(options.AuxFile).empty())
        files.push_back(textutil::trim(options.AuxFile));
    if (options.UseSpecifiedAUXFile && !textutil::trim(options.SpecifiedAUXFilePathAndName).empty())
        files.push_back(textutil::trim(options.SpecifiedAUXFilePathAndName));
    const bool allowed = CaseAuxiliaryFilesAllowed(settings);
    bool result = true;
    for (std::string name : files) {
        if (model) name = model->ModifyStringWithSpecial(name, true);
        if (textutil::trim(name).empty()) continue;
        if (!allowed) {
            if (log)
                log->Add("Auxiliary file " + name +
                             " named by the case options was skipped: loading auxiliary files "
                             "named by a case is not allowed in the user settings.",
                         clOrangeWarning, clNoFill, false);
            continue;
        }
        DoScriptInitialization();
        std::string error;
        if (!TCustomAuxFileData::ReadAuxFile(name, model, TCreateIfNotFoundOption::cinfPromptUser,
                                             nullptr, log, error, true)) {
            result = false;
            errMsg = error;
        }
    }
    return result;
}

}  // namespace kx
