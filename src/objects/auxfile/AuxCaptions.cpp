#include "objects/auxfile/AuxCaptions.hpp"

#include <string>

#include "core/captions/Captions.hpp"

namespace kx {

// The English wording of these keys is part of the built-in caption texts
// (core/CaptionTexts.cpp), which the caption lookups consult when the
// caption file has no entry.

std::string auxLogText(std::string_view unit, std::string_view key) {
    return GetLOGCaption(unit, key);
}

std::string auxLogPiece(std::string_view unit, std::string_view key, int n) {
    return auxLogText(unit, std::string(key) + ":" + std::to_string(n));
}

std::string auxMsgText(std::string_view unit, std::string_view key) {
    return GetMSGCaption(unit, key);
}

std::string auxBmcText(std::string_view unit, std::string_view key) {
    return GetBMCCaption(unit, key);
}

}  // namespace kx
