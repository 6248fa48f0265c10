/*
 * Routes each line to the newest live LogCapture or, when there is none, through the level filter
 * to the sink. The other logging calls end in Write, and the WriteOnce family first checks a set
 * of texts already seen. The sink, filter, seen texts and stack of captures share one state
 * object. A capture keeps its entries itself; the state holds only a pointer to it, from its
 * constructor to its destructor.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace engine {
namespace {

void PrintToStderr(const LogEntry& e) {
    const std::string where = FormatLocation(e);
    std::fprintf(stderr, "[%s] %s%s%s%s\n", LogLevelName(e.level), e.text.c_str(), where.empty() ? "" : " (",
                 where.c_str(), where.empty() ? "" : ")");
}

struct LogState {
    Log::Sink sink = PrintToStderr;
    LogLevel minLevel = LogLevel::Message;
    std::unordered_set<std::string> once;
    std::vector<LogCapture*> captures;
};

// Built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string FormatLocation(const LogEntry& e) {
    if (e.file.empty()) return {};
    std::string out = fmt::format("{}:{}", e.file, e.line);
    if (!e.function.empty()) out += fmt::format(" {}", e.function);
    return out;
}

void Log::Write(LogLevel level, std::string_view text, const SourceLocation& where) {
    auto& s = State();
    LogCapture* capture = s.captures.empty() ? nullptr : s.captures.back();
    // The filter is the program's choice of what to print; a test's capture sees all.
    if (!capture && (level < s.minLevel || !s.sink)) return;
    LogEntry entry{level, std::string(text), where.file, where.line, where.function};
    if (capture) capture->entries_.push_back(std::move(entry));
    else s.sink(entry);
}

void Log::WriteOnce(LogLevel level, std::string_view text, const SourceLocation& where) {
    // The text alone is the key: a warning and an error with the same words count as one. It is
    // marked as seen before Write filters it, so a line dropped by the minimum level stays silent
    // after the level is lowered, until ForgetOnce.
    if (State().once.emplace(text).second) Write(level, text, where);
}

void Log::WarningOnce(std::string_view text, const SourceLocation& where) { WriteOnce(LogLevel::Warning, text, where); }
void Log::ErrorOnce(std::string_view text, const SourceLocation& where) { WriteOnce(LogLevel::Error, text, where); }

// An empty sink is allowed and discards lines, because Write tests for it.
Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(State().sink);
    State().sink = std::move(sink);
    return old;
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }
void Log::ForgetOnce() { State().once.clear(); }

namespace detail {
void AssertFailed(const std::string& text, const SourceLocation& where) {
    Log::Error(text, where);
    // Whatever the sink does with it, the reason of the abort reaches the terminal.
    std::fprintf(stderr, "assertion failed: %s (%.*s:%d)\n", text.c_str(), static_cast<int>(where.file.size()),
                 where.file.data(), where.line);
    std::abort();
}
}  // namespace detail

LogCapture::LogCapture() { State().captures.push_back(this); }

// Erased by pointer, not popped, so captures may end in any order.
LogCapture::~LogCapture() { std::erase(State().captures, this); }

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

// Compares the whole text, while Contains accepts any part of it.
std::size_t LogCapture::Count(LogLevel level, std::string_view text) const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level && e.text == text;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& e : entries_) {
        const std::string where = FormatLocation(e);
        out += fmt::format("[{}] {}{}\n", LogLevelName(e.level), e.text, where.empty() ? "" : " (" + where + ")");
    }
    return out;
}

}  // namespace engine
