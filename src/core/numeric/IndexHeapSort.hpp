#pragma once
// Heap sorts of an index vector by the keys its entries point to; the keys
// stay where they are. Entries 1..n of the index are sorted (n is limited to
// the index's count); an index already in order is left unchanged. The
// sorts are not stable.
#include <cstdint>
#include <string>
#include <vector>

#include "core/numeric/Vectors.hpp"

namespace kx {

// Keys values[index[i]] (1-based; an entry outside the vector reads 0).
void HeapSortIndexByValues(int32_t n, bool ascending, TVmIVector& index, const TVmDVector& values);
void HeapSortIndexByIntegers(int32_t n, bool ascending, TVmIVector& index,
                             const TVmIVector& values);
// Keys texts[index[i]] (0-based list positions; outside reads as empty).
// Note the sense of the flag: true sorts descending. Texts compare in a
// linguistic order: letters ignoring case first; with caseSensitive, a
// lower-case letter then sorts before its upper-case form.
void HeapSortIndexByTexts(int32_t n, bool descending, TVmIVector& index,
                          const std::vector<std::string>& texts, bool caseSensitive);

// The text comparison of HeapSortIndexByTexts: negative, 0 or positive.
int32_t CompareTextsLinguistic(const std::string& a, const std::string& b, bool caseSensitive);

}  // namespace kx
