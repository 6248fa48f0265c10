/*
 * Owns the materials and meshes made at run time, so callers get plain pointers and never free
 * them. Keep() fills the current pool; unloading a scene moves it to the retired pool, which is
 * freed when the next scene is built or the frame ends, whichever comes first.
 */
#include "engine/render/run_time_assets.h"

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

struct Pool {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
    void clear() {
        materials.clear();
        meshes.clear();
    }
};

struct Pools {
    Pool current;
    // The unloaded scene's assets: its objects' destruction steps may still use them.
    Pool retired;
};

Pools& P() {
    static Pools p;
    return p;
}

class RunTimeAssetSystem : public System {
public:
    void OnSceneUnloading(Scene&) override {
        // A second unload before the frame ends frees the earlier scene's assets here.
        P().retired.clear();
        P().retired = std::move(P().current);
        P().current = Pool{};
    }
    void OnSceneBuilt(Scene&) override { P().retired.clear(); }
    void OnEndOfFrame() override { P().retired.clear(); }
    void OnReset() override {
        P().retired.clear();
        P().current.clear();
    }
};

SystemRegistrar<RunTimeAssetSystem> registrar{SystemRank::RunTimeAssets};

}  // namespace

Material* RunTimeAssets::Keep(std::unique_ptr<Material> material) {
    // Growing the vector moves the owners, not the materials, so pointers handed out earlier stay
    // valid.
    P().current.materials.push_back(std::move(material));
    return P().current.materials.back().get();
}

Mesh* RunTimeAssets::Keep(std::unique_ptr<Mesh> mesh) {
    P().current.meshes.push_back(std::move(mesh));
    return P().current.meshes.back().get();
}

size_t RunTimeAssets::count() { return P().current.materials.size() + P().current.meshes.size(); }

}  // namespace engine
