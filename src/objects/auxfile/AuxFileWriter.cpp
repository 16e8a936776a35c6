#include <algorithm>
#include <filesystem>

#include "core/captions/MessageBoxes.hpp"
#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/auxfile/AuxPlatform.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::string msgPiece(std::string_view key, int n) {
    return auxMsgText(kAuxFileUnit, std::string(key) + ":" + std::to_string(n));
}

AskSaveSubdataFn& subdataHandler() {
    static AskSaveSubdataFn fn;
    return fn;
}

AskFileModeFn& fileModeHandler() {
    static AskFileModeFn fn;
    return fn;
}

bool askYesNo(const std::string& text) {
    return ShowMessageDlg(text, platform::mtConfirmation, platform::mbYes | platform::mbNo, 0,
                          platform::mrYes, true) == platform::mrYes;
}

bool inList(const std::vector<const ClassInfo*>& list, const ClassInfo* cls) {
    return std::find(list.begin(), list.end(), cls) != list.end();
}

// The interactive checks of the field list: required fields that are not
// keys, and the key fields needed to read the data back.
void checkRequiredAndKeyFields(const ClassInfo& cls, TSGFieldList& fields) {
    if (cls.hook(&ClassHooks::promptRegardingRequiredFieldsThatAreNotKeysWhenWriting)(cls)) {
        bool asked = false;
        for (const TSGFieldTypeRec& r : cls.RequiredFieldsThatAreNotKeys()) {
            auto f = static_cast<uint16_t>(r.TheField);
            if (cls.FindRequiredFieldInList(fields, f, r.busloc) >= 0) continue;
            if (!asked) {
                asked = true;
                const char* k = "VmS_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe";
                if (!askYesNo(msgPiece(k, 1) + cls.objectName() + msgPiece(k, 2) + msgPiece(k, 3) +
                              "\r\n" + msgPiece(k, 4)))
                    break;
            }
            fields.addfield(r.TheField, r.busloc);
        }
    }
    bool identifiedOtherwise =
        (fields.findfield(kLabelField, 0) >= 0 || fields.findfield(kObjectIDField, 0) >= 0) &&
        (cls.usesLabels() || cls.MyLabelDerivesFromOtherObject());
    if (identifiedOtherwise) return;
    std::vector<TSGFieldTypeRec> missingPrimary, missingExtra;
    KeyFieldSet primary = cls.getKeyFields();
    for (int k = 0; k < primary.count; ++k) {
        const TSGFieldTypeRec& r = primary.items[static_cast<std::size_t>(k)];
        if (fields.findfield(r.TheField, r.busloc) < 0) missingPrimary.push_back(r);
    }
    if (cls.hook(&ClassHooks::promptRegardingExtraKeyFieldsWhenWriting)(cls))
        for (const TSGFieldTypeRec& r : cls.getExtraKeyFields())
            if (fields.findfield(r.TheField, r.busloc) < 0) missingExtra.push_back(r);
    if (missingPrimary.empty() && missingExtra.empty()) return;
    KeyFieldSet secondary = cls.getKeyFieldsSecondary();
    bool secondaryMissing = false;
    for (int k = 0; k < secondary.count; ++k) {
        const TSGFieldTypeRec& r = secondary.items[static_cast<std::size_t>(k)];
        if (fields.findfield(r.TheField, r.busloc) < 0) secondaryMissing = true;
    }
    if (!secondaryMissing && secondary.count > 0 && missingExtra.empty()) return;
    const char* k = "VmS_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot";
    if (!askYesNo(msgPiece(k, 1) + cls.objectName() + msgPiece(k, 2) + "\r\n" + msgPiece(k, 3)))
        return;
    for (const TSGFieldTypeRec& r : missingPrimary)
        fields.addfield(r.TheField, r.busloc);
    for (const TSGFieldTypeRec& r : missingExtra)
        fields.addfield(r.TheField, r.busloc);
}

// The values of the extra header columns as they stand on a record line:
// quoted like text in auxiliary formats, and in CSV trimmed and quoted only
// when they hold the delimiter, so that a value never splits into two
// columns.
std::vector<std::string> extraValuesForLine(const std::vector<std::string>& values,
                                            const TCustomAuxDataFormatRecord& rec) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const std::string& v : values) {
        if (rec._AUXFILE) {
            out.push_back(textutil::quoteDoubling(v, '"'));
        } else {
            std::string t = textutil::trim(v);
            out.push_back(t.find(rec._DEL) != std::string::npos ? textutil::quoteDoubling(t, '"')
                                                                : t);
        }
    }
    return out;
}

bool& allKeysFlag() {
    static bool on = false;
    return on;
}

}  // namespace

bool& ShowPromptAboutSUBDATA() {
    static bool on = true;
    return on;
}

void SetAskSaveSubdataHandler(AskSaveSubdataFn fn) {
    subdataHandler() = std::move(fn);
}

void SetAskFileModeHandler(AskFileModeFn fn) {
    fileModeHandler() = std::move(fn);
}

bool AskSaveSubdata(const ClassInfo* subClass, const ClassInfo* ownerClass) {
    if (!ShowPromptAboutSUBDATA() || TandrilUIHidden.load()) return false;
    const char* k = "VmS_Msg_Wouldyouliketosavethesubdatawitheach";
    std::string text = msgPiece(k, 1) + (subClass ? subClass->objectName() : std::string()) +
                       msgPiece(k, 2) + (ownerClass ? ownerClass->objectName() : std::string()) +
                       "?\r\n\r\nClick Never to choose No and never see this prompt on this "
                       "computer.";
    int answer = 1;
    if (subdataHandler()) {
        answer = subdataHandler()(text);
    } else {
        answer = ShowMessageDlg(text, platform::mtInformation, platform::mbYes | platform::mbNo, 0,
                                platform::mrNo, false) == platform::mrYes
                     ? 0
                     : 1;
    }
    if (answer == 0) return true;
    if (answer == 2) ShowPromptAboutSUBDATA() = false;
    return false;
}

bool WriteAuxDataHeader(TAuxOutputFile& out, const ClassInfo* objectType,
                        TCustomAuxDataFormat format, const TSGFieldList& fields,
                        std::string& errMsg, const std::vector<std::string>* extraHeaderNames,
                        TVmGenericDataModel* model, bool writeFormatAndCreate,
                        std::vector<std::string>* headerLines) {
    const TCustomAuxDataFormatRecord& rec = auxDataFormatRecord(format);
    if (!rec._HEAD || !objectType) return true;
    const std::string name = textutil::trim(objectType->objectName());
    // Every header name that holds the delimiter is enclosed, the extra
    // ones too.
    std::vector<std::string> extras;
    if (extraHeaderNames)
        for (const std::string& h : *extraHeaderNames)
            extras.push_back(h.find(',') != std::string::npos ? textutil::quoteDoubling(h, '"') : h);
    if (extraHeaderNames) extraHeaderNames = &extras;
    try {
        bool simple =
            !headerLines &&
            (format == TCustomAuxDataFormat::auxDEFSimpleHeader ||
             (format == TCustomAuxDataFormat::auxDEF && objectSwitches().UseNewVariableNames));
        if (simple) {
            std::vector<std::string> lines = WriteFieldListVariables(
                *objectType, fields, ",", 80, 3, extraHeaderNames, false, model, false, '"');
            lines.front() = name + " (" + lines.front();
            lines.back() += ")";
            out.writeLines(lines);
        } else if (!rec._AUXFILE || headerLines) {
            bool captions = format == TCustomAuxDataFormat::CSVColHeader;
            std::vector<std::string> items =
                WriteFieldListVariables(*objectType, fields, ",", -1, 0, extraHeaderNames, captions,
                                        model, headerLines != nullptr, '"');
            if (headerLines) {
                headerLines->insert(headerLines->end(), items.begin(), items.end());
            } else {
                out.writeLine(name);
                out.writeLines(items);
            }
        } else {
            std::vector<std::string> lines = WriteFieldListVariables(
                *objectType, fields, ",", 80, 3, extraHeaderNames, false, model, false, '"');
            lines.front() = "DATA (" + name + ", [" + lines.front();
            std::string tail = "]";
            if (writeFormatAndCreate)
                tail += std::string(",") + textutil::trim(rec._ID) + ",YES";
            else if (format != TCustomAuxDataFormat::auxDEF)
                tail += std::string(",") + textutil::trim(rec._ID);
            lines.back() += tail + ")";
            out.writeLines(lines);
        }
    } catch (const EInOutError& e) {
        errMsg = e.what();
        return false;
    }
    return true;
}

namespace {

// The sub-object types written with each object: those asked for, and when
// an interactive writer saves an auxiliary file also the required ones and
// those the user chooses (which also checks the key and required fields);
// types that must be saved as a list of their own are left out.
std::vector<const ClassInfo*> subDataToWrite(const ClassInfo& cls,
                                             const std::vector<const ClassInfo*>* subDataIn,
                                             bool interactive, bool auxFile, TSGFieldList& fields) {
    std::vector<const ClassInfo*> subData;
    if (subDataIn) subData = *subDataIn;
    std::vector<const ClassInfo*> separately;
    if (interactive && auxFile) {
        for (const ClassInfo* sub : cls.SubObjectClasses()) {
            TSubObjectClassKind kind = cls.SubObjectClassKind(sub);
            if (kind == TSubObjectClassKind::socRequiredSeparateList) {
                separately.push_back(sub);
            } else if (!inList(subData, sub)) {
                if (kind == TSubObjectClassKind::socRequired ||
                    (kind == TSubObjectClassKind::socPromptUser && !subDataIn &&
                     AskSaveSubdata(sub, &cls)))
                    subData.push_back(sub);
            }
        }
        checkRequiredAndKeyFields(cls, fields);
    } else if (subDataIn) {
        for (const ClassInfo* sub : *subDataIn)
            if (cls.SubObjectClassKind(sub) == TSubObjectClassKind::socRequiredSeparateList)
                separately.push_back(sub);
    }
    subData.erase(std::remove_if(subData.begin(), subData.end(),
                                 [&](const ClassInfo* c) { return inList(separately, c); }),
                  subData.end());
    return subData;
}

// What the two layouts of a written block share.
struct BlockWrite {
    TAuxOutputFile& out;
    TVmGenericDataModel* model;
    const ClassInfo* objectType;
    TCustomAuxDataFormat format;
    const TCustomAuxDataFormatRecord& rec;
    const std::string& delimiter;
    const TSGFieldList& fields;
    const std::vector<TVmObject*>* objects;
    int defDigits;
    int defDecimals;
    const std::vector<std::string>* extraHeaderNames;
    const std::vector<std::string>* extraHeaderValues;
    bool writeFormatAndCreate;
};

// One line per field (after one per extra header), one column per object;
// false (errMsg set) when the header cannot be formed.
bool writeTransposedBlock(const BlockWrite& w, std::string& errMsg) {
    std::vector<std::string> headers;
    if (!WriteAuxDataHeader(w.out, w.objectType, w.format, w.fields, errMsg, w.extraHeaderNames,
                            w.model, w.writeFormatAndCreate, &headers))
        return false;
    const TCustomAuxDataFormatRecord& rec = w.rec;
    const std::size_t extraCount = w.extraHeaderNames ? w.extraHeaderNames->size() : 0;
    if (rec._HEAD) w.out.writeLine(textutil::trim(w.objectType->objectName()));
    for (std::size_t e = 0; e < extraCount; ++e) {
        std::string line = rec._HEAD && e < headers.size() ? headers[e] : std::string();
        std::string value = w.extraHeaderValues && e < w.extraHeaderValues->size()
                                ? (*w.extraHeaderValues)[e]
                                : std::string();
        for (std::size_t o = 0; w.objects && o < w.objects->size(); ++o) {
            if (!line.empty()) line += w.delimiter;
            line += value;
        }
        w.out.writeLine(line);
    }
    if (!w.objects || w.objects->empty()) return true;
    if (w.model) w.model->OnStartChangesWrite(w.objectType);
    for (TVmObject* obj : *w.objects)
        obj->DoBeforeAuxFileWrite();
    for (int f = 0; f < w.fields.Count(); ++f) {
        const TSGFieldTypeBusLoc* e = w.fields.item(f);
        std::size_t h = extraCount + static_cast<std::size_t>(f);
        std::string line = rec._HEAD && h < headers.size() ? headers[h] : std::string();
        for (TVmObject* obj : *w.objects) {
            if (!line.empty()) line += w.delimiter;
            line += writeFieldListSingleField(*obj, static_cast<uint16_t>(e->TheField), e->busloc,
                                              e->digits, e->rod, w.defDigits, w.defDecimals,
                                              w.delimiter, false, true);
        }
        w.out.writeLine(line);
    }
    if (w.model) w.model->FinishOffChangesWrite(w.objectType);
    return true;
}

// The objects' records, one per line, each followed by its sub-object data;
// the header is written before the first record. Raises EInOutError.
void writeRecordBlock(const BlockWrite& w, const std::vector<const ClassInfo*>& subData) {
    TVmGenericDataModel* model = w.model;
    const ClassInfo& cls = *w.objectType;
    const TCustomAuxDataFormatRecord& rec = w.rec;
    if (model) model->OnStartChangesWrite(w.objectType);
    const bool allKeys = allKeysFlag() && model;
    const TOutputType savedType = model ? model->OutputType() : TOutputType::otPresent;
    if (allKeys) model->SetOutputType(TOutputType::otChange, false);
    TSGFieldList keyList;
    const bool useKeys = model && model->OutputType() == TOutputType::otChange;
    if (useKeys) cls.BuildAllKeysList(keyList);
    const bool withSubData =
        rec._AUXFILE && !subData.empty() &&
        !(cls.getBCasePointerClass() && model && model->OutputType() != TOutputType::otPresent);
    bool headerWritten = false;
    auto writeHeader = [&]() {
        if (headerWritten) return;
        std::string headerError;
        if (!WriteAuxDataHeader(w.out, w.objectType, w.format, w.fields, headerError,
                                w.extraHeaderNames, model, w.writeFormatAndCreate, nullptr))
            throw EInOutError(headerError);
        if (rec._AUXFILE) w.out.writeLine("{");
        headerWritten = true;
    };
    try {
        for (TVmObject* obj : *w.objects) {
            obj->DoBeforeAuxFileWrite();
            std::string line = writeFieldList(*obj, w.fields, w.delimiter, w.defDigits,
                                              w.defDecimals, w.extraHeaderValues, false,
                                              !rec._AUXFILE, useKeys ? &keyList : nullptr);
            if (withSubData) {
                writeHeader();
                w.out.writeLine(line);
                for (const ClassInfo* sub : subData) {
                    std::vector<std::string> lines;
                    obj->WriteSubObjects(lines, rec._DEL, sub, 3);
                    w.out.writeLines(lines);
                }
            } else if (!line.empty()) {
                writeHeader();
                w.out.writeLine(line);
            }
        }
        if (headerWritten && rec._AUXFILE) w.out.writeLine("}");
    } catch (...) {
        if (allKeys) model->SetOutputType(savedType, false);
        if (model) model->FinishOffChangesWrite(w.objectType);
        throw;
    }
    if (allKeys) model->SetOutputType(savedType, false);
    if (model) model->FinishOffChangesWrite(w.objectType);
}

}  // namespace

bool TCustomAuxFileData::writeToFileWithSpecifiedFormat(
    TAuxOutputFile& out, TVmGenericDataModel* model, const ClassInfo* objectType,
    const TSGFieldList* fieldsIn, const std::vector<TVmObject*>* objects,
    const std::vector<const ClassInfo*>* subDataIn, int defDigits, int defDecimals,
    bool interactive, std::string& errMsg, TCustomAuxDataFormat format,
    const std::vector<std::string>* extraHeaderNames,
    const std::vector<std::string>* extraHeaderValues, bool writeFormatAndCreate, bool transpose) {
    if (!objectType) {
        errMsg = "No object type to write";
        return false;
    }
    const ClassInfo& cls = *objectType;
    const TCustomAuxDataFormatRecord& rec = auxDataFormatRecord(format);
    const std::string delimiter(1, rec._DEL);
    TSGFieldList fields;
    if (fieldsIn)
        fields.CopyListFrom(*fieldsIn);
    else if (model)
        model->addFileFormatFieldsForClass(objectType, fields, objects);
    else
        cls.addFileFormatFields(fields);
    const std::vector<const ClassInfo*> subData =
        subDataToWrite(cls, subDataIn, interactive, rec._AUXFILE, fields);
    if (model) model->removeInappropriateFields(fields);

    std::vector<std::string> extraLineValues;
    if (extraHeaderValues) {
        extraLineValues = extraValuesForLine(*extraHeaderValues, rec);
        extraHeaderValues = &extraLineValues;
    }
    const BlockWrite w{out,
                       model,
                       objectType,
                       format,
                       rec,
                       delimiter,
                       fields,
                       objects,
                       defDigits,
                       defDecimals,
                       extraHeaderNames,
                       extraHeaderValues,
                       writeFormatAndCreate};
    try {
        if (transpose && !rec._AUXFILE) {
            if (!writeTransposedBlock(w, errMsg)) return false;
        } else if (objects && !objects->empty()) {
            writeRecordBlock(w, subData);
        }
    } catch (const EInOutError& e) {
        errMsg = "The following error occurred while trying to write " + cls.objectName() + " " +
                 "data to disk: \r\n\r\n" + e.what() + "\r\n\r\nThe file may contain invalid data.";
        return false;
    }
    errMsg.clear();
    return true;
}

bool TCustomAuxFileData::writeToFile(TAuxOutputFile& out, TVmGenericDataModel* model,
                                     const ClassInfo* objectType, const TSGFieldList* fields,
                                     const std::vector<TVmObject*>* objects,
                                     const std::vector<const ClassInfo*>* subDataClasses,
                                     int defDigits, int defDecimals, bool interactive,
                                     std::string& errMsg, bool writeFormatAndCreate) {
    return writeToFileWithSpecifiedFormat(out, model, objectType, fields, objects, subDataClasses,
                                          defDigits, defDecimals, interactive, errMsg,
                                          TCustomAuxDataFormat::auxDEF, nullptr, nullptr,
                                          writeFormatAndCreate, false);
}

TCustomAuxFileMode TCustomAuxFileData::determineFileMode(const std::string& fileName) {
    try {
        std::error_code ec;
        if (!std::filesystem::exists(fileName, ec)) return TCustomAuxFileMode::afmNEW;
        if (TandrilUIHidden.load()) return TCustomAuxFileMode::afmNEW;
        if (fileModeHandler()) return fileModeHandler()(fileName);
        // The three choices of the question ride on the standard buttons:
        // Yes overwrites, No appends.
        auto bmc = [](std::string_view key) { return auxBmcText(kAuxFileUnit, key); };
        const char* k = "VmS_BMC_TheFileYouSpecifiedAlreadyExists";
        std::string text = bmc(std::string(k) + ":1") + "\r\n\r\n\"" + fileName + "\" " +
                           bmc(std::string(k) + ":2") + "\r\n\r\nYes: " + bmc("VmS_BMC_Overwrite") +
                           "   No: " + bmc("VmS_BMC_Append") +
                           "   Cancel: " + bmc("VmS_BMC_Cancel");
        TModalResult answer = ShowMessageDlg(text, platform::mtConfirmation,
                                             platform::mbYes | platform::mbNo | platform::mbCancel,
                                             0, platform::mrCancel, true);
        if (answer == platform::mrYes) return TCustomAuxFileMode::afmNEW;
        if (answer == platform::mrNo) return TCustomAuxFileMode::afmAPPEND;
        return TCustomAuxFileMode::afmCANCEL;
    } catch (const std::exception& e) {
        const char* k = "VmS_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi";
        ShowMessageDlg(msgPiece(k, 1) + fileName + msgPiece(k, 2) + "\r\n\r\n" + e.what() +
                           "\r\n\r\n" + msgPiece(k, 3) + msgPiece(k, 4),
                       platform::mtError, platform::mbOK, 0, platform::mrOk, true);
        return TCustomAuxFileMode::afmERROR;
    }
}

bool TCustomAuxFileData::openAuxOutputFile(TAuxOutputFile& out, const std::string& fileName,
                                           bool blankLineOnAppend) {
    std::string name = ResolveScriptPath(fileName);
    if (!auxplatform::checkFileAttrForSave(name, true)) return false;
    try {
        switch (determineFileMode(name)) {
            case TCustomAuxFileMode::afmNEW:
                out.rewrite(name);
                return true;
            case TCustomAuxFileMode::afmAPPEND:
                out.append(name);
                if (blankLineOnAppend) out.writeLine("");
                return true;
            default:
                return false;
        }
    } catch (const std::exception& e) {
        ShowMessageDlg(std::string("The following error occurred while trying to open the file "
                                   "for output: \r\n\r\n") +
                           e.what(),
                       platform::mtError, platform::mbOK, 0, platform::mrOk, true);
        return false;
    }
}

bool TCustomAuxFileData::openAuxOutputFileScript(TAuxOutputFile& out, const std::string& fileName,
                                                 bool appendIfExists, bool blankLineOnAppend) {
    std::string name = ResolveScriptPath(fileName);
    if (!auxplatform::checkFileAttrForSave(name, false)) return false;
    try {
        std::error_code ec;
        if (appendIfExists && std::filesystem::exists(name, ec)) {
            out.append(name);
            if (blankLineOnAppend) out.writeLine("");
        } else {
            out.rewrite(name);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCustomAuxFileData::GetFileForSaveAsAuxiliary(TAuxOutputFile& out, const std::string& filter,
                                                   const std::string& defaultExtension) {
    std::string name;
    std::string ext = defaultExtension.empty() ? std::string(".aux") : defaultExtension;
    std::string flt =
        filter.empty() ? std::string("Corvane Auxiliary Files (*.aux)|*.aux") : filter;
    if (!auxplatform::askUserForName(false, ext, flt, "", "", name)) return false;
    return openAuxOutputFile(out, name, true);
}

}  // namespace kx
