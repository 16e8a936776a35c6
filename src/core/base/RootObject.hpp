#pragma once
// The root of every class whose instances are held by reference in the
// object vectors, grids and queues. Those containers never own what they
// hold, but a few operations free the referenced objects on request
// (TVmVector::FreeAllObjects, an owning grid); the virtual destructor lets
// them do that for any class derived from this root.

namespace kx {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};

}  // namespace kx
