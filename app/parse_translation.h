#pragma once
// korvane2 --parse-translation SHEET FOLDER (docs/cli.md).
#include <filesystem>

namespace korvane::app {

// Writes FOLDER/<language>.txt for every language column of the sheet.
// 0 when every file was written; 1 when the sheet can't be read or a language
// was refused or not written (the others are still written).
int ParseTranslationCommand(const std::filesystem::path& sheet, const std::filesystem::path& folder);

}  // namespace korvane::app
