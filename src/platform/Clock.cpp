#include "platform/Clock.hpp"

#include <chrono>
#include <ctime>

namespace kx::platform {

int64_t monotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t monotonicMilliseconds() {
    return monotonicMicroseconds() / 1000;
}

double unixSecondsToLocalDateTime(int64_t seconds, int32_t microseconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is the offset of local time from UTC in force at that instant.
    int64_t localSeconds = seconds + static_cast<int64_t>(local.tm_gmtoff);
    // 25569 days lie between 1899-12-30 and 1970-01-01.
    constexpr double kUnixEpochDays = 25569.0;
    return kUnixEpochDays + (static_cast<double>(localSeconds) + microseconds / 1e6) / 86400.0;
}

double localNowAsDateTime() {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    int64_t secs = us / 1000000;
    int32_t rest = static_cast<int32_t>(us % 1000000);
    if (rest < 0) {
        rest += 1000000;
        --secs;
    }
    return unixSecondsToLocalDateTime(secs, rest);
}

}  // namespace kx::platform
