#pragma once
// The scaling options: how loads and generation are scaled (constant power
// factor, generator limits, area control error, which devices take part,
// merit order, injection-group starting point). One set per program.
#include "objects/AppOptions.hpp"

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

// Declares get<Name> and set<Name> of a record member; the setter stores any
// value and answers true.
#define KX_OPTION_ACCESSORS(Type, Name, Record) \
    static Type get##Name() {                   \
        return Record().Name;                   \
    }                                           \
    static bool set##Name(Type value) {         \
        Record().Name = value;                  \
        return true;                            \
    }

class TScaleOptions : public TApplicationOptions {
    KX_VM_CLASS(TScaleOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();

    KX_OPTION_ACCESSORS(bool, VaryLoadConstantPF, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, EnforceGenMWLimits, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, EnforceACE, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, IncludeOutOfServiceLoads, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, OnlyAGCableGeneration, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, MeritOrder, ScaleDefaults)
    KX_OPTION_ACCESSORS(TIGEconMeritOrderType, EconomicMeritOrder, ScaleDefaults)
    KX_OPTION_ACCESSORS(uint8_t, InjectionGroupScaleStartingPoint, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, InjectionGroupLoadModeledMW, ScaleDefaults)
    KX_OPTION_ACCESSORS(bool, InjectionGroupUseAGCFlagForScaleOnly, ScaleDefaults)
};

void registerScaleOptions(Registry& r);

// The texts of the economic merit order: "NO", "YES", "MERITCLOSE".
const char* econMeritOrderText(TIGEconMeritOrderType t);

}  // namespace kx
