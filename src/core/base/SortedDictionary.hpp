#pragma once
// A map kept as one array of key/value pairs sorted by a key comparer: keys
// are found by binary search and the entries enumerate in key order, forwards
// or backwards. TSortedObjectDictionary owns its keys or values (pointers)
// and frees them when their entries are removed, replaced or cleared.
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// Errors of keyed collections: "Item not found", "Duplicates not allowed".
class EListError : public Exception {
  public:
    using Exception::Exception;
};

// "Argument out of range": negative capacity, enumerator read out of place.
class EArgumentOutOfRangeException : public Exception {
  public:
    using Exception::Exception;
};

// "Invalid class typecast": ownership asked of a type that is not an object.
class EInvalidCast : public Exception {
  public:
    using Exception::Exception;
};

namespace sorted_dictionary_detail {
[[noreturn]] void throwItemNotFound();
[[noreturn]] void throwDuplicates();
[[noreturn]] void throwArgumentOutOfRange();
[[noreturn]] void throwInvalidCast();

// Default key order: numbers by value, texts byte by byte (a proper prefix
// first), pointers by address.
template <typename K>
int defaultCompare(const K& a, const K& b) {
    if constexpr (std::is_same_v<K, std::string>) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        std::less<K> less;
        return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
    }
}

enum class Part { Pair, Key, Value };
}  // namespace sorted_dictionary_detail

template <typename K, typename V>
struct TPair {
    K Key;
    V Value;
    friend bool operator==(const TPair&, const TPair&) = default;
};

enum class TCollectionNotification : uint8_t { cnAdded, cnRemoved, cnExtracted };

template <typename K, typename V>
class TSortedDictionary;

// Enumerator over a dictionary: MoveNext, then Current while it returned true.
// Reverse enumerators read position Count-1-index. Current reads the entry at
// the moment it is called and raises "Argument out of range" when there is none.
template <typename K, typename V, sorted_dictionary_detail::Part P, bool Reverse>
class TSortedDictionaryEnumerator {
    using Dict = TSortedDictionary<K, V>;

  public:
    using Element =
        std::conditional_t<P == sorted_dictionary_detail::Part::Pair, TPair<K, V>,
                           std::conditional_t<P == sorted_dictionary_detail::Part::Key, K, V>>;

    explicit TSortedDictionaryEnumerator(const Dict& dictionary) : dict_(&dictionary) {}

    bool MoveNext() {
        if (index_ < dict_->Count()) ++index_;
        return index_ < dict_->Count();
    }
    const Element& Current() const {
        if (index_ < 0 || index_ >= dict_->Count()) {
            sorted_dictionary_detail::throwArgumentOutOfRange();
        }
        return At(*dict_, index_);
    }
    // The element at an enumeration index (0 = first in this enumerator's order).
    static const Element& At(const Dict& dict, int32_t index) {
        const auto& pair = dict.PairAt(Reverse ? dict.Count() - 1 - index : index);
        if constexpr (P == sorted_dictionary_detail::Part::Pair) {
            return pair;
        } else if constexpr (P == sorted_dictionary_detail::Part::Key) {
            return pair.Key;
        } else {
            return pair.Value;
        }
    }

  private:
    const Dict* dict_;
    int32_t index_ = -1;
};

// A view of a dictionary's pairs, keys or values, in key order or reversed.
// It belongs to the dictionary and must not outlive it.
template <typename K, typename V, sorted_dictionary_detail::Part P, bool Reverse>
class TSortedDictionaryCollection {
    using Dict = TSortedDictionary<K, V>;

  public:
    using Enumerator = TSortedDictionaryEnumerator<K, V, P, Reverse>;
    using Element = typename Enumerator::Element;

    explicit TSortedDictionaryCollection(const Dict& dictionary) : dict_(&dictionary) {}

    int32_t Count() const { return dict_->Count(); }
    Enumerator GetEnumerator() const { return Enumerator(*dict_); }
    std::vector<Element> ToArray() const {
        std::vector<Element> items;
        items.reserve(static_cast<std::size_t>(Count()));
        Enumerator e = GetEnumerator();
        while (e.MoveNext())
            items.push_back(e.Current());
        return items;
    }

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = const Element*;
        using reference = const Element&;
        iterator() = default;
        iterator(const Dict* d, int32_t i) : d_(d), i_(i) {}
        reference operator*() const { return Enumerator::At(*d_, i_); }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator t = *this;
            ++i_;
            return t;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

      private:
        const Dict* d_ = nullptr;
        int32_t i_ = 0;
    };
    iterator begin() const { return iterator(dict_, 0); }
    iterator end() const { return iterator(dict_, Count()); }

  private:
    const Dict* dict_;
};

template <typename K, typename V>
class TSortedDictionary {
    using Part = sorted_dictionary_detail::Part;

  public:
    using TPairType = TPair<K, V>;
    // Three-way key comparer: negative, zero or positive.
    using TComparer = std::function<int(const K&, const K&)>;
    using TKeyNotifyEvent =
        std::function<void(TSortedDictionary& sender, const K& key, TCollectionNotification)>;
    using TValueNotifyEvent =
        std::function<void(TSortedDictionary& sender, const V& value, TCollectionNotification)>;

    using TPairEnumerator = TSortedDictionaryEnumerator<K, V, Part::Pair, false>;
    using TKeyEnumerator = TSortedDictionaryEnumerator<K, V, Part::Key, false>;
    using TValueEnumerator = TSortedDictionaryEnumerator<K, V, Part::Value, false>;
    using TReversePairEnumerator = TSortedDictionaryEnumerator<K, V, Part::Pair, true>;
    using TReverseKeyEnumerator = TSortedDictionaryEnumerator<K, V, Part::Key, true>;
    using TReverseValueEnumerator = TSortedDictionaryEnumerator<K, V, Part::Value, true>;
    using TKeyCollection = TSortedDictionaryCollection<K, V, Part::Key, false>;
    using TValueCollection = TSortedDictionaryCollection<K, V, Part::Value, false>;
    using TPairCollection = TSortedDictionaryCollection<K, V, Part::Pair, false>;
    using TReversePairCollection = TSortedDictionaryCollection<K, V, Part::Pair, true>;
    using TReverseKeyCollection = TSortedDictionaryCollection<K, V, Part::Key, true>;
    using TReverseValueCollection = TSortedDictionaryCollection<K, V, Part::Value, true>;

    // capacity pair slots reserved; a negative capacity raises
    // EArgumentOutOfRangeException. No comparer means the key type's default order.
    explicit TSortedDictionary(int32_t capacity = 0, TComparer comparer = {}) {
        if (capacity < 0) sorted_dictionary_detail::throwArgumentOutOfRange();
        comparer_ = comparer ? std::move(comparer)
                             : TComparer(&sorted_dictionary_detail::defaultCompare<K>);
        list_.reserve(static_cast<std::size_t>(capacity));
    }
    explicit TSortedDictionary(TComparer comparer) : TSortedDictionary(0, std::move(comparer)) {}
    // Filled with AddOrSetValue for each pair in order: a repeated key keeps its last value.
    template <std::ranges::input_range R>
    requires std::convertible_to < std::ranges::range_reference_t<R>,
    const TPairType& > explicit TSortedDictionary(const R& collection, TComparer comparer = {})
        : TSortedDictionary(0, std::move(comparer)) {
        for (const TPairType& p : collection)
            AddOrSetValue(p.Key, p.Value);
    }
    TSortedDictionary(std::initializer_list<TPairType> collection, TComparer comparer = {})
        : TSortedDictionary(0, std::move(comparer)) {
        for (const TPairType& p : collection)
            AddOrSetValue(p.Key, p.Value);
    }

    // Clears (raising the removal notifications) before anything is freed.
    virtual ~TSortedDictionary() { Clear(); }
    TSortedDictionary(const TSortedDictionary&) = delete;
    TSortedDictionary& operator=(const TSortedDictionary&) = delete;

    // Raises EListError "Duplicates not allowed" when the key is present.
    void Add(const K& key, const V& value) {
        bool found = false;
        const int32_t pos = search(key, found);
        if (found) sorted_dictionary_detail::throwDuplicates();
        insertAt(pos, key, value);
    }
    // Replaces the value of a present key (the stored key stays), else inserts.
    void AddOrSetValue(const K& key, const V& value) {
        bool found = false;
        const int32_t pos = search(key, found);
        if (found) {
            ReplaceValueAt(pos, value);
        } else {
            insertAt(pos, key, value);
        }
    }
    void Remove(const K& key) { removeWith(key, TCollectionNotification::cnRemoved); }
    // Removes without freeing: the caller takes the value over. Absent: the
    // key with the value type's default, nothing changed.
    TPairType ExtractPair(const K& key) {
        return TPairType{key, removeWith(key, TCollectionNotification::cnExtracted)};
    }
    // Removes every entry, last first.
    void Clear() {
        while (!list_.empty()) {
            TPairType pair = std::move(list_.back());
            list_.pop_back();
            KeyNotify(pair.Key, TCollectionNotification::cnRemoved);
            ValueNotify(pair.Value, TCollectionNotification::cnRemoved);
        }
    }
    void TrimExcess() { list_.shrink_to_fit(); }

    bool TryGetValue(const K& key, V& value) const {
        bool found = false;
        const int32_t pos = search(key, found);
        value = found ? list_[static_cast<std::size_t>(pos)].Value : V{};
        return found;
    }
    bool ContainsKey(const K& key) const {
        bool found = false;
        search(key, found);
        return found;
    }
    bool ContainsValue(const V& value) const {
        for (const TPairType& p : list_) {
            if (p.Value == value) return true;
        }
        return false;
    }
    // Raises EListError "Item not found" when the key is absent.
    const V& Items(const K& key) const {
        bool found = false;
        const int32_t pos = search(key, found);
        if (!found) sorted_dictionary_detail::throwItemNotFound();
        return list_[static_cast<std::size_t>(pos)].Value;
    }
    const V& operator[](const K& key) const { return Items(key); }
    // Replaces the value of a present key; raises "Item not found" (never inserts).
    void SetItem(const K& key, const V& value) {
        bool found = false;
        const int32_t pos = search(key, found);
        if (!found) sorted_dictionary_detail::throwItemNotFound();
        ReplaceValueAt(pos, value);
    }

    int32_t Count() const { return static_cast<int32_t>(list_.size()); }
    std::size_t Capacity() const { return list_.capacity(); }
    // The pair at a 0-based position in key order.
    const TPairType& PairAt(int32_t index) const {
        return list_.at(static_cast<std::size_t>(index));
    }
    std::vector<TPairType> ToArray() const { return list_; }
    TPairEnumerator GetEnumerator() const { return TPairEnumerator(*this); }
    typename std::vector<TPairType>::const_iterator begin() const { return list_.begin(); }
    typename std::vector<TPairType>::const_iterator end() const { return list_.end(); }

    // Views, created on first request and the same object afterwards.
    const TKeyCollection& Keys() const { return view(keys_); }
    const TValueCollection& Values() const { return view(values_); }
    const TReversePairCollection& ReversePairs() const { return view(reversePairs_); }
    const TReverseKeyCollection& ReverseKeys() const { return view(reverseKeys_); }
    const TReverseValueCollection& ReverseValues() const { return view(reverseValues_); }

    const TKeyNotifyEvent& OnKeyNotify() const { return onKeyNotify_; }
    void SetOnKeyNotify(TKeyNotifyEvent handler) { onKeyNotify_ = std::move(handler); }
    const TValueNotifyEvent& OnValueNotify() const { return onValueNotify_; }
    void SetOnValueNotify(TValueNotifyEvent handler) { onValueNotify_ = std::move(handler); }

  protected:
    virtual void KeyNotify(const K& key, TCollectionNotification action) {
        if (onKeyNotify_) onKeyNotify_(*this, key, action);
    }
    virtual void ValueNotify(const V& value, TCollectionNotification action) {
        if (onValueNotify_) onValueNotify_(*this, value, action);
    }
    // Stores a new value at a position: the old value is notified as removed,
    // then the new one as added.
    virtual void ReplaceValueAt(int32_t pos, const V& value) {
        V old = std::move(list_[static_cast<std::size_t>(pos)].Value);
        list_[static_cast<std::size_t>(pos)].Value = value;
        ValueNotify(old, TCollectionNotification::cnRemoved);
        ValueNotify(value, TCollectionNotification::cnAdded);
    }
    const V& ValueAt(int32_t pos) const { return list_[static_cast<std::size_t>(pos)].Value; }

  private:
    // Binary search for the first position whose key is not less than key.
    int32_t search(const K& key, bool& found) const {
        int32_t lo = 0, hi = Count() - 1;
        found = false;
        while (lo <= hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const int c = comparer_(list_[static_cast<std::size_t>(mid)].Key, key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) found = true;
            }
        }
        return lo;
    }
    void insertAt(int32_t pos, const K& key, const V& value) {
        list_.insert(list_.begin() + pos, TPairType{key, value});
        KeyNotify(key, TCollectionNotification::cnAdded);
        ValueNotify(value, TCollectionNotification::cnAdded);
    }
    V removeWith(const K& key, TCollectionNotification action) {
        bool found = false;
        const int32_t pos = search(key, found);
        if (!found) return V{};
        TPairType pair = std::move(list_[static_cast<std::size_t>(pos)]);
        list_.erase(list_.begin() + pos);
        KeyNotify(pair.Key, action);
        ValueNotify(pair.Value, action);
        return std::move(pair.Value);
    }
    template <typename View>
    const View& view(std::unique_ptr<View>& slot) const {
        if (!slot) slot = std::make_unique<View>(*this);
        return *slot;
    }

    std::vector<TPairType> list_;
    TComparer comparer_;
    TKeyNotifyEvent onKeyNotify_;
    TValueNotifyEvent onValueNotify_;
    mutable std::unique_ptr<TKeyCollection> keys_;
    mutable std::unique_ptr<TValueCollection> values_;
    mutable std::unique_ptr<TReversePairCollection> reversePairs_;
    mutable std::unique_ptr<TReverseKeyCollection> reverseKeys_;
    mutable std::unique_ptr<TReverseValueCollection> reverseValues_;
};

enum TDictionaryOwnerships : uint8_t {
    doOwnsNothing = 0,
    doOwnsKeys = 1,
    doOwnsValues = 2,
    doOwnsKeysAndValues = 3,
};

// A dictionary that frees the key or value objects (pointers) it owns when
// their entries are removed, replaced or cleared, never when extracted.
template <typename K, typename V>
class TSortedObjectDictionary : public TSortedDictionary<K, V> {
    using Base = TSortedDictionary<K, V>;

  public:
    using typename Base::TComparer;

    // Raises EInvalidCast "Invalid class typecast" when ownership is asked of
    // a key or value type that is not an object pointer (keys checked first).
    explicit TSortedObjectDictionary(TDictionaryOwnerships ownerships, int32_t capacity = 0,
                                     TComparer comparer = {})
        : Base(capacity, std::move(comparer)) {
        if ((ownerships & doOwnsKeys) && !std::is_pointer_v<K>) {
            sorted_dictionary_detail::throwInvalidCast();
        }
        if ((ownerships & doOwnsValues) && !std::is_pointer_v<V>) {
            sorted_dictionary_detail::throwInvalidCast();
        }
        ownerships_ = ownerships;
    }
    TSortedObjectDictionary(TDictionaryOwnerships ownerships, TComparer comparer)
        : TSortedObjectDictionary(ownerships, 0, std::move(comparer)) {}
    // Clears here, while the freeing overrides are still in force.
    ~TSortedObjectDictionary() override { this->Clear(); }

    TDictionaryOwnerships Ownerships() const { return ownerships_; }

  protected:
    void KeyNotify(const K& key, TCollectionNotification action) override {
        bool owned = (ownerships_ & doOwnsKeys) && action == TCollectionNotification::cnRemoved;
        try {
            Base::KeyNotify(key, action);
        } catch (...) {
            if (owned) freeObject(key);
            throw;
        }
        if (owned) freeObject(key);
    }
    void ValueNotify(const V& value, TCollectionNotification action) override {
        bool owned = (ownerships_ & doOwnsValues) && action == TCollectionNotification::cnRemoved &&
                     !(sparing_ && sparedIs(value));
        try {
            Base::ValueNotify(value, action);
        } catch (...) {
            if (owned) freeObject(value);
            throw;
        }
        if (owned) freeObject(value);
    }
    // Re-setting a key to the object it already holds must not free it.
    void ReplaceValueAt(int32_t pos, const V& value) override {
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{sparing_};
        sparing_ = sameObject(this->ValueAt(pos), value);
        if (sparing_) spared_ = value;
        Base::ReplaceValueAt(pos, value);
    }

  private:
    template <typename T>
    static void freeObject(const T& obj) {
        if constexpr (std::is_pointer_v<T>) delete obj;
    }
    static bool sameObject(const V& a, const V& b) {
        if constexpr (std::is_pointer_v<V>) {
            return a == b;
        } else {
            return false;
        }
    }
    bool sparedIs(const V& value) const { return sameObject(spared_, value); }

    TDictionaryOwnerships ownerships_ = doOwnsNothing;
    bool sparing_ = false;
    V spared_{};
};

}  // namespace kx
