#pragma once
// Owner objects of a case and the case's owner list. An owner is known by a
// positive number; it keeps the set of elements it owns (its subsystem) so
// that owner filters and owner totals can reach them. The element side of
// ownership (owner entries with percentages, the default owner) is kept by
// TPSElement.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "objects/base/DataObject.hpp"

namespace kx {

class Registry;
class TPSElement;

class TOwnerObject : public TVmDataObject {
    KX_VM_CLASS(TOwnerObject)
  public:
    TOwnerObject() = default;
    explicit TOwnerObject(int32_t number) : fNumber(number) {}

    int32_t fNumber = 0;
    std::string fName;
    bool fDisplayFilter = true;

    int32_t getNumberID() const override { return fNumber; }
    bool DisplayFilter() const override { return fDisplayFilter; }
    bool GetDisplayFilter() const { return fDisplayFilter; }
    void SetDisplayFilter(bool on) { fDisplayFilter = on; }

    // --- The elements the owner owns ---
    void AddElement(TPSElement* e) { elements_.insert(e); }
    void RemoveElement(TPSElement* e) { elements_.erase(e); }
    bool ContainsObject(const TPSElement* e) const {
        return elements_.count(const_cast<TPSElement*>(e)) != 0;
    }
    const std::set<TPSElement*>& Elements() const { return elements_; }

  private:
    std::set<TPSElement*> elements_;
};

// The owners of a case, by number.
class TOwnersList {
  public:
    TOwnerObject* FindOwner(int32_t number) const;
    // Finds the owner of that number or creates it (numbers below 1: none).
    TOwnerObject* CheckAdd(int32_t number);
    TOwnerObject* FindOwnerByName(const std::string& name) const;
    int32_t Count() const { return static_cast<int32_t>(owners_.size()); }
    // Set when owner memberships changed and derived owner data (totals,
    // lists) must be built again.
    bool OutOfDate = false;

  private:
    std::map<int32_t, VmPtr<TOwnerObject>> owners_;
};

void registerOwnership(Registry& r);

}  // namespace kx
