/*
 * Converts a translation sheet by reading it whole and passing the same text to one converter once
 * per language found in the header. Failures are noticed through the log: a temporary sink prints
 * each entry and remembers whether an error was among them, which decides the exit code.
 */
#include "app/parse_translation.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "interface/parse_item_translation.h"

namespace korvane::app {

int ParseTranslationCommand(const std::filesystem::path& sheet, const std::filesystem::path& folder) {
    // Binary mode keeps the sheet's line endings as they are.
    std::ifstream in(sheet, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvane2: the sheet %s could not be read\n", sheet.string().c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Errors go where the person running the command reads them.
    bool failed = false;
    engine::Log::SetSink([&failed](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) failed = true;
        std::fprintf(stderr, "[%s] %s\n", engine::LogLevelName(e.level), e.text.c_str());
    });
    const std::string sheetText = text.str();
    ParseItemTranslation converter;
    converter.outputFolder = folder;
    for (const std::string& language : ParseItemTranslation::HeaderLanguages(sheetText)) {
        converter.chosenLanguage = language;
        converter.ParseSheet(sheetText);
        converter.WriteString();
    }
    // The sink refers to the local `failed`, so it must be gone before the function returns.
    engine::Log::SetSink(nullptr);
    return failed ? 1 : 0;
}

}  // namespace korvane::app
