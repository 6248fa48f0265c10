/*
 * Reads the system's local time unless Set has stored a fixed moment, which Now then returns
 * unchanged.
 */
#include "engine/base/local_clock.h"

#include <ctime>

namespace engine {
namespace {

std::optional<LocalDateTime>& Fixed() {
    static std::optional<LocalDateTime> fixed;
    return fixed;
}

}  // namespace

LocalDateTime LocalClock::Now() {
    if (Fixed()) return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm)) return {};
    // tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::Set(std::optional<LocalDateTime> fixed) { Fixed() = fixed; }

}  // namespace engine
