#pragma once
// Small linked structures of the sparse solvers and the network code.
//
// TSparseVectorPath is the ordered list of columns that a substitution with
// a sparse right-hand side visits: forward from PathHd, backward from
// PathEnd. Callers walk it directly through its public links; the path owns
// its records and frees them when it is destroyed.
#include <cstdint>

#include "core/numeric/Complex.hpp"
#include "core/base/RootObject.hpp"

namespace kx {

struct PathRec {
    int32_t num;
    PathRec* next;
    PathRec* prev;
};
using PathPtr = PathRec*;

class TSparseVectorPath : public TObject {
  public:
    explicit TSparseVectorPath(int32_t tHeadCol) : HeadCol(tHeadCol) {}
    ~TSparseVectorPath() override;
    TSparseVectorPath(const TSparseVectorPath&) = delete;
    TSparseVectorPath& operator=(const TSparseVectorPath&) = delete;

    // Appends a record after PathEnd.
    void Add(int32_t theCol);
    // Puts a record before PathHd.
    void AddAtBeginning(int32_t theCol);

    int32_t HeadCol;
    PathPtr PathHd = nullptr;
    PathPtr PathEnd = nullptr;
};

// An ascending chain of distinct integers (for example the rows gathered
// while a matrix is built). Callers walk it from Head through Next; the list
// owns its elements.
class TMathUnitIntegerListElement : public TObject {
  public:
    int32_t TheInt = 0;
    TMathUnitIntegerListElement* Next = nullptr;
};

class TMathUnitIntegerList : public TObject {
  public:
    TMathUnitIntegerList() = default;
    ~TMathUnitIntegerList() override { Clear(); }
    TMathUnitIntegerList(const TMathUnitIntegerList&) = delete;
    TMathUnitIntegerList& operator=(const TMathUnitIntegerList&) = delete;

    // Links the value in at its ascending place; nothing when it is there.
    void Add(int32_t theInt);
    bool Find(int32_t theInt) const;
    void Clear();

    int32_t Count = 0;
    TMathUnitIntegerListElement* Head = nullptr;
};

// One entry of a sparse complex vector.
class TSparseVectorElement : public TObject {
  public:
    TSparseVectorElement(int32_t tIndex, float tr, float ti) : Index(tIndex), Value{tr, ti} {}

    int32_t tempint = 0;  // scratch value for the element's user
    int32_t Index;
    VmDComplex Value;
};

}  // namespace kx
