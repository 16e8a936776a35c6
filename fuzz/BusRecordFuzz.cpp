// Feeds arbitrary bytes to the bus record reader. The first byte picks the
// stream version (the present one and the versions where the record's form
// changes); the rest is read as one bus record into a case. The reader must
// either read a bus or raise kx::Exception; a bus it read must store and
// load back at the present version.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "RegisterAll.hpp"
#include "case/bus/Bus.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/io/Stream.hpp"
#include "platform/Exception.hpp"

namespace {

using namespace kx;

constexpr int kVersions[] = {508, 490, 463, 406, 382, 349, 265, 252, 209, 173, 156, 68, 59, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        registerAll();
        return true;
    }();
    (void)registered;
    if (size < 1) return 0;
    const int version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    TPowerSystem ps;
    TMemoryStream m(std::vector<uint8_t>(data + 1, data + size));
    try {
        VmPtr<TBus> b = TBus::Load(m, version, &ps);
        b->finishStreamLoad(m, version, nullptr, true);
        TMemoryStream out;
        b->Store(out, 508);
        out.SetPosition(0);
        VmPtr<TBus> back = TBus::Load(out, 508, &ps);
        back->finishStreamLoad(out, 508, nullptr, true);
        if (back->fnum != b->fnum || out.Remaining() != 0) __builtin_trap();
    } catch (const Exception&) {
        // A damaged record is refused.
    }
    return 0;
}
