#pragma once
// The least forms of the devices a bus holds (loads and switched shunts):
// the data the bus's own operations read. The device classes themselves,
// with their fields, records and control, are later additions to this
// folder.
#include <cstdint>
#include <string>
#include <vector>

#include "case/PSElement.hpp"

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
    TBus* DefaultOwnerBus() const override { return pBus; }
    TPowerSystem* powerSystem() const override;
};

// The least form of a generator that a bus needs to classify itself and to
// share the generation the network requires among its generators.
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
    // Regulating voltage now: AVR-able or at a slack bus, not held at a var
    // limit, online.
    bool ONAVR() const;
    // Remote regulation percentage, at least `minimum`.
    float RMPCT(float minimum) const { return RMPCTValue < minimum ? minimum : RMPCTValue; }
};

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
