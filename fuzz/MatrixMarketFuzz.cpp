// Feeds arbitrary text to the Matrix Market reader: it must either parse or
// fail with an error, never crash, read out of bounds or over-allocate.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/MatrixMarket.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kx::TMatrixMarketData matrix;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (kx::ParseMatrixMarket(text, matrix, error)) {
        if (matrix.rowIndex.size() != matrix.values.size() ||
            matrix.colIndex.size() != matrix.values.size())
            __builtin_trap();
        for (std::size_t k = 0; k < matrix.values.size(); ++k)
            if (matrix.rowIndex[k] < 1 || matrix.rowIndex[k] > matrix.rows ||
                matrix.colIndex[k] < 1 || matrix.colIndex[k] > matrix.cols)
                __builtin_trap();
    }
    return 0;
}
