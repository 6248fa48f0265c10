#include "engine/scene/load_context.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine {

void LoadContext::Warn(std::string_view text) {
    ++warnings_;
    if (where_.empty()) Log::Warning(fmt::format("{}: {}", source_, text));
    else Log::Warning(fmt::format("{}: {}: {}", source_, where_, text));
}

void LoadContext::Register(const std::string& id, Object* object) {
    if (id.empty()) return;
    if (!ids_.emplace(id, object).second) Warn("id \"" + id + "\" is used twice; the first keeps it");
}

Object* LoadContext::Find(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

bool LoadContext::DeferReference(const nlohmann::json& value, void* slot, Resolver resolver) {
    if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
        pending_.push_back({slot, resolver, value["ref"].get<std::string>(), -1, where_});
        return true;
    }
    if (value.is_object() && value.contains("external") && value["external"].is_number_integer()) {
        pending_.push_back({slot, resolver, {}, value["external"].get<int>(), where_});
        return true;
    }
    return false;
}

void LoadContext::DropPendingIn(const void* begin, const void* end) {
    std::erase_if(pending_, [&](const Pending& p) {
        auto* s = static_cast<const char*>(p.slot);
        return s >= static_cast<const char*>(begin) && s < static_cast<const char*>(end);
    });
}

void LoadContext::ResolveAll() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        Object* target = nullptr;
        if (p.external >= 0) {
            if (p.external < static_cast<int>(externals.size())) target = externals[static_cast<std::size_t>(p.external)];
        } else {
            target = Find(p.id);
        }
        std::string saved = std::move(where_);
        where_ = p.where;
        if (!target && p.external < 0) Warn("reference to unknown id \"" + p.id + "\"");
        else if (target && !p.resolver(p.slot, target)) Warn("reference \"" + p.id + "\" is of the wrong kind");
        else if (!target) p.resolver(p.slot, nullptr);
        where_ = std::move(saved);
    }
}

nlohmann::json SaveContext::Reference(const Object* object) {
    if (!object) return nullptr;
    if (auto it = ids_.find(object); it != ids_.end()) return {{"ref", it->second}};
    externals.push_back(const_cast<Object*>(object));
    return {{"external", static_cast<int>(externals.size() - 1)}};
}

}  // namespace engine
