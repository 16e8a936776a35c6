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

#include "case/element/DynamicsHooks.hpp"
#include "core/text/GlobalEnums.hpp"
#include "objects/base/DataObject.hpp"

namespace kx {

class Registry;

class TStream;
class TPowerSystem;

class TOwnerObject;
class TBus;
class TTSGenericObject;
class TTxObject;

// One owner of a device: the owner's number (0: no owner), its share in
// percent and the owner object, looked up by number when first needed.
struct TDeviceOwner {
    int32_t OwnerNumber = 0;
    float OwnerPercent = 0.0f;
    TOwnerObject* TheOwner = nullptr;
};
// The owners of a device, in order (position 1 is the first entry).
using TDeviceOwnerList = std::vector<TDeviceOwner>;

// Merges entries with equal owner numbers: for each pair i < j with the
// same number, entry i gets 100 less the percentages of every other entry
// when the sum of all is above 100, else the sum of both; entry j is
// emptied. Empty entries (number 0) are then removed, and the list is
// scaled when asked.
void RemoveDuplicateOwners(TDeviceOwnerList& list, bool doScaling);
// Negative percentages become 0; a sum other than 100 is scaled to 100; a
// sum of 0 shares 100 evenly.
void ScaleOwnerList(TDeviceOwnerList& list);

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
    // The key under which an EMS import finds the element; empty when it
    // has none (buses, bus devices and AC branches have one).
    virtual std::string BuildArevaEMSKey(const std::string& delim) const;
    // Generators, loads, switched shunts and branches have an id or circuit
    // besides their bus numbers.
    virtual bool hasSecondaryIDField() const;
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
    // The bus whose owner owns the element when it has no owner list.
    virtual TBus* DefaultOwnerBus() const { return nullptr; }
    // The owner list (nullptr when none) and the default bus; false, with
    // both nullptr, for a class without owners.
    bool GetDeviceOwnerListAndDefaultBus(TBus*& defaultOwnerBus, TDeviceOwnerList*& list) const;
    // The element's owner list; nullptr when it has none.
    const TDeviceOwnerList* GetDeviceOwnerList() const { return owners_.get(); }
    void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list);

    // Reading; positions count from 1.
    int32_t OwnerCount() const;
    // Number, name and percentage of the owner at a position (0, empty and
    // 100 when none); answers the entry, nullptr for the default owner.
    TDeviceOwner* GetOwnerInfo(TPowerSystem* ps, int32_t position, int32_t& number,
                               std::string& name, float& percent) const;
    // Number and percentage at a position, the default owner included.
    TDeviceOwner GetOwnerInfo(int32_t position) const;
    TDeviceOwner* DeviceOwner(int32_t position) const;
    int32_t OwnerNumber(int32_t position) const;
    float OwnerPercent(int32_t position) const;
    float OwnerFraction(int32_t position) const { return OwnerPercent(position) / 100.0f; }
    TOwnerObject* TheOwnerByIndex(int32_t position) const;
    float FractionOwner(const TOwnerObject* owner) const;
    // True when the element has only its bus's owner: no entries, or one
    // entry equal to the default bus's owner.
    bool DefaultOwner() const;
    bool OwnerDisplayFilter() const;

    // Changing.
    void AddOwner(TPowerSystem* ps, int32_t number, float percent);
    // Position 0 or beyond the list appends; a number of 0 or less removes
    // the entry. False for a class without owners, for a number above
    // 65535 or when appending beyond the class's limit.
    bool SetOwnerNumber(TPowerSystem* ps, int32_t position, int32_t number);
    bool SetOwnerNumber(int32_t position, int32_t number) {
        return SetOwnerNumber(elementCase(), position, number);
    }
    void SetOwnerName(int32_t position, const std::string& name);
    bool SetOwnerPercent(int32_t position, float percent);
    // Frees every entry: the element is left with its default owner.
    void SetDefaultOwner();
    void SetOwnerDisplayFilter();
    void ScaleOwnership();
    void OwnerRemoveDuplicates(bool doScaling);
    void CheckDefaultOwner();
    void RemoveAllOwners();

    // Links to the owners' element sets.
    virtual void UpdateOwnersList(bool addToOwners);
    virtual void RemoveOwner(const TOwnerObject* owner);
    virtual void UpdateDeviceOwnerPointers();
    void RebuildOwnerList();

    // The case of the element: its own, or its default bus's.
    TPowerSystem* elementCase() const;
    // The data model of the element's case (nullptr when none).
    TVmGenericDataModel* getDataModel() const override;

    // --- Record in the case stream ---
    // Writes the data-object part and the element blocks.
    void Store(TStream& s, int version) const override;
    // Reads the data-object part and the element blocks into this object.
    void LoadElement(TStream& s, int version);

    void BeforeDestruction() override;

    // --- Dynamics: result inputs and model hooks ---
    // The input object (nullptr until a first selection).
    TTSResultInputObject* GetTransientResultInput() const { return transientInput_.get(); }
    // Frees the present input object and keeps `how` (may be nullptr).
    void SetTransientResultInput(std::unique_ptr<TTSResultInputObject> how);
    // The selection of a save field (or of the save field a value field
    // belongs to); without an input object whether the class always saves.
    bool TSRI_SGGetBoolean(uint16_t field) const;
    // Stores the selection of a save field; false without an input object
    // is ignored, true creates it. Other fields are ignored (false).
    bool TSRI_PutBoolean(uint16_t field, bool value);
    // The same store without the save-field test of the caller.
    bool SpecialDirectBooleanPutData(uint16_t field, bool value);
    bool TSRI_HasSomeDataSaved() const;
    // Creates the input object when missing and selects every save field.
    void TransientResultInputSetFullSave();
    // The element's engine object during a run (none outside a run).
    virtual TTxObject* GetTXObject() const { return nullptr; }
    // The element's dynamic model of that type.
    virtual TTSGenericObject* FindTSModel(const std::string& /*modelType*/) const {
        return nullptr;
    }
    // The model whose states, other fields or inputs a dynamic value field
    // enumerates.
    virtual TTSGenericObject* GetTSGenericObjectByFieldState(uint16_t /*field*/) const {
        return nullptr;
    }
    // The column header of one location of a dynamic value field: the
    // field's header, a backslash and the model's name for that location.
    std::string sgGetColHeaderUsingTSObject(uint16_t field, int32_t index) const;

    // --- Filters ---
    // Owner filters are met through the element's owners; other filters as
    // for any object.
    bool MeetsFilter(const TVmObject* filter) const override;
    using TVmObject::MeetsFilter;
    // An element outside a case collects its owners for the owner class.
    void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override;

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
    TOwnerObject* ownerObjectOf(TDeviceOwner& entry) const;
    std::unique_ptr<TTSResultInputObject> transientInput_;
    std::unique_ptr<TDeviceOwnerList> owners_;
};

// Registers the element base with its fields (call after registerObjects).
void registerPSElement(Registry& r);

}  // namespace kx
