#pragma once
// Shared pieces of the bus's field protocol, split over BusFieldNames.cpp
// (variable names, availability, headers, descriptions), BusFieldValues.cpp
// (values and texts) and BusFieldEntry.cpp (authority levels, writes,
// toggles, enabled state, the quick power-flow lines).
#include <cstdint>
#include <string>
#include <vector>

#include "case/Bus.hpp"
#include "objects/ClassInfo.hpp"

namespace kx {

class TVmGenericDataModel;

namespace busfield {

// One variable name of the bus class. `type` is 'S' (single), 'I'
// (integer) or 'T' (text); `storage` is 'c' custom, 'k' calculated, 'g'
// generic, 'b' generic Boolean or '-' none.
struct VarRow {
    const char* name;
    uint16_t field;
    int32_t loc;
    char type;
    const char* units;
    char storage;
    int precision;
};

// The bus's own variable names in the order of the registration list.
const std::vector<VarRow>& variableRows();
// The field numbers that the bus answers without registering a name.
const std::vector<uint16_t>& unnamedFields();
// Every field number the bus answers (named and unnamed), ascending.
const std::vector<uint16_t>& allFields();

inline const TBus& asBus(const TVmObject& o) {
    return static_cast<const TBus&>(o);
}
inline TBus& asBus(TVmObject& o) {
    return static_cast<TBus&>(o);
}

// The system MVA base in display units (the bus's case, else the
// process-wide base).
double mvaBase(const TBus& b);
// The DC power-flow mode of the solution options.
bool dcMode();

std::string trimmed(const std::string& s);
std::string upperTrimmed(const std::string& s);

// Degrees, minutes and seconds ("dd:mm:ss.s N"); empty beyond 90 (180).
std::string coordinateToDMSText(double v, bool latitude, int32_t width, int32_t decimals);
// A plain number, or "d:m:sH" with H the hemisphere letter; false for
// anything else (value unchanged).
bool textToCoordinate(const std::string& text, bool latitude, double& value);
std::string utmLatitudeBandLetter(double latitude);
std::string utmZoneNumber(double longitude);

// Declares the naming side (registration, availability, headers,
// descriptions, device kinds, pad widths, post-creation).
void declareNames(ClassInfo& c);
// Declares the value side (numbers and texts).
void declareValues(ClassInfo& c);
// Declares entry (levels, writes, blanks, toggles, enabled state).
void declareEntry(ClassInfo& c);

}  // namespace busfield
}  // namespace kx
