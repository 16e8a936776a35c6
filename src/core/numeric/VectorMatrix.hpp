#pragma once
// Small containers built on the object vectors: a fixed grid of object
// references, a fixed grid of object lists, and the first-in first-out
// queue of references used by the breadth-first searches of the topology.
//
// Rows and columns run from 1. A position outside the grid reads as nil and
// is ignored on writes.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/numeric/Vectors.hpp"

namespace kx {

class TVmFullMatrixOfObjects : public TObject {
  public:
    // A grid of initRows x initCols nil cells. When tOwnsObjects is set,
    // destroying the grid frees the objects held in it (each object once,
    // even when it sits in several cells).
    TVmFullMatrixOfObjects(int32_t initRows, int32_t initCols, bool tOwnsObjects);
    ~TVmFullMatrixOfObjects() override;
    TVmFullMatrixOfObjects(const TVmFullMatrixOfObjects&) = delete;
    TVmFullMatrixOfObjects& operator=(const TVmFullMatrixOfObjects&) = delete;

    int32_t RowCount() const { return fnRows; }
    int32_t ColCount() const { return fnCols; }
    TObject* getObject(int32_t aRow, int32_t aCol) const;
    // Stores the reference; the previous occupant is not freed.
    void setObject(int32_t aRow, int32_t aCol, TObject* newObject);

  private:
    TObject** cell(int32_t aRow, int32_t aCol) const;

    int32_t fnRows;
    int32_t fnCols;
    std::vector<TObject*> fCells;
    bool fOwnsObjects;
};

class TVmFullMatrixOfVectors : public TObject {
  public:
    // A grid of cells that each hold nil or an object list created on
    // demand and owned by the grid. When tOwnsObjects is set, destroying the
    // grid also frees the listed objects (each object once).
    TVmFullMatrixOfVectors(int32_t initRows, int32_t initCols, bool tOwnsObjects);
    ~TVmFullMatrixOfVectors() override;
    TVmFullMatrixOfVectors(const TVmFullMatrixOfVectors&) = delete;
    TVmFullMatrixOfVectors& operator=(const TVmFullMatrixOfVectors&) = delete;

    int32_t RowCount() const { return fnRows; }
    int32_t ColCount() const { return fnCols; }
    // The cell's list, or nil when none was created or the cell is outside.
    TVmVector* ElementVector(int32_t aRow, int32_t aCol) const;
    // Appends newObject (duplicates allowed) to the cell's list, creating it.
    void AddObject(int32_t aRow, int32_t aCol, TObject* newObject);

  private:
    int32_t fnRows;
    int32_t fnCols;
    std::vector<std::unique_ptr<TVmVector>> fCells;
    bool fOwnsObjects;
};

// First-in first-out queue of object references; never owns them.
class TFastQueue {
  public:
    void Push(TObject* item) { fItems.push_back(item); }
    // The oldest item, nil when empty.
    TObject* Peek() const { return fItems.empty() ? nullptr : fItems.front(); }
    // Takes out and returns the oldest item, nil when empty.
    TObject* Pop() {
        if (fItems.empty()) return nullptr;
        TObject* item = fItems.front();
        fItems.pop_front();
        return item;
    }
    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
    void Clear() { fItems.clear(); }

  private:
    std::deque<TObject*> fItems;
};

}  // namespace kx
