#pragma once
// The concise variable names of the tools' options, per application class.
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

struct ApplicationVariableName {
    const char* name;
    uint16_t field;
    int32_t loc;
};

struct ApplicationNameTable {
    // The class name of the application class ("TQVCurveApplication").
    const char* applicationClass;
    std::vector<ApplicationVariableName> names;
};

const std::vector<ApplicationNameTable>& applicationNameTables();

}  // namespace kx
