#pragma once
// One log for the whole game: three levels, one replaceable sink, so that the
// program prints and the tests count. Where a line was written from travels
// beside its text, never inside it, so tests match the fixed text alone.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

// The line of engine or game source a log line came from; empty when unknown.
// The texts are literals (KV_HERE): entries keep views of them.
struct SourceLocation {
    std::string_view file;
    int line = 0;
    std::string_view function;
};

struct LogEntry {
    LogLevel level = LogLevel::Message;
    std::string text;  // the fixed text, without the location
    std::string_view file;
    int line = 0;
    std::string_view function;
};

// "engine/scene/scene.cpp:12 Destroy", or empty.
std::string FormatLocation(const LogEntry& entry);

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Message(std::string_view text, const SourceLocation& where = {}) {
        Write(LogLevel::Message, text, where);
    }
    static void Warning(std::string_view text, const SourceLocation& where = {}) {
        Write(LogLevel::Warning, text, where);
    }
    static void Error(std::string_view text, const SourceLocation& where = {}) { Write(LogLevel::Error, text, where); }
    static void Write(LogLevel level, std::string_view text, const SourceLocation& where = {});

    // Per-frame complaints are worth one line, not sixty a second: once per
    // text until ForgetOnce (an engine reset).
    static void WarningOnce(std::string_view text, const SourceLocation& where = {});
    static void ErrorOnce(std::string_view text, const SourceLocation& where = {});
    static void WriteOnce(LogLevel level, std::string_view text, const SourceLocation& where = {});

    // Replaces the program's sink; returns the previous one. The default prints to stderr.
    static Sink SetSink(Sink sink);
    // Filters what reaches the program's sink; a capture sees every level.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    static void ForgetOnce();
};

// Collects every line logged while it lives, at every level whatever the
// min-level filter; nothing reaches the program's sink meanwhile. Nested
// captures stack: the newest one collects.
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
    friend class Log;
    std::vector<LogEntry> entries_;
};

}  // namespace engine

// The error tiers. Each keeps where it was written apart from its text.
//   KV_FAIL_IF(cond, retval, fmt, ...)  error, then `return retval;` (empty for void)
//   KV_WARN_IF(cond, fmt, ...)          warning, and the code goes on
//   KV_WARN_ONCE_IF(cond, fmt, ...)     warning the first time that text comes up, then silence
//   KV_DEBUG_ASSERT(cond, fmt, ...)     debug builds: error and abort when cond is false;
//                                       release builds: nothing, cond is not evaluated
#define KV_HERE (::engine::SourceLocation{__FILE__, __LINE__, __func__})

#define KV_FAIL_IF(cond, retval, ...)                                \
    do {                                                             \
        if (cond) [[unlikely]] {                                     \
            ::engine::Log::Error(fmt::format(__VA_ARGS__), KV_HERE); \
            return retval;                                           \
        }                                                            \
    } while (0)

#define KV_WARN_IF(cond, ...)                                          \
    do {                                                               \
        if (cond) [[unlikely]]                                         \
            ::engine::Log::Warning(fmt::format(__VA_ARGS__), KV_HERE); \
    } while (0)

#define KV_WARN_ONCE_IF(cond, ...)                                         \
    do {                                                                   \
        if (cond) [[unlikely]]                                             \
            ::engine::Log::WarningOnce(fmt::format(__VA_ARGS__), KV_HERE); \
    } while (0)

namespace engine::detail {
// Logs the failed assertion as an error and aborts.
[[noreturn]] void AssertFailed(const std::string& text, const SourceLocation& where);
}  // namespace engine::detail

#ifdef NDEBUG
#define KV_DEBUG_ASSERT(cond, ...) \
    do {                           \
        if (false) (void)(cond);   \
    } while (0)
#else
#define KV_DEBUG_ASSERT(cond, ...)                                             \
    do {                                                                       \
        if (!(cond)) [[unlikely]]                                              \
            ::engine::detail::AssertFailed(fmt::format(__VA_ARGS__), KV_HERE); \
    } while (0)
#endif
