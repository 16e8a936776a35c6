#include "core/text/Utf16Units.hpp"

#include "platform/TextCodec.hpp"

namespace kx {

void appendUtf16Units(std::string_view utf8, std::vector<uint16_t>& out) {
    const std::u16string units = platform::utf8ToUtf16(utf8);
    out.insert(out.end(), units.begin(), units.end());
}

}  // namespace kx
