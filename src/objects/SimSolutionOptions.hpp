#pragma once
// The power-flow solution options: one process-wide record (SimAppRecords),
// its factory values, the checked setters, the case-specific reset and the
// options' field protocol (object type "Sim_Solution_Options").
#include <string>
#include <vector>

#include "objects/ApplicationOptions.hpp"
#include "objects/SimAppRecords.hpp"

namespace kx {

// The members read by a plain getter get<Member>.
#define KX_SOLUTION_PLAIN_GETTERS(X)                     \
    X(bool, InitFlatStart)                               \
    X(bool, AllowMultIslands)                            \
    X(bool, DisableOptMultiplier)                        \
    X(bool, DoOneIteration)                              \
    X(int16_t, MaxIterations)                            \
    X(int16_t, MaxControlLoopIterations)                 \
    X(int16_t, LossSenseFunc)                            \
    X(bool, UseUserDefinedLossSensitivitiesInDCOPFandED) \
    X(bool, EvalSolutionIsland)                          \
    X(bool, DCPFMode)                                    \
    X(bool, DCIgnoreXFImpedanceCorrection)               \
    X(bool, DCIgnorePhaseShifterCosineTerm)              \
    X(int32_t, DCPFModelType)                            \
    X(double, ConvergenceTol)                            \
    X(float, PerUnitBase)                                \
    X(float, MinVoltSLoad)                               \
    X(float, MinVoltILoad)                               \
    X(bool, SuppressAGCMessages)                         \
    X(bool, SuppressGenMVARMessages)                     \
    X(bool, SuppressLTCMessages)                         \
    X(bool, SuppressPhaseShifterMessages)                \
    X(bool, SuppressSwitchedShuntMessages)               \
    X(bool, SuppressLPVariableMessages)                  \
    X(bool, SuppressRegDFACTSMessages)                   \
    X(int32_t, ColorAGCMessages)                         \
    X(int32_t, ColorGenMVARMessages)                     \
    X(int32_t, ColorLTCMessages)                         \
    X(int32_t, ColorPhaseShifterMessages)                \
    X(int32_t, ColorSwitchedShuntMessages)               \
    X(int32_t, ColorLPVariableMessages)                  \
    X(int32_t, ColorRegDFACTSMessages)                   \
    X(int32_t, MessLogBusIdentifiers)                    \
    X(bool, MessLogIncludeNominalVoltages)               \
    X(bool, MessLogShowContainerObjectCreate)            \
    X(bool, DisableGenMVRCheck)                          \
    X(bool, EnableSSControl)                             \
    X(bool, EnableSVCControl)                            \
    X(bool, SSContPFInnerLoop)                           \
    X(bool, EnableLTCControl)                            \
    X(bool, EnableLTCTapBalance)                         \
    X(bool, EnablePSControl)                             \
    X(bool, EnableRegDFACTSControl)                      \
    X(bool, ModelPSDiscrete)                             \
    X(bool, EnforceGenLimits)                            \
    X(bool, DCControlEnabled)                            \
    X(bool, FactsControlEnabled)                         \
    X(bool, PreventOscillations)                         \
    X(uint8_t, RemoteRegVarAllocationType)               \
    X(bool, CheckGenMVRBackOffImmediately)               \
    X(float, CheckGenMVRImmediately)                     \
    X(float, MinLTCSense)                                \
    X(uint8_t, TransformerSteppingMethodology)           \
    X(bool, EnableAreaInt)                               \
    X(bool, IncludePenaltyFactors)                       \
    X(bool, EnforceConvex)                               \
    X(uint8_t, IslandBasedAGC)                           \
    X(float, IslandBasedAGCTolerance)                    \
    X(bool, IslandBasedAGCLoadUseConstantPF)             \
    X(float, IslandBasedAGCLoadUsePowerFactor)           \
    X(float, IslandBasedAGCPFQMultiplier)                \
    X(bool, IslandBasedAGCEnforceAGC)                    \
    X(bool, IslandBasedAGCEnforceGenMWLimits)            \
    X(bool, IslandBasedAGCEnforcePosLoad)                \
    X(bool, DisableRestoreSolution)                      \
    X(bool, DisableRestoreState)                         \
    X(bool, DisableAngleRotation)                        \
    X(bool, DisableAngleSmoothing)                       \
    X(bool, UseConsolidation)                            \
    X(bool, CloseCBToEnergizeSShunts)                    \
    X(bool, DisableTransformerTapControlIfSensWrongSign)

// The members whose setter set<Member> stores any value and answers true.
#define KX_SOLUTION_PLAIN_SETTERS(X)                     \
    X(bool, InitFlatStart)                               \
    X(bool, AllowMultIslands)                            \
    X(bool, DisableOptMultiplier)                        \
    X(bool, DoOneIteration)                              \
    X(bool, UseUserDefinedLossSensitivitiesInDCOPFandED) \
    X(bool, EvalSolutionIsland)                          \
    X(bool, DCPFMode)                                    \
    X(bool, DCIgnoreXFImpedanceCorrection)               \
    X(bool, DCIgnorePhaseShifterCosineTerm)              \
    X(bool, SuppressAGCMessages)                         \
    X(bool, SuppressGenMVARMessages)                     \
    X(bool, SuppressLTCMessages)                         \
    X(bool, SuppressPhaseShifterMessages)                \
    X(bool, SuppressSwitchedShuntMessages)               \
    X(bool, SuppressLPVariableMessages)                  \
    X(int32_t, ColorAGCMessages)                         \
    X(int32_t, ColorGenMVARMessages)                     \
    X(int32_t, ColorLTCMessages)                         \
    X(int32_t, ColorPhaseShifterMessages)                \
    X(int32_t, ColorSwitchedShuntMessages)               \
    X(int32_t, ColorLPVariableMessages)                  \
    X(bool, MessLogIncludeNominalVoltages)               \
    X(bool, MessLogShowContainerObjectCreate)            \
    X(bool, DisableGenMVRCheck)                          \
    X(bool, EnableSSControl)                             \
    X(bool, EnableSVCControl)                            \
    X(bool, SSContPFInnerLoop)                           \
    X(bool, EnableLTCControl)                            \
    X(bool, EnableLTCTapBalance)                         \
    X(bool, EnablePSControl)                             \
    X(bool, EnableRegDFACTSControl)                      \
    X(bool, ModelPSDiscrete)                             \
    X(bool, EnforceGenLimits)                            \
    X(bool, DCControlEnabled)                            \
    X(bool, FactsControlEnabled)                         \
    X(bool, PreventOscillations)                         \
    X(bool, CheckGenMVRBackOffImmediately)               \
    X(float, CheckGenMVRImmediately)                     \
    X(bool, EnableAreaInt)                               \
    X(bool, IncludePenaltyFactors)                       \
    X(bool, EnforceConvex)                               \
    X(bool, IslandBasedAGCLoadUseConstantPF)             \
    X(bool, IslandBasedAGCEnforceAGC)                    \
    X(bool, IslandBasedAGCEnforceGenMWLimits)            \
    X(bool, IslandBasedAGCEnforcePosLoad)                \
    X(bool, DisableRestoreSolution)                      \
    X(bool, DisableRestoreState)                         \
    X(bool, DisableAngleRotation)                        \
    X(bool, DisableAngleSmoothing)                       \
    X(bool, UseConsolidation)                            \
    X(bool, CloseCBToEnergizeSShunts)                    \
    X(bool, DisableTransformerTapControlIfSensWrongSign)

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
    KX_SOLUTION_PLAIN_GETTERS(KX_SOLUTION_GET)
#undef KX_SOLUTION_GET
#define KX_SOLUTION_SET(Type, Member)     \
    static bool set##Member(Type v) {     \
        SimSolutionDefaults().Member = v; \
        return true;                      \
    }
    KX_SOLUTION_PLAIN_SETTERS(KX_SOLUTION_SET)
#undef KX_SOLUTION_SET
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
