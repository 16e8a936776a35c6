#pragma once
// Owning object lists with binary search and heap sorts (TDataList), the
// sorted integer list (TIntegerList) and the integer range set
// (TIntegerRangeList) with its text form "1-5,7,9-12".
//
// A comparison function takes two elements and returns a negative number,
// zero or a positive number; any callable of (const T&, const T&) -> int
// serves. Lists are 0-based.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// The platform list's error: an index outside 0..Count-1.
class EListError : public Exception {
  public:
    using Exception::Exception;
};

// A 0-based list that owns its elements: deleting, removing or clearing
// through it frees them; Extract hands one back without freeing it.
template <typename T>
class TDataList {
  public:
    TDataList() = default;
    virtual ~TDataList() { RemoveAll(); }
    TDataList(const TDataList&) = delete;
    TDataList& operator=(const TDataList&) = delete;
    TDataList(TDataList&&) noexcept = default;
    TDataList& operator=(TDataList&&) noexcept = default;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    T* Get(int32_t index) const { return items_[checked(index)].get(); }
    T* operator[](int32_t index) const { return Get(index); }

    // Appends and returns the new element's index.
    int32_t Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    void Insert(int32_t index, std::unique_ptr<T> item) {
        if (index < 0 || index > Count()) throwIndex(index);
        items_.insert(items_.begin() + index, std::move(item));
    }
    // Index of the element, -1 when it is not in the list.
    int32_t IndexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int32_t>(i);
        return -1;
    }
    void Exchange(int32_t a, int32_t b) { std::swap(items_[checked(a)], items_[checked(b)]); }
    // Removes the element at index without freeing it.
    std::unique_ptr<T> Extract(int32_t index) {
        std::unique_ptr<T> item = std::move(items_[checked(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }

    // Removes the element at index and frees it.
    void DeleteFree(int32_t index) { items_.erase(items_.begin() + checked(index)); }
    // Removes the first occurrence of item and frees it; returns the index it
    // had, or -1 (the item is not owned by the list then and is left alone).
    int32_t RemoveFree(const T* item) {
        int32_t index = IndexOf(item);
        if (index >= 0) DeleteFree(index);
        return index;
    }
    // Frees every element, the last first.
    void RemoveAll() {
        while (!items_.empty())
            items_.pop_back();
    }

    // Binary search of a list sorted by cmp: the index of an element that
    // compares equal to item1, -1 when none does.
    template <typename Cmp>
    int32_t Find(const T& item1, Cmp cmp) const {
        return FindPart(item1, cmp, 0, Count() - 1);
    }
    template <typename Cmp>
    int32_t FindPart(const T& item1, Cmp cmp, int32_t low, int32_t high) const {
        while (true) {
            if (low == high)
                return cmp(item1, *items_[static_cast<std::size_t>(high)]) == 0 ? high : -1;
            if (high < low) return -1;
            const int32_t mid = low + (high - low + 1) / 2;
            const int c = cmp(item1, *items_[static_cast<std::size_t>(mid)]);
            if (c == 0) return mid;
            if (c < 0)
                high = mid - 1;
            else
                low = mid + 1;
        }
    }
    // Binary search that also tells where a missing item belongs: its
    // index when found; the insertion index when it falls between two
    // elements; -1 before the first element; Count or Count - 1 after the
    // last (callers that insert test both ends first).
    template <typename Cmp>
    void FindLoc(const T& item1, Cmp cmp, bool& inlist, int32_t& location) const {
        FindLocPart(item1, cmp, inlist, location, 0, Count() - 1);
    }
    template <typename Cmp>
    void FindLocPart(const T& item1, Cmp cmp, bool& inlist, int32_t& location, int32_t low,
                     int32_t high) const {
        if (low == high) {
            const int c = cmp(item1, *items_[static_cast<std::size_t>(high)]);
            inlist = c == 0;
            location = c == 0 ? high : (c > 0 ? high + 1 : high - 1);
            return;
        }
        if (high < low) {
            inlist = false;
            location = high;
            return;
        }
        const int32_t mid = low + (high - low + 1) / 2;
        const int c = cmp(item1, *items_[static_cast<std::size_t>(mid)]);
        if (c == 0) {
            inlist = true;
            location = mid;
        } else if (c < 0) {
            FindLocPart(item1, cmp, inlist, location, low, mid - 1);
        } else {
            FindLocPart(item1, cmp, inlist, location, mid + 1, high);
            if (location < mid + 1 && mid + 1 < Count())
                FindLocPart(item1, cmp, inlist, location, mid, mid + 1);
        }
    }

    // Heap sort, ascending, not stable.
    template <typename Cmp>
    void HeapSort(Cmp cmp) {
        HeapSortTopN(cmp, Count());
    }
    // Heap sort of the first n elements; the others stay where they are.
    template <typename Cmp>
    void HeapSortTopN(Cmp cmp, int32_t n) {
        if (n > Count()) n = Count();
        // Places are 1-based: place p is element p - 1.
        auto at = [this](int32_t place) -> T& {
            return *items_[static_cast<std::size_t>(place - 1)];
        };
        auto swapPlaces = [this](int32_t a, int32_t b) {
            std::swap(items_[static_cast<std::size_t>(a - 1)],
                      items_[static_cast<std::size_t>(b - 1)]);
        };
        auto siftDown = [&](int32_t k, int32_t size) {
            while (2 * k <= size) {
                int32_t child = 2 * k;
                if (child < size && cmp(at(child), at(child + 1)) <= 0) ++child;
                if (cmp(at(child), at(k)) > 0) {
                    swapPlaces(child, k);
                    k = child;
                } else {
                    break;
                }
            }
        };
        for (int32_t k = n / 2; k >= 1; --k)
            siftDown(k, n);
        while (n > 1) {
            swapPlaces(n, 1);
            --n;
            siftDown(1, n);
        }
    }
    // Moves the n greatest elements to the first n places, greatest first
    // (the first of equal elements is taken).
    template <typename Cmp>
    void SelectSortTopN(Cmp cmp, int32_t n) {
        if (n > Count()) n = Count();
        for (int32_t i = 1; i <= n; ++i) {
            int32_t best = i - 1;
            for (int32_t j = i; j < Count(); ++j)
                if (cmp(*items_[static_cast<std::size_t>(j)],
                        *items_[static_cast<std::size_t>(best)]) > 0)
                    best = j;
            std::swap(items_[static_cast<std::size_t>(i - 1)],
                      items_[static_cast<std::size_t>(best)]);
        }
    }

  protected:
    std::vector<std::unique_ptr<T>> items_;

    std::size_t checked(int32_t index) const {
        if (index < 0 || index >= Count()) throwIndex(index);
        return static_cast<std::size_t>(index);
    }
    [[noreturn]] static void throwIndex(int32_t index) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};

struct TInteger {
    explicit TInteger(int32_t tint = 0) : theinteger(tint) {}
    int32_t theinteger;
};

// Integers by value.
int compareIntegers(const TInteger& a, const TInteger& b);

// Integers kept in ascending order by AddInt (duplicates allowed).
class TIntegerList : public TDataList<TInteger> {
  public:
    // Inserts before the first element that is not smaller.
    void AddInt(int32_t TheInt);
    int32_t FindInt(int32_t theint) const;
    int32_t Int(int32_t index) const { return Get(index)->theinteger; }
    // Keeps one of each run of equal neighbours.
    void DeleteDuplicates();
    // Appends one integer per piece of the text cut at ch (unsorted); raises
    // EConvertError for a piece that is not an integer, keeping the pieces
    // read before it.
    void ReadFromDelimString(std::string_view thestring, char ch);
    // One line per element, right-aligned in 10 characters.
    void WriteToFile(std::ostream& out) const;
    // The values joined by ",".
    std::string ListInString() const;
    void EmptyList() { RemoveAll(); }
    // Sorts the list, then returns the smallest of 1, 2, 3 ... not in it.
    int32_t FindAvailableInt();
};

struct TIntegerRange {
    TIntegerRange(int32_t thestart, int32_t thefinish) : start(thestart), finish(thefinish) {}
    // "9-12", or "7" for a range of one.
    std::string Display() const;
    int32_t start;
    int32_t finish;
};

// Ranges by start, then by finish.
int compareRanges(const TIntegerRange& a, const TIntegerRange& b);
// Positive when a lies after b, negative when before, zero when they overlap.
int compareRangeOverlap(const TIntegerRange& a, const TIntegerRange& b);

// A set of integers held as ranges; reads and writes "1-5,7,9-12".
class TIntegerRangeList : public TDataList<TIntegerRange> {
  public:
    TIntegerRangeList() = default;
    // Reads the text; ReadSuccessful tells whether it read.
    TIntegerRangeList(std::string_view thestring, bool cleanup);
    static std::unique_ptr<TIntegerRangeList> CreateThis(std::string_view thestring, bool cleanup);
    static bool ValidateReadFromDelimString(std::string_view thestring);

    // Adds the numbers and ranges of a comma-separated text ("," before or
    // after a "-" is dropped, so "1,-5" and "1-,5" mean 1-5). False on a
    // piece that is not a non-negative integer; the ranges appended before
    // it stay. On success the list is sorted, and cleaned up when asked.
    bool ReadFromDelimString(std::string_view thestring, bool cleanup = true);
    bool AddFromDelimString(std::string_view thestring, bool cleanup);
    bool RemoveFromDelimString(std::string_view thestring, bool cleanup);
    std::string Display() const;
    // Index of the range holding theint, -1 when none does.
    int32_t FindInt(int32_t theint) const;
    void FindIntLoc(int32_t theint, bool& inlist, int32_t& location) const;
    void AddRange(int32_t start, int32_t finish, bool cleanup);
    // Removes the integers start..finish from the set.
    void DeleteRange(int32_t start, int32_t finish);
    // Merges overlapping and adjacent neighbours of a sorted list.
    void CleanUpRanges();
    void SetSameAs(const TIntegerRangeList& otherrange);
    int32_t Minimum() const;
    int32_t Maximum() const;
    void WriteToFile(std::ostream& out) const;
    int64_t CountIntegers() const;

    bool ReadSuccessful = false;
};

}  // namespace kx
