#include <gtest/gtest.h>

#include "core/io/Stream.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/expr/LookupTable.hpp"

namespace kx {
namespace {

// x1 breakpoints 0, 10, 20 with values 1, 2, 3.
TLookupTableCommon steps() {
    TLookupTableCommon t;
    t.SetX1Dimension(3);
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        t.SetX1(10.0f * i, i, ok);
        t.SetTableValue(1.0f + i, i, 0, ok);
    }
    EXPECT_TRUE(ok);
    return t;
}

TEST(LookupTable, StaircaseWithoutInterpolation) {
    TLookupTableCommon t = steps();
    struct Case {
        double x1;
        float want;
    } cases[] = {{-5, 1}, {0, 1}, {9.99, 1}, {10, 2}, {19.5, 2}, {25, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(t.Evaluate(c.x1, 0), c.want) << c.x1;

    // Two dimensions: x2 breakpoints 100 and 200, column j holds 10 * (j + 1) + row.
    t.SetX2Dimension(2);
    bool ok = true;
    t.SetX2(100, 0, ok);
    t.SetX2(200, 1, ok);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            t.SetTableValue(10.0f * (j + 1) + i, i, j, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.Evaluate(0, 150), 10);
    EXPECT_EQ(t.Evaluate(0, 200), 20);
    EXPECT_EQ(t.Evaluate(10, 50), 11);
    EXPECT_EQ(t.Evaluate(99, 1e9), 22);
}

TEST(LookupTable, ShapeEditing) {
    TLookupTableCommon t = steps();
    t.SetX1Dimension(0);
    EXPECT_EQ(t.X1Dimension(), 3);
    t.InsertX2Col(0);  // one-dimensional: nothing
    EXPECT_FALSE(t.Is2D());
    t.SetX2Dimension(3);
    EXPECT_EQ(t.ColumnCount(), 3);
    bool ok = true;
    EXPECT_EQ(t.GetTableValue(2, 0, ok), 3.0f);  // the old column stays first
    EXPECT_EQ(t.GetTableValue(2, 2, ok), 0.0f);
    t.SetX2Dimension(0);
    EXPECT_FALSE(t.Is2D());
    EXPECT_EQ(t.ColumnCount(), 1);
    EXPECT_EQ(t.GetTableValue(1, 0, ok), 2.0f);
    EXPECT_TRUE(ok);
    t.InsertX1Row(1);
    t.InsertX1Row(99);  // past the end: appended
    EXPECT_EQ(t.X1Dimension(), 5);
    EXPECT_EQ(t.GetTableValue(1, 0, ok), 0.0f);
    EXPECT_EQ(t.GetTableValue(2, 0, ok), 2.0f);
    t.DeleteX1Row(1);
    EXPECT_EQ(t.GetTableValue(1, 0, ok), 2.0f);
    EXPECT_THROW(t.DeleteX1Row(7), Exception);
    // Index errors report through valid and write nothing.
    ok = true;
    t.SetTableValue(5, 9, 0, ok);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(t.GetX2(0, ok), 0.0f);
    EXPECT_FALSE(ok);
}

TEST(LookupTable, BinaryFormRoundTripAndOldVersionLimit) {
    TLookupTableCommon t;
    t.SetX1Dimension(12);
    t.SetX2Dimension(2);
    bool ok = true;
    for (int i = 0; i < 12; ++i) {
        t.SetX1(float(i), i, ok);
        t.SetTableValue(float(i * 2), i, 1, ok);
    }
    t.SetX2(7.5f, 1, ok);
    TMemoryStream s;
    t.WriteInfo(s, 500);
    EXPECT_EQ(s.Size(), 4 + 12 * 4 + 4 + 2 * 4 + 12 * 2 * 4);
    s.SetPosition(0);
    TLookupTableCommon back;
    back.ReadInfo(s, 500);
    EXPECT_TRUE(back == t);

    TMemoryStream old;
    t.WriteInfo(old, 147);
    old.SetPosition(0);
    TLookupTableCommon cut;
    cut.ReadInfo(old, 147);
    EXPECT_EQ(cut.X1Dimension(), 10);
    EXPECT_EQ(cut.GetTableValue(9, 1, ok), 18.0f);

    // A count that the remaining bytes cannot hold fails before allocating.
    TMemoryStream bad;
    bad.WriteValue<int32_t>(1 << 28);
    bad.SetPosition(0);
    TLookupTableCommon none;
    EXPECT_THROW(none.ReadInfo(bad, 500), EReadError);
    TMemoryStream neg;
    neg.WriteValue<int32_t>(-3);
    neg.SetPosition(0);
    EXPECT_THROW(none.ReadInfo(neg, 500), EReadError);
}

TEST(LookupTable, TextBlockReadAndWrite) {
    TLookupTable lt;
    std::vector<std::string> lines = {"// a comment", "x1x2 , 0, 1", "", "1, 5, 6, 7",
                                      "</SUBDATA>"};
    EXPECT_TRUE(lt.ReadInFromStringList(lines, ','));
    const TLookupTableCommon& t = lt.MyLookUpTableCommon();
    ASSERT_EQ(t.X2Dimension(), 2);
    bool ok = true;
    EXPECT_EQ(t.GetX2(1, ok), 1.0f);
    EXPECT_EQ(t.X1Dimension(), 1);
    EXPECT_EQ(t.GetX1(0, ok), 1.0f);
    EXPECT_EQ(t.GetTableValue(0, 0, ok), 5.0f);
    EXPECT_EQ(t.GetTableValue(0, 1, ok), 6.0f);

    // The written block reads back to the same table, from a file source.
    lt.SetX1Dimension(3);
    lt.MyLookUpTableCommon().SetX1(2.5f, 1, ok);
    lt.MyLookUpTableCommon().SetTableValue(-4.25f, 2, 1, ok);
    std::vector<std::string> out;
    lt.WriteOutToText(out, ',', 4);
    EXPECT_EQ(out[0].substr(0, 9), "    x1x2 ");
    std::string text;
    for (const auto& l : out)
        text += l + "\n";
    text += "  </SUBDATA>\nnext line\n";
    TAuxTextLineReader reader(text);
    TLookupTable back;
    EXPECT_TRUE(back.ReadInFromText(reader, ','));
    EXPECT_TRUE(back.MyLookUpTableCommon() == lt.MyLookUpTableCommon());
    std::string rest;
    ASSERT_TRUE(reader.nextNonCommentLine(rest));
    EXPECT_EQ(rest, "next line");

    // One-dimensional text with a blank delimiter; a block that is only the
    // closing line leaves the table cleared.
    TLookupTable one;
    EXPECT_TRUE(one.ReadInFromStringList({"x1     value", "1 2", "3 4", "</SUBDATA>"}, ' '));
    EXPECT_FALSE(one.Is2D());
    EXPECT_EQ(one.Evaluate(3.5, 0), 4.0f);
    EXPECT_TRUE(one.ReadInFromStringList({"</subdata>"}, ' '));
    EXPECT_TRUE(one.MyLookUpTableCommon() == TLookupTableCommon());
    EXPECT_THROW(one.ReadInFromStringList({"x1 value", "1 2"}, ' '), Exception);
    EXPECT_EQ(one.classInfo().objectName(), "LookupTable");
}

TEST(LookupTable, GridCellsCopyAndPaste) {
    TLookupTable lt;
    lt.MyLookUpTableCommon() = steps();
    bool head = false, valid = false;
    EXPECT_EQ(lt.GetCellString(0, 0, 6, 4, head, valid), "x1");
    EXPECT_TRUE(head);
    EXPECT_FALSE(valid);
    EXPECT_EQ(lt.GetCellString(1, 0, 6, 4, head, valid), "Value");
    EXPECT_EQ(lt.GetCellString(2, 0, 6, 4, head, valid), "");
    EXPECT_EQ(lt.GetCellString(0, 2, 6, 4, head, valid), "10.0000");
    EXPECT_TRUE(valid);
    EXPECT_EQ(lt.GetCellString(1, 3, 6, 4, head, valid), "3.0000");
    EXPECT_FALSE(head);

    lt.SetCellString(1, 3, " 9.5 ");
    lt.SetCellString(1, 2, "abc");  // not a number: nothing
    lt.SetCellString(1, 0, "77");   // x2 breakpoint of a 1-D table: nothing
    lt.SetCellString(5, 5, "1");    // outside: nothing
    EXPECT_EQ(lt.Evaluate(20, 0), 9.5f);
    EXPECT_EQ(lt.Evaluate(10, 0), 2.0f);

    std::string copied = lt.CopyText();
    EXPECT_EQ(copied.substr(0, copied.find('\r')), "x1\tValue");
    TLookupTable pasted;
    pasted.PasteText(copied);
    // The header line has two fields, so the paste is two-dimensional.
    ASSERT_TRUE(pasted.Is2D());
    EXPECT_EQ(pasted.X2Dimension(), 1);
    bool ok = true;
    EXPECT_EQ(pasted.MyLookUpTableCommon().GetX2(0, ok), 0.0f);
    EXPECT_EQ(pasted.X1Dimension(), 3);
    for (double x : {-1.0, 0.0, 10.0, 20.0, 30.0})
        EXPECT_EQ(pasted.Evaluate(x, 0), lt.Evaluate(x, 0)) << x;
}

}  // namespace
}  // namespace kx
