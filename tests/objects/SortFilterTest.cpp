// Sort orders: their text form, grid queries and sorting of real objects.
#include <gtest/gtest.h>

#include "ConditionFixture.hpp"
#include "objects/expr/SortFilter.hpp"

namespace kx::test {
namespace {

class SortFilter : public ::testing::Test {
  protected:
    void SetUp() override { ensureFilterTestClasses(); }
    const ClassInfo* cls() const { return &TFiltItem::Class(); }
};

TEST_F(SortFilter, TextFormAndItsErrors) {
    struct {
        const char* text;
        int keys;
        const char* err;   // beginning of the error text, empty for none
        const char* back;  // the text written back from the keys read
    } cases[] = {
        {"Num:+", 1, "", "Num:+:0"},
        {"MW:0:-:1", 1, "", "MW:-:1"},
        {"Num:+:x", 1, "", "Num:+:0"},
        {"MW:0: + :0", 1, "", "MW:+:0"},
        {"Num:+:10", 0, "Invalid format in sort definition \"Num:+:10\".", ""},
        {"Num", 0, "Invalid format in sort definition \"Num\".", ""},
        {"A:B:C:D:E", 0, "Invalid format in sort definition", ""},
        {"Num:2", 0, "Invalid format in sort defintion \"Num:2\".", ""},
        {"Num:x:+", 0, "Invalid field location specified in sort definition \"Num:x:+\".", ""},
        {"Num:0:*:0", 0, "Invalid sort order defined in \"Num:0:*:0\".", ""},
        {"Num:0:+:5", 0, "Invalid absolute value/case senstivity flag", ""},
        {"Num:+;Bogus:-", 1,
         "Invalid sort field , \"Bogus\", entered in sort definition \"Bogus:-\".", "Num:+:0"},
        {"MW:-:0;Label:+:1", 2, "", "MW:-:0;Label:+:1"},
        {"", 0, "", ""},
    };
    for (auto& c : cases) {
        std::string err;
        auto f = CreateSortFilterFromString(c.text, cls(), ';', err);
        EXPECT_EQ(f ? f->Count() : 0, c.keys) << c.text;
        EXPECT_EQ(err.substr(0, std::string(c.err).size()), c.err) << c.text;
        EXPECT_EQ(err.empty(), std::string(c.err).empty()) << c.text;
        if (f) {
            EXPECT_EQ(f->Name(), "TempSort");
            EXPECT_EQ(GetSortFilterStringFromFilter(*f, ';'), c.back) << c.text;
        }
    }
}

TEST_F(SortFilter, GridQueries) {
    std::string err;
    auto f = CreateSortFilterFromString("MW:-:1;Label:+:0;MW:+:0", cls(), ';', err);
    ASSERT_TRUE(f);
    int dir = -1, prio = -1;
    EXPECT_TRUE(GetSortDirAndPriority(*f, kMW, 0, dir, prio));
    EXPECT_EQ(dir, 0);  // the later key on the same column answers
    EXPECT_EQ(prio, 3);
    EXPECT_TRUE(GetSortDirAndPriority(*f, kLabel, 0, dir, prio));
    EXPECT_EQ(prio, 2);
    EXPECT_FALSE(GetSortDirAndPriority(*f, kNum, 0, dir, prio));
    EXPECT_EQ(prio, 0);
    f->GetFilterCondition(0)->common().condtype = TConditionType::condGreater;
    EXPECT_FALSE(GetSortDirAndPriority(*f, kMW, 0, dir, prio));
    EXPECT_EQ(prio, 1);
    EXPECT_TRUE(GetIsFilteredOn(*f, kLabel, 0));
    EXPECT_FALSE(GetIsFilteredOn(*f, kNum, 0));
}

TEST_F(SortFilter, SortsObjectsBySeveralKeys) {
    TFiltItem a(1, "b", 2.0), b(2, "A", 1.0), c(3, "a", 2.0), d(4, "B", 1.0);
    auto order = [&](const char* text) {
        std::string err;
        auto f = CreateSortFilterFromString(text, cls(), ';', err);
        EXPECT_TRUE(f && err.empty()) << text << err;
        std::vector<TVmObject*> list{&a, &b, &c, &d};
        TSortingVmObjectList::SortMyList(list, *f);
        std::string r;
        for (TVmObject* o : list)
            r += std::to_string(static_cast<TFiltItem*>(o)->num);
        return r;
    };
    EXPECT_EQ(order("MW:+:0;Num:-:0"), "4231");
    EXPECT_EQ(order("Label:+:0"), "2431");        // case counts: A B a b
    EXPECT_EQ(order("Label:+:1;Num:+"), "2314");  // without regard to case
    EXPECT_EQ(order("Label:-:1;MW:-;Num:+"), "1432");
    std::string err;
    auto f = CreateSortFilterFromString("MW:+;Num:+", cls(), ';', err);
    std::vector<int32_t> index;
    std::vector<TVmObject*> objects{&a, &b, &c, &d};
    TSortingVmObjectList::SortMyPointerIndex(objects, index, 4, *f);
    EXPECT_EQ(index, (std::vector<int32_t>{2, 4, 1, 3}));
    // A column index is reordered in place; only its first n entries take part.
    std::vector<int32_t> columns{3, 1, 2, 4};
    TSortingVmObjectList::SortMyMatrixColObjects(objects, 3, *f, columns);
    EXPECT_EQ(columns, (std::vector<int32_t>{2, 1, 3, 4}));
    std::vector<int32_t> bad{1, 9};
    TSortingVmObjectList::SortMyMatrixColObjects(objects, 2, *f, bad);
    EXPECT_EQ(bad, (std::vector<int32_t>{1, 9}));
}

TEST_F(SortFilter, OneFieldByAbsoluteValueAndMissingNumbers) {
    TFiltItem w(1, "", -7.0), x(2, "", 5.0), y(3, "", -3.0), z(4, "", 1.0);
    std::vector<TVmObject*> list{&z, &y, &x, &w};
    std::string err;
    auto f = CreateSortFilterFromString("MW:-:1", cls(), ';', err);
    TSortingVmObjectList::SortMyList(list, *f);
    std::vector<TVmObject*> expect{&w, &x, &y, &z};
    EXPECT_EQ(list, expect);
    // The same by one field with direction code 2 (descending by
    // absolute value), through a sort filter without a class.
    std::vector<TVmObject*> again{&z, &x, &w, &y};
    TSortingVmObjectList::SortMyListByOneField(again, kMW, 0, 2);
    EXPECT_EQ(again, expect);
    TSortingVmObjectList::SortMyListByOneField(again, kMW, 0, 1);
    EXPECT_EQ(again, (std::vector<TVmObject*>{&w, &y, &z, &x}));
    // Texts order by UTF-16 units: a surrogate pair before U+FF21.
    TFiltItem wide(5, "\xEF\xBC\xA1", 0), pair(6, "\xF0\x9F\x98\x80", 0);
    std::vector<TVmObject*> texts{&wide, &pair};
    auto byLabel = CreateSortFilterFromString("Label:+", cls(), ';', err);
    TSortingVmObjectList::SortMyList(texts, *byLabel);
    EXPECT_EQ(texts, (std::vector<TVmObject*>{&pair, &wide}));
}

}  // namespace
}  // namespace kx::test
