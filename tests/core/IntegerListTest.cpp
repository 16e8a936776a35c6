#include "core/text/IntegerList.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "core/text/FormatSettings.hpp"

namespace kx {
namespace {

TIntegerList listOf(std::initializer_list<int32_t> values) {
    TIntegerList l;
    for (int32_t v : values)
        l.Add(std::make_unique<TInteger>(v));
    return l;
}

std::string valuesOf(const TIntegerList& l) {
    return l.ListInString();
}

TEST(TIntegerList, SortedInsertSearchAndDuplicates) {
    TIntegerList l;
    l.AddInt(2);
    l.AddInt(1);
    l.AddInt(5);
    EXPECT_EQ(valuesOf(l), "1,2,5");
    l.AddInt(0);
    l.AddInt(2);
    EXPECT_EQ(valuesOf(l), "0,1,2,2,5");
    EXPECT_EQ(l.FindInt(5), 4);
    EXPECT_EQ(l.FindInt(3), -1);
    EXPECT_EQ(l.Int(1), 1);
    EXPECT_THROW(l.Int(5), EListError);
    EXPECT_THROW(l.DeleteFree(-1), EListError);

    TIntegerList d = listOf({1, 1, 2, 2, 2});
    d.DeleteDuplicates();
    EXPECT_EQ(valuesOf(d), "1,2");
    EXPECT_EQ(valuesOf(listOf({3, 1})), "3,1");
    EXPECT_EQ(valuesOf(TIntegerList()), "");
}

TEST(TIntegerList, AvailableIntegerAndTextForms) {
    TIntegerList l = listOf({4, 1, 2});
    EXPECT_EQ(l.FindAvailableInt(), 3);
    EXPECT_EQ(valuesOf(l), "1,2,4");
    TIntegerList empty;
    EXPECT_EQ(empty.FindAvailableInt(), 1);

    TIntegerList r;
    r.ReadFromDelimString("3;-1;$10", ';');
    EXPECT_EQ(valuesOf(r), "3,-1,16");
    EXPECT_THROW(r.ReadFromDelimString("7;;8", ';'), EConvertError);
    EXPECT_EQ(valuesOf(r), "3,-1,16,7");

    std::ostringstream out;
    listOf({12, -3}).WriteToFile(out);
    EXPECT_EQ(out.str(), "        12\n        -3\n");
}

TEST(TDataList, OwnershipAndSorts) {
    TIntegerList l = listOf({3, 9, 1, 7});
    l.SelectSortTopN(compareIntegers, 2);
    EXPECT_EQ(l.Int(0), 9);
    EXPECT_EQ(l.Int(1), 7);
    l.HeapSort(compareIntegers);
    EXPECT_EQ(valuesOf(l), "1,3,7,9");

    TIntegerList partial = listOf({5, 4, 3, 2, 1});
    partial.HeapSortTopN(compareIntegers, 3);
    EXPECT_EQ(valuesOf(partial), "3,4,5,2,1");

    TInteger* second = l.Get(1);
    EXPECT_EQ(l.RemoveFree(second), 1);
    EXPECT_EQ(valuesOf(l), "1,7,9");
    TInteger stranger(7);
    EXPECT_EQ(l.RemoveFree(&stranger), -1);
    std::unique_ptr<TInteger> taken = l.Extract(0);
    EXPECT_EQ(taken->theinteger, 1);
    EXPECT_EQ(valuesOf(l), "7,9");
    l.RemoveAll();
    EXPECT_EQ(l.Count(), 0);
}

TEST(TDataList, FindLocReportsWhereItemsBelong) {
    // Locations for the values 5, 10, 15, ... 10*n+5 against lists of n
    // elements 10, 20, ..., 10*n.
    for (int n = 1; n <= 13; ++n) {
        TIntegerList l;
        for (int i = 1; i <= n; ++i)
            l.AddInt(10 * i);
        bool inlist = true;
        int32_t location = 0;
        l.FindLoc(TInteger(5), compareIntegers, inlist, location);
        EXPECT_FALSE(inlist);
        EXPECT_EQ(location, -1) << n;
        for (int i = 1; i <= n; ++i) {
            l.FindLoc(TInteger(10 * i), compareIntegers, inlist, location);
            EXPECT_TRUE(inlist);
            EXPECT_EQ(location, i - 1);
            if (i < n) {
                l.FindLoc(TInteger(10 * i + 5), compareIntegers, inlist, location);
                EXPECT_FALSE(inlist);
                EXPECT_EQ(location, i) << n << " " << i;
            }
        }
        l.FindLoc(TInteger(10 * n + 5), compareIntegers, inlist, location);
        EXPECT_FALSE(inlist);
        const bool countAfter = n == 1 || n == 3 || n == 4 || (n >= 7 && n <= 10);
        EXPECT_EQ(location, countAfter ? n : n - 1) << n;
    }
    TIntegerList empty;
    bool inlist = true;
    int32_t location = 0;
    empty.FindLoc(TInteger(1), compareIntegers, inlist, location);
    EXPECT_FALSE(inlist);
    EXPECT_EQ(location, -1);
}

TEST(TIntegerRangeList, ReadsAndDisplays) {
    struct Case {
        const char* text;
        bool cleanup;
        bool ok;
        const char* display;
    };
    const Case cases[] = {
        {"1-5, 7 ,9 - 12", false, true, "1-5,7,9-12"},
        {"5,1-3", false, true, "1-3,5"},
        {"1-3,4-6,8,7", true, true, "1-8"},
        {"1-3,4-6,8,7", false, true, "1-3,4-6,7,8"},
        {"1-3,3-6", true, true, "1-6"},
        {"1-3,3-6", false, true, "1-3,3-6"},
        {"1,-5", true, true, "1-5"},
        {"1-,5", true, true, "1-5"},
        {"", true, true, ""},
        {"3,", true, true, "3"},
        {"-5", true, false, ""},
        {"1,,2", true, false, "1"},
        {"a", true, false, ""},
        {"1-2-3", true, false, ""},
        {"4,2,x", true, false, "4,2"},
    };
    for (const auto& c : cases) {
        auto l = TIntegerRangeList::CreateThis(c.text, c.cleanup);
        EXPECT_EQ(l->ReadSuccessful, c.ok) << c.text;
        EXPECT_EQ(l->Display(), c.display) << c.text;
        EXPECT_EQ(TIntegerRangeList::ValidateReadFromDelimString(c.text), c.ok) << c.text;
    }
}

TEST(TIntegerRangeList, SearchAndStatistics) {
    TIntegerRangeList l("1-5,7-9", true);
    EXPECT_EQ(l.FindInt(8), 1);
    EXPECT_EQ(l.FindInt(1), 0);
    EXPECT_EQ(l.FindInt(6), -1);
    EXPECT_EQ(l.FindInt(10), -1);
    EXPECT_EQ(l.CountIntegers(), 8);
    EXPECT_EQ(l.Minimum(), 1);
    EXPECT_EQ(l.Maximum(), 9);
    bool inlist = false;
    int32_t location = 0;
    l.FindIntLoc(6, inlist, location);
    EXPECT_FALSE(inlist);
    EXPECT_EQ(location, 1);
    TIntegerRangeList empty;
    EXPECT_EQ(empty.FindInt(1), -1);
    EXPECT_EQ(empty.Minimum(), -1);
    EXPECT_EQ(empty.Maximum(), -1);
    empty.FindIntLoc(3, inlist, location);
    EXPECT_EQ(location, -1);

    std::ostringstream out;
    l.WriteToFile(out);
    EXPECT_EQ(out.str(), "1-5\n7-9\n");
}

TEST(TIntegerRangeList, DeleteAndMerge) {
    struct Case {
        const char* start;
        int32_t from, to;
        const char* after;
    };
    const Case cases[] = {
        {"1-10", 4, 6, "1-3,7-10"}, {"1-5,7-9", 4, 6, "1-3,7-9"}, {"1-5,7-9", 6, 6, "1-5,7-9"},
        {"1-5,7-9", 1, 10, ""},     {"1-5,7-9", 3, 8, "1-2,9"},   {"1-5", 6, 4, "1-5"},
    };
    for (const auto& c : cases) {
        TIntegerRangeList l(c.start, true);
        l.DeleteRange(c.from, c.to);
        EXPECT_EQ(l.Display(), c.after) << c.start << " minus " << c.from << "-" << c.to;
    }

    TIntegerRangeList l("1-3", true);
    EXPECT_TRUE(l.AddFromDelimString("5,4,10-12", true));
    EXPECT_EQ(l.Display(), "1-5,10-12");
    EXPECT_FALSE(l.AddFromDelimString("x", true));
    EXPECT_FALSE(l.ReadSuccessful);
    EXPECT_EQ(l.Display(), "1-5,10-12");
    EXPECT_TRUE(l.RemoveFromDelimString("2,11", true));
    EXPECT_EQ(l.Display(), "1,3-5,10,12");
    l.AddRange(2147483646, 2147483647, true);
    l.AddRange(2, 2, true);
    EXPECT_EQ(l.Display(), "1-5,10,12,2147483646-2147483647");

    TIntegerRangeList copy;
    copy.SetSameAs(l);
    EXPECT_EQ(copy.Display(), l.Display());
    copy.RemoveAll();
    EXPECT_EQ(l.Count(), 4);
}

}  // namespace
}  // namespace kx
