#pragma once
// Settings of the island generation balance and where they come from: the
// solution options, or the options of the analysis tool that runs the power
// flow (PV curves), handed in by a provider the tool layer installs.
#include <array>
#include <functional>

#include "core/text/GlobalEnums.hpp"

namespace kx {

struct TIslandAGCSettings {
    bool EnforceAGC = false;
    bool EnforceGenLimits = false;
    bool EnforcePosLoad = false;
    bool MeritOrder = false;
    TIGEconMeritOrderType EconomicMeritOrder = TIGEconMeritOrderType::igemotNo;
    float pfQMult = 1.0f;
    // -1: every load keeps its own power factor; 0: Mvar left alone.
    float LoadPowerFactor = 0.0f;
    TPVCZIPFactorType ZIPType = TPVCZIPFactorType::pvcZIPConstantPower;
    // Seller then buyer fractions: MW s, i, z and Mvar s, i, z.
    std::array<float, 12> ZIP{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
};

// Fills the settings of a PV-curve tool run (vmaPVC, vmaCTGPVC); answers
// false when the tool has none. Reads the PV-curve options unless another
// provider is installed.
using IslandAGCToolOptionsProvider = std::function<bool(TVmAppType, TIslandAGCSettings&)>;
void SetIslandAGCToolOptionsProvider(IslandAGCToolOptionsProvider provider);

// The settings of a run by `theApp`: the PV tool's when it provides them,
// else the solution options (merit order from the transfer tool's choice
// being off while that tool has no options here).
TIslandAGCSettings IslandAGCSettingsFor(TVmAppType theApp);

}  // namespace kx
