/*
 * Builds template keys from the enum name tables, so renaming a value there also changes which
 * template is looked for.
 */
#include "core/enemy_types.h"

namespace korvane {

namespace {
template <class E>
std::string_view NameOf(E value) {
    for (const auto& [v, name] : engine::EnumNames<E>::values)
        if (v == value) return name;
    // A value missing from the table gives "?" instead of failing.
    return "?";
}
}  // namespace

std::string_view SideName(gType side) { return NameOf(side); }
std::string_view KindName(firstGen kind) { return NameOf(kind); }
std::string_view SideFolder(gType side) { return side == gType::Spec ? "Special" : SideName(side); }

// Spec with GromHeavy gives "Special/GromHeavy".
std::string EnemyKey(gType side, firstGen kind) {
    std::string key(SideFolder(side));
    key += '/';
    key += KindName(kind);
    return key;
}

}  // namespace korvane
