#pragma once
// Resource names are keys inside the resource root ("Settings/Exp"), never
// paths the caller chooses: several are built from stored strings, so a name
// that could leave the root is refused. Every loader in this folder goes
// through ResolveResourcePath or FindResourceFile.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace engine {

// The folder that holds the game's resources. Empty (the default) means not set.
class ResourceRoot {
public:
    static void Set(std::filesystem::path root);
    static const std::filesystem::path& Get();
    static bool IsSet() { return !Get().empty(); }
};

// The path of `name` inside the root. Refused with a logged error naming it:
// an empty name, a NUL, a backslash, an absolute name and any ".." component.
// Also nullopt (with an error) while the root is not set. Says nothing about
// whether the file exists.
std::optional<std::filesystem::path> ResolveResourcePath(std::string_view name);

// The first existing regular file "<name><extension>", trying the extensions
// in the order given. A missing resource is nullopt without a log line; only a
// refused name logs.
std::optional<std::filesystem::path> FindResourceFile(std::string_view name,
                                                      std::initializer_list<std::string_view> extensions);

}  // namespace engine
