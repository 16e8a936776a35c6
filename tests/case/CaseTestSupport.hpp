#pragma once
#include <vector>

#include "RegisterAll.hpp"
#include "case/bus/Bus.hpp"
#include "case/element/CaseRegistry.hpp"
#include "case/topology/Connection.hpp"
#include "case/system/PowerSystem.hpp"
#include "objects/base/Registry.hpp"

namespace kx::test {

inline void ensureCaseRegistered() {
    static bool done = [] {
        registerAll();
        return true;
    }();
    (void)done;
}

// A case with its branches (the case owns buses; the test owns branches).
struct SmallCase {
    TPowerSystem ps;
    std::vector<VmPtr<TVmBranchDataObject>> lines;

    SmallCase() { ensureCaseRegistered(); }
    ~SmallCase() {
        for (int i = 0; i < ps.BusCount(); ++i)
            ps.BusAt(i)->DestroyConLL();
    }
    TVmBranchDataObject* line(int from, int to, const std::string& ckt = "1",
                              Ltype cat = Ltype::ac) {
        lines.push_back(
            makeVm<TVmBranchDataObject>(ps.PSFindBus(from), ps.PSFindBus(to), ckt, cat));
        lines.back()->connect();
        return lines.back().get();
    }
};

}  // namespace kx::test
