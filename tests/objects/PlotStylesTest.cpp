// Plot line and point styles: names, reading texts and the toggle order.
#include <gtest/gtest.h>

#include "objects/options/PlotStyles.hpp"

namespace kx {
namespace {

using L = TPlotLineStyle;
using P = TPlotPointStyle;

TEST(PlotStylesTest, LineStylesReadFromDigitsNamesAndPrefixes) {
    const std::pair<const char*, L> cases[] = {
        {"", L::Solid},
        {"0", L::Solid},
        {" solid ", L::Solid},
        {"1", L::Dash},
        {"2", L::Dot},
        {"3", L::DashDot},
        {"4", L::DashDotDot},
        {"dash", L::Dash},
        {"Dash Dot", L::DashDot},
        {"DASH DOT DOT", L::DashDotDot},
        {"Dashed", L::Dash},
        {"dotted", L::Dot},
        {"9", L::Solid},
        {"zigzag", L::Solid},
        {"Default", L::Solid},
    };
    for (const auto& [text, style] : cases)
        EXPECT_EQ(StringToPlotLineStyle(text), style) << text;
    for (L s : {L::Solid, L::Dash, L::Dot, L::DashDot, L::DashDotDot})
        EXPECT_EQ(StringToPlotLineStyle(PlotLineStyleToString(s)), s);
    EXPECT_EQ(PlotLineStyleToString(L::DashDotDot), "Dash Dot Dot");
}

TEST(PlotStylesTest, PointStylesReadFromTheirFirstLetters) {
    const std::pair<const char*, P> cases[] = {
        {"c", P::Circle},
        {"Diamond", P::Diamond},
        {"do", P::DownTriangle},
        {"Dx", P::Diamond},
        {"hex", P::Hexagon},
        {"left", P::LeftTriangle},
        {"Right", P::RightTriangle},
        {"Rect", P::Rectangle},
        {"R", P::Rectangle},
        {"small", P::SmallDot},
        {" t ", P::Triangle},
        {"", P::Circle},
        {"x", P::Circle},
    };
    for (const auto& [text, style] : cases)
        EXPECT_EQ(StringToPlotPointStyle(text), style) << text;
    EXPECT_EQ(PlotPointStyleToString(P::SmallDot), "SmallDot");
    EXPECT_EQ(static_cast<int>(P::Hexagon), 12);
}

TEST(PlotStylesTest, TogglingWalksTheNamesInOrderAndWraps) {
    std::vector<std::string> seen;
    P p = P::Circle;
    for (int i = 0; i < 10; ++i) {
        seen.push_back(PlotPointStyleToString(p));
        p = NextPlotPointStyle(p);
    }
    const std::vector<std::string> expected = {
        "Circle",    "Diamond",       "DownTriangle", "Hexagon",  "LeftTriangle",
        "Rectangle", "RightTriangle", "SmallDot",     "Triangle", "Circle"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(NextPlotPointStyle(static_cast<P>(5)), P::Circle);
    EXPECT_EQ(NextPlotLineStyle(L::DashDot), L::DashDotDot);
    EXPECT_EQ(NextPlotLineStyle(L::DashDotDot), L::Solid);
    EXPECT_EQ(NextPlotLineStyle(static_cast<L>(9)), L::Solid);
}

}  // namespace
}  // namespace kx
