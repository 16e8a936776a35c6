#pragma once
// The least forms of the devices a bus holds (loads and switched shunts):
// the data the bus's own operations read. The device classes themselves,
// with their fields, records and control, are later additions to this
// folder.
#include <cstdint>
#include <string>
#include <vector>

#include "case/element/PSElement.hpp"
#include "core/text/GlobalEnums.hpp"

namespace kx {

class TBus;

class TBusLoad : public TPSElement {
    KX_VM_CLASS(TBusLoad)
  public:
    TBusLoad() = default;
    TBusLoad(TBus* bus, std::string id, uint8_t status, float pMW, float qMvar)
        : pBus(bus), fID(std::move(id)), fstatus(status), fsmw(pMW), fsmvr(qMvar) {}

    TBus* pBus = nullptr;
    std::string fID;
    uint8_t fstatus = 1;
    float fsmw = 0, fsmvr = 0, fimw = 0, fimvr = 0, fzmw = 0, fzmvr = 0;
    float fmwscale = 1, fmvrscale = 1;
    // Island generation balance by injection-group loads.
    TIslandBasedAGCIGLoadType fIBAGCLoadType = TIslandBasedAGCIGLoadType::ibagcNone;
    float fBaseLoadDispatchMW = 0;
    float fBaseLoadDispatchSMW = 0, fBaseLoadDispatchIMW = 0, fBaseLoadDispatchZMW = 0;
    float fBaseLoadDispatchSMvar = 0, fBaseLoadDispatchIMvar = 0, fBaseLoadDispatchZMvar = 0;
    float IGInitPF = 0;
    bool IGInitPFSet = false;
    float fMWLoadSetPoint = 0;
    // Records the present power factor once.
    void SetIGInitPF(bool forDCPF);
    // Made by a contingency action; restoring a stored state deletes it.
    bool CreatedByCTG_CanBeDeletedDuringSystemRestore = false;
    std::string fShuntEMSType, fShuntEMSID;

    uint8_t getStatus() const override { return fstatus; }
    TBus* DefaultOwnerBus() const override { return pBus; }
    TPowerSystem* powerSystem() const override;
    // Present MW and Mvar per unit: constant power, current and impedance
    // parts at the bus voltage (1 per unit for the DC view), scaled; 0 when
    // out of service.
    float MW(bool forDCPF) const;
    float MVR(bool forDCPF) const;
};

class TSwitchedSHunt : public TPSElement {
    KX_VM_CLASS(TSwitchedSHunt)
  public:
    TSwitchedSHunt() = default;
    TSwitchedSHunt(TBus* bus, std::string id) : pBus(bus), fID(std::move(id)) {}

    TBus* pBus = nullptr;
    std::string fID;
    uint8_t fstatus = 1;
    // 0 fixed, 1 discrete, 2 continuous, 3 bus shunt, 4 SVC.
    uint8_t fControlMode = 0;
    float fVarRegulationSharing = 100.0f;
    std::string fShuntEMSType, fShuntEMSID;
    uint8_t getStatus() const override { return fstatus; }

    // What the bus's voltage regulation and the island totals read.
    TBus* fRegBus = nullptr;  // regulated bus; nullptr: its own bus
    bool fEnabledForControl = true;
    TShuntControlType fAutoControl = TShuntControlType::sctYes;
    // Continuous control holds the desired voltage (not at a limit).
    bool fContinuousInRange = true;
    float PRIVATE_Vdesired = 1.0f, fVLow = 0.95f, fVHigh = 1.05f;
    // Present nominal output at 1 per unit voltage, per unit (G and B).
    float PRIVATE_NomValueG = 0.0f, PRIVATE_NomValue = 0.0f;
    // Closed and its bus connected.
    bool Online() const;
    // On continuous voltage control (mode 2 or 4, closed, enabled); inRange
    // tells whether it holds its voltage inside its range.
    bool ContinuousVoltageControl(bool& inRange) const;
    // The desired voltage, clamped to [fVLow, fVHigh] when asked.
    float getVdesired(bool enforceLimits) const;
    TBus* RegBusOrOwn() const { return fRegBus ? fRegBus : pBus; }
    // Present MW and Mvar per unit (nominal times the voltage squared).
    double MW() const;
    double MVR() const;
    TBus* DefaultOwnerBus() const override { return pBus; }
    TPowerSystem* powerSystem() const override;
};

class TDroopReactiveEquation;

enum class TGenLineDropCompStatus : uint8_t { gldcsNo, gldcsYes, gldcsPostCTG };

// MW limit enforcement of a set-point change: 0 none, 1 the MW limits,
// 2 the generator's own enforcement (gmleCheck).
constexpr int gmleNone = 0;
constexpr int gmleLimits = 1;
constexpr int gmleCheck = 2;

// The least form of a generator that a bus needs to classify itself, to
// share the generation the network requires among its generators, to hold
// var limits and line-drop compensation, and that an island needs to
// balance its generation.
class TGen : public TPSElement {
    KX_VM_CLASS(TGen)
  public:
    TGen() = default;
    TGen(TBus* bus, std::string id) : pBus(bus), fID(std::move(id)) {}

    TBus* pBus = nullptr;
    std::string fID;
    uint8_t fGstatus = 1;
    bool fAvrable = true;
    bool setoffAVR = false;
    bool fAGCable = true;
    float mvr = 0.0f;
    float PRIVATE_maxvar = 9.99f, PRIVATE_minvar = -9.99f;
    float PRIVATE_voltset = 1.0f, PRIVATE_VoltSetTol = 0.0f;
    float RMPCTValue = 100.0f;
    double MWRef = 0.0;
    std::string fShuntEMSType, fShuntEMSID;
    float MaxMW = 10.0f, MinMW = 0.0f;

    uint8_t getStatus() const override { return fGstatus; }
    TBus* DefaultOwnerBus() const override { return pBus; }
    TPowerSystem* powerSystem() const override;
    // Bus in service (or none) and the generator closed.
    bool Online() const;
    // As Online, or, when asked, an OPF fast-start unit.
    bool Online(bool alsoIncludeFastStart) const;
    // Regulating voltage now: AVR-able or at a slack bus, not held at a var
    // limit, online, and its bus a viable remote regulator or the generator
    // on line-drop compensation voltage control.
    bool ONAVR() const;
    // Remote regulation percentage, at least `minimum`.
    float RMPCT(float minimum) const { return RMPCTValue < minimum ? minimum : RMPCTValue; }
    // As above, and 0 at a slack bus when zeroForSlack.
    float RMPCT(bool zeroForSlack, float minimum) const;

    // --- Regulation ---
    float parfac = 10.0f;
    float fTrainerInertia = 0.0f;
    float mwaccel = 0.0f;
    double mwsetpoint = 0.0, EDMWSetPointHigh = 0.0;
    double BaseDispatchMW = 0.0;
    bool BaseDispatchOnline = true;
    bool fOPFFastStart = false;
    bool fEnforceMWLimits = true;
    // Set when the generator stands in for a VSC DC line converter or an SVC.
    bool GenVSCDCLine = false, ShuntSVC567 = false;
    TBus* fRegBusSpecified = nullptr;  // nullptr: its own bus
    const TDroopReactiveEquation* fMyDroopReactiveEquation = nullptr;
    TGenLineDropCompStatus UseLineDropComp = TGenLineDropCompStatus::gldcsNo;
    float XLineDropComp = 0.0f, RLineDropComp = 0.0f;
    uint8_t OscCnt = 0;

    bool HideGenInGUI() const { return GenVSCDCLine || ShuntSVC567; }
    // The bus whose voltage the generator regulates: its own bus when it is
    // on line-drop compensation with an impedance within the zero-impedance
    // threshold, else the specified bus (its own bus when none).
    TBus* RegBusUsed() const;
    // Changing the flag invalidates the regulation group of the bus; false
    // also clears setoffAVR.
    void SetAVRAble(bool value);
    void ChangeStatus(bool closed) { fGstatus = closed ? 1 : 0; }
    // Terminal MW per unit: the set point, less the accelerating MW while
    // the case lets generators carry imbalances as accelerating power.
    double TermMW() const;
    double GetMechMW() const { return MWRef; }
    double GetMWRef() const { return Online() ? MWRef : 0.0; }
    float GetMaxMW() const { return MaxMW; }
    float GetMinMW() const { return MinMW; }
    void SetMWRef(double tmw) { MWRef = tmw; }
    // Moves MWRef by delmw and clamps it per the enforcement (gmleNone,
    // gmleLimits, gmleCheck: only when the generator enforces its limits,
    // at a slack bus only with enforceSlack); returns the change made.
    double ChangeMWRef(double delmw, int enforcement, double delminutes, bool enforceSlack);
    double ChangeMWRefWithSlackLimitEnforced(double delmw, int enforcement, double delminutes,
                                             bool enforceSlack, bool& didEnforceSlackLimit,
                                             bool& didEnforceNonSlackLimit);
    // Own flag set, generator limits enforced by the solution options, and
    // the generator at a bus.
    bool GetShouldEnforceMWLimits() const;
    // parfac; 0 at the limit the change moves towards while limits hold.
    float GetParFac(double delmw) const;
    void ChangeVoltSet(float newVoltSet);
    float GetVoltSet() const { return PRIVATE_voltset; }
    bool GenIsOnLineDropCompVoltageControl() const;
    float GetXLineDropComp() const { return XLineDropComp; }
    float GetRLineDropComp() const { return RLineDropComp; }
    // |x| below 1e-4 becomes 1e-4 with its sign; written to every generator
    // of the bus.
    void SetXLineDropComp(float x);
    // Counts a var-limit hit; at the oscillation limit with oscillation
    // prevention on, logs it and takes the generator off AVR for good.
    void FixVarLimOscillations();
    // Held at a limit when its non-zero output is at or beyond one.
    void InitializeSetOffAVR();
    double MVRReserves(int direction) const;
    static double GenMvarPercent(double mvar, double minMvar, double maxMvar);
    static double GenMWPercent(double mw, double minMW, double maxMW);
};

// The oscillation limit of generator var limits (unit-wide setting).
extern int GenVarLimitOscillationLimit;

// Sorting order of the switched shunts of a control group: control mode
// ascending; then the var-regulation sharing descending, sharings that
// round to the same 1e-4 counting as equal; then bus number ascending; then
// the id (trimmed, upper-cased) ascending. A strict weak ordering: the
// sharing is compared by its rounded value, so "equal within 1e-4" cannot
// chain across several shunts.
int CompareSwitchedShuntsInGroup(const TSwitchedSHunt& a, const TSwitchedSHunt& b);
void SortSwitchedShuntsInGroup(std::vector<TSwitchedSHunt*>& shunts);

// Ids of devices: trimmed, upper-cased, cut to two characters.
std::string deviceIdKey(const std::string& id);

void registerBusDevices(Registry& r);

}  // namespace kx
