#include "core/base/ObjectHashTable.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kx {
namespace {

struct Item : IHashable {
    Item(std::string k, int* destroyed = nullptr) : key(std::move(k)), destroyed(destroyed) {}
    ~Item() override {
        if (destroyed) ++*destroyed;
    }
    std::string HashKey() const override { return key; }
    std::string key;
    int* destroyed;
};

// Records the notifications together with the key the object still reports,
// which shows the object is alive when it is notified.
class RecordingTable : public TObjectHashTable {
  public:
    using TObjectHashTable::TObjectHashTable;
    std::vector<std::string> log;

  protected:
    void Notify(IHashable* obj, int action) override {
        log.push_back(std::to_string(action) + ":" + obj->HashKey());
    }
};

std::vector<std::string> keysOf(const std::vector<IHashable*>& list) {
    std::vector<std::string> keys;
    for (IHashable* o : list)
        keys.push_back(o->HashKey());
    return keys;
}

TEST(HashLittle, KnownValues) {
    EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
    const char* s = "Four score and seven years ago";
    EXPECT_EQ(HashLittle(s, std::strlen(s), 0), 0x17770551u);
    EXPECT_EQ(HashLittle(s, std::strlen(s), 1), 0xcd628161u);
    // The key hash works on the UTF-16 form: "ab" is the bytes a 0 b 0.
    const uint8_t utf16[] = {'a', 0, 'b', 0};
    EXPECT_EQ(HashKeyText("ab"), HashLittle(utf16, 4, 0));
    // Beyond ASCII each character still counts as its UTF-16 units.
    const uint8_t accented[] = {'a', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE};  // a, U+00E9, U+1F600
    EXPECT_EQ(HashKeyText("a\xC3\xA9\xF0\x9F\x98\x80"), HashLittle(accented, 8, 0));
    const std::string longKey(300, 'k');
    const std::vector<uint8_t> longUtf16 = [] {
        std::vector<uint8_t> v;
        for (int i = 0; i < 300; ++i)
            v.insert(v.end(), {'k', 0});
        return v;
    }();
    EXPECT_EQ(HashKeyText(longKey), HashLittle(longUtf16.data(), longUtf16.size(), 0));
}

TEST(ObjectHashTable, SingleBucketWorksAsOneChainNewestFirst) {
    TObjectHashTable t(0, 0.0f, true);
    for (const char* k : {"x", "y", "z"})
        t.Add(new Item(k));
    EXPECT_EQ(t.BucketCount(), 1u);  // load limit 0 never grows
    EXPECT_FLOAT_EQ(t.Loading(), 3.0f);
    for (const char* k : {"x", "y", "z"}) {
        ASSERT_NE(t.ValueOf(k), nullptr);
        EXPECT_EQ(t.ValueOf(k)->HashKey(), k);
    }
    std::vector<std::string> order;
    auto e = t.GetEnumerator();
    while (e.MoveNext())
        order.push_back(e.Current()->HashKey());
    EXPECT_EQ(order, (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_FALSE(e.MoveNext());
}

TEST(ObjectHashTable, GrowsOnlyWhenLoadingPassesTheLimit) {
    TObjectHashTable t(9, 0.75f, true);
    for (int i = 0; i < 384; ++i)
        t.Add(new Item("k" + std::to_string(i)));
    EXPECT_EQ(t.BucketCount(), 512u);
    EXPECT_FLOAT_EQ(t.Loading(), 0.75f);
    t.Add(new Item("k384"));
    EXPECT_EQ(t.BucketCount(), 1024u);
    EXPECT_EQ(t.Count(), 385);
    for (int i = 0; i <= 384; ++i)
        ASSERT_NE(t.ValueOf("k" + std::to_string(i)), nullptr) << i;

    // Raising the limit of a loaded table may double it more than once.
    TObjectHashTable u(0, 0.0f, true);
    for (int i = 0; i < 10; ++i)
        u.Add(new Item(std::to_string(i)));
    u.SetLoadLimit(1.0f);
    EXPECT_EQ(u.BucketCount(), 16u);
    EXPECT_EQ(u.Count(), 10);
}

TEST(ObjectHashTable, EqualKeysHideOlderEntriesAndCaseCounts) {
    TObjectHashTable t(4, 1.0f, true);
    auto* first = new Item("abc");
    auto* second = new Item("abc");
    auto* upper = new Item("ABC");
    t.Add(first);
    t.Add(second);
    t.Add(upper);
    EXPECT_EQ(t.ValueOf("abc"), second);
    EXPECT_EQ(t.ValueOf("ABC"), upper);
    EXPECT_EQ(t.ValueOf("Abc"), nullptr);
    t.Remove("abc");
    EXPECT_EQ(t.ValueOf("abc"), first);
    EXPECT_EQ(t.Count(), 2);
    t.Remove("nope");
    EXPECT_EQ(t.Count(), 2);
}

TEST(ObjectHashTable, OwnershipAndNotifications) {
    int destroyed = 0;
    {
        RecordingTable t(3, 1.0f, true);
        t.Add(new Item("a", &destroyed));
        t.Add(new Item("b", &destroyed));
        t.Add(new Item("c", &destroyed));
        t.Remove("a");
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(t.log, (std::vector<std::string>{"0:a", "0:b", "0:c", "1:a"}));
        t.Clear();  // frees without notifying
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(t.Count(), 0);
        EXPECT_EQ(t.log.size(), 4u);
        t.Add(new Item("d", &destroyed));
    }
    EXPECT_EQ(destroyed, 4);  // destruction frees what is left

    Item kept("k", &destroyed);
    {
        TObjectHashTable t(3, 1.0f, false);
        t.Add(&kept);
        t.Remove(&kept);
        t.Add(&kept);
    }
    EXPECT_EQ(destroyed, 4);  // a table that does not own frees nothing
}

TEST(ObjectHashTable, UpdateRefilesUnderTheNewKeyWithoutFreeing) {
    int destroyed = 0;
    TObjectHashTable t(2, 1.0f, true);
    auto* obj = new Item("old", &destroyed);
    t.Add(obj);
    obj->key = "new";
    EXPECT_TRUE(t.Update("old"));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(t.ValueOf("old"), nullptr);
    EXPECT_EQ(t.ValueOf("new"), obj);
    EXPECT_EQ(t.Count(), 1);
    EXPECT_FALSE(t.Update("old"));
}

TEST(ObjectHashTable, RehashAsksForKeysAgainAndRefusesTooLargeSizes) {
    TObjectHashTable t(1, 0.0f, true);
    auto* obj = new Item("before");
    t.Add(obj);
    t.Add(new Item("other"));
    obj->key = "after";
    t.Rehash(5);
    EXPECT_EQ(t.BucketCount(), 32u);
    EXPECT_EQ(t.ValueOf("after"), obj);
    EXPECT_EQ(t.ValueOf("before"), nullptr);
    EXPECT_EQ(t.Count(), 2);

    try {
        t.Rehash(31);
        FAIL();
    } catch (const EHashSize& e) {
        EXPECT_STREQ(e.what(), "Hash table sizes are limited from 1 to 2^30 items.");
    }
    EXPECT_EQ(t.BucketCount(), 32u);
    EXPECT_EQ(t.ValueOf("other")->HashKey(), "other");
    EXPECT_THROW(TObjectHashTable(31, 0.0f, false), EHashSize);
}

TEST(ObjectHashTable, NullObjectIsRefused) {
    TObjectHashTable t(2, 1.0f, true);
    try {
        t.Add(nullptr);
        FAIL();
    } catch (const EIntfCastError& e) {
        EXPECT_STREQ(e.what(), "Interface not supported");
    }
    EXPECT_EQ(t.Count(), 0);
}

TEST(ObjectHashTable, SortedListAndEmptyTable) {
    TObjectHashTable empty(3, 1.0f, true);
    EXPECT_FLOAT_EQ(empty.Loading(), 0.0f);
    EXPECT_TRUE(empty.GetSortedList().empty());
    auto e = empty.GetEnumerator();
    EXPECT_FALSE(e.MoveNext());

    TObjectHashTable t(3, 1.0f, true);
    for (const char* k : {"b", "B", "ab", "a", "A", "c", "Ab"})
        t.Add(new Item(k));
    const auto sorted = t.GetSortedList();
    EXPECT_EQ(keysOf(sorted), (std::vector<std::string>{"a", "A", "ab", "Ab", "b", "B", "c"}));
    EXPECT_EQ(t.Count(), 7);  // the list does not take the objects
}

}  // namespace
}  // namespace kx
