#include "core/numeric/DenseMatrixSingle.hpp"

#include "core/io/Stream.hpp"

namespace kx {

void TVmFullSingleMatrix::StoreJustElements(TStream& S) const {
    storeElements(S);
}

void TVmFullSingleMatrix::LoadJustElements(TStream& S) {
    if (fRowCount < 1 || fColCount < 1) return;
    S.RequireRemaining(static_cast<int64_t>(fRowCount) * fColCount * 4, "matrix elements");
    loadElements(S);
}

}  // namespace kx
