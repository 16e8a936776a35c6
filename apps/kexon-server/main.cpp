// kexon-server: the Kexon simulation server.
//
// The server itself (case open, power flow, dynamics engine, protocols) is
// not built yet. Today the program exercises the foundation on a sample
// network matrix: it reads a Matrix Market file, orders it with the sparse
// solver's Tinney ordering, factors it, solves A x = b for a known x and
// reports the fill, the times and the residual through the message log, which
// it echoes to standard output.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RegisterAll.hpp"
#include "core/files/MatrixMarket.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/numeric/SparseMatrix.hpp"
#include "core/numeric/Vectors.hpp"
#include "objects/automation/AutomationFactory.hpp"
#include "objects/expr/CustomExpression.hpp"

#ifndef KX_DEFAULT_SAMPLE
#define KX_DEFAULT_SAMPLE "data/case2383wp_bp.mtx"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string ms(double v) {
    return kx::FormatReal(v, 0, 3) + " ms";
}

// Solves the sample system; returns false (after logging why) on failure.
bool solveSample(const std::string& fileName) {
    using namespace kx;
    AddToMessageLog("Reading " + fileName);
    TMatrixMarketData data;
    std::string error;
    if (!ReadMatrixMarketFile(fileName, data, error)) {
        AddToMessageLogColored("Cannot read the matrix: " + error, clRed);
        return false;
    }
    if (data.rows != data.cols || data.rows == 0) {
        AddToMessageLogColored("The matrix is not square", clRed);
        return false;
    }
    const int32_t n = data.rows;
    AddToMessageLog("Matrix: " + std::to_string(n) + " rows, " +
                    std::to_string(data.values.size()) + " entries");

    TSparMat a(n);
    // Repeated entries of the file add up, as in an assembled network matrix.
    for (std::size_t k = 0; k < data.values.size(); ++k)
        a.SMSetValue(data.rowIndex[k], data.colIndex[k], data.values[k], true, false, true);

    // b = A * x for x = 1, 2, ..., n scaled, so the solution is known.
    TVmDVector x = TVmDVector::CreateAndFill(n);
    for (int32_t i = 1; i <= n; ++i)
        x.Put(i, 1.0 + 0.001 * i);
    TVmDVector b = TVmDVector::CreateAndFill(n);
    for (std::size_t k = 0; k < data.values.size(); ++k) {
        const int32_t r = data.rowIndex[k];
        b.Put(r, b.Get(r) + data.values[k] * x.Get(data.colIndex[k]));
    }

    auto t0 = Clock::now();
    a.SMAddFillTinney2();
    const double orderMs = msSince(t0);
    AddToMessageLog("Tinney ordering: " + ms(orderMs) + ", " + std::to_string(a.SMCount()) +
                    " entries with fill-in");

    int32_t errRow = 0, errPos = 0;
    t0 = Clock::now();
    const int32_t smallPivots = a.SMFactor(errRow, errPos);
    const double factorMs = msSince(t0);
    if (smallPivots > 0) {
        AddToMessageLogColored(std::to_string(smallPivots) +
                                   " pivots were below 1e-7 (last at row " +
                                   std::to_string(errRow) + ")",
                               clOrangeWarning);
    }
    AddToMessageLog("LU factorisation: " + ms(factorMs));

    TVmDVector sol = TVmDVector::CreateAndFill(n);
    b.CopyTo(&sol);
    t0 = Clock::now();
    a.SMForwrdVmD(sol);
    a.SMBackwrdVmD(sol, errRow, errPos);
    const double solveMs = msSince(t0);

    double maxErr = 0.0;
    for (int32_t i = 1; i <= n; ++i)
        maxErr = std::fmax(maxErr, std::fabs(sol.Get(i) - x.Get(i)));
    AddToMessageLog("Forward and backward substitution: " + ms(solveMs));
    const bool ok = std::isfinite(maxErr) && maxErr < 1e-6;
    AddToMessageLogColored("Largest error of the solution: " + FormatRealSignificant(maxErr, 3),
                           ok ? 0 : clRed);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kx;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string fileName = KX_DEFAULT_SAMPLE;
    for (const std::string& a : args) {
        if (a == "-h" || a == "--help") {
            std::printf(
                "usage: kexon-server [MATRIX.mtx] [/REGSERVER | /UNREGSERVER | "
                "/REGSERVERPERUSER | /UNREGSERVERPERUSER]\n");
            return 0;
        }
        if (!a.empty() && a[0] != '-' && a[0] != '/') fileName = a;
    }

    // Registering or unregistering the automation class is all the program
    // does when asked for it.
    const TAutomationSwitches switches = ParseAutomationSwitches(args);
    if (switches.mode == TAutomationStartMode::Register ||
        switches.mode == TAutomationStartMode::Unregister) {
        std::string error;
        const std::string command = std::string(argv[0]) + " /AUTOMATION";
        if (!ApplyAutomationRegistration(switches, command, error)) {
            std::fprintf(stderr, "kexon-server: %s\n", error.c_str());
            return 1;
        }
        std::printf(
            "kexon-server: automation class %s\n",
            switches.mode == TAutomationStartMode::Register ? "registered" : "unregistered");
        return 0;
    }

    // Every subsystem's classes, option sets and script commands, and the
    // application-wide custom expression lists that every case model's
    // objects read their calculated fields from.
    registerAll();
    CreateGlobalCustomExpressionLists();

    TCircularListForm log(nullptr, true, false);
    MessageLogForm = &log;
    std::vector<std::string> echo;
    log.List->CopyToStringList(&echo);

    AddToMessageLog("Kexon server (foundation build): the simulation server is not available yet");
    bool ok = false;
    try {
        ok = solveSample(fileName);
    } catch (const std::exception& e) {
        AddToMessageLogColored(std::string("Error: ") + e.what(), clRed);
    }

    log.List->CopyToStringList(nullptr);
    MessageLogForm = nullptr;
    for (const auto& line : echo)
        std::printf("%s\n", line.c_str());
    DestroyGlobalCustomExpressionLists();
    return ok ? 0 : 1;
}
