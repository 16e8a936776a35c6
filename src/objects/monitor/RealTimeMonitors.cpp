#include "objects/monitor/RealTimeMonitors.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TAlarmOptions, TVmObject)

}  // namespace kx
