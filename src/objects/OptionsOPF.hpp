#pragma once
// The options of the linear-programming optimal power flow and its
// security-constrained variant. One set per program; every option is
// case-specific (reset when a case is opened with option reset).
#include <cstdint>
#include <string>
#include <type_traits>

#include "objects/AppOptions.hpp"

namespace kx {

// Every option in its stored order with its factory value. FREE options
// take any value; CHECKED options have a rule, and their setter takes the
// value as a double or a 64-bit integer (OPFSetterArg), so that a value
// outside the stored type's range is refused rather than wrapped.
//   FREE(type, name, factory)   CHECKED(type, name, factory)
#define KX_OPF_OPTIONS(FREE, CHECKED)                  \
    CHECKED(int32_t, ObjFunction, 0)                   \
    CHECKED(uint8_t, SolutionType, 1)                  \
    CHECKED(int32_t, MaxLPIterations, 9999)            \
    CHECKED(uint8_t, GenCostModel, 1)                  \
    CHECKED(int16_t, PtsPerCurve, 5)                   \
    CHECKED(float, MWPerSegment, 10.0f)                \
    FREE(bool, DisablePhaseShifter, false)             \
    FREE(bool, DisableGenMW, false)                    \
    FREE(bool, DisableLoadMW, true)                    \
    FREE(bool, DisableAreaTrans, false)                \
    FREE(bool, DisableDCLineMW, false)                 \
    FREE(bool, SaveLinearCurve, false)                 \
    FREE(bool, DisableLineEnforce, false)              \
    FREE(bool, DisableInterfaceEnforce, false)         \
    FREE(bool, DisableBusAngleEnforce, true)           \
    FREE(bool, EnforceMaxDFACTS, false)                \
    CHECKED(float, BusAngleMaxViolCost, 1000.0f)       \
    CHECKED(float, MaxDFACTSSlackCost, 1000.0f)        \
    CHECKED(int32_t, MaxDFACTSOPFNum, 1000)            \
    FREE(bool, DisableACE, false)                      \
    FREE(bool, DisableDFACTSControl, true)             \
    CHECKED(float, MinControlSense, 0.01f)             \
    CHECKED(float, MinPhaseShiftSense, 0.01f)          \
    CHECKED(float, PhaseShifterCost, 0.1f)             \
    CHECKED(float, DFACTSCost, 0.01f)                  \
    FREE(bool, CalculateBusReactiveLMP, true)          \
    FREE(uint8_t, PFUpdate, 0)                         \
    CHECKED(float, PFUpdateGenChange, 5.0f)            \
    CHECKED(float, LineCorrectTol, 2.0f)               \
    CHECKED(float, LineMVARelease, 75.0f)              \
    CHECKED(float, LineMaxViolCost, 1000.0f)           \
    CHECKED(float, XFRegPSMaxViolCost, 1000.0f)        \
    CHECKED(float, XFRegPSInRangeCost, 0.1f)           \
    FREE(bool, DisableXFRegPSEnforce, false)           \
    CHECKED(float, IntCorrectTol, 2.0f)                \
    CHECKED(float, IntMWRelease, 75.0f)                \
    CHECKED(float, IntMaxViolCost, 1000.0f)            \
    CHECKED(float, GenMinControlChangeCost, 2.0f)      \
    CHECKED(uint8_t, SCBaseCaseMethod, 0)              \
    FREE(bool, IncludeUnenforceCost, true)             \
    FREE(bool, AllowFastStartGenCommitment, true)      \
    FREE(bool, AllowFastStartGenDecommitment, true)    \
    CHECKED(int32_t, SCOPFMaxOuterLoopItr, 1)          \
    FREE(uint8_t, SCOPFOuterLoopType, 0)               \
    CHECKED(uint8_t, AreaInitPFControl, 1)             \
    CHECKED(uint8_t, AreaStandAlonePFControl, 1)       \
    CHECKED(uint8_t, SCOPFRadialLoad, 0)               \
    CHECKED(uint8_t, LPSolutionTrace, 0)               \
    FREE(bool, SCOPFUseMustInclude, true)              \
    FREE(bool, BranchUseMW, false)                     \
    FREE(bool, SaveTableauInVmB, true)                 \
    FREE(bool, UseLastTableau, true)                   \
    FREE(bool, ShowLMPComponents, false)               \
    CHECKED(int32_t, SCOPFMaxElementCTGViol, 12)       \
    FREE(bool, ValidSolutionOnMaxITR, false)           \
    CHECKED(float, GenFastStartTurnOnPercent, 2.0f)    \
    CHECKED(int32_t, DCPhaseShifterMaxLimitChange, 10) \
    CHECKED(int32_t, CyclingMinItr, 50)                \
    CHECKED(int32_t, CyclingRowMult, 10)               \
    FREE(bool, OPFIncludeReserveRequirements, false)   \
    FREE(bool, UseSameRRControlForUpDown, false)       \
    FREE(bool, IGOnlyOnline, true)

// The record of option values. A default-constructed record holds the
// factory values.
struct TOPFDefaults {
#define KX_OPF_MEMBER(Type, Name, Factory) Type Name = Factory;
    KX_OPF_OPTIONS(KX_OPF_MEMBER, KX_OPF_MEMBER)
#undef KX_OPF_MEMBER
};

// The argument of a checked setter: a double for a real option, a 64-bit
// integer for the others.
template <class T>
using OPFSetterArg = std::conditional_t<std::is_floating_point_v<T>, double, int64_t>;

// The current values (one record per program) and the factory values.
TOPFDefaults& OPFDefaults();
const TOPFDefaults& OPFFactorySettings();

class TOPFOptions : public TApplicationOptions {
    KX_VM_CLASS(TOPFOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();

    // Get<Name> for every option. Set<Name> of a FREE option stores the
    // value and answers true; Set<Name> of a CHECKED option stores it and
    // answers true when the rule allows it, else stores nothing, answers
    // false and puts the rule's message in `msg`.
#define KX_OPF_FREE_ACCESSORS(Type, Name, Factory) \
    static Type Get##Name() {                      \
        return OPFDefaults().Name;                 \
    }                                              \
    static bool Set##Name(Type v) {                \
        OPFDefaults().Name = v;                    \
        return true;                               \
    }
#define KX_OPF_CHECKED_ACCESSORS(Type, Name, Factory) \
    static Type Get##Name() {                         \
        return OPFDefaults().Name;                    \
    }                                                 \
    static bool Set##Name(OPFSetterArg<Type> v, std::string& msg);
    KX_OPF_OPTIONS(KX_OPF_FREE_ACCESSORS, KX_OPF_CHECKED_ACCESSORS)
#undef KX_OPF_CHECKED_ACCESSORS
#undef KX_OPF_FREE_ACCESSORS
};

void registerOPFOptions(Registry& r);

}  // namespace kx
