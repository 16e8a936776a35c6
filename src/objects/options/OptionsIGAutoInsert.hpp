#pragma once
// The options of the automatic insertion of injection groups: which devices
// become participation points, how they are grouped, how participation
// factors are set and how the new groups are named. One set per program,
// read and written directly (no field of its own).
#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

struct TPPointsAutoInsertDefaults {
    int32_t PPointsAutoInsertDefaultGroupBy = 0;
    bool PPointsAutoInsertDefaultOnlySelected = false;
    float PPointsAutoInsertDefaultuseThePF = 0.0f;
    int16_t PPointsAutoInsertDefaultuseTheByCF = 0;
    int16_t PPointsAutoInsertDefaultuseThePFCF = 0;
    TPartPointType PPointsAutoInsertDefaultElemType = TPartPointType::ppntGen;
    int32_t PPointsAutoInsertDefaulttmpPFType = 0;
    bool PPointsAutoInsertDefaultUseFixedPF = false;
    TOptionText PPointsAutoInsertDefaultPrefix;
    int32_t PPointsAutoInsertDefaultStartAt = 0;
    int32_t PPointsAutoInsertDefaultIdentifyBy = 0;
    bool PPointsAutoInsertDefaultDeleteExisting = false;
    bool PPointsAutoInsertDefaultUsePrefixAsName = false;
    TOptionText PPointsAutoInsertDefaultFieldOrModelExpressionName;
};

TPPointsAutoInsertDefaults& PPointsAutoInsertDefaults();
const TPPointsAutoInsertDefaults& PPointsAutoInsertFactorySettings();

class TPPointsAutoInsertOptions : public TApplicationOptions {
    KX_VM_CLASS(TPPointsAutoInsertOptions)
  public:
    // The current values, read and written directly (no value has a rule).
    static TPPointsAutoInsertDefaults& values() { return PPointsAutoInsertDefaults(); }
    // Every factory value but the use-prefix-as-name switch.
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}
};

void registerIGAutoInsertOptions(Registry& r);

}  // namespace kx
