#pragma once
// Real-time monitors, their severities and alarms, and the worker thread
// that plays alarm sounds (declared with their subsystem), and the alarm
// option class listed among the supported classes.
#include "objects/monitor/AlarmSound.hpp"
#include "objects/monitor/MonitorsAlarms.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

// The alarm-option class (listed among the supported classes).
class TAlarmOptions : public TVmObject {
    KX_VM_CLASS(TAlarmOptions)
};

}  // namespace kx
