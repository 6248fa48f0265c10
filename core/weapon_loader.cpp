/*
 * Turns a numeric id into a spawned object: the id picks a line of a text catalogue, the line is
 * split at colons, and one field names the template to instantiate.
 */
#include "core/weapon_loader.h"

#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/math/quaternion.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/scene_data.h"

namespace korvane {

namespace {
constexpr const char* kCatalogue = "Settings/WeaponLoadInfo";
constexpr std::size_t kPathField = 2;

// Run life keeps the parsed lines across scene unloads; the engine's reset hook still clears them.
const StaticsReset kStatics{&WeaponLoader::ResetStatics, StaticsLife::Run};
}  // namespace

std::optional<std::string> WeaponLoader::setFile;
std::vector<std::string> WeaponLoader::setList;

void WeaponLoader::ResetStatics() {
    setFile.reset();
    setList.clear();
}

void WeaponLoader::LoadWeaponFile() {
    // A read that yields nothing leaves setFile unset, so the next request tries again, while an
    // empty file that was found counts as loaded.
    if (setFile) return;
    setFile = engine::LoadText(kCatalogue);
    if (setFile) setList = engine::SplitLines(*setFile);
}

engine::Transform* WeaponLoader::GetWeaponById(int id) {
    LoadWeaponFile();
    KV_FAIL_IF(!setFile, nullptr, "no weapon catalogue {}: weapon {} not made", kCatalogue, id);
    KV_FAIL_IF(id < 0 || id >= static_cast<int>(setList.size()), nullptr,
               "weapon id {} is outside the catalogue of {} lines", id, setList.size());
    const std::vector<std::string> fields = engine::Split(setList[id], ':');
    // Indexes start at 0, so "a:b:c" passes with three fields and "a:b" is refused.
    KV_FAIL_IF(fields.size() <= kPathField, nullptr, "catalogue line {} has no template field: \"{}\"", id,
               setList[id]);
    const std::string& path = fields[kPathField];
    const engine::Template* original = engine::Resources::Load<engine::Template>(path);
    KV_FAIL_IF(!original, nullptr, "weapon {}: no template {}", id, path);
    engine::GameObject* weapon = engine::Instantiate(original, engine::Vector3(0.0f), engine::kIdentity);
    KV_FAIL_IF(!weapon, nullptr, "weapon {}: template {} made nothing", id, path);
    weapon->SetName(original->name());
    return weapon->transform();
}

}  // namespace korvane
