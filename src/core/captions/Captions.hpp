#pragma once
// Lookup of translated captions and messages by key.
//
// Every lookup finds an entry of the process-wide caption list (loaded on
// first use, see CaptionFile.hpp) by two keys, matched without regard to
// ASCII case or surrounding blanks, takes the text of the selected language
// and replaces the unit placeholders "ppp", "qqq", "sss" and "$$$" in it.
// When the caption list has no text, the program's own English text
// answers: the built-in text of a log, message or dialog key the program
// shows, or for a field caption, header or description the field's caption
// in the global field table when it has one there, else the variable name
// itself, with the location kept ("Name:2"). Only a key the program has no
// text for (or an empty variable) answers a fall-back built from the keys
// as given ("LOG::" + unit + "_" + id and the like), so that a missing
// caption shows which key is missing. A text with inserted values is stored as
// pieces under keys ending ":1", ":2", ...; JoinCaptionPieces puts such a
// text together.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/captions/CaptionFile.hpp"
#include "core/captions/CaptionList.hpp"

namespace kx {

class ClassInfo;

// The built-in text of a key of the LOG, MSG or BMC list (matched by key
// alone, blanks around it and ASCII letter case ignored); none when the
// program has no text for it or for another list. A piece of a text with
// inserted values may be built in as the empty text.
std::optional<std::string_view> BuiltInCaptionText(TSGType list, std::string_view id);

// ---- display units and currency -------------------------------------------

// Replaces, in this order and case-sensitively, every "ppp" by "kW" when the
// display-unit option is 1 and by "MW" otherwise, every "qqq" by "kvar" or
// "Mvar", every "sss" by "kVA" or "MVA", then every "$$$" by the currency
// text.
std::string ReplaceUnitPlaceholders(std::string_view text);

// The environment option for display units: 1 shows power in kilowatt units,
// any other value in megawatt units (the default, 0). The option layer hands
// over where it keeps the option (SetDisplayUnitSource); from then on the
// captions read it there, so that captions and the values shown follow one
// setting whichever path changes it. Without a source the value set here
// is used.
int32_t GetDisplayUnitOption();
void SetDisplayUnitOption(int32_t option);
using DisplayUnitSource = int32_t (*)();
void SetDisplayUnitSource(DisplayUnitSource source);
// The currency text: the one set here, else the currency string of the
// process-wide format settings.
std::string GetCurrencyText();
void SetCurrencyText(std::string text);

// ---- object classes ----------------------------------------------------------

// The object layer tells the captions how to name an object class (its
// objectName: the class name less its first letter by default). Without a
// resolver, or for a null class, the type name is empty.
using ObjectNameResolver = std::string (*)(const ClassInfo* objectClass);
void SetObjectNameResolver(ObjectNameResolver resolver);
std::string ObjectNameOfClass(const ClassInfo* objectClass);

// ---- plain lookups -----------------------------------------------------------

std::string GetVARFieldCaption(std::string_view objectType, std::string_view variable);
std::string GetVARHeaderCaption(std::string_view objectType, std::string_view variable);
std::string GetVARDescriptionCaption(std::string_view objectType, std::string_view variable);
std::string GetDISFieldCaption(std::string_view objectType, std::string_view variable);
std::string GetDISHeaderCaption(std::string_view objectType, std::string_view variable);
std::string GetDISDescriptionCaption(std::string_view objectType, std::string_view variable);

// As above; without a text they answer the fall-back only when
// UseKeyFallback is true, else the empty text.
std::string GetVARFieldCaptionEx(std::string_view objectType, std::string_view variable,
                                 bool UseKeyFallback);
std::string GetVARHeaderCaptionEx(std::string_view objectType, std::string_view variable,
                                  bool UseKeyFallback);
std::string GetVARDescriptionCaptionEx(std::string_view objectType, std::string_view variable,
                                       bool UseKeyFallback);
std::string GetDISFieldCaptionEx(std::string_view objectType, std::string_view variable,
                                 bool UseKeyFallback);
std::string GetDISHeaderCaptionEx(std::string_view objectType, std::string_view variable,
                                  bool UseKeyFallback);
std::string GetDISDescriptionCaptionEx(std::string_view objectType, std::string_view variable,
                                       bool UseKeyFallback);

std::string GetLOGCaption(std::string_view unit, std::string_view id);
std::string GetMSGCaption(std::string_view unit, std::string_view id);
std::string GetPMICaption(std::string_view unit, std::string_view id);
std::string GetBMCCaption(std::string_view unit, std::string_view id);

std::string GetModelExplorerNodeCaption(std::string_view nodeKey);
std::string GetModelExplorerNodeTabCaption(std::string_view nodeKey);

// Display names of object types: the empty text when there is none (the
// caller then uses its own name); no placeholders are replaced.
std::string GetCaseObjectNamePretty(std::string_view objectTypeName);
std::string GetDisplayObjectNamePretty(std::string_view objectTypeName);
// Always the empty text.
std::string GetCaseObjectPathPretty(std::string_view objectTypeName);
std::string GetDisplayObjectPathPretty(std::string_view objectTypeName);

// The case-object text of ("PREFIX", object class name) followed by that of
// (secondary class name, object class name): Field texts for the advanced
// explanation, Header texts for the device explanation.
std::string GetSecondaryAdvancedFilterExplanation(std::string_view secondaryClassName,
                                                  std::string_view objectClassName);
std::string GetSecondaryDeviceFilterExplanation(std::string_view secondaryClassName,
                                                std::string_view objectClassName);

// ---- captions of object fields -------------------------------------------------

// Caption of a field of an object class: the variable name comes from the
// variable-name manager, else from the global field table (with ":" and the
// location appended for a non-zero location); a missing caption answers the
// "FLD::"/"HDR::"/"DSC::" (or "DFL::"/"DHD::"/"DDS::") fall-back.
std::string GetObjectFieldCaption(const ClassInfo* objectClass, int16_t field, int32_t location);
std::string GetObjectHeaderCaption(const ClassInfo* objectClass, int16_t field, int32_t location);
std::string GetObjectDescriptionCaption(const ClassInfo* objectClass, int16_t field,
                                        int32_t location);
std::string GetDisplayObjectFieldCaption(const ClassInfo* objectClass, int16_t field,
                                         int32_t location);
std::string GetDisplayObjectHeaderCaption(const ClassInfo* objectClass, int16_t field,
                                          int32_t location);
std::string GetDisplayObjectDescriptionCaption(const ClassInfo* objectClass, int16_t field,
                                               int32_t location);

// Which text of an entry a field-caption lookup reads.
enum class FieldCaptionKind : uint8_t { Field, Header, Description };

// The same for a class known by its type name; objectClass (may be null)
// is the key of the variable-name manager. Used where the caller knows its
// type name but has no class descriptor at hand.
std::string GetObjectFieldCaptionByName(std::string_view typeName, const ClassInfo* objectClass,
                                        int16_t field, int32_t location, FieldCaptionKind kind,
                                        bool displayObject = false);

// ---- texts with inserted values ----------------------------------------------

// Looks up the pieces key + ":1", key + ":2", ... of a log (or message)
// text and joins them around the values: piece 1, value 1, piece 2, ... A
// piece that has no caption answers its fall-back like any lookup.
std::string JoinLOGCaptionPieces(std::string_view unit, std::string_view key,
                                 std::initializer_list<std::string_view> values);
std::string JoinMSGCaptionPieces(std::string_view unit, std::string_view key,
                                 std::initializer_list<std::string_view> values);

}  // namespace kx
