#include "engine/resources/resource_path.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path& Root() {
    static fs::path root;
    return root;
}

// A refused name may hold a NUL or control bytes; the log line must stay readable.
std::string Printable(std::string_view name) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) out += fmt::format("\\x{:02X}", u);
        else out += c;
    }
    return out;
}

const char* Refusal(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL";
    // A separator on other systems; never part of a resource name.
    if (name.find('\\') != std::string_view::npos) return "it holds a backslash";
    if (name.front() == '/') return "it is absolute";
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return "it holds \"..\"";
        start = end + 1;
    }
    return nullptr;
}

}  // namespace

void ResourceRoot::Set(fs::path root) { Root() = std::move(root); }
const fs::path& ResourceRoot::Get() { return Root(); }

std::optional<fs::path> ResolveResourcePath(std::string_view name) {
    if (const char* why = Refusal(name)) {
        Log::Error(fmt::format("Refused resource path \"{}\": {}", Printable(name), why));
        return std::nullopt;
    }
    if (!ResourceRoot::IsSet()) {
        Log::Error(fmt::format("No resource root is set; cannot load \"{}\"", Printable(name)));
        return std::nullopt;
    }
    return Root() / fs::path(std::string(name));
}

std::optional<fs::path> FindResourceFile(std::string_view name, std::initializer_list<std::string_view> extensions) {
    auto base = ResolveResourcePath(name);
    // "Languages/" (no language stored yet) names a folder, never a file: missing, not ".txt".
    if (!base || name.back() == '/') return std::nullopt;
    for (std::string_view extension : extensions) {
        fs::path file = *base;
        file += extension;
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace engine
