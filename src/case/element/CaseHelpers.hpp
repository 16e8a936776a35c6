#pragma once
// Helper routines the case model shares across element classes.
#include <cstdint>
#include <string>

#include "platform/Exception.hpp"

namespace kx {

// Raised where the case model meets an error it cannot recover from. The
// process goes on: the caller that runs the operation (a file read, a
// script, a server request) reports the error and drops the operation.
class EHaltRequested : public Exception {
  public:
    using Exception::Exception;
};

// Shows the error (with the caption, beeping when asked) when the level is
// at least 0 or a halt is asked for; with a halt it then raises
// EHaltRequested carrying the text instead of ending the program. A
// negative level without a halt does nothing.
void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool beep,
                                bool halt, int level);

}  // namespace kx

namespace kx {

class TBus;
class TVmObject;

// Closes the case model's output text files and writes the closing log
// line. With `halt` it then raises EHaltRequested: a server must survive
// bad data, so the caller reports the error and drops the operation
// instead of the process ending.
void CloseOutputFilesAndHalt(bool halt);
// The case model's output text files (five slots, process-wide); a slot
// holds the path of an open file or is empty.
std::string& CaseOutputFileSlot(int index);
constexpr int kCaseOutputFileCount = 5;

// Whether the first circuit id marks an equivalent branch: "99", "98",
// "97", upper-cased "EQ", or equal to the second id. Only the first two
// characters of each count.
bool CircuitIDMarksEquivalent(const std::string& first, const std::string& second);

// The bus shown in a bus view for a plotted element: a bus itself, a
// device's bus, a branch's from bus; nullptr for other elements.
TBus* GetBusForBusView(const TVmObject* element);

// Ascending bus number; a missing bus on either side compares equal.
int CompareBusesByNumber(const TBus* a, const TBus* b);

// An entry of a sparse row of the network admittance matrix.
struct TYBusEntry {
    int32_t col = 0;
    double g = 0.0, b = 0.0;
    double extra1 = 0.0, extra2 = 0.0, extra3 = 0.0;
    TYBusEntry* next = nullptr;
    int32_t last = 0;
};
void InitYBusEntry(TYBusEntry& entry, int32_t colBusPos, double first, double second,
                   TYBusEntry* next);

struct TBFacSwr {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};
void InitBFacSwrEntry(TBFacSwr& rec, double a, double b, double c, double d);

// A 2x2 block of the Jacobian, stored by rows.
struct TJacobianBlock {
    double v11 = 0.0, v12 = 0.0, v21 = 0.0, v22 = 0.0;
};
// Fills the block from four values given column by column (v11, v21, v12,
// v22): the second value lands in the third position and the third in the
// second.
void InitJacobianBlock(TJacobianBlock& rec, float a, float b, float c, float d);

}  // namespace kx
