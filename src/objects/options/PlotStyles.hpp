#pragma once
// Line and point styles of plot curves, their names and the order in which
// a toggled style moves on, and the plain records of a line series and a
// point series that option sets style (drawing happens elsewhere).
#include <cstdint>
#include <string>

namespace kx {

// The pen style of a line series; the codes are those of the chart pens.
enum class TPlotLineStyle : uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

// The pointer style of a point series; the codes are those of the chart
// pointers (the gaps are styles the plots do not offer).
enum class TPlotPointStyle : uint8_t {
    Rectangle = 0,
    Circle = 1,
    Triangle = 2,
    DownTriangle = 3,
    Diamond = 7,
    SmallDot = 8,
    LeftTriangle = 10,
    RightTriangle = 11,
    Hexagon = 12
};

// Solid, Dash, Dot, Dash Dot, Dash Dot Dot, then Solid again; a code
// outside the five gives Solid.
TPlotLineStyle NextPlotLineStyle(TPlotLineStyle style);
// The next style in the alphabetical order of the names, Triangle back to
// Circle; a code outside the nine gives Circle.
TPlotPointStyle NextPlotPointStyle(TPlotPointStyle style);
// "Solid", "Dash", "Dot", "Dash Dot" or "Dash Dot Dot" ("Solid" for a
// code outside the five).
std::string PlotLineStyleToString(TPlotLineStyle style);
// The style's name ("Rectangle" for a code outside the nine).
std::string PlotPointStyleToString(TPlotPointStyle style);
// A first character 0 or S gives Solid, 1 Dash, 2 Dot, 3 Dash Dot, 4 Dash
// Dot Dot; then the full names and the prefixes "DA" and "DO"; anything
// else, the empty text included, Solid. The text is trimmed and compared
// upper-cased.
TPlotLineStyle StringToPlotLineStyle(const std::string& text);
// Decided by the first letters of the trimmed, upper-cased text: C Circle;
// DI Diamond, DO DownTriangle, another D Diamond; H Hexagon; L
// LeftTriangle; RI RightTriangle, another R Rectangle; S SmallDot; T
// Triangle; anything else, the empty text included, Circle.
TPlotPointStyle StringToPlotPointStyle(const std::string& text);

// A colour as the chart library holds it: 0x00BBGGRR.
using TPlotColor = int32_t;

struct TPlotPen {
    TPlotColor Color = 0;
    TPlotLineStyle Style = TPlotLineStyle::Solid;
    int32_t Width = 1;
};

// A series drawn as a line.
struct TPlotLineSeries {
    TPlotColor SeriesColor = 0;
    TPlotPen LinePen;
    // The fast drawing path, which draws only one-pixel pens.
    bool FastPen = false;
};

struct TPlotPointer {
    TPlotColor BrushColor = 0;
    TPlotPointStyle Style = TPlotPointStyle::Rectangle;
};

// A series drawn as points.
struct TPlotPointSeries {
    TPlotColor SeriesColor = 0;
    TPlotPointer Pointer;
};

}  // namespace kx
