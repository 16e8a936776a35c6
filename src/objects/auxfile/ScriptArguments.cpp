#include "objects/auxfile/ScriptArguments.hpp"

#include "objects/expr/Filter.hpp"

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/captions/MessageBoxes.hpp"
#include "objects/auxfile/AuxDataCustom.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/auxfile/AuxPlatform.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "objects/auxfile/ScriptCommands.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VmObject.hpp"
#include "platform/TempFolder.hpp"

namespace kx {

namespace {

ScriptFilterLookupFn& filterLookup() {
    static ScriptFilterLookupFn fn;
    return fn;
}

std::string undoubleQuotes(const std::string& text) {
    return textutil::replaceAll(text, "\"\"", "\"");
}

}  // namespace

void SetScriptFilterLookup(ScriptFilterLookupFn fn) {
    filterLookup() = std::move(fn);
}

ScriptOutputRetry& scriptOutputRetry() {
    static ScriptOutputRetry r;
    return r;
}

std::string scriptUnquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string scriptTrimUnquote(const std::string& text) {
    return textutil::trim(scriptUnquote(textutil::trim(text)));
}

bool scriptBracketInside(const std::string& text, std::string& inside) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    inside = text.substr(1, text.size() - 2);
    return true;
}

std::vector<std::string> scriptSplitList(const std::string& text) {
    if (textutil::trim(text).empty()) return {};
    return textutil::splitQuoted(text, ',', '"');
}

bool scriptYesOrCreate(const std::string& text) {
    std::string t = textutil::upper(scriptTrimUnquote(text));
    return !t.empty() && (t[0] == 'Y' || t[0] == 'C');
}

std::string incorrectArgumentCount(const std::string& keyword) {
    return "Incorrect number of arguments for \"" + keyword + "\".";
}

const ClassInfo* scriptObjectType(TVmGenericDataModel* model, const std::string& text,
                                  bool validating, std::string& errMsg) {
    std::string name = scriptTrimUnquote(text);
    const ClassInfo* cls = model ? model->findVmObjectClass(name, false) : nullptr;
    if (!cls && validating) cls = caseModelClass().findVmObjectClass(name, false);
    if (!cls) errMsg = "Unknown objecttype: " + name;
    return cls;
}

std::string ApplySpecialStrings(TVmGenericDataModel* model, const std::string& text,
                                bool forAFileName) {
    return model ? model->ModifyStringWithSpecial(text, forAFileName) : text;
}

bool CheckArgumentCount(bool rightClass, const std::string& subjectName,
                        const std::vector<std::string>* args, int minimum, int maximum,
                        std::string& errMsg) {
    if (!rightClass) {
        errMsg = "can only be applied to a " + subjectName;
        return false;
    }
    int count = args ? static_cast<int>(args->size()) : 0;
    if (count >= minimum && count <= maximum) return true;
    if (minimum != maximum)
        errMsg = "requires between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
                 " parameters, but " + std::to_string(count) + " were found.";
    else if (minimum != 0)
        errMsg = "requires exactly " + std::to_string(minimum) + " parameters, but " +
                 std::to_string(count) + " were found.";
    else
        errMsg = "does not pass any arguments.";
    return false;
}

bool ParseObjectOrClassArgument(TVmGenericDataModel* model, bool validating,
                                const std::string& text, const std::string& noObjectKeyword,
                                const std::vector<const ClassInfo*>* allowedClasses,
                                std::string& errMsg, TVmObject*& object, const ClassInfo*& cls) {
    object = nullptr;
    cls = nullptr;
    std::string s = scriptTrimUnquote(text);
    std::string inside;
    if (scriptBracketInside(s, inside)) s = textutil::trim(inside);
    if (!noObjectKeyword.empty() && textutil::sameText(s, textutil::trim(noObjectKeyword)))
        return true;
    if (validating) {
        auto tokens = TVmGenericDataModel::simpleStringTokens(s);
        if (!tokens.empty()) {
            std::string first = tokens.front();
            if (first.size() > 1 && first.front() == '"' && first.back() == '"')
                first = first.substr(1, first.size() - 2);
            first = textutil::trim(first);
            if (model) cls = model->findVmObjectClass(first, false);
            if (!cls) cls = caseModelClass().findVmObjectClass(first, false);
        }
        if (cls) return true;
    } else if (model) {
        object = model->FindObjectFromSimpleString(s);
        if (object) cls = &object->classInfo();
    }
    if (!object && !cls) {
        errMsg = "Unknown object";
        return false;
    }
    if (object && allowedClasses) {
        bool ok = false;
        for (const ClassInfo* c : *allowedClasses)
            if (c == cls) ok = true;
        if (!ok) {
            errMsg = "Do not support";
            return false;
        }
    }
    return true;
}

bool ReadHeaderList(const std::string& text, const TScriptActionClass& command,
                    std::vector<std::string>& headers, std::string& errMsg) {
    headers.clear();
    std::string inside;
    if (!scriptBracketInside(textutil::trim(text), inside)) {
        errMsg = "Header_list values must be encompassed in brackets.";
        return false;
    }
    for (const std::string& item : scriptSplitList(inside))
        headers.push_back(undoubleQuotes(scriptTrimUnquote(item)));
    for (const std::string& h : headers)
        if (h.empty()) {
            errMsg = "All Headers must be non-blank for \"" + command.objectName() + "\".";
            return false;
        }
    return true;
}

bool ReadHeaderValueList(const std::string* text, const TScriptActionClass& command,
                         std::size_t requiredCount, std::vector<std::string>& values,
                         std::string& errMsg) {
    values.clear();
    if (text) {
        std::string inside;
        if (!scriptBracketInside(textutil::trim(*text), inside)) {
            errMsg = "Header_value_list must be encompassed in brackets.";
            return false;
        }
        for (const std::string& item : scriptSplitList(inside))
            values.push_back(undoubleQuotes(scriptTrimUnquote(item)));
    }
    if (values.size() != requiredCount) {
        errMsg = "Must specify the same number of Values as Headers for \"" + command.objectName() +
                 "\".";
        return false;
    }
    return true;
}

void PrepareHeaderValues(std::vector<std::string>& values, TVmGenericDataModel* model) {
    for (std::string& v : values) {
        v = ApplySpecialStrings(model, v, false);
        if (!v.empty() && v[0] == '&') v = auxClassSpecialValue(model, v);
    }
}

bool ParsePromptSpecification(const std::string& text, std::string& title, std::string& filter,
                              std::string& initialDirectory, bool& continueFlag) {
    title.clear();
    filter = "All Files (*.*)|*.*";
    initialDirectory.clear();
    continueFlag = false;
    if (TandrilUIHidden.load()) return false;
    std::string s = undoubleQuotes(scriptTrimUnquote(text));
    if (s.size() < 2 || s.front() != '<' || s.back() != '>') return false;
    std::string inside = textutil::trim(s.substr(1, s.size() - 2));
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < inside.size()) {
        while (i < inside.size() && (inside[i] == ' ' || inside[i] == '\t'))
            ++i;
        if (i >= inside.size()) break;
        std::string w;
        if (inside[i] == '\'') {
            ++i;
            while (i < inside.size()) {
                if (inside[i] == '\'') {
                    if (i + 1 < inside.size() && inside[i + 1] == '\'') {
                        w += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                w += inside[i++];
            }
        } else {
            while (i < inside.size() && inside[i] != ' ' && inside[i] != '\t')
                w += inside[i++];
        }
        words.push_back(textutil::trim(w));
    }
    if (words.empty() || textutil::upper(words[0].substr(0, 6)) != "PROMPT") return false;
    if (words.size() > 1 && !words[1].empty()) title = words[1];
    if (words.size() > 2 && !words[2].empty()) filter = words[2];
    if (words.size() > 3) initialDirectory = words[3];
    if (words.size() > 4) continueFlag = textutil::upperTrim(words[4]) == "CONTINUE";
    return true;
}

namespace {

void promptFileName(bool open, TVmGenericDataModel* model, std::string& fileName,
                    std::string& errMsg, bool& cancelled) {
    errMsg.clear();
    cancelled = false;
    std::string title, filter, folder;
    bool cont = false;
    if (!ParsePromptSpecification(fileName, title, filter, folder, cont)) {
        fileName = ApplySpecialStrings(model, fileName, true);
        return;
    }
    std::error_code ec;
    std::string start =
        !folder.empty() && std::filesystem::is_directory(ResolveScriptPath(folder), ec)
            ? ResolveScriptPath(folder)
            : ScriptCurrentDirectory();
    std::string chosen;
    if (auxplatform::askUserForName(
            open, "", filter, title.empty() ? (open ? "Open" : "Save") : title, start, chosen)) {
        fileName = ApplySpecialStrings(model, chosen, true);
        return;
    }
    cancelled = true;
    if (!cont) {
        errMsg = "User has cancelled remainder of auxiliary file loading through a PROMPT command.";
        SetScriptStopState(5);
    }
}

}  // namespace

void PromptOpenFileNameArgument(TVmGenericDataModel* model, std::string& fileName,
                                std::string& errMsg, bool& cancelled) {
    promptFileName(true, model, fileName, errMsg, cancelled);
}

void PromptSaveFileNameArgument(TVmGenericDataModel* model, std::string& fileName,
                                std::string& errMsg, bool& cancelled) {
    promptFileName(false, model, fileName, errMsg, cancelled);
}

bool OpenTextFileWithRetry(TVmGenericDataModel* model, TAuxOutputFile& out, std::string& fileName,
                           bool append, std::string& errMsg, bool& appended, bool& cancelled) {
    errMsg.clear();
    appended = false;
    PromptSaveFileNameArgument(model, fileName, errMsg, cancelled);
    if (cancelled) return false;
    std::string path = ResolveScriptPath(fileName);
    std::string folder = ScriptPathFolder(path);
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder, ec)) {
            errMsg = "File path does not exist";
            return false;
        }
    }
    const ScriptOutputRetry& retry = scriptOutputRetry();
    for (int attempt = 0; attempt < std::max(1, retry.attempts); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(retry.delayMs));
        try {
            if (append && std::filesystem::exists(path, ec)) {
                out.append(path);
                appended = true;
            } else {
                out.rewrite(path);
            }
            errMsg.clear();
            return true;
        } catch (const EInOutError& e) {
            errMsg = std::string("File access error: ") + e.what();
        }
    }
    return false;
}

bool OpenScriptOutputTextFile(TVmGenericDataModel* model, TAuxOutputFile& out,
                              std::string& fileName, bool append, std::string& errMsg,
                              bool& cancelled) {
    bool appended = false;
    return OpenTextFileWithRetry(model, out, fileName, append, errMsg, appended, cancelled);
}

bool ValidateFileNameArgument(std::string& fileName, bool allowWildcards, std::string& errMsg) {
    fileName = scriptTrimUnquote(fileName);
    std::string t, f, d;
    bool c = false;
    if (ParsePromptSpecification(fileName, t, f, d, c)) return true;
    if (TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(fileName, allowWildcards))
        return true;
    errMsg = "Filename \"" + fileName + "\" is not a valid file name.";
    return false;
}

bool CheckFileNameArgumentExists(std::string& fileName, std::string& errMsg, bool allowMissing,
                                 bool allowWildcards) {
    std::string t, f, d;
    bool c = false;
    if (ParsePromptSpecification(scriptTrimUnquote(fileName), t, f, d, c)) {
        fileName = scriptTrimUnquote(fileName);
        return true;
    }
    if (!ValidateFileNameArgument(fileName, allowWildcards, errMsg)) return false;
    if (allowMissing || allowWildcards) return true;
    if (textutil::upper(fileName).find("@MODELFIELD") != std::string::npos) return true;
    std::error_code ec;
    if (std::filesystem::exists(ResolveScriptPath(LocalStreamHolder().GetRealFileName(fileName)),
                                ec))
        return true;
    errMsg = "Filename \"" + fileName + "\" does not exist";
    return false;
}

bool ParseFilterOrDeviceArgument(TVmGenericDataModel* model, const ClassInfo* cls,
                                 const std::string& text, const TVmObject*& filter,
                                 TAuxDataFilterMethod& how) {
    filter = nullptr;
    std::string s = scriptTrimUnquote(text);
    if (s.empty()) {
        how = TAuxDataFilterMethod::auxdatafilterNONE;
        return true;
    }
    std::string u = textutil::upper(s);
    if (u == "AREAZONE") {
        how = TAuxDataFilterMethod::auxdatafilterSTANDARD;
        return true;
    }
    if (u == "SELECTED") {
        how = TAuxDataFilterMethod::auxdatafilterSELECTED;
        return true;
    }
    how = TAuxDataFilterMethod::auxdatafilterSTANDARD;
    if (u.compare(0, 8, "<DEVICE>") == 0) {
        if (!model || !cls) return false;
        TVmObject* device = model->FindObjectFromSimpleString(textutil::trim(s.substr(8)));
        if (device && (device->classInfo().inheritsFrom(cls) ||
                       cls->HasSpecificSecondaryFilterClass(&device->classInfo()))) {
            filter = device;
            return true;
        }
        return false;
    }
    if (filterLookup())
        filter = filterLookup()(cls, s);
    else
        filter = GetFilterList().FindFilterOrDevice(cls, s, model);
    return filter != nullptr;
}

std::string filterNotFound(const std::string& filterText, const ClassInfo* cls) {
    return "Filtername \"" + filterText + "\" could not be found for objecttype \"" +
           (cls ? cls->objectName() : std::string()) + "\".";
}

std::string GetTempDirectory() {
    return platform::userTempFolder() + "/";
}

}  // namespace kx
