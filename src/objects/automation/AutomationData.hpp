#pragma once
// The data access behind the automation object's parameter and list
// methods: one instance serves one object type (named by its external name)
// and one field list (an array of variable names). It finds objects by the
// values of their identifying fields, reads fields as texts into arrays,
// writes field values into one object or one object per row (creating them
// when asked), lists the identifying fields of the objects of a filter and
// writes those objects to an auxiliary file. Failures are left in
// `errormessage`.
#include <optional>
#include <string>
#include <vector>

#include "objects/automation/AutomationVariant.hpp"
#include "objects/auxfile/AuxDataCustom.hpp"
#include "objects/base/DataModel.hpp"

namespace kx {

class TCustomInterfaceData : public TBasicDataCustom {
    KX_VM_CLASS(TCustomInterfaceData)
  public:
    TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType);
    TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType,
                         TAutoVariant fieldArray);
    TCustomInterfaceData(TVmGenericDataModel* model, const std::string& objType,
                         TAutoVariant fieldArray, TAutoVariant valueArray);

    std::string TheObjTypeString;
    TAutoVariant fieldarray;
    TAutoVariant valuearray;

    bool DoDataChange(bool createIfNotFound);
    bool DoDataChangeRect(bool createIfNotFound);
    bool GetData(TAutoVariant& values);
    bool GetDataMultiple(const std::string& filterName, TAutoVariant& values);
    bool GetDataMultipleFlat(const std::string& filterName, TAutoVariant& values);
    bool GetDataMultipleRect(const std::string& filterName, TAutoVariant& values);
    void getListOfDevices(const std::string& filterName, TAutoVariant& objList,
                          bool returnAsVariantStrings);
    int32_t doGetMaxBusLoc(const std::string& variableName);
    // Every field of the type, sorted: a table [0..fields-1, 0..4] of key
    // mark, field name, value kind, description and variable name, its
    // elements of the given type. Raises kx::Exception when the type is not
    // recognised.
    TAutoVariant doGetFieldList(TAutoVariant::ElementType elementType);
    // The listed fields: a string table [0..fields-1, 0..3] of variable name,
    // caption, column heading and description; `values` is left alone and
    // `errormessage` set when there is nothing to describe.
    void doGetSpecificFieldList(TAutoVariant& values);
    // Raises EInOutError when the file cannot be opened or written.
    void doWriteAuxFile(const std::string& fileName, const std::string& filterName,
                        const TAutoVariant& fieldList, bool append);

    // Resolves the type, the filter and the field list of a spreadsheet;
    // with objects to send, `errormessage` says that writing spreadsheets
    // is not available.
    void doSendToExcel(const std::string& filterName, const TAutoVariant& fieldList);

    // True for the value of a parameter the caller left out.
    static bool isEmptyParam(const TAutoVariant& v) { return v.isOmitted(); }

  private:
    bool resolveType(bool shortMessage);
    // Builds the field list; the strict form also decides the identifying
    // fields.
    bool ParseFieldArray(bool strict);
    // The objects of a filter, or none with the message set.
    bool listObjects(const std::string& filterName, std::vector<TVmObject*>& objects);
    // The objects and fields of a file or spreadsheet output (no fields: the
    // writer's default set); false when there is nothing to write or the
    // type, the filter or the field list fails.
    bool outputObjects(const std::string& filterName, const TAutoVariant& fieldList,
                       std::vector<TVmObject*>& objects, const TSGFieldList*& fields);
    std::string fieldText(const TVmObject& obj, int index) const;
    // The field text, or Null for a blank number.
    TAutoVariant fieldValue(const TVmObject& obj, int index) const;
    // The log line of the bounds [low..low + count - 1].
    void logBounds(int32_t low, int32_t count) const;
    // The start of the filter reads: type, field list (open form) and the
    // listed objects, logged with their bounds; `low` is the low bound of
    // the field array. None when any of it fails; an empty list sets the
    // no-data message.
    std::optional<std::vector<TVmObject*>> filterObjects(const std::string& filterName,
                                                         int32_t& low);
    // The fields to paste (type and location) and the order of pasting.
    struct PasteList {
        TSGFieldList fields;
        std::optional<std::vector<int32_t>> order;
    };
    void pasteList(PasteList& p) const;
    // The lookup of the object that the texts identify.
    KeyLookup keyLookup(std::vector<std::string>& texts, bool createIfNotFound) const;
    // Writes the texts into the object without message boxes; the refusals,
    // one a line.
    std::string paste(TVmObject& obj, const PasteList& p, const std::vector<std::string>& texts);
};

}  // namespace kx
