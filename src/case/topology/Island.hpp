#pragma once
// TIsland: one electrically connected part of the network, with its buses,
// slack bus, viability, numbers and the solution record the power flow
// keeps for it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "objects/base/DataObject.hpp"

namespace kx {

class Registry;

class TBus;
class TPowerSystem;
class TGen;

class TIsland;

// The largest mismatches of an iteration with their bus positions.
struct mismtch {
    double pval = 0.0, qval = 0.0, pvval = 0.0, max = 0.0;
    int32_t ploc = 0, qloc = 0, pvloc = 0;
    void ZeroOut() { *this = mismtch{}; }
};

class TSolutionInformation {
  public:
    TSolutionInformation() { InitializeAll(); }
    void InitializeAll();
    void InitializeMismatch();
    void InitializeVoltageControlLoop();
    // Applies a Newton correction (two doubles per bus position counted
    // from 1: e then f) to the island's bus voltages; with clamp no
    // component moves by more than 0.25 per unit.
    void AddVoltR(const std::vector<double>& dx, bool clamp, bool alsoConvertToPolar,
                  bool useOptimalMultiplier, TIsland& theIsland) const;

    mismtch Maxmis;

    bool MismatchConverged = false;
    double uOptMult = 1.0;
    double LastMismatchNorm = 0.0, NewMismatchNorm = 0.0;
    bool GivenUpSolving = false;
    bool Varlim = false, tapmove = false, SwitchedShuntChange = false, DFactsChange = false,
         SVDSwitchedShuntChange = false;
    bool DCLinesSolved = true;
    bool SolutionAttempted = false;
    bool IslandSolved = true;
    bool IslandSolutionNotAttemptedDueToReserveLimits = false;
    bool CTGMakeUpPowerAtLimits = false;
    float CTGMakeUpPowerAmountOverLimit = 0.0f;
    float CacheTotalLoad = 0.0f;
};

class TIsland : public TVmDataObject {
    KX_VM_CLASS(TIsland)
  public:
    TIsland(TPowerSystem* ps, int32_t number, bool viable, TBus* slackBus, int16_t orgSlackBusCat);
    ~TIsland() override;

    TPowerSystem* ThePS = nullptr;
    int32_t fNumberIslandInternal = 0;
    int32_t fIslandGUINumber = 0;
    bool fViable = false;
    bool fSingleArea = false;
    int16_t forgslackbuscat = 0;
    int32_t fIslandGroupNumber = -1;
    float fIslandLossPercent = -1.0f;
    TBus* slack = nullptr;
    TBus* SlackIfItWasViable = nullptr;
    std::vector<TBus*> IslandBuses;
    TSolutionInformation SolutionInformation;

    bool fSingleSuperArea = false;
    bool fAGCProblem = false;
    TVmObject* tempObject = nullptr;
    bool tempIslandSelected = false;
    int32_t NumberOfOnlineBusLoadsInTheIsland = 1;
    float AreaToleranceSum = 0.0f;
    int32_t NumberOfAreas = 0;
    bool GetSingleSuperArea() const { return fSingleSuperArea; }
    void Assign(const TVmObject& source) override;
    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                  std::string& explanation) const override;
    using TVmObject::GetFieldEnabled;

    // --- Totals (per unit; kind ptP MW, ptQ Mvar) ---
    double TotalLoad(TPowerType kind, bool forDCPF) const;
    double TotalLoadIgnoreStatus(TPowerType kind, bool forDCPF) const;
    double TotalLoadDistGen(TPowerType kind, bool forDCPF) const;
    double Generation(TPowerType kind) const;
    double GenerationIgnoreStatus(TPowerType kind) const;
    double TrainerInertia() const;
    float Shunt(TPowerType kind, bool forDCPF) const;
    // MW leaving through two-terminal DC lines (none are modelled yet).
    double GetDCMWExports(bool forDCPF) const;
    double GetSchedMWExports() const;
    double RealPowerLosses(bool forDCPF) const;
    // The signed largest mismatch in display units; `theBus` names its bus.
    double GetBusWithLargestMismatch(TPowerType aType, TBus*& theBus) const;
    void UpdateIslandLossPercent(bool forDCPF);
    bool ValidIslandLossPercent() const { return fIslandLossPercent > -0.5f; }
    // Generator limits summed over the island (field 94, 95, 97, 98 at
    // locations 1 and 2).
    double GenLimitSum(uint16_t field, bool ignoreStatus) const;

    // --- Island generation balance (participation-factor control) ---
    bool GetIslandAGCInjectionGroup() const;
    void SumIslandParticipationFactors(double change, double& pfSum, double& areaSum,
                                       std::map<int32_t, float>& areaPF, bool& any,
                                       bool& anyNonZero) const;
    bool HasSomePFAvailable(double mwChange, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const;
    void GenSetMWSetPoint();
    double IslandGenNeeded(bool estimateLosses, bool ignoreLosses) const;
    bool IslandNeedsToBringGenerationBackToLimit(TVmAppType theApp, bool useSlackTol,
                                                 float slackTol) const;
    float ResetAGCDispatchToBase(TVmAppType theApp);
    bool ParticipationFactorControl(double& totalGenMWChange, bool force, bool changeGens,
                                    bool putInLog, double deltaMinutes, TVmAppType theApp);
    float RestoreGenMWRefFromSetPointHigh();
    void StoreGenMWRefAsSetPointHigh();
    bool GenMWRefAwayFromSetPoints() const;
    double MoveGenMWRefTowardSetPoints(double deltaMinutes, bool putInLog, double& largest,
                                       bool& slackHit, bool& nonSlackHit);
    // Marks the solution record with make-up power left unplaced; the case
    // keeps the largest amount.
    void SetMakeUpPowerAtLimits(double amount);
    // Online generators with fAGCable set, bus by bus in island order.
    std::vector<TGen*> OnlineAGCGens() const;

    void AddIslandBus(TBus* bus);
    void RemoveIslandBus(TBus* bus);
    int32_t Islandnbuses() const { return static_cast<int32_t>(IslandBuses.size()); }
    int32_t IslandSuperBusCount() const;
    int32_t SlackBusNum() const;
    int32_t MaxBusNum() const;
    int32_t MinBusNum() const;
    void ShiftAllBusAngles(double angleRadShift);
    bool ShowIslandInIslandTable() const { return fViable || IslandBuses.size() > 1; }
    TBus* GetBusToUseAsLimitViolIdentifier() const;
    // The text of the "Solved" field.
    std::string SolvedText() const;
    std::string whoAmI(TIDType idBy, int option) const override;
    using TVmObject::whoAmI;
};

void registerIsland(Registry& r);

}  // namespace kx
