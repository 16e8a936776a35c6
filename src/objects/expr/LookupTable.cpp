#include "objects/expr/LookupTable.hpp"

#include <algorithm>

#include "platform/Exception.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TLookupTable, TVmObject)

// ---------------------------------------------------------------------
// The table

void TLookupTableCommon::Clear() {
    fX1Points.assign(1, 0.0f);
    fX2Points.clear();
    fTheTable.assign(1, std::vector<float>(1, 0.0f));
}

void TLookupTableCommon::Make1D() {
    fX2Points.clear();
    if (fTheTable.size() > 1) fTheTable.resize(1);
}

void TLookupTableCommon::SetX1Dimension(int32_t n) {
    if (n < 1) return;
    for (auto& col : fTheTable)
        col.resize(static_cast<std::size_t>(n), 0.0f);
    fX1Points.resize(static_cast<std::size_t>(n), 0.0f);
}

void TLookupTableCommon::SetX2Dimension(int32_t n) {
    if (n < 1) {
        Make1D();
        return;
    }
    fTheTable.resize(static_cast<std::size_t>(n), std::vector<float>(fX1Points.size(), 0.0f));
    fX2Points.resize(static_cast<std::size_t>(n), 0.0f);
}

void TLookupTableCommon::InsertX1Row(int32_t index) {
    auto insertAt = [index](std::vector<float>& v) {
        if (index < 0 || static_cast<std::size_t>(index) >= v.size())
            v.push_back(0.0f);
        else
            v.insert(v.begin() + index, 0.0f);
    };
    for (auto& col : fTheTable)
        insertAt(col);
    insertAt(fX1Points);
}

void TLookupTableCommon::InsertX2Col(int32_t index) {
    if (!Is2D()) return;
    std::vector<float> col(fX1Points.size(), 0.0f);
    if (index < 0 || static_cast<std::size_t>(index) >= fTheTable.size()) {
        fTheTable.push_back(std::move(col));
    } else {
        fTheTable.insert(fTheTable.begin() + index, std::move(col));
    }
    if (index < 0 || static_cast<std::size_t>(index) >= fX2Points.size())
        fX2Points.push_back(0.0f);
    else
        fX2Points.insert(fX2Points.begin() + index, 0.0f);
}

void TLookupTableCommon::DeleteX1Row(int32_t index) {
    if (index < 0 || index >= X1Dimension())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    for (auto& col : fTheTable)
        if (static_cast<std::size_t>(index) < col.size()) col.erase(col.begin() + index);
    fX1Points.erase(fX1Points.begin() + index);
}

void TLookupTableCommon::DeleteX2Col(int32_t index) {
    if (!Is2D()) return;
    if (index < 0 || index >= X2Dimension() || index >= ColumnCount())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    fTheTable.erase(fTheTable.begin() + index);
    fX2Points.erase(fX2Points.begin() + index);
}

void TLookupTableCommon::SetSameAs(const TLookupTableCommon& other) {
    fX1Points = other.fX1Points;
    fX2Points = other.fX2Points;
    fTheTable = other.fTheTable;
}

namespace {

// The number of leading breakpoints that x reaches, less one, at least 0.
std::size_t stepIndex(const std::vector<float>& points, double x) {
    std::size_t n = 0;
    while (n < points.size() && x >= static_cast<double>(points[n]))
        ++n;
    return n > 0 ? n - 1 : 0;
}

}  // namespace

float TLookupTableCommon::Evaluate(double x1, double x2) const {
    std::size_t i = stepIndex(fX1Points, x1);
    std::size_t j = stepIndex(fX2Points, x2);
    if (j >= fTheTable.size()) return 0.0f;
    const auto& col = fTheTable[j];
    return i < col.size() ? col[i] : 0.0f;
}

float TLookupTableCommon::GetTableValue(int32_t x1, int32_t x2, bool& valid) const {
    int32_t cols = Is2D() ? ColumnCount() : 1;
    if (x1 < 0 || x1 >= X1Dimension() || (Is2D() && (x2 < 0 || x2 >= cols)) ||
        (!Is2D() && x2 != 0)) {
        valid = false;
        return 0.0f;
    }
    return fTheTable[static_cast<std::size_t>(x2)][static_cast<std::size_t>(x1)];
}

float TLookupTableCommon::GetX1(int32_t x1, bool& valid) const {
    if (x1 < 0 || x1 >= X1Dimension()) {
        valid = false;
        return 0.0f;
    }
    return fX1Points[static_cast<std::size_t>(x1)];
}

float TLookupTableCommon::GetX2(int32_t x2, bool& valid) const {
    if (x2 < 0 || x2 >= X2Dimension()) {
        valid = false;
        return 0.0f;
    }
    return fX2Points[static_cast<std::size_t>(x2)];
}

void TLookupTableCommon::SetTableValue(float v, int32_t x1, int32_t x2, bool& valid) {
    bool ok = true;
    GetTableValue(x1, x2, ok);
    if (!ok) {
        valid = false;
        return;
    }
    fTheTable[static_cast<std::size_t>(x2)][static_cast<std::size_t>(x1)] = v;
}

void TLookupTableCommon::SetX1(float v, int32_t x1, bool& valid) {
    if (x1 < 0 || x1 >= X1Dimension()) {
        valid = false;
        return;
    }
    fX1Points[static_cast<std::size_t>(x1)] = v;
}

void TLookupTableCommon::SetX2(float v, int32_t x2, bool& valid) {
    if (x2 < 0 || x2 >= X2Dimension()) {
        valid = false;
        return;
    }
    fX2Points[static_cast<std::size_t>(x2)] = v;
}

void TLookupTableCommon::WriteInfo(TStream& s, int32_t version) const {
    int32_t n1 = X1Dimension();
    if (version < 148 && n1 > 10) n1 = 10;
    s.WriteValue<int32_t>(n1);
    for (int32_t i = 0; i < n1; ++i)
        s.WriteValue<float>(fX1Points[static_cast<std::size_t>(i)]);
    int32_t n2 = X2Dimension();
    s.WriteValue<int32_t>(n2);
    for (float x : fX2Points)
        s.WriteValue<float>(x);
    int32_t cols = std::max(n2, 1);
    for (int32_t a = 0; a < n1; ++a)
        for (int32_t c = 0; c < cols; ++c) {
            bool ok = true;
            s.WriteValue<float>(GetTableValue(a, Is2D() ? c : 0, ok));
        }
}

void TLookupTableCommon::ReadInfo(TStream& s, int32_t /*version*/) {
    int32_t n1 = s.ReadValue<int32_t>();
    if (n1 < 0) throw EReadError("Negative lookup table dimension");
    s.RequireRemaining(int64_t(n1) * 4, "lookup table");
    SetX1Dimension(n1);
    for (int32_t i = 0; i < n1; ++i)
        fX1Points[static_cast<std::size_t>(i)] = s.ReadValue<float>();
    int32_t n2 = s.ReadValue<int32_t>();
    if (n2 < 0) throw EReadError("Negative lookup table dimension");
    int32_t cols = std::max(n2, 1);
    s.RequireRemaining(int64_t(n2) * 4 + int64_t(n1) * cols * 4, "lookup table");
    SetX2Dimension(n2);
    for (int32_t i = 0; i < n2; ++i)
        fX2Points[static_cast<std::size_t>(i)] = s.ReadValue<float>();
    for (int32_t a = 0; a < n1; ++a)
        for (int32_t c = 0; c < cols; ++c)
            fTheTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(a)] =
                s.ReadValue<float>();
}

// ---------------------------------------------------------------------
// The case object

namespace {

bool isClosing(const std::string& line) {
    return textutil::upper(textutil::trim(line).substr(0, 10)) == "</SUBDATA>";
}

// A number of the program-wide settings; 0 when the text does not convert.
float numberOrZero(const std::string& text) {
    double v = 0.0;
    if (!TryStrToFloat(textutil::trim(text), v)) return 0.0f;
    return static_cast<float>(v);
}

std::vector<std::string> fieldsOf(const std::string& line, char delim) {
    auto f = ReadFieldListString(line, delim);
    return f ? *f : std::vector<std::string>();
}

}  // namespace

template <class Next>
bool TLookupTable::readBlock(Next next, char delim) {
    table_.Clear();
    std::string line;
    if (!next(line)) return true;
    line = textutil::trim(line);
    if (isClosing(line)) return true;
    std::vector<std::string> head = fieldsOf(line, delim);
    if (!head.empty() && textutil::lower(textutil::trim(head[0])) == "x1x2" && head.size() > 1) {
        int32_t n2 = static_cast<int32_t>(head.size()) - 1;
        table_.SetX2Dimension(n2);
        for (int32_t j = 0; j < n2; ++j) {
            bool ok = true;
            table_.SetX2(numberOrZero(head[static_cast<std::size_t>(j) + 1]), j, ok);
        }
    } else {
        table_.Make1D();
    }
    table_.SetX1Dimension(1);
    int32_t row = 0;
    while (next(line)) {
        if (isClosing(line)) break;
        if (row > 0) table_.SetX1Dimension(table_.X1Dimension() + 1);
        int32_t last = table_.X1Dimension() - 1;
        std::vector<std::string> f = fieldsOf(textutil::trim(line), delim);
        bool ok = true;
        if (!f.empty()) table_.SetX1(numberOrZero(f[0]), last, ok);
        int32_t cols = table_.Is2D() ? table_.ColumnCount() : 1;
        for (int32_t c = 0; c < cols && static_cast<std::size_t>(c) + 1 < f.size(); ++c) {
            ok = true;
            table_.SetTableValue(numberOrZero(f[static_cast<std::size_t>(c) + 1]), last, c, ok);
        }
        ++row;
    }
    return true;
}

bool TLookupTable::ReadInFromText(TAuxLineReader& reader, char delim) {
    return readBlock([&reader](std::string& l) { return reader.nextNonCommentLine(l); }, delim);
}

bool TLookupTable::ReadInFromStringList(const std::vector<std::string>& lines, char delim) {
    std::size_t pos = 0;
    return readBlock(
        [&](std::string& l) {
            while (true) {
                if (pos >= lines.size())
                    throw Exception("List index out of bounds (" + std::to_string(pos) + ")");
                l = lines[pos++];
                if (!AuxLineIsComment(l)) return true;
            }
        },
        delim);
}

void TLookupTable::WriteOutToText(std::vector<std::string>& lines, char delim, int indent) const {
    std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    auto num = [](float v) { return FormatReal(v, 6, 6); };
    std::string sep = std::string(1, delim) + " ";
    const TLookupTableCommon& t = table_;
    if (!t.Is2D()) {
        lines.push_back(pad + "x1     value");
    } else {
        std::string h = pad + "x1x2 ";
        for (int32_t j = 0; j < t.X2Dimension(); ++j) {
            bool ok = true;
            h += sep + num(t.GetX2(j, ok));
        }
        lines.push_back(h);
    }
    int32_t cols = t.Is2D() ? t.ColumnCount() : 1;
    for (int32_t i = 0; i < t.X1Dimension(); ++i) {
        bool ok = true;
        std::string l = pad + num(t.GetX1(i, ok));
        for (int32_t c = 0; c < cols; ++c)
            l += sep + num(t.GetTableValue(i, c, ok));
        lines.push_back(l);
    }
}

std::string TLookupTable::GetCellString(int32_t ix2, int32_t ix1, int32_t digits, int32_t rod,
                                        bool& isColRowHead, bool& valid) const {
    const TLookupTableCommon& t = table_;
    valid = false;
    isColRowHead = ix1 == 0 || ix2 == 0;
    bool ok = true;
    if (ix1 == 0 && ix2 == 0) return t.Is2D() ? "x1\\x2" : "x1";
    if (ix2 == 0) {
        float v = t.GetX1(ix1 - 1, ok);
        if (!ok) return {};
        valid = true;
        return FormatReal(v, digits, rod);
    }
    if (ix1 == 0) {
        if (!t.Is2D()) return ix2 == 1 ? "Value" : std::string();
        float v = t.GetX2(ix2 - 1, ok);
        if (!ok) return {};
        valid = true;
        return FormatReal(v, digits, rod);
    }
    float v = t.GetTableValue(ix1 - 1, ix2 - 1, ok);
    if (!ok) return {};
    valid = true;
    return FormatReal(v, digits, rod);
}

void TLookupTable::SetCellString(int32_t ix2, int32_t ix1, const std::string& value) {
    std::string t = textutil::trim(value);
    if (t.empty()) return;
    double d = 0.0;
    if (!TryStrToFloat(t, d)) return;
    float v = static_cast<float>(d);
    bool ok = true;
    if (ix1 > 0 && ix2 > 0)
        table_.SetTableValue(v, ix1 - 1, ix2 - 1, ok);
    else if (ix1 == 0 && ix2 > 0) {
        if (table_.Is2D()) table_.SetX2(v, ix2 - 1, ok);
    } else if (ix2 == 0 && ix1 > 0)
        table_.SetX1(v, ix1 - 1, ok);
}

std::string TLookupTable::CopyText() const {
    std::string out;
    int32_t n = table_.Is2D() ? table_.X2Dimension() : 1;
    for (int32_t r = 0; r <= table_.X1Dimension(); ++r) {
        std::string line;
        for (int32_t c = 0; c <= n; ++c) {
            bool head = false, valid = false;
            if (c > 0) line += '\t';
            line += GetCellString(c, r, 6, 4, head, valid);
        }
        out += line + "\r\n";
    }
    return out;
}

void TLookupTable::PasteText(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    table_.Clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int32_t row = static_cast<int32_t>(i);
        if (table_.X1Dimension() < row) table_.SetX1Dimension(row);
        std::vector<std::string> fields;
        SplitTabbedLine(lines[i], 0, fields);
        if (i == 0) {
            if (fields.size() > 1)
                table_.SetX2Dimension(std::max(table_.X2Dimension(), 1));
            else
                table_.Make1D();
        }
        for (std::size_t j = 0; j < fields.size(); ++j) {
            int32_t col = static_cast<int32_t>(j);
            if (table_.Is2D() && table_.X2Dimension() < col) table_.SetX2Dimension(col);
            if (i == 0 && !table_.Is2D()) continue;
            SetCellString(col, row, fields[j]);
        }
    }
}

void registerLookupTableClass(Registry& r) {
    r.addClass(TLookupTable::Class());
    ClassInfo& c = TLookupTable::Class();
    if (c.sealed()) return;
    c.hooks().objectName = [](const ClassInfo&) { return std::string("LookupTable"); };
    c.seal();
}

}  // namespace kx
