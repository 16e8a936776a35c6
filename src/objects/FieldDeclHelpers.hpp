#pragma once
// Small builders of field declarations shared by the registration code.
#include <cstdint>
#include <functional>
#include <string>

#include "objects/ClassInfo.hpp"

namespace kx::fieldhelp {

// Availability, header and description of `d` from fixed texts by location;
// locations 0 .. maxLoc are offered.
inline void fixedCaptions(FieldDecl& d, std::function<std::string(int32_t)> caption,
                          std::function<std::string(int32_t)> description, int32_t maxLoc) {
    d.avail = [caption, maxLoc](const ClassInfo&, int32_t loc, int32_t& m, TVmGenericDataModel*) {
        m = maxLoc;
        return loc >= 0 && loc <= maxLoc ? caption(loc) : std::string();
    };
    d.header = [caption](const ClassInfo&, int32_t loc, TVmGenericDataModel*) {
        return caption(loc);
    };
    d.description = [description](const ClassInfo&, int32_t loc) { return description(loc); };
}

// The class does not offer an inherited field: its availability is blank.
inline void hide(ClassInfo& c, uint16_t field) {
    c.declareField(field).avail = [](const ClassInfo&, int32_t, int32_t& m, TVmGenericDataModel*) {
        m = 0;
        return std::string();
    };
}

}  // namespace kx::fieldhelp
