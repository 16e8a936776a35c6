#include "objects/base/ObjectSwitches.hpp"

#include <chrono>

#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

double nowAsDateTime() {
    using namespace std::chrono;
    // Days since 1899-12-30 (the date-time epoch of the system).
    double secs = duration<double>(system_clock::now().time_since_epoch()).count();
    return secs / 86400.0 + 25569.0;
}

ObjectSwitches makeInitial() {
    ObjectSwitches s;
    s.fieldTime = nowAsDateTime();
    return s;
}

}  // namespace

ObjectSwitches& objectSwitches() {
    static ObjectSwitches s = makeInitial();
    return s;
}

void resetObjectSwitches() {
    objectSwitches() = makeInitial();
    clearFieldSubstitutions();
}

uint8_t GetFieldTimeMode() {
    return objectSwitches().fieldTimeMode;
}
void SetFieldTimeMode(uint8_t mode) {
    objectSwitches().fieldTimeMode = mode;
}
double GetFieldTime() {
    return objectSwitches().fieldTime;
}
void SetFieldTime(double time) {
    objectSwitches().fieldTime = time;
}

}  // namespace kx
