#pragma once
// Enumerations and small value types shared by the object base, the data
// models and every class that joins the field protocol.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/captions/FieldList.hpp"
#include "core/text/GlobalEnums.hpp"

namespace kx {

class ClassInfo;
class TVmObject;
class TVmGenericDataModel;

// The value type of a field.
enum class TSGFieldTypeType : uint8_t {
    SGFieldTypeSingle,
    SGFieldTypeInteger,
    SGFieldTypeString,
    SGFieldTypeSingleComplexMag,
    sgFieldTypeVector,
    sgFieldTypeUseDefault
};

// A class reference: the descriptor of an object class.
using TVmObjectClass = const ClassInfo*;

enum class TDataMaintainerSupport : uint8_t { dmsupNo, dmsupYes, dmsupYesClassAlwaysInherit };

enum class TSubObjectClassKind : uint8_t {
    socRequired,
    socOptional,
    socPromptUser,
    socRequiredSeparateList
};

enum class TGeoProjectionType : uint8_t {
    gpt_SimpleConic,
    gpt_AlbersConic,
    gpt_Mercator,
    gpt_None,
    gpt_AlaskaAlbersConic,
    gpt_WebMercator,
    gpt_MercatorEllipsoid
};

// How a field's base-case value is stored.
enum class TBCFieldStorage : uint8_t {
    bcfsNone,
    bcfsCustom,
    bcfsCalculated,
    bcfsGeneric,
    bcfsGenericBoolean
};

// Kinds of metadata kept per field of an object.
enum class TMetaType : uint8_t {
    mtNone,
    mtPointName,
    mtQuality,
    mtDataSource,
    mtPreviousValue,
    mtQualitySource
};
constexpr int kMetaTypeCount = 6;
// Display text of a metadata kind ("None", "Point Name", ...).
const char* metaTypeText(TMetaType t);

enum class TVectorReturnValue : uint8_t { vrvFull, vrvMin, vrvMax };

// How the objects of a block are filtered when listed or written.
enum class TAuxDataFilterMethod : uint8_t {
    auxdatafilterNONE,
    auxdatafilterSELECTED,
    auxdatafilterSTANDARD,
    auxdatafilterSTANDARDNoPreFilter
};

// Which identification the key values of a record hold.
enum class TAuxDataKeyTypes : uint8_t {
    adktPrimary,
    adktSecondary,
    adktLabel,
    adktNone,
    adktObjectID
};

// Whether a missing object is created while records are read.
enum class TCreateIfNotFoundOption : uint8_t { cinfNever, cinfAlways, cinfPromptUser };

// Why a change bracket is opened.
enum class TChangeType : uint8_t { ctDataLoad, ctPaste, ctLargeScaleChange };

// Field-enabled codes: 1 enabled, 2 enabled with an explanation, -1 (or 0)
// disabled with an explanation.
using TFieldEnabled = int8_t;

// Up to three key fields of a class; `count` of them are used.
struct KeyFieldSet {
    TSGFieldTypeRecArray items{};
    int count = 0;

    void add(uint16_t field, int32_t loc) {
        if (count < 3) items[count++] = TSGFieldTypeRec{field, loc};
    }
    bool contains(uint16_t field, int32_t loc) const {
        for (int i = 0; i < count; ++i)
            if ((items[i].TheField & 0xFFFF) == field && items[i].busloc == loc) return true;
        return false;
    }
};

// Authority levels used throughout the field protocol.
constexpr int32_t kLevelNever = -1;
constexpr int32_t kLevelExternal = 10;
constexpr int32_t kLevelEdit = 100;
constexpr int32_t kLevelRun = 1000;
constexpr int32_t kLevelAlways = 10000;

// The highest field number of the global field table.
constexpr int kMaxFieldNumber = 5092;

}  // namespace kx
