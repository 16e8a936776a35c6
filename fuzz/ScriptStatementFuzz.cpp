// Feeds arbitrary bytes to the script statement scanner, with and without
// reading further lines. The first byte picks the mode; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "objects/base/AuxLineReader.hpp"
#include "objects/auxfile/ScriptStatement.hpp"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool allowRead = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    TAuxTextLineReader lines(text);
    std::string first;
    lines.readLine(first);
    TScriptStatementList statements;
    std::string error;
    ReadScriptStatements(first, statements, allowRead, &lines, error);
    return 0;
}
