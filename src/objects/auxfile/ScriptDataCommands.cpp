// The script commands that select, change, create, delete and save the
// objects of a data model.
#include <filesystem>

#include "core/captions/MessageLog.hpp"
#include "objects/auxfile/AuxDataCustom.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/auxfile/ScriptArguments.hpp"
#include "objects/auxfile/ScriptCommands.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "objects/expr/SortFilter.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Sorting by the program's sort filters: the text is read as sort keys
// separated by commas.
bool sortByFields(const std::string& spec, const ClassInfo* cls, std::vector<TVmObject*>* objects,
                  std::string& errMsg) {
    std::string message;
    VmPtr<TFilter> filter = CreateSortFilterFromString(spec, cls, ',', message);
    if (!filter || !message.empty()) {
        errMsg = message.empty() ? "SortFieldList " + spec + " holds no sort field." : message;
        return false;
    }
    if (objects) TSortingVmObjectList::SortMyList(*objects, *filter);
    return true;
}

ScriptSortFn& sortHook() {
    static ScriptSortFn fn = sortByFields;
    return fn;
}

std::function<void()>& relinkHook() {
    static std::function<void()> fn;
    return fn;
}

void relinkOnelines() {
    if (relinkHook()) relinkHook()();
}

bool isOnelineModel(TVmGenericDataModel* model) {
    return GetListOfSupportedScriptActions(model) == &OnelineScriptActionList();
}

std::vector<TVmObject*> listOf(TVmGenericDataModel* model, const ClassInfo* cls,
                               TAuxDataFilterMethod how, const TVmObject* filter) {
    if (!model) return {};
    auto list = model->GetListOf(cls, how, filter);
    return list ? *list : std::vector<TVmObject*>();
}

// A field list argument: upper-cased and trimmed, in brackets.
bool readFieldListArgument(const std::string& text, const ClassInfo* cls, TSGFieldList& list,
                           std::vector<std::string>& warnings, bool allowAll,
                           TVmGenericDataModel* model, std::string& errMsg) {
    std::string inside;
    if (!scriptBracketInside(textutil::upperTrim(text), inside)) {
        errMsg = "Field types must be encompassed in brackets.";
        return false;
    }
    ReadFieldListVariables(*cls, inside, ",", list, &warnings, allowAll, model);
    return true;
}

void removePlaceholders(TSGFieldList& list) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.item(i)->TheField == 0 && list.item(i)->busloc == 0) list.Delete(i);
}

void writeFieldWarnings(const std::vector<std::string>& warnings, bool withIntro) {
    if (warnings.empty()) return;
    if (withIntro) AddScriptMessage("Warning: unknown fields will not be written to the file");
    for (const std::string& w : warnings)
        AddScriptMessage("Warning: " + w);
}

// ---- SelectAll, UnSelectAll, Delete, DeleteIncludingContents ---------------------------

class TSelectBaseClass : public TScriptAction {
  public:
    const ClassInfo* objecttype = nullptr;
    std::string filtername;

  protected:
    static bool parseBase(TSelectBaseClass& a, TVmGenericDataModel* model, const Args& args,
                          bool validating, const std::string& keyword, std::string& errMsg) {
        if (args.empty() || args.size() > 2) {
            errMsg = incorrectArgumentCount(keyword);
            return false;
        }
        a.objecttype = scriptObjectType(model, args[0], validating, errMsg);
        if (!a.objecttype) return false;
        a.filtername = args.size() > 1 ? textutil::trim(args[1]) : std::string();
        return true;
    }
};

class TSelectAll : public TSelectBaseClass {
  public:
    const TScriptActionClass& actionClass() const override { return selectAllActionClass(); }
    static bool parse(TSelectAll& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        return parseBase(a, m, args, v, selectAllActionClass().objectName(), e);
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        return mark(model, errMsg, true);
    }

  protected:
    bool mark(TVmGenericDataModel* model, std::string& errMsg, bool on) {
        const TVmObject* filter = nullptr;
        TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
        if (!ParseFilterOrDeviceArgument(model, objecttype, filtername, filter, how)) {
            errMsg = filterNotFound(filtername, objecttype);
            return false;
        }
        for (TVmObject* o : listOf(model, objecttype, how, filter))
            o->setRecordSelected(on);
        return true;
    }
};

class TUnselectAll : public TSelectAll {
  public:
    const TScriptActionClass& actionClass() const override { return unselectAllActionClass(); }
    static bool parse(TUnselectAll& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        return parseBase(a, m, args, v, unselectAllActionClass().objectName(), e);
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        return mark(model, errMsg, false);
    }
};

class TDeleteAction : public TSelectBaseClass {
  public:
    const TScriptActionClass& actionClass() const override { return deleteActionClass(); }
    static bool parse(TDeleteAction& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        return parseBase(a, m, args, v, deleteActionClass().objectName(), e);
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        const TVmObject* filter = nullptr;
        TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
        if (!ParseFilterOrDeviceArgument(model, objecttype, filtername, filter, how)) {
            std::string f = textutil::trim(scriptUnquote(filtername));
            if (textutil::upper(f).compare(0, 8, "<DEVICE>") == 0) {
                errMsg = "Device filter " + filtername + " could not be found.  No action taken.";
                return true;
            }
            errMsg = filterNotFound(filtername, objecttype);
            return false;
        }
        // Display objects of onelines are deleted by the oneline subsystem.
        if (!model || isOnelineModel(model)) return true;
        std::vector<TVmObject*> list = listOf(model, objecttype, how, filter);
        model->PreProcessDeleteObjectsList(list);
        for (TVmObject* o : list)
            if (!model->DeleteObject(o))
                errMsg = objecttype->objectName() + " could not be deleted.";
        model->PostProcessDeleteObject(objecttype);
        relinkOnelines();
        return true;
    }
};

class TDeleteIncludingContents : public TSelectBaseClass {
  public:
    const TScriptActionClass& actionClass() const override {
        return deleteIncludingContentsActionClass();
    }
    static bool parse(TDeleteIncludingContents& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        const std::string kw = deleteIncludingContentsActionClass().objectName();
        if (!parseBase(a, m, args, v, kw, e)) return false;
        if (!a.objecttype->hook(&ClassHooks::containsObjectsThatCanBeDeleted)(*a.objecttype)) {
            e = "Objecttype: " + a.objecttype->objectName() + " is not supported for \"" + kw +
                "\".";
            return false;
        }
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        const TVmObject* filter = nullptr;
        TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
        if (!ParseFilterOrDeviceArgument(model, objecttype, filtername, filter, how)) {
            errMsg = filterNotFound(filtername, objecttype);
            return false;
        }
        if (!model) return true;
        std::vector<TVmObject*> list = listOf(model, objecttype, how, filter);
        model->PreProcessDeleteObjectsList(list);
        for (TVmObject* o : list)
            if (!model->DeleteObjectAndContents(o))
                errMsg =
                    objecttype->objectName() + " and all of its contents could not be deleted.";
        model->PostProcessDeleteObject(objecttype);
        relinkOnelines();
        return true;
    }
};

// ---- DeleteDevice ---------------------------------------------------------------------

class TDeleteDeviceAction : public TScriptAction {
  public:
    std::string WhoAmIString;
    TVmObject* TheVmObject = nullptr;

    const TScriptActionClass& actionClass() const override { return deleteDeviceActionClass(); }
    static bool parse(TDeleteDeviceAction& a, TVmGenericDataModel* model, const Args& args,
                      bool validating, std::string& errMsg) {
        if (args.size() != 1) {
            errMsg = incorrectArgumentCount(deleteDeviceActionClass().objectName());
            return false;
        }
        a.WhoAmIString = textutil::trim(args[0]);
        const ClassInfo* cls = nullptr;
        std::string lookup;
        if (!ParseObjectOrClassArgument(model, validating, a.WhoAmIString, "", nullptr, lookup,
                                        a.TheVmObject, cls))
            errMsg = lookup;
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        if (!TheVmObject) {
            errMsg = "Device " + WhoAmIString + " could not be found.  No action taken.";
            return true;
        }
        if (!model || isOnelineModel(model)) return true;
        std::string ident = TheVmObject->WhoAmISimpleString();
        const ClassInfo* cls = &TheVmObject->classInfo();
        model->PreProcessDeleteObjectsList({TheVmObject});
        if (!model->DeleteObject(TheVmObject))
            errMsg = "Object " + ident + " could not be deleted.";
        TheVmObject = nullptr;
        model->PostProcessDeleteObject(cls);
        relinkOnelines();
        return true;
    }
};

// ---- SetData, CreateData ------------------------------------------------------------------

class TScriptDataAction : public TScriptAction {
  public:
    std::vector<std::string> WarningMessages;
    const ClassInfo* objecttype = nullptr;
    TSGFieldList fieldlist;
    std::vector<std::string> values;
    std::string filtername;
    bool CreateIfNotFound = false;

  protected:
    static bool parseData(TScriptDataAction& a, TVmGenericDataModel* model, const Args& args,
                          bool validating, const std::string& keyword, std::string& errMsg) {
        if (args.size() < 3 || args.size() > 4) {
            errMsg = incorrectArgumentCount(keyword);
            return false;
        }
        a.objecttype = scriptObjectType(model, args[0], validating, errMsg);
        if (!a.objecttype) return false;
        if (!readFieldListArgument(args[1], a.objecttype, a.fieldlist, a.WarningMessages, false,
                                   nullptr, errMsg))
            return false;
        std::string inside;
        if (!scriptBracketInside(textutil::trim(args[2]), inside)) {
            errMsg = "The value list must be encompassed in brackets.";
            return false;
        }
        a.values = scriptSplitList(inside);
        if (static_cast<int>(a.values.size()) != a.fieldlist.Count()) {
            errMsg = "The number of fields must be the same as the number of values specified";
            return false;
        }
        for (std::string& v : a.values)
            v = scriptUnquote(textutil::trim(v));
        if (a.fieldlist.Count() == 0) {
            errMsg = "At least one field must be specified.";
            return false;
        }
        a.filtername = args.size() > 3 ? textutil::trim(args[3]) : std::string();
        return true;
    }

  public:
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        if (!model) return false;
        const ClassInfo& cls = *objecttype;
        std::string f = textutil::trim(scriptUnquote(textutil::upperTrim(filtername)));
        const bool all = f == "ALL";
        const TVmObject* filter = nullptr;
        TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
        if (!all && !ParseFilterOrDeviceArgument(model, objecttype, filtername, filter, how)) {
            errMsg = filterNotFound(filtername, objecttype);
            return false;
        }
        TSGFieldList work;
        for (int i = 0; i < fieldlist.Count(); ++i)
            work.addfield(fieldlist.item(i)->TheField, fieldlist.item(i)->busloc);
        model->OnStartChanges(objecttype, TChangeType::ctDataLoad);
        bool result = true;
        std::vector<TVmObject*> targets;
        TVmObject* created = nullptr;
        TAuxDataKeyTypes keyType = TAuxDataKeyTypes::adktNone;
        if (all) {
            targets = listOf(model, objecttype, TAuxDataFilterMethod::auxdatafilterNONE, nullptr);
        } else if (how != TAuxDataFilterMethod::auxdatafilterNONE) {
            targets = listOf(model, objecttype, how, filter);
        } else {
            std::array<int16_t, 3> keys{{-1, -1, -1}};
            uint8_t keyCount = 0;
            std::vector<int32_t> extra, required;
            std::string message;
            if (!FindIdentifyingFieldsInFieldList(objecttype, work, keys, keyCount, keyType, &extra,
                                                  &required, message)) {
                errMsg =
                    "The field list does not adequately define the object (some key fields "
                    "are missing).";
                result = false;
            } else {
                std::vector<std::string> vals = values;
                KeyLookup lookup;
                lookup.keyFields = keys;
                lookup.values = &vals;
                lookup.keyCount = keyCount;
                lookup.keyType = keyType;
                lookup.objectType = objecttype;
                lookup.extraKeys = &extra;
                lookup.requiredFieldsNotKeys = &required;
                lookup.createIfNotFound = CreateIfNotFound ? TCreateIfNotFoundOption::cinfAlways
                                                           : TCreateIfNotFoundOption::cinfNever;
                TVmObject* obj = model->findObjectFromKeyFields(lookup);
                if (obj) {
                    targets.push_back(obj);
                    if (lookup.newOneCreated) created = obj;
                } else if (!CreateIfNotFound) {
                    errMsg = "Unable to find this object.";
                } else if (cls.HasRequiredFieldsThatAreNotKeys(work)) {
                    errMsg = "Unable to find or create this object";
                } else {
                    errMsg =
                        "Unable to create this object because not all required fields have "
                        "been specified";
                }
            }
        }
        if (result) {
            writeFieldWarnings(WarningMessages, false);
            std::optional<std::vector<int32_t>> order = auxPasteOrder(cls, work, keyType);
            objectSwitches().PutDataShowMessages = false;
            std::vector<std::string> refusals;
            for (TVmObject* obj : targets) {
                auxPasteData(*obj, work, values, model->GetAuthorityLevel(), true,
                             order ? &*order : nullptr, &refusals);
                if (obj == created)
                    obj->classInfo().hook (&ClassHooks::doPostCreation)(obj->classInfo(), *obj);
                obj->DoAfterUpdate();
            }
            // Values that objects refused are handed back as a warning: the
            // script goes on, and the log tells what was not written.
            for (const std::string& r : refusals) {
                AddScriptMessage("Warning: " + r);
                if (!errMsg.empty()) errMsg += "\r\n";
                errMsg += r;
            }
        }
        objectSwitches().PutDataShowMessages = true;
        // What the model reports on finishing the changes goes to the
        // program's message log.
        std::vector<std::string> messages;
        model->FinishOffChanges(objecttype, &messages);
        for (const std::string& m : messages)
            AddToMessageLog(m, false);
        return result;
    }
};

class TScriptDataActionSet : public TScriptDataAction {
  public:
    const TScriptActionClass& actionClass() const override { return setDataActionClass(); }
    static bool parse(TScriptDataActionSet& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        a.CreateIfNotFound = false;
        return parseData(a, m, args, v, setDataActionClass().objectName(), e);
    }
};

class TScriptDataActionCreate : public TScriptDataActionSet {
  public:
    const TScriptActionClass& actionClass() const override { return createDataActionClass(); }
    static bool parse(TScriptDataActionCreate& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        a.CreateIfNotFound = true;
        return parseData(a, m, args, v, createDataActionClass().objectName(), e);
    }
};

// ---- SaveData, SaveDataWithExtra ---------------------------------------------------------

class TSaveDataAction : public TScriptAction {
  public:
    std::vector<std::string> WarningMessages;
    std::string filename;
    TCustomAuxDataFormat filetype = TCustomAuxDataFormat::auxDEF;
    const ClassInfo* objecttype = nullptr;
    TSGFieldList FieldList;
    std::vector<const ClassInfo*> SubDataList;
    std::string filtername;
    std::vector<std::string> HeadersList;
    std::vector<std::string> HeaderValuesList;
    std::string SortSpecification;
    bool DoTranspose = false;
    bool AppendFile = true;

    const TScriptActionClass& actionClass() const override { return saveDataActionClass(); }
    virtual bool withExtra() const { return false; }
    static bool ValidFileType(bool withExtra, TCustomAuxDataFormat t) {
        return !withExtra || !auxDataFormatRecord(t)._AUXFILE;
    }

    static bool parse(TSaveDataAction& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        return parseSave(a, m, args, v, false, saveDataActionClass(), e);
    }

  protected:
    static bool parseSave(TSaveDataAction& a, TVmGenericDataModel* model, const Args& args,
                          bool validating, bool extra, const TScriptActionClass& cls,
                          std::string& errMsg) {
        const std::string kw = cls.objectName();
        const std::size_t maxArgs = extra ? 11 : 9;
        if (args.size() < 5 || args.size() > maxArgs) {
            errMsg = incorrectArgumentCount(kw);
            return false;
        }
        a.filename = args[0];
        if (!ValidateFileNameArgument(a.filename, false, errMsg)) return false;
        a.filetype = AuxFileFormatFromKeyword(scriptTrimUnquote(textutil::upperTrim(args[1])));
        if (!ValidFileType(extra, a.filetype)) {
            errMsg = "Filetype is not valid for \"" + kw + "\".";
            return false;
        }
        a.objecttype = scriptObjectType(model, args[2], validating, errMsg);
        if (!a.objecttype) return false;
        if (!readFieldListArgument(args[3], a.objecttype, a.FieldList, a.WarningMessages, true,
                                   model, errMsg))
            return false;
        removePlaceholders(a.FieldList);
        std::string inside;
        if (!scriptBracketInside(textutil::trim(args[4]), inside)) {
            errMsg = "Subdata types must be encompassed in brackets.";
            return false;
        }
        for (const std::string& item : scriptSplitList(inside)) {
            std::string name = scriptTrimUnquote(item);
            if (name.empty()) continue;
            const ClassInfo* sub = a.objecttype->findSubObjectClass(name);
            if (!sub) {
                errMsg = "Objecttype \"" + name +
                         "\" is not a valid SubData object for objecttype \"" +
                         a.objecttype->objectName() + "\".";
                return false;
            }
            a.SubDataList.push_back(sub);
        }
        a.filtername = args.size() > 5 ? textutil::trim(args[5]) : std::string();
        if (args.size() > 6) {
            if (!scriptBracketInside(textutil::trim(args[6]), inside)) {
                errMsg = "SortFieldList values must be encompassed in brackets.";
                return false;
            }
            a.SortSpecification = textutil::trim(inside);
            if (!a.SortSpecification.empty()) {
                if (!sortHook()) {
                    errMsg = "SortFieldList cannot be used: sorting by fields is not available.";
                    return false;
                }
                if (!sortHook()(a.SortSpecification, a.objecttype, nullptr, errMsg)) return false;
            }
        }
        std::size_t next = 7;
        if (extra) {
            if (args.size() > 7 && !ReadHeaderList(args[7], cls, a.HeadersList, errMsg))
                return false;
            if (a.HeadersList.empty() && args.size() < 10) {
                errMsg = "No Headers specified so skipping remainder of optional input for \"" +
                         kw + "\".";
                return true;
            }
            if (args.size() > 8) {
                if (!ReadHeaderValueList(&args[8], cls, a.HeadersList.size(), a.HeaderValuesList,
                                         errMsg))
                    return false;
            } else {
                a.HeaderValuesList.assign(a.HeadersList.size(), std::string());
            }
            next = 9;
        }
        if (args.size() > next)
            a.DoTranspose = bridge::textToBoolean(scriptTrimUnquote(args[next]));
        if (args.size() > next + 1)
            a.AppendFile = bridge::textToBoolean(scriptTrimUnquote(args[next + 1]));
        return true;
    }

  public:
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        const TVmObject* filter = nullptr;
        TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
        if (!ParseFilterOrDeviceArgument(model, objecttype, filtername, filter, how)) {
            errMsg = filterNotFound(filtername, objecttype);
            return false;
        }
        const bool toLog = textutil::upperTrim(filename) == "LOG";
        std::string name = filename;
        std::error_code ec;
        if (toLog) {
            name = GetTempDirectory() + "temp_log$$$.aux";
            fs::remove(name, ec);
        }
        TAuxOutputFile out;
        bool cancelled = false;
        if (!OpenScriptOutputTextFile(model, out, name, toLog ? false : AppendFile, errMsg,
                                      cancelled))
            return cancelled;
        writeFieldWarnings(WarningMessages, true);
        std::vector<TVmObject*> list = listOf(model, objecttype, how, filter);
        if (list.size() > 1 && !SortSpecification.empty() && sortHook())
            sortHook()(SortSpecification, objecttype, &list, errMsg);
        std::vector<std::string> headerValues = HeaderValuesList;
        PrepareHeaderValues(headerValues, model);
        const bool extraColumns = !HeadersList.empty();
        bool ok = TCustomAuxFileData::writeToFileWithSpecifiedFormat(
            out, model, objecttype, FieldList.Count() > 0 ? &FieldList : nullptr, &list,
            &SubDataList, 12, 6, false, errMsg, filetype, extraColumns ? &HeadersList : nullptr,
            extraColumns ? &headerValues : nullptr, false, DoTranspose);
        try {
            out.close();
        } catch (const EInOutError& e) {
            errMsg = std::string("File access error: ") + e.what();
            ok = false;
        }
        if (toLog) {
            TAuxFileLineReader in;
            if (!in.open(ResolveScriptPath(name))) {
                errMsg = "File access error";
                return false;
            }
            std::string line;
            while (in.readLine(line))
                AddScriptMessage(line);
            in.close();
            fs::remove(ResolveScriptPath(name), ec);
        }
        return ok;
    }
};

class TSaveDataWithExtraAction : public TSaveDataAction {
  public:
    const TScriptActionClass& actionClass() const override {
        return saveDataWithExtraActionClass();
    }
    bool withExtra() const override { return true; }
    static bool parse(TSaveDataWithExtraAction& a, TVmGenericDataModel* m, const Args& args, bool v,
                      std::string& e) {
        return parseSave(a, m, args, v, true, saveDataWithExtraActionClass(), e);
    }
};

// ---- SaveObjectFields ------------------------------------------------------------------------

class TSaveObjectFieldsAction : public TScriptAction {
  public:
    std::string filename;
    const ClassInfo* objecttype = nullptr;
    TSGFieldList fieldlist;
    std::vector<std::string> WarningMessages;

    const TScriptActionClass& actionClass() const override { return saveObjectFieldsActionClass(); }
    static bool parse(TSaveObjectFieldsAction& a, TVmGenericDataModel* model, const Args& args,
                      bool validating, std::string& errMsg) {
        if (args.size() != 3) {
            errMsg = incorrectArgumentCount(saveObjectFieldsActionClass().objectName());
            return false;
        }
        a.filename = args[0];
        if (!ValidateFileNameArgument(a.filename, false, errMsg)) return false;
        a.objecttype = scriptObjectType(model, args[1], validating, errMsg);
        if (!a.objecttype) return false;
        return readFieldListArgument(args[2], a.objecttype, a.fieldlist, a.WarningMessages, true,
                                     model, errMsg);
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        TAuxOutputFile out;
        bool cancelled = false;
        std::string name = filename;
        if (!OpenScriptOutputTextFile(model, out, name, true, errMsg, cancelled)) return cancelled;
        writeFieldWarnings(WarningMessages, true);
        const ClassInfo& cls = *objecttype;
        try {
            for (int i = 0; i < fieldlist.Count(); ++i) {
                const TSGFieldTypeBusLoc* e = fieldlist.item(i);
                auto f = static_cast<uint16_t>(e->TheField);
                if (f == 0) continue;
                int32_t maxLoc = 0;
                out.writeLine(GetVariableNameForClass(&cls, f, e->busloc) + ",\"" +
                              cls.SGGetFieldAvail(f, e->busloc, maxLoc, model) + "\",\"" +
                              cls.SGGetColHeader(f, e->busloc, model) + "\",\"" +
                              cls.sgGetFieldDescription(f, e->busloc) + "\"");
            }
            out.close();
        } catch (const EInOutError& e) {
            errMsg = std::string("File access error: ") + e.what();
            return false;
        }
        return true;
    }
};

}  // namespace

void SetScriptSort(ScriptSortFn fn) {
    sortHook() = std::move(fn);
}

void SetRelinkOnelinesHook(std::function<void()> fn) {
    relinkHook() = std::move(fn);
}

const TScriptActionClass& selectAllActionClass() {
    static const TScriptActionClassOf<TSelectAll> c("SelectAll", true);
    return c;
}
const TScriptActionClass& unselectAllActionClass() {
    static const TScriptActionClassOf<TUnselectAll> c("UnSelectAll", true);
    return c;
}
const TScriptActionClass& deleteActionClass() {
    static const TScriptActionClassOf<TDeleteAction> c("Delete", false);
    return c;
}
const TScriptActionClass& deleteIncludingContentsActionClass() {
    static const TScriptActionClassOf<TDeleteIncludingContents> c("DeleteIncludingContents", false);
    return c;
}
const TScriptActionClass& deleteDeviceActionClass() {
    static const TScriptActionClassOf<TDeleteDeviceAction> c("DeleteDevice", false);
    return c;
}
const TScriptActionClass& createDataActionClass() {
    static const TScriptActionClassOf<TScriptDataActionCreate> c("CreateData", true);
    return c;
}
const TScriptActionClass& setDataActionClass() {
    static const TScriptActionClassOf<TScriptDataActionSet> c("SetData", true);
    return c;
}
const TScriptActionClass& saveDataActionClass() {
    static const TScriptActionClassOf<TSaveDataAction> c("SaveData", false);
    return c;
}
const TScriptActionClass& saveDataWithExtraActionClass() {
    static const TScriptActionClassOf<TSaveDataWithExtraAction> c("SaveDataWithExtra", false);
    return c;
}
const TScriptActionClass& saveObjectFieldsActionClass() {
    static const TScriptActionClassOf<TSaveObjectFieldsAction> c("SaveObjectFields", false);
    return c;
}

}  // namespace kx
