#pragma once
// Renderers: whether an object is drawn, with which materials, and the box it
// covers in the world (its local box carried through its transform).
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Material;
class Mesh;

class Renderer : public Component {
    KV_COMPONENT(Renderer, Component)

public:
    // The first shared material, none without one. Changing a shared material
    // changes it for every renderer that uses it.
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(Material* material);
    const std::vector<Material*>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<Material*> materials);

    // This renderer's own copy of its first material, made on first use and
    // put in place of the shared one; none without a material.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every material.
    std::vector<Material*> materials();

    // The world box: the local box's eight corners through the transform.
    Bounds bounds() const;
    // The box in the object's own space.
    virtual Bounds localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }

protected:
    std::vector<Material*> materials_;
    std::vector<bool> ownCopy_;
    Bounds localBounds_;
};

// Draws the mesh of the MeshFilter beside it; its local box is that mesh's
// bounds, or its own localBounds when there is no mesh.
class MeshRenderer : public Renderer {
    KV_COMPONENT(MeshRenderer, Renderer)

public:
    Bounds localBounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
    KV_COMPONENT(SkinnedMeshRenderer, Renderer)

public:
    Mesh* sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
    // The designer-set box; an empty one falls back to the mesh's bounds.
    Bounds localBounds() const override;

private:
    Mesh* sharedMesh_ = nullptr;
};

}  // namespace engine
