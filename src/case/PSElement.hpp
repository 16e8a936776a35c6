#pragma once
// TPSElement: the base of every network element of a case. It adds to the
// data object the in-outage state, the modification status, the derived
// (breaker-topology) status byte, device owners with their percentages, the
// element part of the binary case record and the field-protocol answers for
// the fields every element has.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalEnums.hpp"
#include "objects/DataObject.hpp"

namespace kx {

class Registry;

class TStream;
class TPowerSystem;

// One owner of a device: the owner's number and its share in percent.
struct TDeviceOwner {
    int32_t OwnerNumber = 0;
    float OwnerPercent = 0.0f;
};
// The owners of a device, in order (position 1 is the first entry). This is
// the least form of the device-owner list that the element base needs.
using TDeviceOwnerList = std::vector<TDeviceOwner>;

class TPSElement : public TVmDataObject {
    KX_VM_CLASS(TPSElement)
  public:
    TPSElement() = default;

    // --- State ---
    uint8_t InOutage() const { return fInOutage; }
    // Values above 4 are ignored.
    void setInOutage(uint8_t v) {
        if (v <= 4) fInOutage = v;
    }
    TModStatusType ModificationStatus = TModStatusType::msNone;
    // Derived (breaker-topology) status; 255 means still to be evaluated.
    uint8_t PROTECTED_DerivedStatus = 255;
    bool prevOnline = false;

    // The case that holds the element (nullptr when none).
    virtual TPowerSystem* powerSystem() const { return nullptr; }

    // --- Element-level virtual operations with their defaults ---
    virtual float BidCostShift() const { return 0.0f; }
    virtual float BidCostMultiplier() const { return 1.0f; }
    virtual int32_t sgGetObjectType(uint16_t /*field*/, int32_t /*loc*/) const { return 0; }
    virtual std::string BuildArevaEMSKey(const std::string& /*delim*/) const { return {}; }
    virtual bool hasSecondaryIDField() const { return false; }
    bool inService() const { return getStatus() != 0; }
    virtual uint8_t getStatus() const { return 1; }
    virtual void initializePVMonitoring() {}
    virtual std::string BuildWECCDYDLabel() const { return {}; }

    // --- Owners ---
    // Largest number of owners of this element's class (below 1: none).
    int32_t SupportsMultipleOwners() const { return ownerLimitOfClass(classInfo()); }
    // The owner limit of a class: the nearest limit set on it or an ancestor;
    // -1 when none is set.
    static int32_t ownerLimitOfClass(const ClassInfo& cls);
    static void setOwnerLimitOfClass(const ClassInfo& cls, int32_t limit);
    // The element's owner list; nullptr when it has none.
    const TDeviceOwnerList* GetDeviceOwnerList() const { return owners_.get(); }
    void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list);
    // Owner at 1-based position; number 0 when there is none.
    TDeviceOwner GetOwnerInfo(int32_t position) const;
    // Sets the owner number at a 1-based position within the class's limit
    // (extending the list with empty entries as needed); false outside it or
    // for a number below 0.
    bool SetOwnerNumber(int32_t position, int32_t number);
    bool SetOwnerPercent(int32_t position, float percent);
    // True when the element has no owner list of its own.
    bool DefaultOwner() const { return !owners_ || owners_->empty(); }

    // --- Record in the case stream ---
    // Writes the data-object part and the element blocks.
    void Store(TStream& s, int version) const override;
    // Reads the data-object part and the element blocks into this object.
    void LoadElement(TStream& s, int version);

    // --- Copying ---
    void Assign(const TVmObject& source) override;
    void CopyToAnotherSystem(const TVmObject& target) override;

    // Names of the in-outage states.
    static std::string InOutageText(uint8_t state);
    static std::string ModificationStatusText(TModStatusType s);

  protected:
    uint8_t fInOutage = 0;

  public:
    // Names of the conditional dynamic-formatting definitions the element
    // subscribes to (written with the record; read and dropped on load).
    std::vector<std::string> DynamicFormattingSubscription;

  private:
  private:
    std::unique_ptr<TDeviceOwnerList> owners_;
};

// Registers the element base with its fields (call after registerObjects).
void registerPSElement(Registry& r);

}  // namespace kx
