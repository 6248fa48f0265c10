#pragma once
// One log for the whole game: three levels, one replaceable sink, so that the
// program prints and the tests count.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Per-frame complaints are worth one line, not sixty a second.
    static void WarningOnce(std::string_view text);
    static void ErrorOnce(std::string_view text);

    // Replaces the sink; returns the previous one. The default prints to stderr.
    static Sink SetSink(Sink sink);
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    static void ForgetOnce();
};

// Collects every line logged while it lives (nested captures stack).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::size_t Count(LogLevel level) const;
    std::size_t Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { entries_.clear(); }
    std::string Dump() const;

private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
};

}  // namespace engine

// Fail-and-return: logs what failed, where, and returns a safe value.
#define KV_FAIL_IF(cond, retval, ...)                                                          \
    do {                                                                                       \
        if (cond) [[unlikely]] {                                                               \
            ::engine::Log::Error(fmt::format("{}: {}", __func__, fmt::format(__VA_ARGS__)));   \
            return retval;                                                                     \
        }                                                                                      \
    } while (0)
