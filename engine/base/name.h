#pragma once
// Interned names: message, delayed-call and class names are turned into small
// integers once, so dispatch is an array index instead of string compares.
// Declare them once as constants (`inline const Name kGetDamage{"GetDamage"};`).
// Making one from text is explicit, so a literal never turns into a hash
// look-up behind a call's back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Name {
public:
    Name() = default;
    explicit Name(std::string_view text);
    explicit Name(const char* text) : Name(std::string_view(text)) {}
    explicit Name(const std::string& text) : Name(std::string_view(text)) {}

    uint32_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }

    // Looks a name up without interning it; an unknown text gives the invalid name.
    static Name Find(std::string_view text);
    static uint32_t Count();

    bool operator==(const Name&) const = default;
    auto operator<=>(const Name&) const = default;

private:
    uint32_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
    std::size_t operator()(const engine::Name& n) const noexcept { return n.id(); }
};
