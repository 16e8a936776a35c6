// Feeds arbitrary bytes to the binary caption file reader: it must return
// (true or false) without crashing, reading out of bounds or allocating
// more than the input can justify.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/captions/CaptionFile.hpp"
#include "core/io/Stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kx::TMemoryStream ms(std::vector<uint8_t>(data, data + size));
    kx::TVmCaptionList list;
    bool oneLanguage = false;
    std::string status;
    int32_t version = 0;
    kx::ReadCaptionBinaryStream(ms, list, oneLanguage, status, version);
    return 0;
}
