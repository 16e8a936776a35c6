#include "core/numeric/VectorMatrix.hpp"

#include <unordered_set>

namespace kx {

namespace {

int32_t nonNegative(int32_t n) {
    return n > 0 ? n : 0;
}

// Frees each distinct object once.
void freeDistinct(const std::vector<TObject*>& objects) {
    std::unordered_set<TObject*> seen;
    for (TObject* o : objects) {
        if (o && seen.insert(o).second) delete o;
    }
}

}  // namespace

TVmFullMatrixOfObjects::TVmFullMatrixOfObjects(int32_t initRows, int32_t initCols,
                                               bool tOwnsObjects)
    : fnRows(nonNegative(initRows)),
      fnCols(nonNegative(initCols)),
      fCells(static_cast<std::size_t>(fnRows) * static_cast<std::size_t>(fnCols), nullptr),
      fOwnsObjects(tOwnsObjects) {}

TVmFullMatrixOfObjects::~TVmFullMatrixOfObjects() {
    if (fOwnsObjects) freeDistinct(fCells);
}

TObject** TVmFullMatrixOfObjects::cell(int32_t aRow, int32_t aCol) const {
    if (aRow < 1 || aRow > fnRows || aCol < 1 || aCol > fnCols) return nullptr;
    std::size_t i = static_cast<std::size_t>(aRow - 1) * static_cast<std::size_t>(fnCols) +
                    static_cast<std::size_t>(aCol - 1);
    return const_cast<TObject**>(&fCells[i]);
}

TObject* TVmFullMatrixOfObjects::getObject(int32_t aRow, int32_t aCol) const {
    TObject** c = cell(aRow, aCol);
    return c ? *c : nullptr;
}

void TVmFullMatrixOfObjects::setObject(int32_t aRow, int32_t aCol, TObject* newObject) {
    if (TObject** c = cell(aRow, aCol)) *c = newObject;
}

TVmFullMatrixOfVectors::TVmFullMatrixOfVectors(int32_t initRows, int32_t initCols,
                                               bool tOwnsObjects)
    : fnRows(nonNegative(initRows)),
      fnCols(nonNegative(initCols)),
      fCells(static_cast<std::size_t>(fnRows) * static_cast<std::size_t>(fnCols)),
      fOwnsObjects(tOwnsObjects) {}

TVmFullMatrixOfVectors::~TVmFullMatrixOfVectors() {
    if (!fOwnsObjects) return;
    std::vector<TObject*> all;
    for (const auto& list : fCells) {
        if (!list) continue;
        for (int32_t i = 1; i <= list->Count(); ++i)
            all.push_back(list->Get(i));
        list->Clear();
    }
    freeDistinct(all);
}

TVmVector* TVmFullMatrixOfVectors::ElementVector(int32_t aRow, int32_t aCol) const {
    if (aRow < 1 || aRow > fnRows || aCol < 1 || aCol > fnCols) return nullptr;
    return fCells[static_cast<std::size_t>(aRow - 1) * static_cast<std::size_t>(fnCols) +
                  static_cast<std::size_t>(aCol - 1)]
        .get();
}

void TVmFullMatrixOfVectors::AddObject(int32_t aRow, int32_t aCol, TObject* newObject) {
    if (aRow < 1 || aRow > fnRows || aCol < 1 || aCol > fnCols) return;
    auto& list = fCells[static_cast<std::size_t>(aRow - 1) * static_cast<std::size_t>(fnCols) +
                        static_cast<std::size_t>(aCol - 1)];
    if (!list) list = std::make_unique<TVmVector>(0, false);
    list->Add(newObject, true);
}

}  // namespace kx
