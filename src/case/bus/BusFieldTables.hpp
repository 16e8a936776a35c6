#pragma once
// The bus's field rows, one row per (field, location), grouped by theme:
// BusFieldsIdentity.cpp (identity, kind, connections, voltage and the
// groups a bus belongs to), BusFieldsGeography.cpp, BusFieldsPower.cpp
// (load, generation, shunts, injections, remote regulation),
// BusFieldsLimits.cpp (voltage limits and contingency results) and
// BusFieldsResults.cpp (OPF, sensitivities, PV/QV, fault and GIC results,
// network matrices). BusFields.cpp installs them in that order, which is
// the order the variable names are registered in; rows with a generic
// base-case slot are registered after the others.
//
// The table's conventions: a field's row at its lowest location also
// answers the locations without a row of their own (a kOtherLocations row
// says otherwise); yes/no and keyword rows report no value (they are
// texts); a write or toggle a row takes marks the bus for the database; a
// disconnected bus has every field disabled; headers and descriptions
// come from the caption tables, and empty chooser texts, headers and
// descriptions are the element base class's. The global field-table rows
// are filled after the other case classes register, only where no other
// class took the number or the name.
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "case/bus/Bus.hpp"
#include "objects/base/FieldTable.hpp"

namespace kx::busfield {

using BusTable = FieldTable<TBus>;
using Row = FieldRow<TBus>;
using Num = std::optional<double>;

constexpr double kDeg = 180.0 / std::numbers::pi;
// Base-case storage of the bus's names.
constexpr TBCFieldStorage kCustom = TBCFieldStorage::bcfsCustom;
constexpr TBCFieldStorage kCalculated = TBCFieldStorage::bcfsCalculated;

// --- Row groups, in registration order ---
void identityRows(BusTable& t);
void geographyRows(BusTable& t);
void powerRows(BusTable& t);
void limitRows(BusTable& t);
void resultRows(BusTable& t);

// --- Shared accessors ---
// A member's value, a bus flag and its setter.
template <auto M>
Num member(const TBus& b, int32_t) {
    return static_cast<double>(b.*M);
}
template <bool (TBus::*Get)() const>
Num flag(const TBus& b, int32_t) {
    return (b.*Get)();
}
template <void (TBus::*Set)(bool)>
bool setFlag(TBus& b, int32_t, double v, std::string&) {
    (b.*Set)(v != 0);
    return true;
}
// No value (a result the case does not hold).
Num none(const TBus&, int32_t);
// A write taken without a change.
bool takeNothing(TBus&, int32_t, const std::string&, std::string&);
// Locations without a row of their own: no value, an empty text, writes
// taken without change, never entered.
Row& otherLocationsTakeNothing(BusTable& t, uint16_t field);
// Locations without a row of their own: no value, an empty text, writes
// refused.
Row& otherLocationsEmpty(BusTable& t, uint16_t field);
// Fields whose locations grow with the case: the chooser text (followed
// by `availTail`) and description of location 0 at every location, and
// the header of location 0 (else the element base class's header).
Row& location0Texts(Row& r, const char* availTail, bool ownHeader);
// Header and description of the element base class.
Row& parentHeaderAndDescription(Row& r);
// Enabled while the bus's voltage is monitored (in a limit group, not set
// to NO).
TFieldEnabled monitoredEnabled(const TBus& b, TOutputType, int32_t, std::string& why);

// The first letter of an entry, in upper case, after the spaces and tabs
// it starts with; kBlankEntry for a blank entry (fields entered by a first
// letter).
constexpr int kBlankEntry = -1;
int firstLetter(const std::string& text);
// A disconnected bus has every field disabled.
TFieldEnabled inService(const TBus& b, std::string& why);

// The system MVA base in display units (the bus's case, else the
// process-wide base).
double mvaBase(const TBus& b);
// The DC power-flow mode of the solution options.
bool dcMode();

// --- Coordinates ---
// Degrees, minutes and seconds ("dd:mm:ss.s N"); empty beyond 90 (180).
std::string coordinateToDMSText(double v, bool latitude, int32_t width, int32_t decimals);
// A plain number, or "d:m:sH" with H the hemisphere letter; false for
// anything else (value unchanged).
bool textToCoordinate(const std::string& text, bool latitude, double& value);
std::string utmLatitudeBandLetter(double latitude);
std::string utmZoneNumber(double longitude);

}  // namespace kx::busfield
