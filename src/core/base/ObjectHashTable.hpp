#pragma once
// Chained hash table of objects filed under the text key each object reports
// through IHashable. The bucket count is a power of two that doubles when the
// mean chain length passes the load limit; the table may own its objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// What an object must offer to be filed. The key must not change while the
// object is in a table unless the table is told through Update.
class IHashable {
  public:
    virtual ~IHashable() = default;
    virtual std::string HashKey() const = 0;
};

class EHashSize : public Exception {
  public:
    using Exception::Exception;
};

// An object handed to the table does not offer IHashable (a null object).
class EIntfCastError : public Exception {
  public:
    using Exception::Exception;
};

// Bob Jenkins' lookup3 hash, little-endian byte form.
uint32_t HashLittle(const void* key, std::size_t length, uint32_t initval);
// Hash of a key: HashLittle over its UTF-16 code units, little-endian, initial value 0.
uint32_t HashKeyText(std::string_view key);

class TObjectHashTable {
  public:
    // 2^lgSize buckets; lgSize above 30 raises EHashSize. A load limit of 0
    // or less never grows the table.
    TObjectHashTable(uint8_t lgSize, float loadLimit, bool ownsObjects);
    virtual ~TObjectHashTable();
    TObjectHashTable(const TObjectHashTable&) = delete;
    TObjectHashTable& operator=(const TObjectHashTable&) = delete;

    // Files obj under its current key at the head of its chain; no search
    // for an equal key is made, so the newest entry hides older ones.
    // A null object raises EIntfCastError "Interface not supported".
    void Add(IHashable* obj);
    // The newest object filed under key (exact, case-sensitive), or null.
    IHashable* ValueOf(std::string_view key) const;
    template <typename T>
    T* ValueOfAs(std::string_view key) const {
        return dynamic_cast<T*>(ValueOf(key));
    }
    // Removes the newest entry under key (freeing the object when owning);
    // nothing when absent.
    void Remove(std::string_view key);
    // Removes the newest entry under obj's current key, which need not be obj.
    void Remove(IHashable* obj);
    // Re-files the object filed under oldKey under its current key; false
    // when oldKey is absent. The object is never freed by this.
    bool Update(std::string_view oldKey);
    // Rebuilds with 2^newLgSize buckets, asking every object for its key again.
    // Above 30 raises EHashSize and leaves the table as it was.
    void Rehash(uint8_t newLgSize);
    // Removes every entry (freeing the objects when owning); no notification.
    void Clear();

    int32_t Count() const { return count_; }
    float LoadLimit() const { return loadLimit_; }
    // Stores the limit, then grows the table while it is above it.
    void SetLoadLimit(float limit);
    float Loading() const;
    bool OwnsObjects() const { return ownsObjects_; }
    uint8_t LgSize() const { return lgSize_; }
    std::size_t BucketCount() const { return buckets_.size(); }

    // All objects sorted by key in a locale-like order: letters compare
    // without regard to case first, then lower case before upper case, then
    // byte order. The list does not own the objects.
    std::vector<IHashable*> GetSortedList() const;

    class TObjectHashTableEnumerator;
    // Buckets in index order, each chain newest first.
    TObjectHashTableEnumerator GetEnumerator() const;

  protected:
    // Called with action 0 after an object was filed and 1 before a removed
    // object is freed.
    virtual void Notify(IHashable* obj, int action);

  private:
    struct THashItem {
        THashItem* Next;
        std::string HashKey;
        IHashable* Obj;
    };

    void setUp(uint8_t lgSize);
    void growthCheck();
    void fileObject(IHashable* obj);
    THashItem** findLink(std::string_view key) const;
    // Unlinks the newest item under key and returns its object (null when
    // absent); notifies and frees the object only when freeObject.
    IHashable* removeEntry(std::string_view key, bool freeObject);

    std::vector<THashItem*> buckets_;
    uint8_t lgSize_ = 0;
    int32_t count_ = 0;
    float loadLimit_ = 0;
    bool ownsObjects_ = false;

  public:
    class TObjectHashTableEnumerator {
      public:
        explicit TObjectHashTableEnumerator(const TObjectHashTable& table) : table_(&table) {}
        bool MoveNext();
        // Defined only after MoveNext returned true.
        IHashable* Current() const { return item_ ? item_->Obj : nullptr; }

      private:
        const TObjectHashTable* table_;
        std::size_t index_ = 0;
        const THashItem* item_ = nullptr;
    };
};

}  // namespace kx
