#pragma once
// The least form of the case model that buses need: the buses of a case,
// kept sorted by number, found by number and by name, the owner names and
// the islands. The full case model is a later addition to this folder.
#include <complex>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/bus/Bus.hpp"
#include "case/element/Ownership.hpp"

namespace kx {

class TIsland;
class ILinearCTGBranchStatus;

class TPowerSystem {
  public:
    TPowerSystem();
    ~TPowerSystem();
    TPowerSystem(const TPowerSystem&) = delete;
    TPowerSystem& operator=(const TPowerSystem&) = delete;

    float SystemMVABase = 100.0f;
    // The case's MVA base in the display units (kVA when powers show in kW).
    double SystemMVABaseInDisplayUnits() const;

    // --- Buses (sorted by number) ---
    int32_t BusCount() const { return static_cast<int32_t>(buses_.size()); }
    TBus* BusAt(int32_t pos) const { return buses_[static_cast<std::size_t>(pos)].get(); }
    TBus* PSFindBus(int32_t num) const;
    // 0-based position of the bus with that number, or -1.
    int32_t PSFindBusPos(int32_t num) const;
    TBus* FindBusByName(const std::string& name) const;
    int32_t HighestBusNumber() const { return buses_.empty() ? 0 : buses_.back()->fnum; }
    // Takes the bus and inserts it at its place by number.
    TBus* InsertTheBusIntoBusArray(VmPtr<TBus> bus);
    // Creates and inserts a bus with the usual defaults.
    TBus* AddBus(int32_t num, const std::string& name, float nomkV, double volt = 1.0,
                 double angleDeg = 0.0);

    // --- Owners ---
    TOwnersList& OwnersList() { return ownersList_; }
    const TOwnersList& OwnersList() const { return ownersList_; }
    void SetOwnerName(int32_t num, const std::string& name);
    std::string OwnerName(int32_t num) const;
    int32_t FindOwnerByName(const std::string& name) const;
    bool HasOwner(int32_t num) const { return ownersList_.FindOwner(num) != nullptr; }

    // --- Areas (names only) ---
    void SetAreaName(int32_t num, const std::string& name) { areas_[num] = name; }
    std::string AreaName(int32_t num) const;
    // The number of the area, zone or balancing authority of that name
    // (compared without regard to case and surrounding blanks); -1 when none.
    int32_t FindAreaByName(const std::string& name) const { return findByName(areas_, name); }
    bool HasArea(int32_t num) const { return areas_.count(num) != 0; }

    // --- Zones and balancing authorities (names only) ---
    void SetZoneName(int32_t num, const std::string& name) { zones_[num] = name; }
    std::string ZoneName(int32_t num) const { return nameOf(zones_, num); }
    int32_t FindZoneByName(const std::string& name) const { return findByName(zones_, name); }
    bool HasZone(int32_t num) const { return zones_.count(num) != 0; }
    void SetBAName(int32_t num, const std::string& name) { bas_[num] = name; }
    std::string BAName(int32_t num) const { return nameOf(bas_, num); }
    int32_t FindBAByName(const std::string& name) const { return findByName(bas_, name); }
    bool HasBA(int32_t num) const { return bas_.count(num) != 0; }

    // --- Islands ---
    // Rebuilds the islands from the connected buses and closed AC branches:
    // one island per connected group, in order of the lowest bus position;
    // the slack bus is the group's first slack bus; a group with a slack bus
    // is viable.
    void BuildIslands();
    std::vector<std::unique_ptr<TIsland>>& Islands() { return islands_; }
    const std::vector<std::unique_ptr<TIsland>>& Islands() const { return islands_; }
    // Island loss percent read with each bus record, by bus number.
    std::map<int32_t, float> IslandLossPercentDict;

    // --- Generation control of areas (the least the buses and islands read) ---
    struct TAreaGenControl {
        TAreaControl ControlStatus = TAreaControl::acNoControl;
        TAreaControl SAControlStatus = TAreaControl::acNoControl;  // of its super area
        float fCTGMakeUpGen = 0.0f;  // share of make-up power
        float ExportMWSched = 0.0f;  // scheduled MW export, per unit
    };
    // By area number; an area without an entry has no control.
    std::map<int32_t, TAreaGenControl> AreaGenControl;
    const TAreaGenControl* AreaGenControlOf(int32_t areaNum) const {
        auto it = AreaGenControl.find(areaNum);
        return it == AreaGenControl.end() ? nullptr : &it->second;
    }

    // --- Solution state the buses and islands read ---
    bool DCPFMode = false;
    // Generators carry imbalances as accelerating power (TermMW less mwaccel).
    bool GenImbalanceAsAcceleratingPower = false;
    // Every generator holds its Mvar (none regulates).
    bool POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE = false;
    bool DontCheckLineDropCompBecauseThereAreNone = false;
    bool IncludeShuntsInLineLosses = false;
    bool ForceIslandEstimateGen = false;
    // Mismatches by solution position (DC: MW; AC: complex P + jQ).
    std::vector<double> PMismatch;
    std::vector<std::complex<double>> BMismatch;
    // dV/dQ sensitivity of `regBus` to Mvar injected at `bus` (from the
    // power flow's factored Jacobian); without it the sensitivity is 0.
    std::function<double(int solutionType, const TBus* bus, const TBus* regBus)> dVdQFFFB;
    // The larger of the island AGC tolerance option and 4 times the
    // convergence tolerance (per unit).
    double GetIslandAGCTolerance() const;
    // Largest make-up power left unplaced by an island (per unit).
    double MakeUpPowerOverLimit = 0.0;

    // --- Derived breaker status ---
    // The bus topology must be checked before derived statuses are read.
    bool fCheckTopology = false;
    // Every derived status must be cleared before the next is read.
    bool UpdateDerivedStatus = false;
    // The breakers must be validated again before derived statuses are read.
    bool BreakersNeedValidationForDerivedStatus = false;
    void SetCheckTopology(bool on) { fCheckTopology = on; }
    // Whether a closed or open branch of that device type is in the case.
    bool DoSomeBreakersExist(TBranchDeviceType type) const;
    // Clears the derived status of every branch and device of the case.
    void ClearDerivedStatus();
    // Notes whether switching devices exist and clears the validation flag;
    // answers whether derived statuses must be evaluated again.
    bool ValidateBreakersForDerivedStatus(bool& breakersExist);
    // Whether the bus is connected through a closed switching device: one
    // attached to it, other than `excluded`, that is closed (or, for the
    // linear contingency check, closed in `linearCTG`).
    bool FoundAClosedBreaker(TBus* bus, bool shuntDeviceNotAtStartBus, bool shuntBreakerIsValid,
                             bool doLinearCTGCheck, const TVmBranchDataObject* excluded,
                             const ILinearCTGBranchStatus* linearCTG = nullptr) const;

    // The data model that stands for the case in the object base (nullptr
    // until the case model provides one); elements answer it.
    TVmGenericDataModel* DataModel = nullptr;

    // --- Consolidated breaker topology ---
    TVmConsolidationStatusType ConsolidationStatus = TVmConsolidationStatusType::cstFullTopology;
    bool PreventSpecialHandlingInGetListOfForConsolidationStatus = false;
    // Consolidated and special handling not prevented.
    bool IsConsolidated() const {
        return ConsolidationStatus == TVmConsolidationStatusType::cstConsolidated &&
               !PreventSpecialHandlingInGetListOfForConsolidationStatus;
    }

  private:
    std::vector<VmPtr<TBus>> buses_;
    TOwnersList ownersList_;
    std::map<int32_t, std::string> areas_;
    std::map<int32_t, std::string> zones_, bas_;
    static std::string nameOf(const std::map<int32_t, std::string>& m, int32_t num) {
        auto it = m.find(num);
        return it == m.end() ? std::string() : it->second;
    }
    static int32_t findByName(const std::map<int32_t, std::string>& m, const std::string& name);
    std::vector<std::unique_ptr<TIsland>> islands_;
};

}  // namespace kx
