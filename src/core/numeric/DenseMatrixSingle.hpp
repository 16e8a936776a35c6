#pragma once
// Dense matrix of 4-byte reals, for large tables where half the memory of
// the real matrix matters. The sizing and stream rules of the dense base
// and a subset of the real matrix's operations (arithmetic in 8-byte reals,
// results stored rounded), plus streaming of the bare elements.
#include "core/numeric/DenseMatrix.hpp"

namespace kx {

class TVmFullSingleMatrix : public TVmRealDenseMatrix<float, TVmSVector, TVmFullSingleMatrix> {
    using Base = TVmRealDenseMatrix<float, TVmSVector, TVmFullSingleMatrix>;

  public:
    using Base::Base;

    // RowCount x ColCount 4-byte elements, row by row, nothing else.
    void StoreJustElements(TStream& S) const;
    // Reads into the present size; raises EReadError when the stream holds
    // fewer bytes than the elements need (nothing is read then).
    void LoadJustElements(TStream& S);

    // None for a row outside 1..RowCount.
    TVmSVector* RowFast(int32_t TheRow) const {
        return TheRow >= 1 && TheRow <= fRowCount ? rowAt(TheRow) : nullptr;
    }
};

extern template class TVmDenseMatrix<float, TVmSVector, TVmFullSingleMatrix>;
extern template class TVmRealDenseMatrix<float, TVmSVector, TVmFullSingleMatrix>;

}  // namespace kx
