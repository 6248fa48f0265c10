#pragma once
// korvane2's transcript as a scenario watches it: the lines without their
// time stamps, with the log passed on to the test's own capture.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/transcript.h"

namespace kvtest {

class TranscriptWatch {
public:
    TranscriptWatch()
        : transcript_(std::make_unique<korvane::app::Transcript>(
              [this](const std::string& line) {
                  const size_t stamp = line.find(' ', line.find_first_not_of(' '));
                  lines.push_back(line.substr(stamp + 1));
              },
              true)) {}

    void AfterFrame() { transcript_->AfterFrame(); }
    bool Saw(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool SawStarting(const std::string& start) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    std::string Dump() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> lines;

private:
    std::unique_ptr<korvane::app::Transcript> transcript_;
};

}  // namespace kvtest
