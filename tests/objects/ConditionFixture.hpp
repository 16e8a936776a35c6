#pragma once
// A small class of test items registered through the object base's
// registration API, for testing conditions and filters on real objects:
// "Num" (integer, field 4901), "Label" (text, 4902), "MW" (real, 4903),
// "Stamp" (date-time, 4904), "Limit" (real, 4905).
#include <string>

#include "objects/base/VmObject.hpp"

namespace kx::test {

class TFiltItem : public TVmObject {
    KX_VM_CLASS(TFiltItem)
  public:
    TFiltItem() = default;
    TFiltItem(int n, std::string l, double m, double s = -693594.0, double lim = 0.0)
        : num(n), label(std::move(l)), mw(m), stamp(s), limit(lim) {}
    bool isDateTime(uint16_t field, int32_t) const override { return field == 4904; }

    int num = 0;
    std::string label;
    double mw = 0.0;
    double stamp = -693594.0;
    double limit = 0.0;
};

inline constexpr uint16_t kNum = 4901, kLabel = 4902, kMW = 4903, kStamp = 4904, kLimit = 4905;

// Registers the object base, the filter classes and TFiltItem (once).
void ensureFilterTestClasses();

}  // namespace kx::test
