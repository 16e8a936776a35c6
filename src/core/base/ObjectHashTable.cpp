#include "core/base/ObjectHashTable.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/TextCodec.hpp"

namespace kx {

namespace {

inline uint32_t rot(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

inline void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= c;
    a ^= rot(c, 4);
    c += b;
    b -= a;
    b ^= rot(a, 6);
    a += c;
    c -= b;
    c ^= rot(b, 8);
    b += a;
    a -= c;
    a ^= rot(c, 16);
    c += b;
    b -= a;
    b ^= rot(a, 19);
    a += c;
    c -= b;
    c ^= rot(b, 4);
    b += a;
}

inline void finalMix(uint32_t& a, uint32_t& b, uint32_t& c) {
    c ^= b;
    c -= rot(b, 14);
    a ^= c;
    a -= rot(c, 11);
    b ^= a;
    b -= rot(a, 25);
    c ^= b;
    c -= rot(b, 16);
    a ^= c;
    a -= rot(c, 4);
    b ^= a;
    b -= rot(a, 14);
    c ^= b;
    c -= rot(b, 24);
}

inline uint32_t word(const uint8_t* k, std::size_t n) {
    uint32_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
        w |= static_cast<uint32_t>(k[i]) << (8 * i);
    return w;
}

const char* const kHashSizeError = "Hash table sizes are limited from 1 to 2^30 items.";

int foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Locale-like order for the sorted list: case-insensitive first, then lower
// case before upper case at the first difference, then plain byte order.
int compareForSort(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = foldAscii(static_cast<unsigned char>(a[i]));
        const int y = foldAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            const bool lowerA = a[i] >= 'a' && a[i] <= 'z';
            return lowerA ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

uint32_t HashLittle(const void* key, std::size_t length, uint32_t initval) {
    uint32_t a, b, c;
    a = b = c = 0xdeadbeefu + static_cast<uint32_t>(length) + initval;
    const auto* k = static_cast<const uint8_t*>(key);
    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    if (length == 0) return c;
    // The last block, zero-padded: bytes 0..3 go to a, 4..7 to b, 8..11 to c.
    a += word(k, std::min<std::size_t>(length, 4));
    if (length > 4) b += word(k + 4, std::min<std::size_t>(length - 4, 4));
    if (length > 8) c += word(k + 8, length - 8);
    finalMix(a, b, c);
    return c;
}

uint32_t HashKeyText(std::string_view key) {
    // Short ASCII keys (nearly all of them) are widened on the stack.
    constexpr std::size_t kShort = 128;
    if (key.size() <= kShort) {
        uint8_t bytes[2 * kShort];
        bool ascii = true;
        for (std::size_t i = 0; i < key.size() && ascii; ++i) {
            const auto c = static_cast<unsigned char>(key[i]);
            ascii = c < 0x80;
            bytes[2 * i] = c;
            bytes[2 * i + 1] = 0;
        }
        if (ascii) return HashLittle(bytes, 2 * key.size(), 0);
    }
    const std::u16string units = platform::utf8ToUtf16(key);
    std::vector<uint8_t> bytes(units.size() * 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return HashLittle(bytes.data(), bytes.size(), 0);
}

TObjectHashTable::TObjectHashTable(uint8_t lgSize, float loadLimit, bool ownsObjects)
    : loadLimit_(loadLimit), ownsObjects_(ownsObjects) {
    setUp(lgSize);
}

TObjectHashTable::~TObjectHashTable() {
    Clear();
}

void TObjectHashTable::setUp(uint8_t lgSize) {
    if (lgSize > 30) throw EHashSize(kHashSizeError);
    buckets_.assign(std::size_t{1} << lgSize, nullptr);
    lgSize_ = lgSize;
}

float TObjectHashTable::Loading() const {
    return static_cast<float>(static_cast<double>(count_) / static_cast<double>(buckets_.size()));
}

void TObjectHashTable::growthCheck() {
    if (loadLimit_ > 0 && lgSize_ <= 29 && Loading() > loadLimit_) {
        Rehash(static_cast<uint8_t>(lgSize_ + 1));
    }
}

void TObjectHashTable::SetLoadLimit(float limit) {
    loadLimit_ = limit;
    growthCheck();
}

void TObjectHashTable::fileObject(IHashable* obj) {
    std::string key = obj->HashKey();
    const std::size_t b = HashKeyText(key) & (buckets_.size() - 1);
    buckets_[b] = new THashItem{buckets_[b], std::move(key), obj};
    ++count_;
}

void TObjectHashTable::Add(IHashable* obj) {
    if (obj == nullptr) throw EIntfCastError("Interface not supported");
    fileObject(obj);
    growthCheck();
    Notify(obj, 0);
}

TObjectHashTable::THashItem** TObjectHashTable::findLink(std::string_view key) const {
    const std::size_t b = HashKeyText(key) & (buckets_.size() - 1);
    auto** link = const_cast<THashItem**>(&buckets_[b]);
    while (*link && (*link)->HashKey != key)
        link = &(*link)->Next;
    return link;
}

IHashable* TObjectHashTable::ValueOf(std::string_view key) const {
    THashItem* item = *findLink(key);
    return item ? item->Obj : nullptr;
}

IHashable* TObjectHashTable::removeEntry(std::string_view key, bool freeObject) {
    THashItem** link = findLink(key);
    THashItem* item = *link;
    if (!item) return nullptr;
    *link = item->Next;
    --count_;
    IHashable* obj = item->Obj;
    delete item;
    if (freeObject) {
        Notify(obj, 1);
        if (ownsObjects_) delete obj;
    }
    return obj;
}

void TObjectHashTable::Remove(std::string_view key) {
    removeEntry(key, true);
}

void TObjectHashTable::Remove(IHashable* obj) {
    if (obj == nullptr) return;
    Remove(obj->HashKey());
}

bool TObjectHashTable::Update(std::string_view oldKey) {
    const THashItem* item = *findLink(oldKey);
    if (!item) return false;
    IHashable* obj = item->Obj;
    // Notified as removed, but kept alive: it is filed again at once.
    Notify(obj, 1);
    removeEntry(oldKey, false);
    Add(obj);
    return true;
}

void TObjectHashTable::Rehash(uint8_t newLgSize) {
    if (newLgSize > 30) throw EHashSize(kHashSizeError);
    std::vector<THashItem*> old(std::size_t{1} << newLgSize, nullptr);
    old.swap(buckets_);  // on allocation failure above, nothing has changed
    const float limit = loadLimit_;
    lgSize_ = newLgSize;
    loadLimit_ = 0;
    count_ = 0;
    try {
        for (THashItem*& head : old) {
            while (head) {
                THashItem* item = head;
                fileObject(item->Obj);
                head = item->Next;
                delete item;
            }
        }
    } catch (...) {
        // Put back whatever was not moved yet so that no object is lost.
        for (THashItem*& head : old) {
            while (head) {
                THashItem* item = head;
                head = item->Next;
                const std::size_t b = HashKeyText(item->HashKey) & (buckets_.size() - 1);
                item->Next = buckets_[b];
                buckets_[b] = item;
                ++count_;
            }
        }
        loadLimit_ = limit;
        throw;
    }
    SetLoadLimit(limit);
}

void TObjectHashTable::Clear() {
    for (THashItem*& head : buckets_) {
        while (head) {
            THashItem* item = head;
            head = item->Next;
            if (ownsObjects_) delete item->Obj;
            delete item;
        }
    }
    count_ = 0;
}

void TObjectHashTable::Notify(IHashable*, int) {}

std::vector<IHashable*> TObjectHashTable::GetSortedList() const {
    std::vector<std::pair<std::string, IHashable*>> keyed;
    keyed.reserve(static_cast<std::size_t>(count_));
    auto e = GetEnumerator();
    while (e.MoveNext())
        keyed.emplace_back(e.Current()->HashKey(), e.Current());
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return compareForSort(x.first, y.first) < 0; });
    std::vector<IHashable*> list;
    list.reserve(keyed.size());
    for (auto& k : keyed)
        list.push_back(k.second);
    return list;
}

TObjectHashTable::TObjectHashTableEnumerator TObjectHashTable::GetEnumerator() const {
    return TObjectHashTableEnumerator(*this);
}

bool TObjectHashTable::TObjectHashTableEnumerator::MoveNext() {
    const auto& buckets = table_->buckets_;
    for (;;) {
        if (index_ >= buckets.size()) return false;
        item_ = item_ ? item_->Next : buckets[index_];
        if (item_) return true;
        ++index_;
    }
}

}  // namespace kx
