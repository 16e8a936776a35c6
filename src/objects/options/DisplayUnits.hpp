#pragma once
// Display units and unit placeholders: power shown in mega or kilo units
// (the environment option UnitsForDisplay) and the system per-unit base
// (the solution option PerUnitBase). Captions and messages carry the
// placeholders "ppp", "qqq", "sss" and "$$$", which ReplaceUnitPlaceholders
// of the caption lookups replaces.
#include <cstdint>
#include <string>

#include "core/captions/Captions.hpp"

namespace kx {

// True once the option unit's initialisation has finished.
bool SimAppOptionsInitialized();
void setSimAppOptionsInitialized();

float SystemMVABase();
double DisplayPowerUnitFactor();
double SystemMVABaseInDisplayUnits();
std::string DisplayUnitsMW();
std::string DisplayUnitsMvar();
std::string DisplayUnitsMVA();
// Sets UnitsForDisplay (unchecked; the option's checked setter is
// TSimEnvironmentOptions::setUnitsForDisplay).
void setUnitsForDisplay(uint8_t units);
// Makes the caption lookups read UnitsForDisplay of the environment record,
// the one place the option is kept: the field write, the setters, the resets
// and restored option values all change captions and values alike.
void connectDisplayUnitsToCaptions();

}  // namespace kx
