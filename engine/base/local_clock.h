#pragma once
// The player's local date and time ("now" on the wall clock: screenshot
// names, stamps a person reads). Game logic uses Time, never this. Tests fix
// "now" so that names built from it repeat.
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    // The fixed time when one is set, else the system's local time.
    static LocalDateTime Now();
    // A fixed "now"; none goes back to the system clock (an engine reset does too).
    static void Set(std::optional<LocalDateTime> fixed);
};

}  // namespace engine
