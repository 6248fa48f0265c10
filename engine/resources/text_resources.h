#pragma once
// Text resources: tuning tables, translations, diary pages, gamepad profiles.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole text of the resource `name`, given without extension
// ("Settings/EnemyLoadList1", "Languages/English"). The file found first of
// "<name>.txt", ".csv", ".bytes", ".json" wins. A leading UTF-8 byte-order mark
// is dropped; nothing else is changed (line ends stay as written).
// A missing resource is nullopt without a log line: callers log their own texts.
// Nothing is cached: the files are small and read at scene start, and tests may
// rewrite them freely.
std::optional<std::string> LoadText(std::string_view name);

}  // namespace engine
