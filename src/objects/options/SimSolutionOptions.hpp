#pragma once
// The power-flow solution options: one process-wide record (SimAppRecords),
// its factory values, the checked setters, the case-specific reset and the
// options' field protocol (object type "Sim_Solution_Options").
#include <string>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/SimAppRecords.hpp"

namespace kx {

class TSimSolutionOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimSolutionOptions)
  public:
    // The current values, read and written directly; a member with a rule
    // is set through its checked setter below.
    static TSimSolutionDefaults& values() { return SimSolutionDefaults(); }

    // 4 (DC power flow) while DCPFMode is on, else SolutionMethod.
    static int32_t getSolutionMethod();
    // Clears DCVarCorrLimit and answers false.
    static bool getDCVarCorrLimit();
    static double getZBRThreshold();
    static TIDType GetMessLogIDType();

    // Checked setters: a refused value leaves the record unchanged and is
    // described in `error`.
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
    // Stores false whatever is given.
    static bool setDCVarCorrLimit(bool);
    // Stores the low byte.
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
