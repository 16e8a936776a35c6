#pragma once
// The scaling options: how loads and generation are scaled (constant power
// factor, generator limits, area control error, which devices take part,
// merit order, injection-group starting point). One set per program.
#include "objects/options/AppOptions.hpp"

namespace kx {

struct TScaleDefaults {
    bool VaryLoadConstantPF = false;
    bool EnforceGenMWLimits = false;
    bool EnforceACE = false;
    bool IncludeOutOfServiceLoads = false;
    bool OnlyAGCableGeneration = false;
    bool MeritOrder = false;
    TIGEconMeritOrderType EconomicMeritOrder = TIGEconMeritOrderType::igemotNo;
    uint8_t InjectionGroupScaleStartingPoint = 0;  // 0 present, 1 zero
    bool InjectionGroupLoadModeledMW = false;
    bool InjectionGroupUseAGCFlagForScaleOnly = false;
};

TScaleDefaults& ScaleDefaults();
const TScaleDefaults& ScaleFactorySettings();

class TScaleOptions : public TApplicationOptions {
    KX_VM_CLASS(TScaleOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

void registerScaleOptions(Registry& r);

// The texts of the economic merit order: "NO", "YES", "MERITCLOSE".
const char* econMeritOrderText(TIGEconMeritOrderType t);

}  // namespace kx
