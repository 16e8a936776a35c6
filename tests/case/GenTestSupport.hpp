#pragma once
// Buses with generators for the tests of regulation, var limits and island
// balance; the solution options are restored when a fixture ends.
#include <memory>
#include <vector>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "objects/options/SimAppRecords.hpp"

namespace kx::test {

struct SolutionOptionsGuard {
    TSimSolutionDefaults saved = SimSolutionDefaults();
    SolutionOptionsGuard() {
        SimSolutionDefaults() = SimSolutionFactory();
        SimSolutionDefaults().PerUnitBase = 100.0f;
    }
    ~SolutionOptionsGuard() { SimSolutionDefaults() = saved; }
};

struct GenCase {
    SolutionOptionsGuard options;
    SmallCase c;
    std::vector<std::unique_ptr<TGen>> gens;

    TBus* bus(int num) {
        TBus* b = c.ps.PSFindBus(num);
        return b ? b : c.ps.AddBus(num, "B" + std::to_string(num), 20.0f);
    }
    TGen* gen(int busNum, const char* id, float minvar, float maxvar, float rmpct = 100.0f) {
        TBus* b = bus(busNum);
        gens.push_back(std::make_unique<TGen>(b, id));
        TGen* g = gens.back().get();
        g->PRIVATE_minvar = minvar;
        g->PRIVATE_maxvar = maxvar;
        g->RMPCTValue = rmpct;
        b->AddGen(g);
        return g;
    }
    ~GenCase() {
        for (int i = 0; i < c.ps.BusCount(); ++i)
            c.ps.BusAt(i)->gens.clear();
    }
};

}  // namespace kx::test
