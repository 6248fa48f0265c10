#include "engine/base/log.h"

#include <cstdio>
#include <unordered_set>

namespace engine {
namespace {

void PrintToStderr(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

struct LogState {
    Log::Sink sink = PrintToStderr;
    LogLevel minLevel = LogLevel::Message;
    std::unordered_set<std::string> once;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteOnce(LogLevel level, std::string_view text) {
    if (State().once.emplace(text).second) Log::Write(level, text);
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

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (level < s.minLevel || !s.sink) return;
    s.sink(level, text);
}

void Log::WarningOnce(std::string_view text) { WriteOnce(LogLevel::Warning, text); }
void Log::ErrorOnce(std::string_view text) { WriteOnce(LogLevel::Error, text); }

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(State().sink);
    State().sink = std::move(sink);
    return old;
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }
void Log::ForgetOnce() { State().once.clear(); }

LogCapture::LogCapture() {
    // A capture sees every level, whatever the program's filter.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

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
    for (const auto& e : entries_) out += fmt::format("[{}] {}\n", LogLevelName(e.level), e.text);
    return out;
}

}  // namespace engine
