#pragma once
// The options of the automatic insertion of injection groups: which devices
// become participation points, how they are grouped, how participation
// factors are set and how the new groups are named. One set per program,
// read and written through its accessors only (no field of its own).
#include "objects/AppOptions.hpp"
#include "objects/OptionsText.hpp"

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
    // Every factory value but the use-prefix-as-name switch.
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}

#define KX_PP_ACCESSORS(Type, Name)                                          \
    static Type get##Name() {                                                \
        return PPointsAutoInsertDefaults().PPointsAutoInsertDefault##Name;   \
    }                                                                        \
    static bool set##Name(Type value) {                                      \
        PPointsAutoInsertDefaults().PPointsAutoInsertDefault##Name = value;  \
        return true;                                                         \
    }                                                                        \
    /* The dialog's form: nothing is refused, the error text is untouched */ \
    static bool set##Name(Type value, std::string& /*error*/) {              \
        return set##Name(value);                                             \
    }
    KX_PP_ACCESSORS(int32_t, GroupBy)
    KX_PP_ACCESSORS(bool, OnlySelected)
    KX_PP_ACCESSORS(float, useThePF)
    KX_PP_ACCESSORS(int16_t, useTheByCF)
    KX_PP_ACCESSORS(int16_t, useThePFCF)
    KX_PP_ACCESSORS(TPartPointType, ElemType)
    KX_PP_ACCESSORS(int32_t, tmpPFType)
    KX_PP_ACCESSORS(bool, UseFixedPF)
    KX_PP_ACCESSORS(int32_t, StartAt)
    KX_PP_ACCESSORS(int32_t, IdentifyBy)
    KX_PP_ACCESSORS(bool, DeleteExisting)
    KX_PP_ACCESSORS(bool, UsePrefixAsName)
#undef KX_PP_ACCESSORS
    static std::string getPrefix() {
        return PPointsAutoInsertDefaults().PPointsAutoInsertDefaultPrefix;
    }
    static bool setPrefix(const std::string& v) {
        PPointsAutoInsertDefaults().PPointsAutoInsertDefaultPrefix = v;
        return true;
    }
    static std::string getFieldOrModelExpressionName() {
        return PPointsAutoInsertDefaults().PPointsAutoInsertDefaultFieldOrModelExpressionName;
    }
    static bool setFieldOrModelExpressionName(const std::string& v) {
        PPointsAutoInsertDefaults().PPointsAutoInsertDefaultFieldOrModelExpressionName = v;
        return true;
    }
};

void registerIGAutoInsertOptions(Registry& r);

}  // namespace kx
