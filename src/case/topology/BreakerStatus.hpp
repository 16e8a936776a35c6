#pragma once
// Derived breaker status of the case elements: whether a device or branch
// is energised through closed switching devices, not just whether its own
// status is closed. The status byte of an element is cleared (254 or 255)
// whenever the topology changes and evaluated again when asked:
//   0 open, 1 closed, 2 a branch connected at its to end only,
//   3 a branch connected at its from end only,
//   254 to be evaluated (no breakers), 255 to be evaluated (breakers).
#include <cstdint>

namespace kx {

class TBus;
class TPSElement;
class TVmBranchDataObject;

constexpr uint8_t kDerivedStatusOpen = 0;
constexpr uint8_t kDerivedStatusClosed = 1;
constexpr uint8_t kDerivedStatusToEndOnly = 2;
constexpr uint8_t kDerivedStatusFromEndOnly = 3;
constexpr uint8_t kDerivedStatusNoBreakers = 254;
constexpr uint8_t kDerivedStatusBreakers = 255;

// The branch statuses a linear contingency analysis works with: it opens
// and closes branches in its own container, not in the case.
class ILinearCTGBranchStatus {
  public:
    virtual ~ILinearCTGBranchStatus() = default;
    virtual bool BranchClosedInLinearCTG(const TVmBranchDataObject* branch) const = 0;
    virtual void SetBranchStatusInLinearCTG(TVmBranchDataObject* branch, bool closed) const = 0;
};

void ResetDerivedStatus(bool someBreakersExist, uint8_t& status);

// Evaluates and caches the derived status in `status`. A device passes its
// bus and no second bus; a branch passes both terminal buses and itself as
// `device`; a switched shunt passes itself as `device`.
uint8_t EvaluateDerivedStatus(bool baseStatus, TBus* bus, TBus* secondBus, uint8_t& status,
                              TPSElement* device);

// The derived status during linear contingency analysis: nothing cached,
// branches opened and closed in the contingency container.
uint8_t EvaluateLinearCTGDerivedStatus(bool baseStatus, TBus* bus, TBus* secondBus,
                                       TPSElement* device, const ILinearCTGBranchStatus& ctg);

// The element classes' own entry points: generators, loads, switched shunts
// and branches pass their status and terminals; other elements answer their
// own status (1 in service, 0 out).
void ClearDerivedStatus(TPSElement& element, bool someBreakersExist);
uint8_t GetDerivedStatus(TPSElement& element);

}  // namespace kx
