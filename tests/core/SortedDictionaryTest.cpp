#include "core/base/SortedDictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kx {
namespace {

// ASCII case-insensitive three-way compare, standing in for the system's
// case-insensitive text comparer.
int caseInsensitive(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

template <typename E>
auto drain(E e) {
    std::vector<std::decay_t<decltype(e.Current())>> out;
    while (e.MoveNext())
        out.push_back(e.Current());
    return out;
}

using IntDict = TSortedDictionary<int, std::string>;

TEST(SortedDictionary, EnumeratesInKeyOrderForwardsAndBackwards) {
    IntDict d;
    d.Add(5, "five");
    d.Add(1, "one");
    d.Add(3, "three");
    EXPECT_EQ(d.Keys().ToArray(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(d.ReverseKeys().ToArray(), (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(d.Values().ToArray(), (std::vector<std::string>{"one", "three", "five"}));
    EXPECT_EQ(d.ReverseValues().ToArray(), (std::vector<std::string>{"five", "three", "one"}));
    using P = IntDict::TPairType;
    EXPECT_EQ(d.ReversePairs().ToArray(), (std::vector<P>{{5, "five"}, {3, "three"}, {1, "one"}}));
    EXPECT_EQ(drain(d.GetEnumerator()), (std::vector<P>{{1, "one"}, {3, "three"}, {5, "five"}}));
    EXPECT_EQ(drain(d.ReverseKeys().GetEnumerator()), (std::vector<int>{5, 3, 1}));
    std::vector<int> viaRange;
    for (int k : d.ReverseKeys())
        viaRange.push_back(k);
    EXPECT_EQ(viaRange, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(&d.Keys(), &d.Keys());  // one view object
    EXPECT_EQ(d.Keys().Count(), 3);
}

TEST(SortedDictionary, BinarySearchInsertKeepsEveryKeyFindable) {
    std::vector<int> keys(300);
    for (int i = 0; i < 300; ++i)
        keys[i] = i * 2;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    TSortedDictionary<int, int> d;
    for (int k : keys)
        d.Add(k, -k);
    std::vector<int> got = d.Keys().ToArray();
    std::vector<int> want(300);
    for (int i = 0; i < 300; ++i)
        want[i] = i * 2;
    EXPECT_EQ(got, want);
    for (int k = -1; k < 601; ++k) {
        int v = 99;
        const bool present = k >= 0 && k < 600 && k % 2 == 0;
        EXPECT_EQ(d.TryGetValue(k, v), present) << k;
        EXPECT_EQ(v, present ? -k : 0) << k;
    }
}

TEST(SortedDictionary, CaseInsensitiveKeysAndErrorTexts) {
    TSortedDictionary<std::string, int> d(caseInsensitive);
    d.Add("abc", 1);
    try {
        d.Add("ABC", 2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Duplicates not allowed");
    }
    EXPECT_EQ(d["aBc"], 1);
    d.AddOrSetValue("ABC", 3);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Keys().ToArray(), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(d.Items("abc"), 3);

    try {
        d.Items("zzz");
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Item not found");
    }
    EXPECT_THROW(d.SetItem("zzz", 1), EListError);
    EXPECT_FALSE(d.ContainsKey("zzz"));  // SetItem never inserts
    d.SetItem("ABC", 4);
    EXPECT_EQ(d["abc"], 4);
    EXPECT_TRUE(d.ContainsValue(4));
    EXPECT_FALSE(d.ContainsValue(3));

    // The default text order is case-sensitive, a prefix first.
    TSortedDictionary<std::string, int> plain;
    for (const char* k : {"b", "B", "ab", "a"})
        plain.Add(k, 0);
    EXPECT_EQ(plain.Keys().ToArray(), (std::vector<std::string>{"B", "a", "ab", "b"}));
}

TEST(SortedDictionary, CreatedFromACollectionKeepsTheLastValueOfARepeatedKey) {
    std::vector<TPair<int, int>> src{{2, 20}, {1, 10}, {2, 21}};
    TSortedDictionary<int, int> d(src);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[2], 21);
    TSortedDictionary<int, int> e({{3, 1}, {3, 2}});
    EXPECT_EQ(e[3], 2);
}

TEST(SortedDictionary, NotificationsInOrder) {
    IntDict d;
    std::vector<std::string> log;
    const char* names[] = {"added", "removed", "extracted"};
    d.SetOnKeyNotify([&](IntDict& sender, const int& k, TCollectionNotification a) {
        EXPECT_EQ(&sender, &d);
        log.push_back("key " + std::to_string(k) + " " + names[int(a)]);
    });
    d.SetOnValueNotify([&](IntDict&, const std::string& v, TCollectionNotification a) {
        log.push_back("value " + v + " " + names[int(a)]);
    });
    d.Add(1, "a");
    d.Add(2, "b");
    d.AddOrSetValue(1, "c");
    d.Remove(9);
    d.Remove(2);
    auto absent = d.ExtractPair(7);
    EXPECT_EQ(absent.Key, 7);
    EXPECT_EQ(absent.Value, "");
    d.Add(3, "d");
    auto p = d.ExtractPair(3);
    EXPECT_EQ(p.Value, "d");
    d.Add(4, "e");
    d.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "key 1 added", "value a added", "key 2 added", "value b added",
                       "value a removed", "value c added", "key 2 removed", "value b removed",
                       "key 3 added", "value d added", "key 3 extracted", "value d extracted",
                       "key 4 added", "value e added", "key 4 removed", "value e removed",
                       "key 1 removed", "value c removed"}));
}

TEST(SortedDictionary, HandlerErrorPassesAfterTheChange) {
    TSortedDictionary<int, int> d;
    d.SetOnValueNotify(
        [](auto&, const int&, TCollectionNotification) { throw std::runtime_error("handler"); });
    EXPECT_THROW(d.Add(1, 1), std::runtime_error);
    EXPECT_TRUE(d.ContainsKey(1));
    d.SetOnValueNotify(nullptr);
}

TEST(SortedDictionary, EmptyDictionaryAndEnumeratorErrors) {
    IntDict d;
    int notified = 0;
    d.SetOnKeyNotify([&](IntDict&, const int&, TCollectionNotification) { ++notified; });
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.ToArray().empty());
    EXPECT_TRUE(d.ReverseValues().ToArray().empty());
    EXPECT_FALSE(d.GetEnumerator().MoveNext());
    d.Remove(1);
    d.Clear();
    EXPECT_EQ(notified, 0);

    d.Add(1, "x");
    auto e = d.GetEnumerator();
    try {
        e.Current();
        FAIL();
    } catch (const EArgumentOutOfRangeException& ex) {
        EXPECT_STREQ(ex.what(), "Argument out of range");
    }
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current().Value, "x");
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Current(), EArgumentOutOfRangeException);
    auto r = d.ReverseKeys().GetEnumerator();
    r.MoveNext();
    d.Clear();  // the position is no longer valid
    EXPECT_THROW(r.Current(), EArgumentOutOfRangeException);

    EXPECT_THROW(IntDict(-1), EArgumentOutOfRangeException);
}

TEST(SortedDictionary, TrimExcessReleasesTheReservedSlack) {
    TSortedDictionary<int, int> d(100);
    EXPECT_GE(d.Capacity(), 100u);
    d.Add(1, 1);
    d.Add(2, 2);
    d.TrimExcess();
    EXPECT_EQ(d.Capacity(), 2u);
    EXPECT_EQ(d[2], 2);
}

struct Counted {
    explicit Counted(int* c) : count(c) {}
    ~Counted() { ++*count; }
    int* count;
};

TEST(SortedObjectDictionary, OwnedValuesAreFreedOnRemoveReplaceAndClearButNotOnExtract) {
    int freed = 0;
    {
        TSortedObjectDictionary<std::string, Counted*> d(doOwnsValues, caseInsensitive);
        auto* a = new Counted(&freed);
        d.Add("a", a);
        d.Add("b", new Counted(&freed));
        d.Add("c", new Counted(&freed));
        d.Remove("B");
        EXPECT_EQ(freed, 1);
        auto p = d.ExtractPair("c");
        EXPECT_EQ(freed, 1);
        delete p.Value;  // the caller took it over
        EXPECT_EQ(freed, 2);
        d.AddOrSetValue("a", a);  // the very object it holds: kept
        EXPECT_EQ(freed, 2);
        d.SetItem("a", a);
        EXPECT_EQ(freed, 2);
        d.AddOrSetValue("A", new Counted(&freed));  // replaces and frees a
        EXPECT_EQ(freed, 3);
        d.Add("d", new Counted(&freed));
        d.Add("e", new Counted(&freed));
        d.Clear();
        EXPECT_EQ(freed, 6);
        d.Add("f", new Counted(&freed));
        d.Add("g", new Counted(&freed));
    }
    EXPECT_EQ(freed, 8);  // destruction frees what is left
}

TEST(SortedObjectDictionary, OwnedKeysAreFreedToo) {
    int freed = 0;
    {
        TSortedObjectDictionary<Counted*, int> d(doOwnsKeys);
        d.Add(new Counted(&freed), 1);
        auto* k = new Counted(&freed);
        d.Add(k, 2);
        d.Remove(k);
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 2);
}

TEST(SortedObjectDictionary, OwnershipOfNonObjectTypesIsRefused) {
    try {
        TSortedObjectDictionary<int, Counted*> d(doOwnsKeysAndValues);
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "Invalid class typecast");
    }
    EXPECT_THROW((TSortedObjectDictionary<Counted*, int>(doOwnsValues)), EInvalidCast);
    EXPECT_NO_THROW((TSortedObjectDictionary<int, int>(doOwnsNothing)));
}

}  // namespace
}  // namespace kx
