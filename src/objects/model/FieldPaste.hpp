#pragma once
// Pasting rows of values into objects, the lists of field captions that
// choosers show and the lookups of fields by caption, column header or
// variable name; the shared routines of the object base (caption searches,
// key-identifier choice, big-endian writers of the oneline viewer file).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TStream;

// --- Pasting (the row's values go through the field protocol) ---
bool PasteData(TVmObject& obj, const TSGFieldList& fields, const std::vector<std::string>& values,
               int32_t authorityLevel, bool comingFromExternal = false,
               const std::vector<int32_t>* permutation = nullptr);
// The paste order (priority fields first; none without priority fields),
// after clearing the identifying columns the key type would change.
std::optional<std::vector<int32_t>>
GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(const ClassInfo& cls,
                                                                         TSGFieldList& fields,
                                                                         TAuxDataKeyTypes keyType);
std::string CheckForSpecialStringBeforePutData(TVmObject& obj, const std::string& text,
                                               uint16_t field, int32_t loc);

// --- Field captions for choosers ---
struct CaptionEntry {
    std::string caption;
    TSGFieldTypeRec address;
    bool hasAddress = false;
};
// Locations listed for a field whose locations follow user data.
constexpr int32_t kFillAvailFieldListMaxBusLoc = 1000;
std::vector<CaptionEntry> FillAvailFieldList(const ClassInfo& cls,
                                             const std::vector<TSGFieldTypeType>& types,
                                             TVmGenericDataModel* dm, bool buildAddresses);
// The address whose caption equals the text (the last match wins).
bool FindFieldListValue(const ClassInfo& cls, const std::string& text, uint16_t& field,
                        int32_t& loc, TVmGenericDataModel* dm);
// The address whose column header equals the text.
bool SGFindSGFieldType(const ClassInfo& cls, const std::string& text, uint16_t& field, int32_t& loc,
                       TVmGenericDataModel* dm);
// Upper-cased column headers of every available address.
std::vector<CaptionEntry> sgBuildListOfValidFields(const ClassInfo& cls);
std::string ConvertFieldAvailToVariableName(const ClassInfo& cls, const std::string& caption,
                                            TVmGenericDataModel* dm);
std::string ConvertVariableNameToFieldAvail(const ClassInfo& cls, const std::string& name,
                                            TVmGenericDataModel* dm);
bool IsCommonlyUsedField(const ClassInfo& cls, uint16_t field, int32_t loc);
// -999 when nothing is found.
constexpr int32_t kCaptionNotFound = -999;
void FindFieldTypeAndLocationByCaption(const ClassInfo& cls, const std::string& text,
                                       TVmGenericDataModel* dm, int32_t& field, int32_t& loc);
// The same search, answering only the field or only the location.
int32_t FindFieldTypeByCaption(const ClassInfo& cls, const std::string& text,
                               TVmGenericDataModel* dm);
int32_t FindFieldLocationByCaption(const ClassInfo& cls, const std::string& text,
                                   TVmGenericDataModel* dm);
// The items of the caption choosers: every non-empty caption of every field
// and location, in field and location order, without repeats unless
// allowed.
std::vector<std::string> FieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                           TVmGenericDataModel* dm);
// "None", then the captions of the custom text fields (or of the custom
// real fields).
std::vector<std::string> CustomFieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                                 TVmGenericDataModel* dm, bool stringFields);
// The captions of the fields of the given types, sorted.
std::vector<std::string> AvailableFieldCaptionItems(const ClassInfo& cls, bool allowDuplicates,
                                                    const std::vector<TSGFieldTypeType>& types,
                                                    TVmGenericDataModel* dm);

// --- Metadata kind and key identifiers ---
TMetaType MetaTypeFromText(const std::string& text);
// The choices of the key-identifier dialog; labels only when allowed.
std::vector<std::string> KeyIdentifierChoices(bool allowLabel);
// Headless, the dialog keeps the present choice (reset to primary keys when
// labels are not allowed).
void ChooseKeyIdentifiers(bool allowLabel);

// --- Big-endian writers of the oneline viewer file ---
void WriteJavaByte(TStream& s, int32_t value);
void WriteJavaShort(TStream& s, int32_t value);
void WriteJavaInt(TStream& s, int32_t value);
void WriteJavaFloat(TStream& s, float value);
void WriteJavaString(TStream& s, const std::string& text);
float ReadJavaFloat(TStream& s);

}  // namespace kx
