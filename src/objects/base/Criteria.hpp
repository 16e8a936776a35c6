#pragma once
// TCriteria: the abstract base of filters and conditions. The expression and
// filter subsystem derives its filters (which select objects of one class,
// optionally as pre-filters) and its conditions from it; the object base
// dispatches filtering through these operations only.
#include "objects/base/VmObject.hpp"

namespace kx {

class TCriteria : public TVmObject {
    KX_VM_CLASS(TCriteria)
  public:
    // Whether the object meets the criteria.
    virtual bool MeetsCriteria(const TVmObject& obj) const = 0;
    virtual bool CriteriaHasCircularReference() const { return false; }

    // A named advanced filter answers true; a single condition false.
    virtual bool isFilter() const = 0;
    // The class of objects a filter selects (may be none); unused for
    // conditions.
    virtual const ClassInfo* filterObjectClass() const { return nullptr; }
    // The pre-filter flag of a filter.
    virtual bool isPreFilter() const { return false; }
};

}  // namespace kx
