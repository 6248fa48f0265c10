/*
 * Holds the state behind the Resources templates: a cache that owns the resources and a list that
 * keeps replaced ones alive.
 */
#include "engine/resources/resources.h"

namespace engine {

void Resource::SetIdentity(std::string path) {
    path_ = std::move(path);
    auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Resources::Cache& Resources::cache() {
    static Cache c;
    return c;
}

// An entry may hold null, a remembered miss; known tells that apart from a name not yet asked for.
Resource* Resources::Lookup(std::type_index type, std::string_view name, bool& known) {
    auto it = cache().find(Key{type, std::string(name)});
    known = it != cache().end();
    return known ? it->second.get() : nullptr;
}

std::vector<std::unique_ptr<Resource>>& Resources::retired() {
    static std::vector<std::unique_ptr<Resource>> r;
    return r;
}

void Resources::ClearCache() {
    cache().clear();
    retired().clear();
}

}  // namespace engine
