#pragma once
// Resources by name inside the resource root ("Prefabs/Enemies/Swat/Rifle",
// "Sounds/Shot"): each kind has its own file ending, is loaded once and lives
// for the whole run. A missing or malformed one gives none.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/resources/resource_path.h"

namespace engine {

class Resource {
public:
    virtual ~Resource() = default;
    // The name it was loaded under (the file name without its ending for templates).
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    void SetIdentity(std::string path);

private:
    std::string name_;
    std::string path_;
};

class Resources {
public:
    // T needs `static constexpr const char* kExtension` and
    // `static std::unique_ptr<T> LoadFromFile(const std::filesystem::path& file)`.
    template <class T>
    static T* Load(std::string_view name);
    // Adds a resource made in code under a name (tests, generated content).
    template <class T>
    static T* Add(std::string_view name, std::unique_ptr<T> resource);
    // Frees every resource: only when nothing refers to them any more (between test runs).
    static void ClearCache();

private:
    struct Key {
        std::type_index type;
        std::string name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.name) ^ (k.type.hash_code() * 31);
        }
    };
    using Cache = std::unordered_map<Key, std::unique_ptr<Resource>, KeyHash>;
    static Cache& cache();
    static std::vector<std::unique_ptr<Resource>>& retired();
    static Resource* Lookup(std::type_index type, std::string_view name, bool& known);
};

template <class T>
T* Resources::Load(std::string_view name) {
    bool known = false;
    if (Resource* r = Lookup(typeid(T), name, known); known) return static_cast<T*>(r);
    std::unique_ptr<T> loaded;
    std::string file = std::string(name) + T::kExtension;
    if (auto resolved = ResolveResourcePath(file); resolved && std::filesystem::is_regular_file(*resolved))
        loaded = T::LoadFromFile(*resolved);
    T* out = loaded.get();
    if (out) out->SetIdentity(std::string(name));
    // A miss is remembered too: callers ask again every spawn.
    cache()[Key{typeid(T), std::string(name)}] = std::move(loaded);
    return out;
}

template <class T>
T* Resources::Add(std::string_view name, std::unique_ptr<T> resource) {
    T* out = resource.get();
    if (out) out->SetIdentity(std::string(name));
    auto& slot = cache()[Key{typeid(T), std::string(name)}];
    // Players may still hold the resource this one replaces: it stays alive.
    if (slot) retired().push_back(std::move(slot));
    slot = std::move(resource);
    return out;
}

}  // namespace engine
