// Feeds arbitrary bytes to the auxiliary-file reader (validation only, so
// that no script command touches files). The first byte picks the reading
// options; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RegisterAll.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/DataModel.hpp"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    registerAll();  // once; later calls return at once
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The reader: every block kind, validation only.
    {
        TVmGenericDataModel model;
        TAuxTextLineReader lines(text);
        std::string error;
        TCustomAuxFileData::ReadAuxLines(
            lines, "fuzz", &model, static_cast<TCreateIfNotFoundOption>(flags % 3), nullptr,
            nullptr, TAuxFileSectionTypeSet::all(), (flags & 4) ? "NAMED" : "", error, false);
    }
    return 0;
}
