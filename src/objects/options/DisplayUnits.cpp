#include "objects/options/DisplayUnits.hpp"

#include "objects/options/SimAppRecords.hpp"

namespace kx {

namespace {
bool g_simAppInitialized = false;

// Connected as soon as the option records exist in the program, so that no
// caption is ever shown with another unit than the values beside it.
[[maybe_unused]] const bool g_captionsConnected = (connectDisplayUnitsToCaptions(), true);
}

bool SimAppOptionsInitialized() {
    return g_simAppInitialized;
}
void setSimAppOptionsInitialized() {
    g_simAppInitialized = true;
}

float SystemMVABase() {
    return SimSolutionDefaults().PerUnitBase;
}

double DisplayPowerUnitFactor() {
    return SimEnvironmentDefaults().UnitsForDisplay == 1 ? 1000.0 : 1.0;
}

double SystemMVABaseInDisplayUnits() {
    return static_cast<double>(SystemMVABase()) * DisplayPowerUnitFactor();
}

std::string DisplayUnitsMW() {
    return SimEnvironmentDefaults().UnitsForDisplay == 1 ? "kW" : "MW";
}
std::string DisplayUnitsMvar() {
    return SimEnvironmentDefaults().UnitsForDisplay == 1 ? "kvar" : "Mvar";
}
std::string DisplayUnitsMVA() {
    return SimEnvironmentDefaults().UnitsForDisplay == 1 ? "kVA" : "MVA";
}

void setUnitsForDisplay(uint8_t units) {
    SimEnvironmentDefaults().UnitsForDisplay = units;
}

void connectDisplayUnitsToCaptions() {
    SetDisplayUnitSource([]() -> int32_t { return SimEnvironmentDefaults().UnitsForDisplay; });
}

}  // namespace kx
