#pragma once
// Types shared by the voltage regulation of the generators at a bus, the
// regulation groups of several buses, var limits and line-drop compensation:
// the view of the Y-bus rows the power flow hands in, the scratch record of
// the var-sharing checks and the var allocation types.
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

class TBus;

// One off-diagonal or diagonal entry of a Y-bus row: column position,
// conductance and susceptance (per unit).
struct TYbusEntry {
    int32_t col = 0;
    double G = 0.0, B = 0.0;
};

// The Y-bus as the power flow holds it: rows by bus position, and the bus
// at each position (both indexed directly by position).
struct TYbusView {
    const std::vector<std::vector<TYbusEntry>>* rows = nullptr;
    const std::vector<TBus*>* buses = nullptr;
};

// Remote regulation var allocation (solution option): share by average
// percentage, by var range, or by summed percentage.
constexpr int kVarAllocRegPerc = 0;
constexpr int kVarAllocMinMaxRange = 1;
constexpr int kVarAllocSumRegPerc = 2;

// One bus of a regulation group while set-off generators are re-evaluated.
struct TVarShareRecord {
    TBus* MyBus = nullptr;
    double Mvar = 0.0;
    double Share = 0.0;
    bool AllSetOffAVRAtHigh = false;
    bool AllSetOffAVRAtLow = false;
};

// The result of a var-limit check of one bus.
struct TVarLimitCheck {
    double newmis = 0.0;
    std::string msg;
    bool max = false, min = false;
    float limit = 0.0f;
};

}  // namespace kx
