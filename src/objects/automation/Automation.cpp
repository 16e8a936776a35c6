#include "objects/automation/Automation.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/io/Stream.hpp"
#include "objects/automation/AutomationData.hpp"
#include "objects/auxfile/AuxDataCustom.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/TempFolder.hpp"

namespace kx {

namespace {

class GlobalCaseHost : public IAutomationHost {
  public:
    TVmGenericDataModel* GetGlobalCase() override { return GetGlobalPowerSystem(); }
};

TCircularListBoxGeneric* messageLog() {
    return MessageLogForm && MessageLogForm->List ? MessageLogForm->List.get() : nullptr;
}

// The common frame of a method: the recorded messages are cleared at the
// start; an empty error text at the end takes the newest recorded message.
class Call {
  public:
    explicit Call(std::string name, bool clearRecord = true) : name_(std::move(name)) {
        if (clearRecord) TandrilMessageList.Clear();
    }
    void fail(const std::string& text) { error = name_ + ": " + text; }
    void exception(const std::exception& e) { error = name_ + ": Exception: " + e.what(); }
    void caseNotLoaded() { error = name_ + ": Power system case not loaded"; }
    // The message a data interface left, when any, as the call's error.
    void take(const TCustomInterfaceData& data) {
        if (!data.errormessage.empty()) fail(data.errormessage);
    }
    // A text answered for a request, when any, is the error text as it is.
    void answer(const std::string& text) {
        if (!text.empty()) error = text;
    }
    // Runs the work inside the guard: an exception becomes the error text.
    template <class Work>
    void guard(Work&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            exception(e);
        }
    }
    // Runs the work on the open case inside the guard; without a case the
    // error text says so and nothing runs.
    template <class Work>
    void onCase(IAutomationHost& host, Work&& work) {
        TVmGenericDataModel* model = host.GetGlobalCase();
        if (!model) return caseNotLoaded();
        guard([&] { work(*model); });
    }
    std::string finish() {
        if (error.empty()) error = TandrilMessageList.retrieveLastMessage(true);
        return error;
    }
    // The result array: the error text, then the results.
    TAutoVariant result(std::vector<TAutoVariant> results = {}) {
        std::vector<TAutoVariant> items{TAutoVariant(finish())};
        for (auto& r : results)
            items.push_back(std::move(r));
        return TAutoVariant::list(std::move(items));
    }
    // [error] on failure, else [empty text, value].
    TAutoVariant resultIfOk(TAutoVariant value) {
        if (!finish().empty()) return result();
        return result({std::move(value)});
    }
    std::string error;

  private:
    std::string name_;
};

bool isTwoDimensional(const TAutoVariant& v) {
    return v.isArray() && v.dimensions() > 1;
}

// The values that go with a field list: reduced to their first row along
// with a two-dimensional field list.
TAutoVariant valuesFor(const TAutoVariant& fieldList, const TAutoVariant& values) {
    return isTwoDimensional(fieldList) ? TCorvaneAuto::NormalizeArgument(values) : values;
}

// Runs the work on a data interface for the type, the normalised field list
// and the values, on the open case; the interface's message becomes the
// call's error text.
template <class Work>
void withData(Call& call, IAutomationHost& host, const std::string& objType,
              const TAutoVariant& fieldList, const TAutoVariant& values, Work&& work) {
    call.onCase(host, [&](TVmGenericDataModel& model) {
        TCustomInterfaceData data(&model, objType, TCorvaneAuto::NormalizeArgument(fieldList),
                                  values);
        work(data);
        call.take(data);
    });
}

// The field list of a file or spreadsheet output: an array (normalised) or
// the word "all" for the writer's default fields, compared exactly or, when
// `loose`, trimmed and in any case.
bool outputFields(Call& call, const TAutoVariant& fieldList, bool loose, TAutoVariant& fields) {
    if (fieldList.isArray()) {
        fields = TCorvaneAuto::NormalizeArgument(fieldList);
        return true;
    }
    if (fieldList.kind() == TAutoVariant::Kind::String) {
        const std::string word = fieldList.toText();
        if ((loose ? textutil::lower(textutil::trim(word)) : word) == "all") {
            fields = TAutoVariant::omitted();
            return true;
        }
    }
    call.fail("You must specify a field list or the string 'all'.");
    return false;
}

// Every occurrence of `what`, letter case ignored, replaced by `by`.
std::string replaceAllNoCase(std::string text, const std::string& what, const std::string& by) {
    const std::string key = textutil::upper(what);
    std::string upper = textutil::upper(text);
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at)) {
        text.replace(at, what.size(), by);
        upper.replace(at, what.size(), textutil::upper(by));
        at += by.size();
    }
    return text;
}

// The case model behind the global case, which stores and restores the
// case state and knows its header.
TVmDataModel& caseModel(TVmGenericDataModel& model) {
    auto* c = dynamic_cast<TVmDataModel*>(&model);
    if (!c) throw Exception("The open data model is not a case");
    return *c;
}

}  // namespace

std::string IAutomationHost::CaseDirectory() {
    return ScriptCurrentDirectory();
}

bool IAutomationHost::CaseStatusSet() {
    auto* c = dynamic_cast<TVmDataModel*>(GetGlobalCase());
    try {
        return c && c->GetCaseStatus() != TVmCaseStatus::csNone;
    } catch (const Exception&) {
        return false;
    }
}

std::string IAutomationHost::OpenCase(const std::string&) {
    return "OpenCase: Opening a case is not available in this program yet.";
}

std::string IAutomationHost::OpenCaseType(const std::vector<std::string>&) {
    return "OpenCaseType: Opening a case is not available in this program yet.";
}

std::string IAutomationHost::SaveCase(const std::string&, const std::string&) {
    return "SaveCase: Saving a case is not available in this program yet.";
}

std::string IAutomationHost::CaseRequest() {
    return "CaseRequest: Requesting a case is not available in this program yet.";
}

std::string IAutomationHost::OpenCaseFromStream(TStream&) {
    return "Opening a case is not available in this program yet.";
}

void IAutomationHost::TSResultsRequest(TTSResultsInputParams& params) {
    params.ErrorMessage = "Reading dynamics results is not available in this program yet.";
}

IAutomationHost& DefaultAutomationHost() {
    static GlobalCaseHost host;
    return host;
}

TCorvaneAuto::TCorvaneAuto(IAutomationHost& host, const std::string& syncName)
    : host_(host), dataStreamSync_(std::make_shared<TNamedLock>(syncName)) {}

TAutoVariant TCorvaneAuto::NormalizeArgument(const TAutoVariant& v) {
    if (!isTwoDimensional(v)) return v;
    std::vector<TAutoVariant> row;
    for (int32_t j = v.low(2); j <= v.high(2); ++j)
        row.push_back(v.at(v.low(1), j));
    return TAutoVariant::list(std::move(row));
}

// ---- Case files and the case state ------------------------------------------------------

TAutoVariant TCorvaneAuto::OpenCase(const std::string& fileName) {
    Call call("OpenCase");
    call.guard([&] { call.answer(host_.OpenCase(ResolveScriptPath(fileName))); });
    return call.result();
}

TAutoVariant TCorvaneAuto::OpenCaseType(const std::string& fileName, const std::string& fileType,
                                        const TAutoVariant& options) {
    Call call("OpenCaseType");
    const std::string path = ResolveScriptPath(fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        call.fail("File " + fileName + " not found");
        return call.result();
    }
    std::vector<std::string> request{path, fileType};
    bool converted = true;
    try {
        if (options.isArray()) {
            for (int32_t i = options.low(); i <= options.high(); ++i)
                request.push_back(options.at(i).toText());
        } else if (!options.isEmpty() && !options.isOmitted()) {
            request.push_back(options.toText());
        }
    } catch (const std::exception& e) {
        call.exception(e);
        converted = false;
    }
    if (converted) call.answer(host_.OpenCaseType(request));
    return call.result();
}

TAutoVariant TCorvaneAuto::SaveCase(const std::string& fileName, const TAutoVariant& format,
                                    bool overwrite) {
    const std::string path = ResolveScriptPath(fileName);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        return TAutoVariant::list(
            {TAutoVariant("SaveCase: Windows has prevented us from writing to the file " +
                          fileName + ". Verify your write priviledges.")});
    Call call("SaveCase");
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !overwrite) {
        call.fail("File " + fileName + " exists; will not be overwritten");
    } else {
        call.guard([&] {
            const bool none = format.isEmpty() || format.isOmitted() || format.isNull();
            call.answer(host_.SaveCase(path, none ? std::string() : format.toText()));
        });
    }
    return call.result();
}

TAutoVariant TCorvaneAuto::CaseRequest() {
    Call call("CaseRequest");
    if (host_.GetGlobalCase()) call.guard([&] { call.answer(host_.CaseRequest()); });
    return call.result();
}

TAutoVariant TCorvaneAuto::SaveState() {
    Call call("SaveState");
    // No guard: a case that cannot store its state raises to the caller.
    if (TVmGenericDataModel* model = host_.GetGlobalCase())
        caseModel(*model).TandrilStoreCase();
    else
        call.error = "SaveState: Power system not loaded, so state could not be saved.";
    return call.result();
}

TAutoVariant TCorvaneAuto::LoadState() {
    Call call("LoadState");
    try {
        if (TVmGenericDataModel* model = host_.GetGlobalCase()) {
            TVmDataModel& c = caseModel(*model);
            // A failed restore is written to the log by the case.
            std::string restoreError;
            if (c.TandrilStateHasBeenStored())
                c.TandrilRestoreCase(restoreError);
            else
                call.error = "LoadState: State hasn't been previously stored.";
        } else {
            call.error = "LoadState: Power system not loaded";
        }
    } catch (const std::exception& e) {
        call.error = std::string("LoadState: Error occurred loading state: ") + e.what();
    }
    return call.result();
}

TAutoVariant TCorvaneAuto::GetCaseHeader(const std::string& fileName) {
    // Neither clears nor reads the recorded messages.
    if (!fileName.empty())
        return TAutoVariant::list({TAutoVariant(
            "GetCaseHeader: Reading the header of a case file is not available in this "
            "program yet.")});
    TVmGenericDataModel* model = host_.GetGlobalCase();
    if (!model || !host_.CaseStatusSet())
        return TAutoVariant::list({TAutoVariant("GetCaseHeader: No case open")});
    std::vector<TAutoVariant> lines;
    for (const std::string& line : caseModel(*model).GetCaseHeader())
        lines.emplace_back(line);
    return TAutoVariant::list({TAutoVariant(std::string()), TAutoVariant::list(std::move(lines))});
}

TAutoVariant TCorvaneAuto::TSGetResults(const std::string& ctgName,
                                        const TAutoVariant& plotAndFields,
                                        const std::string& startTime, const std::string& endTime) {
    Call call("TSGetResults");
    TAutoVariant header;
    TAutoVariant values = TAutoVariant::array(0, 0);
    call.onCase(host_, [&](TVmGenericDataModel& model) {
        TCustomTSDataInterface data(&model, ctgName, NormalizeArgument(plotAndFields), startTime,
                                    endTime);
        data.GetTheTSResults(host_, header, values);
        if (!data.ErrorMessage.empty()) call.fail(data.ErrorMessage);
    });
    // The header only on success; the values always.
    const std::string error = call.finish();
    return TAutoVariant::list(
        {TAutoVariant(error), error.empty() ? header : TAutoVariant(), values});
}

TAutoVariant TCorvaneAuto::SendToExcel(const std::string& objType, const std::string& filter,
                                       const TAutoVariant& fieldList) {
    Call call("SendToExcel");
    TAutoVariant fields;
    if (!outputFields(call, fieldList, true, fields)) return call.result();
    call.onCase(host_, [&](TVmGenericDataModel& model) {
        TCustomInterfaceData data(&model, objType);
        data.doSendToExcel(filter, fields);
        call.take(data);
    });
    return call.result();
}

// ---- Auxiliary files and scripts --------------------------------------------------------

TAutoVariant TCorvaneAuto::ProcessAuxFile(const std::string& fileName) {
    Call call("ProcessAuxFile");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(
            ResolveScriptPath(LocalStreamHolder().GetRealFileName(fileName)), ec)) {
        call.fail("File " + fileName + " not found");
        return call.result();
    }
    try {
        if (!host_.GetGlobalCase()) host_.RequestCase();
        TVmGenericDataModel* model = host_.GetGlobalCase();
        if (!model) {
            call.caseNotLoaded();
        } else {
            DoScriptInitialization();
            std::string error;
            if (!TCustomAuxFileData::ReadAuxFile(fileName, model,
                                                 TCreateIfNotFoundOption::cinfAlways, nullptr,
                                                 messageLog(), error, true))
                call.fail(error.empty() ? std::string("The file could not be read") : error);
        }
    } catch (const std::exception& e) {
        call.error = std::string("ProcessAuxFile: Exception occurred: ") + e.what();
    }
    return call.result();
}

TCorvaneAuto::ScriptRun TCorvaneAuto::runScript(const std::string& command) {
    ScriptRun run;
    TandrilMessageList.Clear();
    if (!host_.GetGlobalCase()) host_.RequestCase();
    TVmGenericDataModel* model = host_.GetGlobalCase();
    if (!model) {
        run.error = "RunScriptCommand: Power system case not loaded";
        return run;
    }
    try {
        run.ok = RunScriptStatementsFromText(model, messageLog(), ScriptBlockText(command),
                                             run.runnerError);
    } catch (const std::exception& e) {
        run.ok = false;
        run.error = std::string("RunScriptCommand: Exception: ") + e.what();
    }
    return run;
}

std::string TCorvaneAuto::ScriptBlockText(const std::string& command) {
    std::string text = textutil::trim(command);
    if (text.empty() || text.back() != ';') text += ";";
    return text + "}";
}

bool TCorvaneAuto::RunScriptCommandWithStatus(const std::string& command, std::string& errorText) {
    ScriptRun run = runScript(command);
    errorText = run.error;
    if (errorText.empty() && !run.ok) errorText = run.runnerError;
    if (errorText.empty()) errorText = TandrilMessageList.retrieveLastMessage(true);
    return run.ok;
}

TAutoVariant TCorvaneAuto::RunScriptCommand(const std::string& command) {
    ScriptRun run = runScript(command);
    std::string error = run.error;
    // A runner's own text is prefixed; a recorded message stands as it is.
    if (error.empty() && !run.ok && !run.runnerError.empty())
        error = "RunScriptCommand: " + run.runnerError;
    if (error.empty()) error = TandrilMessageList.retrieveLastMessage(true);
    return TAutoVariant::list({TAutoVariant(error)});
}

TAutoVariant TCorvaneAuto::WriteAuxFile(const std::string& fileName, const std::string& filter,
                                        const std::string& objType, bool append,
                                        const TAutoVariant& fieldList) {
    Call call("WriteAuxFile");
    TAutoVariant fields;
    if (!outputFields(call, fieldList, false, fields)) return call.result();
    TVmGenericDataModel* model = host_.GetGlobalCase();
    if (!model) {
        call.caseNotLoaded();
        return call.result();
    }
    std::error_code ec;
    if (std::filesystem::exists(ResolveScriptPath(fileName), ec) && !append) {
        call.fail("Append set to false yet file already exists.  Aborting.");
        return call.result();
    }
    try {
        TCustomInterfaceData data(model, objType);
        data.doWriteAuxFile(fileName, filter, fields, append);
        call.take(data);
    } catch (const std::exception& e) {
        call.error = std::string(
                         "WriteAuxFile: An exception occurred trying to write the "
                         "auxiliary file: ") +
                     e.what();
    }
    return call.result();
}

// ---- Parameters and lists ----------------------------------------------------------------

TAutoVariant TCorvaneAuto::GetParameters(const std::string& objType, const TAutoVariant& fieldList,
                                         const TAutoVariant& values) {
    Call call("GetParameters");
    TAutoVariant result;
    withData(call, host_, objType, fieldList, valuesFor(fieldList, values),
             [&](TCustomInterfaceData& data) { data.GetData(result); });
    return call.resultIfOk(result);
}

TAutoVariant TCorvaneAuto::GetParametersMultipleElement(const std::string& objType,
                                                        const TAutoVariant& fieldList,
                                                        const TAutoVariant& filter) {
    Call call("GetParametersMultipleElement");
    TAutoVariant result = TAutoVariant::array(0, 0);
    withData(call, host_, objType, fieldList, TAutoVariant(),
             [&](TCustomInterfaceData& data) { data.GetDataMultiple(filter.toText(), result); });
    return call.resultIfOk(result);
}

TAutoVariant TCorvaneAuto::GetParametersMultipleElementFlatOutput(const std::string& objType,
                                                                  const TAutoVariant& fieldList,
                                                                  const TAutoVariant& filter) {
    Call call("GetParametersMultipleElement");
    // The flat array itself, or on failure the starting one-element array,
    // with the error text at its low bound.
    TAutoVariant result = TAutoVariant::array(0, 0);
    withData(call, host_, objType, fieldList, TAutoVariant(), [&](TCustomInterfaceData& data) {
        data.GetDataMultipleFlat(filter.toText(), result);
    });
    result.set(result.low(), TAutoVariant(call.finish()));
    return result;
}

TAutoVariant TCorvaneAuto::GetParametersMultipleElementRect(const std::string& objType,
                                                            const TAutoVariant& fieldList,
                                                            const std::string& filter) {
    Call call("GetParametersMultipleElementRect");
    TAutoVariant result;
    withData(call, host_, objType, fieldList, TAutoVariant(),
             [&](TCustomInterfaceData& data) { data.GetDataMultipleRect(filter, result); });
    return call.resultIfOk(result);
}

TAutoVariant TCorvaneAuto::ChangeParameters(const std::string& objType,
                                            const TAutoVariant& fieldList,
                                            const TAutoVariant& values) {
    Call call("ChangeParameters");
    withData(call, host_, objType, fieldList, valuesFor(fieldList, values),
             [&](TCustomInterfaceData& data) { data.DoDataChange(FCreateIfNotFound); });
    return call.result();
}

TAutoVariant TCorvaneAuto::ChangeParametersMultipleElementRect(const std::string& objType,
                                                               const TAutoVariant& fieldList,
                                                               const TAutoVariant& valueArray) {
    Call call("ChangeParametersMultipleElementRect");
    withData(call, host_, objType, fieldList, valueArray,
             [&](TCustomInterfaceData& data) { data.DoDataChangeRect(FCreateIfNotFound); });
    return call.result();
}

TAutoVariant TCorvaneAuto::ChangeParametersMultipleElement(const std::string& objType,
                                                           const TAutoVariant& fieldList,
                                                           const TAutoVariant& valueLists) {
    Call call("ChangeParametersMultipleElement");
    call.onCase(host_, [&](TVmGenericDataModel&) {
        std::string collected;
        for (int32_t i = valueLists.low(); i <= valueLists.high(); ++i) {
            const std::string e =
                ChangeParameters(objType, fieldList, valueLists.at(i)).at(0).toText();
            if (!e.empty())
                collected += "Error in object (" + std::to_string(i) +
                             "): " + replaceAllNoCase(e, "ChangeParameters: ", "") + ". \r\n";
        }
        if (!collected.empty()) call.fail(collected);
    });
    return call.result();
}

TAutoVariant TCorvaneAuto::ChangeParametersMultipleElementFlatInput(const std::string& objType,
                                                                    const TAutoVariant& fieldList,
                                                                    int32_t objectCount,
                                                                    const TAutoVariant& values) {
    Call call("ChangeParametersMultipleElementFlatInput");
    call.guard([&] {
        const TAutoVariant fields = NormalizeArgument(fieldList);
        const TAutoVariant vals = valuesFor(fieldList, values);
        const int32_t F = fields.isArray() ? fields.count() : 1;
        if (static_cast<int64_t>(objectCount) * F != vals.count())
            return call.fail(
                "The number of objects variable does not match with the actual number of "
                "objects passed");
        // Value list i holds the values (i - L) * F + j, j from L to L + F - 1.
        const int32_t L = vals.low();
        TAutoVariant lists = TAutoVariant::array(L, L + objectCount - 1);
        for (int32_t i = L; i < L + objectCount; ++i) {
            TAutoVariant one = TAutoVariant::array(L, L + F - 1);
            for (int32_t j = L; j < L + F; ++j)
                one.set(j, vals.at((i - L) * F + j));
            lists.set(i, one);
        }
        const std::string e =
            ChangeParametersMultipleElement(objType, fields, lists).at(0).toText();
        if (!e.empty())
            call.error = replaceAllNoCase(e, "ChangeParametersMultipleElement",
                                          "ChangeParametersMultipleElementFlatInput");
    });
    return call.result();
}

TAutoVariant TCorvaneAuto::listOfDevices(const std::string& objType, const std::string& filter,
                                         bool asVariantStrings) {
    Call call("ListOfDevices");
    TAutoVariant list;
    call.onCase(host_, [&](TVmGenericDataModel& model) {
        TCustomInterfaceData data(&model, objType);
        data.getListOfDevices(filter, list, asVariantStrings);
        call.take(data);
    });
    return call.result({list});
}

TAutoVariant TCorvaneAuto::ListOfDevices(const std::string& objType, const std::string& filter) {
    return listOfDevices(objType, filter, false);
}

TAutoVariant TCorvaneAuto::ListOfDevicesAsVariantStrings(const std::string& objType,
                                                         const std::string& filter) {
    return listOfDevices(objType, filter, true);
}

TAutoVariant TCorvaneAuto::ListOfDevicesFlatOutput(const std::string& objType,
                                                   const std::string& filter) {
    TAutoVariant r = ListOfDevicesAsVariantStrings(objType, filter);
    const TAutoVariant& list = r.at(1);
    if (!list.isArray() || list.count() == 0 || !list.at(list.low()).isArray())
        throw Exception("ListOfDevicesFlatOutput: " + (r.at(0).toText().empty()
                                                           ? std::string("No objects were listed")
                                                           : r.at(0).toText()));
    const int32_t L = list.low(), F = list.count(), N = list.at(L).count();
    TAutoVariant flat = TAutoVariant::array(L, L + N * F + 2);
    flat.set(L, r.at(0));
    flat.set(L + 1, TAutoVariant(std::to_string(N)));
    flat.set(L + 2, TAutoVariant(std::to_string(F)));
    for (int32_t f = 0; f < F; ++f) {
        const TAutoVariant& column = list.at(L + f);
        for (int32_t o = 0; o < N; ++o)
            flat.set(L + 3 + o * F + f, column.at(column.low() + o));
    }
    return flat;
}

TAutoVariant TCorvaneAuto::fieldList(const std::string& objType, TAutoVariant::ElementType type) {
    TVmGenericDataModel* model = host_.GetGlobalCase();
    if (!model) throw Exception("GetFieldList: Power system case not loaded");
    TCustomInterfaceData data(model, objType);
    TAutoVariant table = data.doGetFieldList(type);
    return TAutoVariant::list(
        {TAutoVariant(TandrilMessageList.retrieveLastMessage(true)), std::move(table)});
}

TAutoVariant TCorvaneAuto::GetFieldList(const std::string& objType) {
    return fieldList(objType, TAutoVariant::ElementType::Variant);
}

TAutoVariant TCorvaneAuto::GetFieldListAsStrings(const std::string& objType) {
    return fieldList(objType, TAutoVariant::ElementType::String);
}

TAutoVariant TCorvaneAuto::GetSpecificFieldList(const std::string& objType,
                                                const TAutoVariant& fields) {
    std::string error;
    TAutoVariant table = TAutoVariant::array(0, 0);
    if (TVmGenericDataModel* model = host_.GetGlobalCase()) {
        try {
            TCustomInterfaceData data(model, objType, fields);
            data.doGetSpecificFieldList(table);
            if (!data.errormessage.empty()) error = "GetSpecificFieldList: " + data.errormessage;
        } catch (const std::exception& e) {
            error = std::string("GetSpecificFieldList: Exception: ") + e.what();
        }
    }
    if (!error.empty()) return TAutoVariant::list({TAutoVariant(error)});
    return TAutoVariant::list({TAutoVariant(error), table});
}

int32_t TCorvaneAuto::GetFieldMaxLocation(const std::string& objType,
                                          const std::string& variableName) {
    try {
        TVmGenericDataModel* model = host_.GetGlobalCase();
        if (!model) return -1;
        TCustomInterfaceData data(model, objType);
        return data.doGetMaxBusLoc(variableName);
    } catch (const std::exception&) {
        return -1;
    }
}

// ---- Properties and information -------------------------------------------------------------

std::string TCorvaneAuto::CurrentDir() const {
    return ScriptCurrentDirectory();
}

void TCorvaneAuto::SetCurrentDir(const std::string& folder) {
    std::error_code ec;
    std::string path = ResolveScriptPath(folder);
    if (std::filesystem::is_directory(path, ec)) SetScriptCurrentDirectory(path);
}

int32_t TCorvaneAuto::ProcessID() const {
    return static_cast<int32_t>(::getpid());
}

bool TCorvaneAuto::UserInterfaceVisible() const {
    return !TandrilUIHidden.load();
}

void TCorvaneAuto::SetUserInterfaceVisible(bool visible) {
    TandrilUIHidden = !visible;
    UserInterfaceShown() = visible;
    host_.SetMainWindowVisible(visible);
}

TAutoVariant TCorvaneAuto::GetComputerInformation() const {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    int64_t memory = pages > 0 && pageSize > 0 ? static_cast<int64_t>(pages) * pageSize : 0;
    unsigned cpus = std::thread::hardware_concurrency();
    return TAutoVariant::list(
        {TAutoVariant(std::string()),
         TAutoVariant::list({TAutoVariant(std::to_string(cpus == 0 ? 1 : cpus)),
                             TAutoVariant(std::to_string(memory))})});
}

// ---- Threads and the program file ---------------------------------------------------------

namespace {

// The priorities by name and the thread nice values that stand for them.
struct PriorityName {
    const char* name;
    int priority;
    int nice;
};
constexpr PriorityName kPriorities[] = {
    {"Normal", 0, 0},  {"AboveNormal", 1, -5}, {"Highest", 2, -10},    {"TimeCritical", 15, -20},
    {"Idle", -15, 19}, {"Lowest", -2, 10},     {"BelowNormal", -1, 5},
};

pid_t threadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

std::string programFilePath() {
    std::vector<char> buf(260);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), n);
        buf.resize(buf.size() + 260);
    }
}

// Days from 1899-12-30 to the program file's last change (its link time).
int32_t programFileDay() {
    struct stat st {};
    std::string path = programFilePath();
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<int32_t>(st.st_mtime / 86400) + 25569;
}

constexpr int32_t kProgramMajorVersion = 21;

}  // namespace

std::string TCorvaneAuto::ThreadPriority() const {
    errno = 0;
    int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(threadId()));
    if (nice == -1 && errno != 0) return std::string();
    for (const PriorityName& p : kPriorities)
        if (p.nice == nice) return p.name;
    return std::string();
}

void TCorvaneAuto::SetThreadPriority(const std::string& name) {
    for (const PriorityName& p : kPriorities) {
        if (name != p.name) continue;
        if (ThreadPriority() != name)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId()), p.nice);
        return;
    }
}

int32_t TCorvaneAuto::ProgramBuildDate() const {
    return programFileDay();
}

TAutoVariant TCorvaneAuto::ProgramInformation() const {
    return TAutoVariant::list(
        {TAutoVariant::list({TAutoVariant("version"), TAutoVariant(kProgramMajorVersion),
                             TAutoVariant(static_cast<double>(programFileDay())),
                             TAutoVariant(std::to_string(kProgramMajorVersion))}),
         TAutoVariant::list({TAutoVariant("addons"), TAutoVariant("Kexon Server")}),
         TAutoVariant::list({TAutoVariant("executable"), TAutoVariant(programFilePath())})});
}

// ---- Streams -------------------------------------------------------------------------------

int32_t TCorvaneAuto::NewStream(std::unique_ptr<TStream>& stream) {
    try {
        stream = std::make_unique<TMemoryStream>();
        return autoresult::kOk;
    } catch (const std::bad_alloc&) {
        return autoresult::kOutOfMemory;
    }
}

int32_t TCorvaneAuto::OpenCaseFromStream(TStream& stream) {
    try {
        TMemoryStream caseFile;
        CopyAutomationStream(stream, caseFile);
        caseFile.SetPosition(0);
        return host_.OpenCaseFromStream(caseFile).empty() ? autoresult::kOk
                                                          : autoresult::kOpenRefused;
    } catch (const EReadError&) {
        return autoresult::kReadFault;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

int32_t TCorvaneAuto::SaveCaseToStream(TStream& stream) {
    try {
        if (!host_.GetGlobalCase() || !host_.CaseStatusSet()) return autoresult::kNoCase;
        TMemoryStream caseFile;
        if (!host_.SaveCaseToStream(caseFile)) return autoresult::kFail;
        caseFile.SetPosition(0);
        CopyAutomationStream(caseFile, stream);
        return autoresult::kOk;
    } catch (const EReadError&) {
        return autoresult::kFail;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

int32_t TCorvaneAuto::AddStream(TStream& stream, int32_t& streamID) {
    streamID = -1;
    try {
        streamID = LocalStreamHolder().AddStream(stream);
        return streamID < 0 ? autoresult::kFail : autoresult::kOk;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

int32_t TCorvaneAuto::RemoveStream(int32_t streamID) {
    try {
        LocalStreamHolder().RemoveStream(streamID);
        return autoresult::kOk;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

int32_t TCorvaneAuto::ClearAllStreams() {
    try {
        LocalStreamHolder().ClearAllStreams();
        return autoresult::kOk;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

int32_t TCorvaneAuto::GetFileData(const std::string& fileName,
                                  std::shared_ptr<ICorvaneCOMData>& data) {
    data.reset();
    try {
        std::string name = fileName;
        if (std::size_t at = name.find("%TEMP%"); at != std::string::npos)
            name.replace(at, 6, platform::processTempFolder());
        if (name.empty() || name[0] != '/') {
            std::string folder = host_.CaseDirectory();
            name = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + fileName;
        }
        std::error_code ec;
        const bool fileExists = std::filesystem::is_regular_file(name, ec);
        std::filesystem::path folder = std::filesystem::path(name).parent_path();
        const bool folderExists = std::filesystem::is_directory(folder, ec);
        data = CreateCorvaneCOMData(name, dataStreamSync_);
        if (!folderExists) return autoresult::kFolderMissing;
        return fileExists ? autoresult::kOk : autoresult::kFileMissing;
    } catch (const std::exception&) {
        return autoresult::kUnexpected;
    }
}

// ---- Start-up switches -----------------------------------------------------------------------

bool& UserInterfaceShown() {
    static bool shown = false;
    return shown;
}

bool StartedAsAutomationServer(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
        std::string word = textutil::upper(a.substr(1));
        if (word == "EMBEDDING" || word == "AUTOMATION") return true;
    }
    return false;
}

bool AutomationWithHiddenUI(const std::vector<std::string>& args) {
    return StartedAsAutomationServer(args) && !UserInterfaceShown();
}

}  // namespace kx
