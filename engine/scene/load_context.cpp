/*
 * Keeps the bookkeeping of a build from scene data, and writes references back out when saving.
 * While values are read, DeferReference stores each reference with its slot, because the target
 * may not be built yet; ResolveAll later looks the targets up and hands them to the resolvers. In
 * between, the slots must stay where they are, or be moved or dropped through MovePendingIn,
 * DropPendingIn and EndField. Nested template builds share one set of limits.
 */
#include "engine/scene/load_context.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine {

// Ids and pending references start empty in each context. A top build has template depth 0, a
// template in it 1, and both count down the same object budget.
LoadContext::LoadContext(std::string source, LoadContext* outer)
    : source_(std::move(source)),
      templateDepth_(outer ? outer->templateDepth_ + 1 : 0),
      shared_(outer ? outer->shared_ : std::make_shared<Shared>()) {}

std::string LoadContext::Where() const {
    if (!whereObject_) return where_;
    std::vector<const std::string*> names;
    // Names are gathered from the object up to its root, so they are joined in reverse: Hand, Arm,
    // Player becomes "Player/Arm/Hand".
    for (const Transform* t = whereObject_->transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

void LoadContext::Warn(std::string_view text) {
    ++warnings_;
    const std::string where = Where();
    if (where.empty()) Log::Warning(fmt::format("{}: {}", source_, text));
    else Log::Warning(fmt::format("{}: {}: {}", source_, where, text));
}

bool LoadContext::TakeObject() {
    if (shared_->left > 0) {
        --shared_->left;
        return true;
    }
    // The flag sits in the shared state, so nested templates that run out as well add no further
    // errors.
    if (!shared_->reported) {
        shared_->reported = true;
        Log::Error(fmt::format("{}: one load makes at most {} objects; the rest is skipped", source_, kMaxObjects));
    }
    return false;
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
        // -1 marks a reference by id. The place and field are copied because the context has moved
        // on by the time ResolveAll warns.
        pending_.push_back({slot, resolver, value["ref"].get<std::string>(), -1, where_, whereObject_, field_});
        return true;
    }
    if (value.is_object() && value.contains("external") && value["external"].is_number_integer()) {
        pending_.push_back({slot, resolver, {}, value["external"].get<int>(), where_, whereObject_, field_});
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

bool LoadContext::MayIncludeTemplate(const std::string& name) {
    // A context at depth 15 may still include a template, which then builds at depth 16; that one
    // may include no more.
    if (templateDepth_ < kMaxTemplateDepth) return true;
    if (!std::exchange(shared_->templatesTooDeep, true)) Warn("template \"" + name + "\" nests too deep");
    return false;
}

bool LoadContext::EnterObject() {
    if (shared_->depth >= kMaxObjectDepth) {
        if (!std::exchange(shared_->objectsTooDeep, true))
            Warn(fmt::format("objects nest deeper than {} levels; the deeper ones are skipped", kMaxObjectDepth));
        return false;
    }
    // Only a true result raises the depth, so LeaveObject is due only after true.
    ++shared_->depth;
    return true;
}

std::size_t LoadContext::BeginField(const void* object, const void* field) {
    field_ = {object, field};
    // The count so far is the mark: entries from this index on belong to the field now being read.
    return pending_.size();
}

void LoadContext::EndField(std::size_t mark, bool read) {
    const FieldKey key = std::exchange(field_, FieldKey{});
    if (!read) {
        if (mark < pending_.size())
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
        return;
    }
    // Compacts the list in place, dropping older entries of the same field. With mark 3, five
    // entries and entry 1 of this field, entries 0, 2, 3 and 4 stay and kept ends at 4.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (i >= mark || !(pending_[i].field == key)) {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    pending_.resize(kept);
}

void LoadContext::MovePendingIn(const void* begin, const void* end, void* to) {
    auto* b = static_cast<const char*>(begin);
    auto* e = static_cast<const char*>(end);
    for (auto& p : pending_) {
        auto* s = static_cast<char*>(p.slot);
        // The offset within the range is kept: a slot 16 bytes into the old place ends 16 bytes
        // into the new one. Slots outside it, such as those in a list's heap buffer, stay as they
        // are.
        if (s >= b && s < e) p.slot = static_cast<char*>(to) + (s - b);
    }
}

void LoadContext::ResolveAll() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        Object* target = nullptr;
        if (p.external >= 0) {
            // An index past the end leaves the target null, and the resolver gets that null
            // without a warning.
            if (p.external < static_cast<int>(externals.size()))
                target = externals[static_cast<std::size_t>(p.external)];
        } else {
            target = Find(p.id);
        }
        // The place is swapped for the one stored with the reference, so a warning names where it
        // was read, then put back.
        std::string saved = std::move(where_);
        const GameObject* savedObject = whereObject_;
        where_ = p.where;
        whereObject_ = p.whereObject;
        if (!target && p.external < 0) Warn("reference to unknown id \"" + p.id + "\"");
        else if (target && !p.resolver(p.slot, target)) Warn("reference \"" + p.id + "\" is of the wrong kind");
        else if (!target) p.resolver(p.slot, nullptr);
        where_ = std::move(saved);
        whereObject_ = savedObject;
    }
}

nlohmann::json SaveContext::Reference(const Object* object) {
    if (!object) return nullptr;
    if (auto it = ids_.find(object); it != ids_.end()) return {{"ref", it->second}};
    // The index returned is the position in this list, so the first outside object gives
    // {"external": 0}. A second reference to the same object takes another entry.
    externals.push_back(const_cast<Object*>(object));
    return {{"external", static_cast<int>(externals.size() - 1)}};
}

}  // namespace engine
