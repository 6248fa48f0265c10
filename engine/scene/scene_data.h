#pragma once
// Scene and template data (JSON, see docs/scene-format.md): building objects
// from it, and writing objects back to it for cloning.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene.h"

namespace engine {

// An object template ("prefab"): the data of one object tree.
class Template : public Resource {
public:
    static constexpr const char* kExtension = ".prefab.json";
    static std::unique_ptr<Template> LoadFromFile(const std::filesystem::path& file);
    static std::unique_ptr<Template> FromJson(nlohmann::json data);

    const nlohmann::json& data() const { return data_; }

private:
    nlohmann::json data_;
};

// Builds one object (and its children) under `parent` in `scene`. The scene
// must be building (Scene::BeginBuild) or the creation steps run per object.
GameObject* BuildObject(const nlohmann::json& data, Scene& scene, Transform* parent, LoadContext& ctx);

// Builds every object of a scene document into `scene`, runs the creation
// steps and queues the start steps. Returns false when the document itself is
// unusable; unknown types and fields are warnings and the rest loads.
bool BuildScene(const nlohmann::json& document, Scene& scene, LoadContext& ctx);

// Writes an object tree so that BuildObject makes a copy of it.
nlohmann::json SaveObject(const GameObject* root, SaveContext& ctx);

}  // namespace engine
