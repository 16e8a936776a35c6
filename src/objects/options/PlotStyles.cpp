#include "objects/options/PlotStyles.hpp"

#include <array>
#include <utility>

#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

using L = TPlotLineStyle;
using P = TPlotPointStyle;

// The point styles in the alphabetical order of their names.
constexpr std::array<std::pair<P, const char*>, 9> kPointStyles = {{
    {P::Circle, "Circle"},
    {P::Diamond, "Diamond"},
    {P::DownTriangle, "DownTriangle"},
    {P::Hexagon, "Hexagon"},
    {P::LeftTriangle, "LeftTriangle"},
    {P::Rectangle, "Rectangle"},
    {P::RightTriangle, "RightTriangle"},
    {P::SmallDot, "SmallDot"},
    {P::Triangle, "Triangle"},
}};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

TPlotLineStyle NextPlotLineStyle(TPlotLineStyle style) {
    const auto code = static_cast<uint8_t>(style);
    if (code >= static_cast<uint8_t>(L::DashDotDot)) return L::Solid;
    return static_cast<L>(code + 1);
}

TPlotPointStyle NextPlotPointStyle(TPlotPointStyle style) {
    for (std::size_t i = 0; i < kPointStyles.size(); ++i)
        if (kPointStyles[i].first == style)
            return kPointStyles[(i + 1) % kPointStyles.size()].first;
    return P::Circle;
}

std::string PlotLineStyleToString(TPlotLineStyle style) {
    switch (style) {
        case L::Dash:
            return "Dash";
        case L::Dot:
            return "Dot";
        case L::DashDot:
            return "Dash Dot";
        case L::DashDotDot:
            return "Dash Dot Dot";
        case L::Solid:
            break;
    }
    return "Solid";
}

std::string PlotPointStyleToString(TPlotPointStyle style) {
    for (const auto& [s, name] : kPointStyles)
        if (s == style) return name;
    return "Rectangle";
}

TPlotLineStyle StringToPlotLineStyle(const std::string& text) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return L::Solid;
    switch (u[0]) {
        case '0':
        case 'S':
            return L::Solid;
        case '1':
            return L::Dash;
        case '2':
            return L::Dot;
        case '3':
            return L::DashDot;
        case '4':
            return L::DashDotDot;
        default:
            break;
    }
    if (u == "DASH") return L::Dash;
    if (u == "DOT") return L::Dot;
    if (u == "DASH DOT") return L::DashDot;
    if (u == "DASH DOT DOT") return L::DashDotDot;
    if (startsWith(u, "DA")) return L::Dash;
    if (startsWith(u, "DO")) return L::Dot;
    return L::Solid;
}

TPlotPointStyle StringToPlotPointStyle(const std::string& text) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return P::Circle;
    switch (u[0]) {
        case 'C':
            return P::Circle;
        case 'D':
            return startsWith(u, "DO") ? P::DownTriangle : P::Diamond;
        case 'H':
            return P::Hexagon;
        case 'L':
            return P::LeftTriangle;
        case 'R':
            return startsWith(u, "RI") ? P::RightTriangle : P::Rectangle;
        case 'S':
            return P::SmallDot;
        case 'T':
            return P::Triangle;
        default:
            return P::Circle;
    }
}

}  // namespace kx
