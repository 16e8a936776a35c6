#pragma once
// Lookup tables: a staircase over one or two sets of breakpoints. The plain
// table (TLookupTableCommon) holds the breakpoints and the values, evaluates
// and travels in binary form; the engine uses it directly. The case object
// (TLookupTable) owns one and adds its auxiliary-file text block, the grid
// cell texts and the tab-separated copy and paste text.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;
class TAuxLineReader;

class TLookupTableCommon {
  public:
    TLookupTableCommon() { Clear(); }

    // One-dimensional, one x1 breakpoint 0.0 holding 0.0.
    void Clear();
    bool Is2D() const { return !fX2Points.empty(); }
    void Make1D();
    int32_t X1Dimension() const { return static_cast<int32_t>(fX1Points.size()); }
    int32_t X2Dimension() const { return static_cast<int32_t>(fX2Points.size()); }
    int32_t ColumnCount() const { return static_cast<int32_t>(fTheTable.size()); }
    void SetX1Dimension(int32_t n);
    void SetX2Dimension(int32_t n);
    void InsertX1Row(int32_t index);
    void InsertX2Col(int32_t index);
    // An index outside the table raises kx::Exception.
    void DeleteX1Row(int32_t index);
    void DeleteX2Col(int32_t index);
    void SetSameAs(const TLookupTableCommon& other);

    // The value of the step that x1 (and x2) fall on; no interpolation.
    float Evaluate(double x1, double x2) const;

    // 0-based accessors; `valid` turns false (and nothing is written, or 0 is
    // read) when an index is outside its dimension.
    float GetTableValue(int32_t x1, int32_t x2, bool& valid) const;
    float GetX1(int32_t x1, bool& valid) const;
    float GetX2(int32_t x2, bool& valid) const;
    void SetTableValue(float v, int32_t x1, int32_t x2, bool& valid);
    void SetX1(float v, int32_t x1, bool& valid);
    void SetX2(float v, int32_t x2, bool& valid);

    // Binary form; versions below 148 keep at most 10 x1 rows.
    void WriteInfo(TStream& s, int32_t version) const;
    // Counts are checked against the bytes that remain before anything is
    // allocated; a short stream raises EReadError.
    void ReadInfo(TStream& s, int32_t version);

    bool operator==(const TLookupTableCommon& o) const {
        return fX1Points == o.fX1Points && fX2Points == o.fX2Points && fTheTable == o.fTheTable;
    }

  private:
    std::vector<float> fX1Points;
    std::vector<float> fX2Points;
    std::vector<std::vector<float>> fTheTable;  // one column per x2 breakpoint (one when 1-D)
};

class TLookupTable : public TVmObject {
    KX_VM_CLASS(TLookupTable)
  public:
    TLookupTable() = default;

    TLookupTableCommon& MyLookUpTableCommon() { return table_; }
    const TLookupTableCommon& MyLookUpTableCommon() const { return table_; }

    void Clear() { table_.Clear(); }
    bool Is2D() const { return table_.Is2D(); }
    void Make1D() { table_.Make1D(); }
    int32_t X1Dimension() const { return table_.X1Dimension(); }
    int32_t X2Dimension() const { return table_.X2Dimension(); }
    void SetX1Dimension(int32_t n) { table_.SetX1Dimension(n); }
    void SetX2Dimension(int32_t n) { table_.SetX2Dimension(n); }
    void InsertX1Row(int32_t i) { table_.InsertX1Row(i); }
    void InsertX2Col(int32_t i) { table_.InsertX2Col(i); }
    void DeleteX1Row(int32_t i) { table_.DeleteX1Row(i); }
    void DeleteX2Col(int32_t i) { table_.DeleteX2Col(i); }
    void SetSameAs(const TLookupTable& other) { table_.SetSameAs(other.table_); }
    float Evaluate(double x1, double x2) const { return table_.Evaluate(x1, x2); }
    void WriteInfo(TStream& s, int32_t version) const { table_.WriteInfo(s, version); }
    void ReadInfo(TStream& s, int32_t version) { table_.ReadInfo(s, version); }

    // The text block between "<SUBDATA LookupTable>" and "</SUBDATA>".
    // Reading from a file stops at "</SUBDATA>" or at the end of the file.
    bool ReadInFromText(TAuxLineReader& reader, char delim);
    // Reads from the first line; raises kx::Exception when the list ends
    // before "</SUBDATA>".
    bool ReadInFromStringList(const std::vector<std::string>& lines, char delim);
    void WriteOutToText(std::vector<std::string>& lines, char delim, int indent) const;

    // The grid view: column ix2 and row ix1, both 0-based, row 0 and
    // column 0 the headers.
    std::string GetCellString(int32_t ix2, int32_t ix1, int32_t digits, int32_t rod,
                              bool& isColRowHead, bool& valid) const;
    void SetCellString(int32_t ix2, int32_t ix1, const std::string& value);

    // The table as tab-separated lines of the grid, and the reverse.
    std::string CopyText() const;
    void PasteText(const std::string& text);

  private:
    // Reads the block from a line source; `next` gives the next non-comment
    // line and answers false at the end.
    template <class Next>
    bool readBlock(Next next, char delim);
    TLookupTableCommon table_;
};

void registerLookupTableClass(class Registry& r);

}  // namespace kx
