#pragma once
// Materials and meshes made while a scene plays belong to that scene: they are
// freed once it has been unloaded (after the old objects' destruction steps).
#include <memory>

namespace engine {

class Material;
class Mesh;

class RunTimeAssets {
public:
    static Material* Keep(std::unique_ptr<Material> material);
    static Mesh* Keep(std::unique_ptr<Mesh> mesh);
    static size_t count();
};

}  // namespace engine
