#include "objects/automation/AutomationData.hpp"

#include "platform/Exception.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/auxfile/ScriptArguments.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCustomInterfaceData, TBasicDataCustom)

namespace {

std::string logText(std::string_view key) {
    return auxLogText(kInterfaceDataUnit, key);
}

bool isNumberType(TSGFieldTypeType t) {
    return t == TSGFieldTypeType::SGFieldTypeSingle || t == TSGFieldTypeType::SGFieldTypeInteger ||
           t == TSGFieldTypeType::sgFieldTypeVector;
}

// The messages of refused values, one a line.
std::string joinRefusals(const std::vector<std::string>& refusals) {
    std::string text;
    for (const std::string& r : refusals)
        text += (text.empty() ? "" : "\r\n") + r;
    return text;
}

}  // namespace

TCustomInterfaceData::TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType)
    : TBasicDataCustom(model),
      TheObjTypeString(objType),
      fieldarray(TAutoVariant::array(0, 0)),
      valuearray(TAutoVariant::array(0, 0)) {}

TCustomInterfaceData::TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType,
                                           TAutoVariant fieldArray)
    : TBasicDataCustom(model), TheObjTypeString(objType), fieldarray(std::move(fieldArray)) {}

TCustomInterfaceData::TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType,
                                           TAutoVariant fieldArray, TAutoVariant valueArray)
    : TBasicDataCustom(model),
      TheObjTypeString(objType),
      fieldarray(std::move(fieldArray)),
      valuearray(std::move(valueArray)) {}

bool TCustomInterfaceData::resolveType(bool shortMessage) {
    objecttype = FindObjectClassByName(textutil::trim(TheObjTypeString));
    if (!objecttype)
        errormessage = shortMessage ? std::string("Object type not recognized")
                                    : "Object type " + TheObjTypeString + " not recognized";
    return objecttype != nullptr;
}

bool TCustomInterfaceData::ParseFieldArray(bool strict) {
    fieldcount = 0;
    keycount = 0;
    if (!fieldlist) fieldlist = std::make_unique<TSGFieldList>();
    const ClassInfo& cls = *objecttype;
    TAutoVariant names = fieldarray.isArray() ? fieldarray : TAutoVariant::list({fieldarray});
    for (int32_t i = names.low(); i <= names.high() && valid; ++i) {
        std::string name = textutil::trim(names.at(i).toText());
        if (name.empty()) {
            fieldlist->addfield(0, 0);
            warningmessages.push_back("Variable name in position " +
                                      std::to_string(i - names.low() + 1) +
                                      " of the field list is not " +
                                      "in quotes or not recognized for " + cls.objectName() + ".");
            continue;
        }
        ++fieldcount;
        uint16_t field = 0;
        int32_t loc = 0, width = -1, decimals = -1;
        if (!FindFieldByVariableName(&cls, name, field, loc, width, decimals, !strict, nullptr)) {
            fieldlist->addfield(0, 0);
            warningmessages.push_back("Variable name '" + name + "'" + " is not defined for " +
                                      cls.objectName() + " objects.");
        } else if (loc == -1) {
            int32_t maxLoc = 0;
            std::string c0 = cls.SGGetFieldAvail(field, 0, maxLoc, theModel);
            if (maxLoc < 1) {
                if (!c0.empty()) fieldlist->addfield(field, 0);
            } else {
                for (int32_t j = 0; j <= maxLoc; ++j)
                    if (!cls.SGGetFieldAvail(field, j).empty()) fieldlist->addfield(field, j);
            }
        } else if (loc == -2) {
            addAllFields(cls, *fieldlist, nullptr);
        } else {
            fieldlist->addfield(field, loc, width, decimals);
        }
    }
    if (strict && valid && !FindIdentifyingFields()) {
        valid = false;
        errormessage = "The input data does not adequately define each object.";
    }
    return valid;
}

TAutoVariant TCustomInterfaceData::fieldValue(const TVmObject& obj, int index) const {
    std::string t = fieldText(obj, index);
    const TSGFieldTypeBusLoc* e = fieldlist->item(index);
    if (textutil::trim(t).empty() &&
        isNumberType(variableType(objecttype, static_cast<uint16_t>(e->TheField), e->busloc)))
        return TAutoVariant::null();
    return TAutoVariant(t);
}

std::string TCustomInterfaceData::fieldText(const TVmObject& obj, int index) const {
    const TSGFieldTypeBusLoc* e = fieldlist->item(index);
    auto field = static_cast<uint16_t>(e->TheField);
    int32_t digits = e->digits, decimals = e->rod;
    TSGFieldTypeType type = variableType(objecttype, field, e->busloc);
    if (digits < 0 || decimals < 0) {
        bool real = type == TSGFieldTypeType::SGFieldTypeSingle ||
                    type == TSGFieldTypeType::SGFieldTypeSingleComplexMag ||
                    type == TSGFieldTypeType::sgFieldTypeVector;
        digits = real ? 12 : 6;
        decimals = real ? 8 : 0;
    }
    return obj.SGGetField(field, e->busloc, digits, decimals);
}

void TCustomInterfaceData::logBounds(int32_t low, int32_t count) const {
    AddToMessageLog(logText("VmS_Log_LowBoundHighBound:1") + std::to_string(low) +
                    logText("VmS_Log_LowBoundHighBound:2") + std::to_string(low + count - 1));
}

bool TCustomInterfaceData::listObjects(const std::string& filterName,
                                       std::vector<TVmObject*>& objects) {
    const TVmObject* filter = nullptr;
    TAuxDataFilterMethod how = TAuxDataFilterMethod::auxdatafilterNONE;
    if (!ParseFilterOrDeviceArgument(theModel, objecttype, filterName, filter, how)) {
        errormessage = "Filter \"" + filterName + "\" cannot be found.";
        return false;
    }
    auto list = theModel ? theModel->GetListOf(objecttype, how, filter) : std::nullopt;
    if (!list) {
        errormessage =
            objecttype->objectName() + " object data cannot be retrieved through Tandril";
        return false;
    }
    objects = std::move(*list);
    return true;
}

bool TCustomInterfaceData::GetData(TAutoVariant& values) {
    if (!resolveType(false) || !ParseFieldArray(true)) return false;
    try {
        AddToMessageLog(logText("VmS_Log_Gettingparametersforsingleelement"));
        AddToMessageLog(logText("VmS_Log_Numberoffields") + std::to_string(fieldlist->Count()));
        logBounds(valuearray.low(), valuearray.count());
        std::vector<std::string> texts;
        for (int32_t i = valuearray.low(); i <= valuearray.high(); ++i)
            texts.push_back(valuearray.at(i).toText());
        TAutoVariant result = TAutoVariant::array(valuearray.low(), valuearray.high());
        KeyLookup lookup = keyLookup(texts, false);
        TVmObject* obj = theModel ? theModel->findObjectFromKeyFieldsNoCreate(lookup) : nullptr;
        ErrMsg = lookup.errMsg;
        if (!obj) {
            valid = false;
            errormessage = "Object not found";
            return false;
        }
        for (int i = 0; i < fieldlist->Count(); ++i)
            result.set(valuearray.low() + i, fieldValue(*obj, i));
        values = result;
    } catch (const std::exception& e) {
        valid = false;
        errormessage = e.what();
    }
    return valid;
}

void TCustomInterfaceData::pasteList(PasteList& p) const {
    for (int i = 0; i < fieldlist->Count(); ++i)
        p.fields.addfield(fieldlist->item(i)->TheField, fieldlist->item(i)->busloc);
    p.order = auxPasteOrder(*objecttype, p.fields, KeyType);
}

KeyLookup TCustomInterfaceData::keyLookup(std::vector<std::string>& texts,
                                          bool createIfNotFound) const {
    KeyLookup lookup;
    lookup.keyFields = keyfields;
    lookup.values = &texts;
    lookup.keyCount = keycount;
    lookup.keyType = KeyType;
    lookup.objectType = objecttype;
    lookup.extraKeys = &ExtraKeys;
    lookup.requiredFieldsNotKeys = &RequiredFieldsNotKeys;
    lookup.createIfNotFound =
        createIfNotFound ? TCreateIfNotFoundOption::cinfAlways : TCreateIfNotFoundOption::cinfNever;
    return lookup;
}

std::string TCustomInterfaceData::paste(TVmObject& obj, const PasteList& p,
                                        const std::vector<std::string>& texts) {
    std::vector<std::string> refusals;
    {
        PutDataMessagesOff quiet;
        auxPasteData(obj, p.fields, texts, theModel->GetAuthorityLevel(), true,
                     p.order ? &*p.order : nullptr, &refusals);
    }
    ++numrecords;
    return joinRefusals(refusals);
}

bool TCustomInterfaceData::DoDataChange(bool createIfNotFound) {
    if (!resolveType(false) || !ParseFieldArray(true)) return false;
    try {
        PasteList p;
        pasteList(p);
        if (p.fields.Count() != valuearray.count()) {
            errormessage = "Number of fields and number of values given are not equal";
            return valid;
        }
        std::vector<std::string> texts;
        for (int32_t i = valuearray.low(); i <= valuearray.high(); ++i)
            texts.push_back(valuearray.at(i).toText());
        KeyLookup lookup = keyLookup(texts, createIfNotFound);
        TVmObject* obj = theModel ? theModel->findObjectFromKeyFields(lookup) : nullptr;
        errormessage = lookup.errMsg;
        if (!obj) {
            valid = false;
            if (errormessage.empty()) errormessage = "Object not found";
            return false;
        }
        // A value the object refused is the client's error text.
        errormessage = paste(*obj, p, texts);
    } catch (const std::exception& e) {
        valid = false;
        errormessage = e.what();
    }
    return valid;
}

bool TCustomInterfaceData::DoDataChangeRect(bool createIfNotFound) {
    if (!resolveType(false) || !ParseFieldArray(true)) return false;
    try {
        PasteList p;
        pasteList(p);
        if (valuearray.dimensions() != 2 || p.fields.Count() != valuearray.count(2)) {
            errormessage = "Number of fields and number of values given are not equal";
            return valid;
        }
        for (int32_t row = valuearray.low(1); row <= valuearray.high(1); ++row) {
            std::vector<std::string> texts;
            for (int32_t col = valuearray.low(2); col <= valuearray.high(2); ++col)
                texts.push_back(valuearray.at(row, col).toText());
            KeyLookup lookup = keyLookup(texts, createIfNotFound);
            TVmObject* obj = theModel ? theModel->findObjectFromKeyFields(lookup) : nullptr;
            ErrMsg = lookup.errMsg;
            if (!obj) {
                valid = false;
                errormessage += "Object " + std::to_string(row) + " not found.\r\n";
                break;
            }
            const std::string refused = paste(*obj, p, texts);
            if (!refused.empty())
                errormessage += "Object " + std::to_string(row) + ": " + refused + "\r\n";
        }
    } catch (const std::exception& e) {
        valid = false;
        errormessage = e.what();
    }
    return valid;
}

std::optional<std::vector<TVmObject*>> TCustomInterfaceData::filterObjects(
    const std::string& filterName, int32_t& low) {
    if (!resolveType(false) || !ParseFieldArray(false)) return std::nullopt;
    low = fieldarray.isArray() ? fieldarray.low() : 0;
    AddToMessageLog(logText("VmS_Log_Gettingparametersformultipleelements"));
    AddToMessageLog(logText("VmS_Log_NumberofFields") + std::to_string(fieldlist->Count()));
    logBounds(low, fieldlist->Count());
    std::vector<TVmObject*> objects;
    if (!listObjects(filterName, objects)) return std::nullopt;
    if (objects.empty()) {
        errormessage =
            "No data returned for type " + objecttype->objectName() + " and filter " + filterName;
    } else {
        AddToMessageLog(logText("VmS_Log_Numberofobjects") + std::to_string(objects.size()));
        logBounds(low, static_cast<int32_t>(objects.size()));
    }
    return objects;
}

bool TCustomInterfaceData::GetDataMultiple(const std::string& filterName, TAutoVariant& values) {
    int32_t L = 0;
    const auto objects = filterObjects(filterName, L);
    if (!objects || objects->empty()) return false;
    const int32_t F = fieldlist->Count(), N = static_cast<int32_t>(objects->size());
    TAutoVariant outer = TAutoVariant::array(L, L + F - 1);
    for (int32_t f = 0; f < F; ++f) {
        TAutoVariant inner = TAutoVariant::array(L, L + N - 1);
        for (int32_t o = 0; o < N; ++o)
            inner.set(L + o, fieldValue(*(*objects)[static_cast<std::size_t>(o)], f));
        outer.set(L + f, inner);
    }
    values = outer;
    return true;
}

bool TCustomInterfaceData::GetDataMultipleFlat(const std::string& filterName,
                                               TAutoVariant& values) {
    int32_t L = 0;
    const auto objects = filterObjects(filterName, L);
    if (!objects || objects->empty()) return false;
    const int32_t F = fieldlist->Count(), N = static_cast<int32_t>(objects->size());
    TAutoVariant flat = TAutoVariant::array(L, L + F * N + 2);
    flat.set(L, TAutoVariant(std::string()));
    flat.set(L + 1, TAutoVariant(std::to_string(N)));
    flat.set(L + 2, TAutoVariant(std::to_string(F)));
    for (int32_t o = 0; o < N; ++o)
        for (int32_t f = 0; f < F; ++f)
            flat.set(L + 3 + o * F + f, fieldValue(*(*objects)[static_cast<std::size_t>(o)], f));
    values = flat;
    return true;
}

bool TCustomInterfaceData::GetDataMultipleRect(const std::string& filterName,
                                               TAutoVariant& values) {
    int32_t L = 0;
    const auto objects = filterObjects(filterName, L);
    if (!objects) return false;
    // An empty list still answers an array, one without rows.
    const int32_t F = fieldlist->Count(), N = static_cast<int32_t>(objects->size());
    TAutoVariant rect =
        TAutoVariant::array2(L, L + N - 1, L, L + F - 1, TAutoVariant::ElementType::String);
    for (int32_t o = 0; o < N; ++o)
        for (int32_t f = 0; f < F; ++f)
            rect.set(L + o, L + f,
                     TAutoVariant(fieldText(*(*objects)[static_cast<std::size_t>(o)], f)));
    values = rect;
    return N > 0;
}

void TCustomInterfaceData::getListOfDevices(const std::string& filterName, TAutoVariant& objList,
                                            bool returnAsVariantStrings) {
    if (!resolveType(false)) return;
    fieldlist = std::make_unique<TSGFieldList>();
    KeyFieldSet keys = objecttype->getKeyFields();
    for (int k = 0; k < keys.count; ++k)
        fieldlist->addfield(keys.items[static_cast<std::size_t>(k)].TheField,
                            keys.items[static_cast<std::size_t>(k)].busloc);
    for (const TSGFieldTypeRec& r : objecttype->getExtraKeyFields())
        fieldlist->addfield(r.TheField, r.busloc);
    const int32_t F = fieldlist->Count();
    objList = TAutoVariant::array(0, F - 1);
    std::vector<TVmObject*> objects;
    if (!listObjects(filterName, objects) || objects.empty()) return;
    const int32_t N = static_cast<int32_t>(objects.size());
    for (int32_t k = 0; k < F; ++k) {
        TAutoVariant::ElementType type = TAutoVariant::ElementType::Variant;
        if (!returnAsVariantStrings) {
            const TSGFieldTypeBusLoc* e = fieldlist->item(k);
            switch (variableType(objecttype, static_cast<uint16_t>(e->TheField), e->busloc)) {
                case TSGFieldTypeType::SGFieldTypeSingle:
                case TSGFieldTypeType::sgFieldTypeVector:
                    type = TAutoVariant::ElementType::Single;
                    break;
                case TSGFieldTypeType::SGFieldTypeInteger:
                    type = TAutoVariant::ElementType::Int32;
                    break;
                case TSGFieldTypeType::SGFieldTypeString:
                case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
                    type = TAutoVariant::ElementType::String;
                    break;
                default:
                    break;
            }
        }
        TAutoVariant column = TAutoVariant::array(0, N - 1, type);
        for (int32_t o = 0; o < N; ++o)
            column.set(o, TAutoVariant(
                              textutil::trim(fieldText(*objects[static_cast<std::size_t>(o)], k))));
        objList.set(k, column);
    }
}

int32_t TCustomInterfaceData::doGetMaxBusLoc(const std::string& variableName) {
    if (!resolveType(false)) return -1;
    uint16_t field = 0;
    int32_t loc = 0, width = -1, decimals = -1;
    if (!FindFieldByVariableName(objecttype, variableName, field, loc, width, decimals, false,
                                 nullptr))
        return -1;
    int32_t maxLoc = 0;
    std::string caption = objecttype->SGGetFieldAvail(field, 0, maxLoc, theModel);
    return !caption.empty() || maxLoc > 0 ? maxLoc : -1;
}

namespace {

// 1-based position of a field among keys, an extra key counting after them;
// 0 when it is neither.
int keyPosition(const KeyFieldSet& keys, const std::vector<TSGFieldTypeRec>& extra, uint16_t field,
                int32_t loc) {
    for (int k = 0; k < keys.count; ++k)
        if ((keys.items[static_cast<std::size_t>(k)].TheField & 0xFFFF) == field &&
            keys.items[static_cast<std::size_t>(k)].busloc == loc)
            return k + 1;
    for (std::size_t k = 0; k < extra.size(); ++k)
        if ((extra[k].TheField & 0xFFFF) == field && extra[k].busloc == loc)
            return static_cast<int>(k) + keys.count + 1;
    return 0;
}

std::string kindText(TSGFieldTypeType t) {
    switch (t) {
        case TSGFieldTypeType::SGFieldTypeSingle:
        case TSGFieldTypeType::sgFieldTypeVector:
            return "Real";
        case TSGFieldTypeType::SGFieldTypeInteger:
            return "Integer";
        case TSGFieldTypeType::SGFieldTypeString:
        case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
            return "String";
        default:
            return std::string();
    }
}

}  // namespace

TAutoVariant TCustomInterfaceData::doGetFieldList(TAutoVariant::ElementType elementType) {
    if (!resolveType(false)) throw Exception(errormessage);
    const ClassInfo& cls = *objecttype;
    AddToMessageLog(logText("VmS_Log_StartingGetFieldList"));
    TSGFieldList all;
    addAllFields(cls, all, nullptr);
    all.Sort();
    AddToMessageLog(logText("VmS_Log_CreatedFieldList"));
    const KeyFieldSet primary = cls.getKeyFields();
    const KeyFieldSet secondary = cls.getKeyFieldsSecondary();
    const std::vector<TSGFieldTypeRec> extra = cls.getExtraKeyFields();
    const std::vector<TSGFieldTypeRec> required = cls.RequiredFieldsThatAreNotKeys();
    const int32_t n = all.Count();
    AddToMessageLog(logText("VmS_Log_CreatingOutputarray") + std::to_string(n - 1) + "]");
    TAutoVariant table = TAutoVariant::array2(0, n - 1, 0, 4, elementType);
    for (int32_t r = 0; r < n; ++r) {
        const TSGFieldTypeBusLoc* e = all.item(r);
        auto field = static_cast<uint16_t>(e->TheField);
        const int32_t loc = e->busloc;
        const int p = keyPosition(primary, extra, field, loc);
        const int sec = keyPosition(secondary, extra, field, loc);
        std::string mark;
        if (p > 0 || sec > 0) {
            mark = "*";
            if (p > 0) mark += std::to_string(p);
            if (sec > 0) mark += static_cast<char>(64 + sec);
            mark += "*";
        } else {
            for (const TSGFieldTypeRec& q : required)
                if ((q.TheField & 0xFFFF) == field && q.busloc == loc) mark = "**";
        }
        std::string name = FieldNameTable::VariableName(field);
        if (loc > 0) name += ":" + std::to_string(loc);
        std::string variable;
        if (!GetVmVariableNameManager().TryGetVariableName(&cls, TSGFieldTypeRec{field, loc},
                                                           variable))
            variable.clear();
        const std::string kind = kindText(variableType(&cls, field, loc));
        const std::string description = cls.sgGetFieldDescription(field, loc);
        table.set(r, 0, TAutoVariant(mark));
        table.set(r, 1, TAutoVariant(name));
        table.set(r, 2, TAutoVariant(kind));
        table.set(r, 3, TAutoVariant(description));
        table.set(r, 4, TAutoVariant(variable));
        AddToMessageLog(mark + "," + name + "," + kind + "," + description);
    }
    AddToMessageLog(logText("VmS_Log_FinishedGetFieldList"));
    return table;
}

void TCustomInterfaceData::doGetSpecificFieldList(TAutoVariant& values) {
    if (!resolveType(false)) return;
    if (!ParseFieldArray(false)) {
        errormessage = "Unable to parse field list";
        return;
    }
    TSGFieldList fields;
    for (int i = 0; i < fieldlist->Count(); ++i)
        if ((fieldlist->item(i)->TheField & 0xFFFF) != 0)
            fields.addfield(fieldlist->item(i)->TheField, fieldlist->item(i)->busloc);
    if (fields.Count() == 0) {
        errormessage = "No fields have been specified";
        return;
    }
    const ClassInfo& cls = *objecttype;
    TAutoVariant table =
        TAutoVariant::array2(0, fields.Count() - 1, 0, 3, TAutoVariant::ElementType::String);
    for (int32_t r = 0; r < fields.Count(); ++r) {
        auto field = static_cast<uint16_t>(fields.item(r)->TheField);
        const int32_t loc = fields.item(r)->busloc;
        int32_t maxLoc = 0;
        table.set(r, 0, TAutoVariant(GetVariableNameForClass(&cls, field, loc)));
        table.set(r, 1, TAutoVariant(cls.SGGetFieldAvail(field, loc, maxLoc, theModel)));
        table.set(r, 2, TAutoVariant(cls.SGGetColHeader(field, loc, theModel)));
        table.set(r, 3, TAutoVariant(cls.sgGetFieldDescription(field, loc)));
    }
    values = table;
}

bool TCustomInterfaceData::outputObjects(const std::string& filterName,
                                         const TAutoVariant& fieldList,
                                         std::vector<TVmObject*>& objects,
                                         const TSGFieldList*& fields) {
    fields = nullptr;
    if (!resolveType(true)) return false;
    if (!listObjects(filterName, objects) || objects.empty()) return false;
    if (!isEmptyParam(fieldList)) {
        fieldarray = fieldList;
        if (!ParseFieldArray(false)) return false;
        fields = fieldlist.get();
    }
    return true;
}

void TCustomInterfaceData::doWriteAuxFile(const std::string& fileName,
                                          const std::string& filterName,
                                          const TAutoVariant& fieldList, bool append) {
    std::vector<TVmObject*> objects;
    const TSGFieldList* fields = nullptr;
    if (!outputObjects(filterName, fieldList, objects, fields)) return;
    TAuxOutputFile out;
    std::string path = ResolveScriptPath(fileName);
    if (append)
        out.append(path);
    else
        out.rewrite(path);
    std::vector<const ClassInfo*> sub = objecttype->SubObjectClasses();
    TCustomAuxFileData::writeToFile(out, theModel, objecttype, fields, &objects, &sub, 6, 3, false,
                                    errormessage, false);
    out.close();
}

void TCustomInterfaceData::doSendToExcel(const std::string& filterName,
                                         const TAutoVariant& fieldList) {
    std::vector<TVmObject*> objects;
    const TSGFieldList* fields = nullptr;
    if (!outputObjects(filterName, fieldList, objects, fields)) return;
    // The objects and fields are resolved; the spreadsheet writer itself is
    // not part of this program yet.
    errormessage = "Writing to a spreadsheet is not available in this program yet.";
}

}  // namespace kx
