#pragma once
// Reader of Matrix Market coordinate files (real, integer or pattern;
// general, symmetric or skew-symmetric), the exchange form of the sparse
// test and benchmark matrices. Entries are returned as read (1-based, in
// file order); a symmetric file's off-diagonal entries are mirrored.
//
// The reader trusts nothing: the header, the size line, every index, every
// number and the entry count are checked; a damaged file fails with a clear
// error (line number and reason) and never allocates more than the file can
// hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TMatrixMarketData {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<int32_t> rowIndex;  // 1-based
    std::vector<int32_t> colIndex;  // 1-based
    std::vector<double> values;
};

// Largest dimension accepted (rows or columns).
inline constexpr int32_t kMatrixMarketMaxDimension = 50'000'000;

// Parses the text of a file. Returns false with the reason in error.
bool ParseMatrixMarket(std::string_view text, TMatrixMarketData& data, std::string& error);
// Reads and parses a file. Returns false with the reason in error.
bool ReadMatrixMarketFile(const std::string& fileName, TMatrixMarketData& data, std::string& error);

}  // namespace kx
