#include "objects/DisplayUnits.hpp"

#include "objects/SimAppRecords.hpp"

namespace kx {

namespace {
bool g_simAppInitialized = false;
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
    SetDisplayUnitOption(units);
}

}  // namespace kx
