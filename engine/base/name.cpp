/*
 * Stores each distinct text once and uses its index as the id, so equal texts get equal ids and
 * str() is a plain look-up. Entries are not removed.
 */
#include "engine/base/name.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct NameTable {
    std::deque<std::string> texts{std::string()};  // id 0 is the invalid name; deque keeps references stable
    std::unordered_map<std::string_view, uint32_t> ids;
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    auto& t = Table();
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    // The key must view the stored copy, not the caller's text, which may be gone later.
    t.ids.emplace(t.texts.back(), id_);
}

const std::string& Name::str() const { return Table().texts[id_]; }

Name Name::Find(std::string_view text) {
    Name n;
    auto& t = Table();
    if (auto it = t.ids.find(text); it != t.ids.end()) n.id_ = it->second;
    return n;
}

// Includes the invalid name, so it is 1 before any text is interned.
uint32_t Name::Count() { return static_cast<uint32_t>(Table().texts.size()); }

}  // namespace engine
