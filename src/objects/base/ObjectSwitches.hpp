#pragma once
// The process-wide switches and values of the object base. They are plain
// variables used from the main thread; the case-information options and
// the bulk writers set them.
#include <cstdint>

namespace kx {

struct ObjectSwitches {
    // Field writes may show message boxes; bulk writers turn it off for
    // their loop and on again afterwards (on is the resting state).
    bool PutDataShowMessages = false;
    // Field-availability answers include every field; off while the field
    // lists of choosers are built.
    bool SGShowAllAvailableFields = true;
    // Registered variable names are preferred for every class.
    bool UseNewVariableNames = false;
    // Locations of special fields are written by their names.
    bool UseDefinedNamesInVariableNames = false;
    // Objects are filtered by their data maintainers.
    bool UseDataMaintainerFiltering = false;
    // Comparison texts show present and base joined by "|".
    bool DifferenceShowBothPresentBase = false;
    // A base-case object whose present maintainer is missing passes the
    // data-maintainer display filter.
    bool BaseCaseMissingPresentPassesFilter = true;
    // The field-substitution table is applied by the field readers.
    bool FieldSubstitutionEnabled = false;
    // 0 primary keys, 1 secondary keys, 2 labels.
    uint8_t KeyIdentifierChoice = 0;
    // Field time mode and field time (a date-time as days).
    uint8_t fieldTimeMode = 0;
    double fieldTime = 0.0;
};

// The one set of switches of the process.
ObjectSwitches& objectSwitches();
// Puts every switch back to its value at unit start (the field time becomes
// the present date and time) and drops the field-substitution table.
void resetObjectSwitches();

uint8_t GetFieldTimeMode();
void SetFieldTimeMode(uint8_t mode);
double GetFieldTime();
void SetFieldTime(double time);

// Switches PutDataShowMessages off for the lifetime of the guard and on
// again afterwards, as bulk writers do.
class PutDataMessagesOff {
  public:
    PutDataMessagesOff() { objectSwitches().PutDataShowMessages = false; }
    ~PutDataMessagesOff() { objectSwitches().PutDataShowMessages = true; }
    PutDataMessagesOff(const PutDataMessagesOff&) = delete;
    PutDataMessagesOff& operator=(const PutDataMessagesOff&) = delete;
};

}  // namespace kx
