#pragma once
// The global field table: field number -> variable name, column caption,
// value kind and unit text. Field numbers run 0..5092; entry 0 is "None".
//
// The table starts with entry 0 only. The object layer fills it at start-up
// from its field declarations through FieldNameTable::Register (or
// RegisterFieldNames for a batch); the caption lookups and field lists read
// it. Variable names are unique when ASCII letter case is ignored: a
// registration that would break this raises.
//
// Registration is meant for start-up, before worker threads run; the table
// is nevertheless guarded, so readers on other threads stay safe.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// What kind of value a field holds.
enum class FieldValueKind : uint8_t { Unknown, Integer, Real, Text, Boolean, DateTime };

struct FieldNameEntry {
    std::string variableName;
    std::string caption;
    FieldValueKind kind = FieldValueKind::Unknown;
    std::string unit;
};

struct FieldRegistration {
    int32_t number;
    FieldNameEntry entry;
};

// Raised by a registration that the table cannot take.
class EFieldNameTable : public Exception {
  public:
    using Exception::Exception;
};

class FieldNameTable {
  public:
    static constexpr int32_t kMaxFieldNumber = 5092;
    static constexpr int32_t kFieldCount = kMaxFieldNumber + 1;

    // Registers (or completes) the entry of a field number.
    // - A number outside 1..kMaxFieldNumber raises EFieldNameTable (entry 0
    //   is fixed as "None").
    // - An empty variable name raises.
    // - A name that another number already holds (ASCII case ignored) raises
    //   "Duplicate variable name = " followed by the name.
    // - A number already registered under a different name raises; under the
    //   same name (exact spelling) the caption, kind and unit are replaced by
    //   the non-empty / known values given, so a later, fuller declaration may
    //   complete an earlier one.
    static void Register(int32_t number, const FieldNameEntry& entry);
    // Registers each entry in order; stops at the first that raises.
    static void RegisterFieldNames(std::span<const FieldRegistration> entries);

    // The variable names that the core library itself relies on (field
    // numbers 1, 2, 3, 3330, 3747, 5092). The object layer calls this once
    // at start-up, before or after its own registrations (same names are
    // accepted again).
    static void RegisterCoreFieldNames();

    // True when the number has an entry (0 always has one).
    static bool IsRegistered(int32_t number);
    // The entry of a number; an empty entry for an unregistered or out of
    // range number.
    static FieldNameEntry Entry(int32_t number);
    // The variable name of a number; empty when there is none.
    static std::string VariableName(int32_t number);
    static std::string Caption(int32_t number);
    // The field number whose variable name equals name ignoring ASCII letter
    // case (no trimming); -1 when none.
    static int32_t FindByName(std::string_view name);

    // The registered variable names of numbers 1..kMaxFieldNumber, each with
    // its field number, sorted ignoring ASCII letter case.
    static std::vector<std::pair<std::string, int32_t>> GetSortedFieldNames();

    // Number of registered entries, 0 included.
    static int32_t RegisteredCount();

    // Forgets every registration but entry 0 (for tests and re-initialisation).
    static void Reset();
};

}  // namespace kx
