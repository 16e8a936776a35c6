#pragma once
// The process-wide option records of the option module: the current values
// of the solution and environment options (zero-filled at program start,
// filled from the factory values by the option sets).
#include <cstdint>

namespace kx {

struct TSimSolutionDefaults {
    float PerUnitBase = 0.0f;
};

struct TSimEnvironmentDefaults {
    uint8_t UnitsForDisplay = 0;
};

TSimSolutionDefaults& SimSolutionDefaults();
TSimEnvironmentDefaults& SimEnvironmentDefaults();

}  // namespace kx
