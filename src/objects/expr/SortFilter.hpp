#pragma once
// Sort orders held as filters of sort conditions (ascending or descending
// on one field each, condition 1 the first key): their text form, the
// queries a grid asks of them, and the sorting of object lists by them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "objects/expr/Filter.hpp"

namespace kx {

// A sort key: none, a real, an integer or a text.
using TSortKey = std::variant<std::monostate, double, int32_t, std::string>;

// The key of a condition for an object; `ascending` is true for an
// ascending condition.
TSortKey ReturnValueForSort(const TCondition& c, const TVmObject& obj, bool& ascending);

// Reads a sort text such as "MW:-:0;Label:+:1" (delimiter ';'). None when
// no key was read; after the first bad key `errMsg` tells why and the keys
// before it are kept.
VmPtr<TFilter> CreateSortFilterFromString(const std::string& text, const ClassInfo* objectType,
                                          char argDelim, std::string& errMsg);
std::string GetSortFilterStringFromFilter(const TFilter& f, char argDelim);
std::vector<std::string> PopulateStringsWithSortOrderDescription(TFilter& f);
bool GetSortDirAndPriority(const TFilter& f, uint16_t field, int32_t loc, int& sortDir,
                           int& priority);
bool GetIsFilteredOn(const TFilter& f, uint16_t field, int32_t loc);

class TSortingVmObjectList {
  public:
    // Sorts the objects in place by the filter's keys.
    static void SortMyList(std::vector<TVmObject*>& list, const TFilter& sortFilter);
    // Direction code: odd ascending, even descending; above 1 by absolute
    // value (texts: without regard to letter case).
    static void SortMyListByOneField(std::vector<TVmObject*>& list, uint16_t field, int32_t loc,
                                     int directionCode);
    // index[k] := the 1-based position in `objects` of the k-th object in
    // sorted order (k from 0); the first n objects take part.
    // Reorders the first n entries of `matrixBusLocIndex` (1-based positions
    // in `matrixColObjects`) so that they name the objects in sorted order.
    // Nothing changes when an entry names no object.
    static void SortMyMatrixColObjects(const std::vector<TVmObject*>& matrixColObjects, int n,
                                       const TFilter& sortFilter,
                                       std::vector<int32_t>& matrixBusLocIndex);
    static void SortMyPointerIndex(const std::vector<TVmObject*>& objects,
                                   std::vector<int32_t>& index, int n, const TFilter& sortFilter);
};

}  // namespace kx
