#pragma once
// The auxiliary file format: the table of the file formats that the writer
// emits (block formats with braces and CSV tables), the kinds of block the
// reader processes, and the small enumerations shared by the reader, the
// writer and the script commands.
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

enum class TCustomAuxDataFormat : uint8_t {
    auxDEF,
    auxCSV,
    auxDEFSimpleHeader,
    CSVNormal,
    CSVNoHeader,
    CSVColHeader
};
inline constexpr int kAuxDataFormatCount = 6;

struct TCustomAuxDataFormatRecord {
    const char* _ID;       // format keyword
    char _DEL;             // value delimiter
    bool _AUXFILE;         // block format with braces
    bool _HEAD;            // a header is written
    const char* _DESC;     // file-dialog description
    const char* _EXT;      // file pattern
    const char* _EXTDISP;  // file pattern of display files
};

const TCustomAuxDataFormatRecord& auxDataFormatRecord(TCustomAuxDataFormat format);

// The format a keyword names: trimmed and upper-cased; "CSVAUX" is auxCSV,
// "DEFAUX" auxDEF, otherwise the first row whose keyword matches; auxDEF
// when none does.
TCustomAuxDataFormat AuxFileFormatFromKeyword(std::string_view keyword);

enum class TAuxFileSectionType : uint8_t { afstSCRIPT, afstDATA, afstOBJECT };

// A set of section kinds.
class TAuxFileSectionTypeSet {
  public:
    constexpr TAuxFileSectionTypeSet() = default;
    constexpr TAuxFileSectionTypeSet(std::initializer_list<TAuxFileSectionType> kinds) {
        for (TAuxFileSectionType k : kinds)
            bits_ = static_cast<uint8_t>(bits_ | bit(k));
    }
    static constexpr TAuxFileSectionTypeSet all() {
        return {TAuxFileSectionType::afstSCRIPT, TAuxFileSectionType::afstDATA,
                TAuxFileSectionType::afstOBJECT};
    }
    constexpr bool contains(TAuxFileSectionType k) const { return (bits_ & bit(k)) != 0; }

  private:
    static constexpr uint8_t bit(TAuxFileSectionType k) {
        return static_cast<uint8_t>(1u << static_cast<unsigned>(k));
    }
    uint8_t bits_ = 0;
};

// How an output file is opened.
enum class TCustomAuxFileMode : uint8_t { afmNEW, afmAPPEND, afmERROR, afmCANCEL };

// Field numbers that identify objects in files.
inline constexpr uint16_t kObjectIDField = 4065;
inline constexpr uint16_t kLabelField = 867;

}  // namespace kx
