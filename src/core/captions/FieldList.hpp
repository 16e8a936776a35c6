#pragma once
// Field numbers with locations: the record that names one field of an
// object (a grid column, an auxiliary-file field, a server variable), the
// item with display format, and the ordered owning list of such items.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// A field number with its location (0: no location). Field operations
// compare only the low 16 bits of the field number.
struct TSGFieldTypeRec {
    int32_t TheField = 0;
    int32_t busloc = 0;

    static TSGFieldTypeRec Create(int32_t TheField, int32_t busloc) { return {TheField, busloc}; }
    bool operator==(const TSGFieldTypeRec&) const = default;
};

// Up to three key fields of an object class.
using TSGFieldTypeRecArray = std::array<TSGFieldTypeRec, 3>;

// Display format value meaning "the field's default format".
inline constexpr int32_t kDefaultFieldFormat = -1000;

class TSGFieldTypeBusLoc {
  public:
    TSGFieldTypeBusLoc(int32_t TheField, int32_t busloc, int32_t digits = kDefaultFieldFormat,
                       int32_t rod = kDefaultFieldFormat)
        : TheField(TheField), busloc(busloc), digits(digits), rod(rod) {}

    int32_t TheField;
    int32_t busloc;
    int32_t digits;  // total display width
    int32_t rod;     // digits right of the decimal point
};

// Ordered list of TSGFieldTypeBusLoc, owning its items. The order is the
// column or output order; duplicates are allowed.
class TSGFieldList {
  public:
    TSGFieldList() = default;
    TSGFieldList(const TSGFieldList&) = delete;
    TSGFieldList& operator=(const TSGFieldList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Clear() { items_.clear(); }
    // Deletes (frees) the item at index; an index outside raises.
    void Delete(int32_t index);

    TSGFieldTypeBusLoc* addfield(int32_t TheField, int32_t busloc);
    TSGFieldTypeBusLoc* addfield(int32_t TheField, int32_t busloc, int32_t digits, int32_t rod);
    // Inserts at Index (0..Count); an index outside raises.
    TSGFieldTypeBusLoc* insertfield(int32_t Index, int32_t TheField, int32_t busloc);

    // The item at index; null when index > Count - 1; a negative index
    // raises kx::Exception ("List index out of bounds").
    TSGFieldTypeBusLoc* item(int32_t index) const;

    // Index of the first item with that field number (low 16 bits) and
    // location; -1 when none.
    int32_t findfield(int32_t TheField, int32_t busloc) const;
    // Index of the first item with that field number, whatever its location.
    int32_t findfieldAnyBusLoc(int32_t TheField) const;
    // Field number of the last item whose field's variable name equals name
    // (ASCII case ignored) and whose location is busloc; 0 when none.
    uint16_t findfield(std::string_view name, int32_t busloc) const;

    // The variable name of the item's field, followed by "__" and the
    // location when the location is not 0.
    std::string getAbbrev(int32_t index) const;

    // Deletes every item with that field number and location.
    void removeField(int32_t TheField, int32_t busloc);
    // Deletes every item with that field number.
    void RemoveFieldAnyBusLoc(int32_t TheField);
    // Clears this list and appends a copy of each item of the other list.
    void CopyListFrom(const TSGFieldList& CopyFromThisList);

    // Sorts by CompareFieldTypeBusLoc (stable).
    void Sort();

  private:
    std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> items_;
};

// Sort comparer of field list items: the variable names of the two fields,
// trimmed and upper-cased, in code-unit order; equal names by location.
int CompareFieldTypeBusLoc(const TSGFieldTypeBusLoc& a, const TSGFieldTypeBusLoc& b);

// The variable names of the global field table with their numbers, sorted
// ignoring letter case (see FieldNameTable::GetSortedFieldNames).
std::vector<std::pair<std::string, int32_t>> GetSortedFieldNames();

}  // namespace kx
