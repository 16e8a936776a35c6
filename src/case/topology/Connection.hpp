#pragma once
// The connection records of a bus (one per branch end at the bus, in an
// ordered singly linked list) and the least form of the branch elements the
// records point to.
#include <cstdint>
#include <string>

#include "case/element/PSElement.hpp"
#include "core/text/GlobalEnums.hpp"

namespace kx {

class Registry;

class TBus;

// The least form of a branch: its two terminal buses, its status byte
// (0 open, 1 closed, 2 open at the to end, 3 open at the from end), its
// circuit and section, its reactance and the walk mark. AC lines,
// transformers and DC lines complete it in later additions.
class TVmBranchDataObject : public TPSElement {
    KX_VM_CLASS(TVmBranchDataObject)
  public:
    TVmBranchDataObject() = default;
    TVmBranchDataObject(TBus* from, TBus* to, std::string circuit, Ltype cat = Ltype::ac)
        : pfbs(from), ptbs(to), circuit(std::move(circuit)), category(cat) {}

    TBus* pfbs = nullptr;
    TBus* ptbs = nullptr;
    std::string circuit;
    Ltype category = Ltype::ac;
    uint8_t fstatus = 1;
    int32_t GEEPC_Section = 0;
    double PRIVATE_x = 0.1;
    int64_t tempfieldInt = 0;

    uint8_t getStatus() const override { return fstatus; }
    // The case of the from bus; the from bus's owner owns the branch by
    // default.
    TPowerSystem* powerSystem() const override;
    TBus* DefaultOwnerBus() const override { return pfbs; }
    bool FullyClosed() const { return fstatus == 1; }
    bool FullyOpen() const { return fstatus == 0; }
    // Energised: closed at both ends and both terminal buses connected.
    bool BranchEnergized() const;
    // The other terminal seen from `bus` (nullptr when bus is no terminal).
    TBus* OtherEnd(const TBus* bus) const;
    // Enters records at both terminal buses.
    void connect();
};

// The least form of an AC branch (line, transformer or switching device):
// its device type, its EMS identity texts and, while the case's breaker
// topology is consolidated, its terminals and circuit from before the
// consolidation.
class TTRLine : public TVmBranchDataObject {
    KX_VM_CLASS(TTRLine)
  public:
    TTRLine() = default;
    TTRLine(TBus* from, TBus* to, std::string circuit,
            TBranchDeviceType type = TBranchDeviceType::btLine)
        : TVmBranchDataObject(from, to, std::move(circuit), Ltype::ac), BranchDeviceType(type) {}

    TBranchDeviceType BranchDeviceType = TBranchDeviceType::btLine;
    std::string fEMSType, fEMSLineID, fEMSCBTyp, fEMSID;
    TBus* OrigPfbs = nullptr;
    TBus* OrigPtbs = nullptr;
    std::string OrigCircuit;

    // Breakers, disconnects, fuses, load-break and ground disconnects (not
    // zero-impedance branches): they carry no impedance and are opened or
    // closed to energise devices.
    bool IsSwitchingDevice() const { return IsSwitchingDeviceType(BranchDeviceType); }
    // The text of the branch device type ("Line", "Breaker", ...).
    std::string ObjectNameForWhoAmI() const override;
    static bool IsSwitchingDeviceType(TBranchDeviceType t);
};

// "Line", "Transformer", "Series Cap", "Breaker", "Disconnect", "ZBR",
// "Fuse", "Load Break Disconnect", "Ground Disconnect"; empty for any other
// type.
std::string BranchDeviceTypeString(TBranchDeviceType t);

class TConnection {
  public:
    Ltype cat = Ltype::ac;
    TBus* TheBus = nullptr;  // far end
    TVmBranchDataObject* TheBranch = nullptr;
    TConnection* next = nullptr;

    TVmBranchDataObject* TheLine() const { return cat == Ltype::ac ? TheBranch : nullptr; }
    TBus* MyBus() const;
    bool BranchInService() const;
};

void registerBranchBase(Registry& r);

}  // namespace kx
