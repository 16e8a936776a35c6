#pragma once
// TIsland: one electrically connected part of the network, with its buses,
// slack bus, viability, numbers and the solution record the power flow
// keeps for it.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/DataObject.hpp"

namespace kx {

class Registry;

class TBus;
class TPowerSystem;

class TSolutionInformation {
  public:
    TSolutionInformation() { InitializeAll(); }
    void InitializeAll();
    void InitializeMismatch();
    void InitializeVoltageControlLoop();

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
