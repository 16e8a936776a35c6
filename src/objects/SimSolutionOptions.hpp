#pragma once
// The power-flow solution options: one process-wide record (SimAppRecords),
// its factory values, the checked setters, the case-specific reset and the
// options' field protocol (object type "Sim_Solution_Options").
#include <string>
#include <vector>

#include "objects/ApplicationOptions.hpp"
#include "objects/SimAppRecords.hpp"

namespace kx {

// The members with a plain getter get<Member>: RW ones also have a setter
// set<Member> that stores any value and answers true; RO ones are set
// through a checked setter (below) or not at all.
#define KX_SOLUTION_PLAIN_OPTIONS(RW, RO)                 \
    RW(bool, InitFlatStart)                               \
    RW(bool, AllowMultIslands)                            \
    RW(bool, DisableOptMultiplier)                        \
    RW(bool, DoOneIteration)                              \
    RO(int16_t, MaxIterations)                            \
    RO(int16_t, MaxControlLoopIterations)                 \
    RO(int16_t, LossSenseFunc)                            \
    RW(bool, UseUserDefinedLossSensitivitiesInDCOPFandED) \
    RW(bool, EvalSolutionIsland)                          \
    RW(bool, DCPFMode)                                    \
    RW(bool, DCIgnoreXFImpedanceCorrection)               \
    RW(bool, DCIgnorePhaseShifterCosineTerm)              \
    RO(int32_t, DCPFModelType)                            \
    RO(double, ConvergenceTol)                            \
    RO(float, PerUnitBase)                                \
    RO(float, MinVoltSLoad)                               \
    RO(float, MinVoltILoad)                               \
    RW(bool, SuppressAGCMessages)                         \
    RW(bool, SuppressGenMVARMessages)                     \
    RW(bool, SuppressLTCMessages)                         \
    RW(bool, SuppressPhaseShifterMessages)                \
    RW(bool, SuppressSwitchedShuntMessages)               \
    RW(bool, SuppressLPVariableMessages)                  \
    RO(bool, SuppressRegDFACTSMessages)                   \
    RW(int32_t, ColorAGCMessages)                         \
    RW(int32_t, ColorGenMVARMessages)                     \
    RW(int32_t, ColorLTCMessages)                         \
    RW(int32_t, ColorPhaseShifterMessages)                \
    RW(int32_t, ColorSwitchedShuntMessages)               \
    RW(int32_t, ColorLPVariableMessages)                  \
    RO(int32_t, ColorRegDFACTSMessages)                   \
    RO(int32_t, MessLogBusIdentifiers)                    \
    RW(bool, MessLogIncludeNominalVoltages)               \
    RW(bool, MessLogShowContainerObjectCreate)            \
    RW(bool, DisableGenMVRCheck)                          \
    RW(bool, EnableSSControl)                             \
    RW(bool, EnableSVCControl)                            \
    RW(bool, SSContPFInnerLoop)                           \
    RW(bool, EnableLTCControl)                            \
    RW(bool, EnableLTCTapBalance)                         \
    RW(bool, EnablePSControl)                             \
    RW(bool, EnableRegDFACTSControl)                      \
    RW(bool, ModelPSDiscrete)                             \
    RW(bool, EnforceGenLimits)                            \
    RW(bool, DCControlEnabled)                            \
    RW(bool, FactsControlEnabled)                         \
    RW(bool, PreventOscillations)                         \
    RO(uint8_t, RemoteRegVarAllocationType)               \
    RW(bool, CheckGenMVRBackOffImmediately)               \
    RW(float, CheckGenMVRImmediately)                     \
    RO(float, MinLTCSense)                                \
    RO(uint8_t, TransformerSteppingMethodology)           \
    RW(bool, EnableAreaInt)                               \
    RW(bool, IncludePenaltyFactors)                       \
    RW(bool, EnforceConvex)                               \
    RO(uint8_t, IslandBasedAGC)                           \
    RO(float, IslandBasedAGCTolerance)                    \
    RW(bool, IslandBasedAGCLoadUseConstantPF)             \
    RO(float, IslandBasedAGCLoadUsePowerFactor)           \
    RO(float, IslandBasedAGCPFQMultiplier)                \
    RW(bool, IslandBasedAGCEnforceAGC)                    \
    RW(bool, IslandBasedAGCEnforceGenMWLimits)            \
    RW(bool, IslandBasedAGCEnforcePosLoad)                \
    RW(bool, DisableRestoreSolution)                      \
    RW(bool, DisableRestoreState)                         \
    RW(bool, DisableAngleRotation)                        \
    RW(bool, DisableAngleSmoothing)                       \
    RW(bool, UseConsolidation)                            \
    RW(bool, CloseCBToEnergizeSShunts)                    \
    RW(bool, DisableTransformerTapControlIfSensWrongSign)

class TSimSolutionOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimSolutionOptions)
  public:
    static const TSimSolutionDefaults& values() { return SimSolutionDefaults(); }
    // Stores a member that takes any value (Booleans, colours and the like).
    static TSimSolutionDefaults& unchecked() { return SimSolutionDefaults(); }

#define KX_SOLUTION_GET(Type, Member) \
    static Type get##Member() {       \
        return values().Member;       \
    }
#define KX_SOLUTION_GET_SET(Type, Member) \
    KX_SOLUTION_GET(Type, Member)         \
    static bool set##Member(Type v) {     \
        SimSolutionDefaults().Member = v; \
        return true;                      \
    }
    KX_SOLUTION_PLAIN_OPTIONS(KX_SOLUTION_GET_SET, KX_SOLUTION_GET)
#undef KX_SOLUTION_GET_SET
#undef KX_SOLUTION_GET
    static bool getRealUseConsolidation() {
        return values().UseConsolidation;
    }
    static uint8_t GetContingentInterfaceInclusion() {
        return values().ContingentInterfaceInclusion;
    }
    static std::string getIslandBasedAGCInjectionGroupName() {
        return values().IslandBasedAGCInjectionGroupName;
    }
    static bool setIslandBasedAGCInjectionGroupName(const std::string& v) {
        SimSolutionDefaults().IslandBasedAGCInjectionGroupName = v;
        return true;
    }

    static int32_t getSolutionMethod();
    static bool getDCVarCorrLimit();
    static double getZBRThreshold();
    static TIDType GetMessLogIDType();

    static bool setMaxIterations(int16_t v, std::string& error);
    static bool setMaxControlLoopIterations(int16_t v, std::string& error);
    static bool setSolutionMethod(int32_t v, std::string& error);
    static bool setDCPFModelType(int32_t v, std::string& error);
    static bool setConvergenceTol(double v, std::string& error);
    static bool setPerUnitBase(float v, std::string& error);
    static bool setMinVoltSLoad(float v, std::string& error);
    static bool setMinVoltILoad(float v, std::string& error);
    static bool setMessLogBusIdentifiers(int32_t v, std::string& error);
    static bool setRemoteRegVarAllocationType(int32_t v, std::string& error);
    static bool setTransformerSteppingMethodology(int32_t v, std::string& error);
    static bool setMinLTCSense(float v, std::string& error);
    static bool setIslandBasedAGC(int32_t v, std::string& error);
    static bool setIslandBasedAGCTolerance(float v, std::string& error);
    static bool setIslandBasedAGCLoadUsePowerFactor(float v, std::string& error);
    static bool setIslandBasedAGCPFQMultiplier(float v, std::string& error);
    static bool SetContingentInterfaceInclusion(int32_t v, std::string& error);
    static bool setZBRThreshold(double v, std::string& error);
    static bool setDCVarCorrLimit(bool);
    static bool setLossSenseFunc(int32_t v);

    static void ChangePUValuesForNewSBase(double oldBase, double newBase);
    static void resetCaseSpecificOptions();
    static void initFieldsFromFactory();

    // The 29 options kept with a stored system state, with their texts.
    static void GetSystemStateSolutionOptions(TSGFieldList& fields,
                                              std::vector<std::string>& texts);
    void SetSolutionOptions(const TSGFieldList& fields, const std::vector<std::string>& texts);
    static void ValidSolutionOptionFieldsForSecondaryApplications(TSGFieldList& fields);
    static void RemoveInvalidSolutionOptionFieldsForSecondaryApplications(std::string& fieldsText,
                                                                          std::string& valuesText);
};

// The jumper threshold (per unit): branches with resistance and reactance
// at most this count as zero-impedance jumpers; never below 0.00005.
void SetJumperThreshold(double value);
bool IsJumperImpedance(double r, double x);

}  // namespace kx
