#pragma once
// Internal helpers of the dense matrix unit: the name field of the stream
// form, the stored-size checks, and the small text routines of the
// comma-separated text form. Not a public interface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

class TStream;

namespace DenseMatrixText {

void writeName(const std::string& name, TStream& S, bool longForm);
std::string readName(TStream& S, bool longForm);
// Checks a stored row and column count against the stream; returns the
// element bytes that follow. Raises EReadError.
int64_t checkedElementBytes(TStream& S, int32_t rows, int32_t cols, size_t elementSize);

// The lines of a text file, zero bytes dropped; false when it cannot be read.
bool readLines(const std::string& fileName, std::vector<std::string>& lines);
// Pieces between delimiters; text between two quote characters is not split
// and loses its quotes. An empty text gives no piece.
std::vector<std::string> tokenize(const std::string& text, char delimiter, char quote);
// The trimmed text's value, or the default when it is not a number.
double textToReal(const std::string& text, double defaultValue);

}  // namespace DenseMatrixText
}  // namespace kx
