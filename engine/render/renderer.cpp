/*
 * Manages renderers' material slots and works out their boxes. ownCopy_ runs beside materials_ and
 * marks the slots that hold a copy made for this renderer: the setters clear marks, while
 * material() and materials() copy an unmarked slot once and mark it. bounds() asks the virtual
 * localBounds() for the box and carries it into the world.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/math/rect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"

namespace engine {

// "materials" are shared materials by resource name; "localBounds" is the box
// used by frustum tests when no mesh gives one.
KV_REGISTER(Renderer) { t.Field("materials", &Renderer::materials_).Field("localBounds", &Renderer::localBounds_); }

KV_REGISTER(MeshRenderer) {}

KV_REGISTER(SkinnedMeshRenderer) { t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh_); }

void Renderer::SetSharedMaterial(Material* material) {
    if (materials_.empty()) materials_.push_back(material);
    else materials_[0] = material;
    // Materials read from scene data arrive without flags, so the sizes are brought into line
    // before indexing. The flags of the other slots stay as they were.
    ownCopy_.resize(materials_.size(), false);
    ownCopy_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    materials_ = std::move(materials);
    ownCopy_.assign(materials_.size(), false);
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    ownCopy_.resize(materials_.size(), false);
    // A marked slot is returned as it is, so repeated calls give the same copy and keep earlier
    // changes to it.
    if (!ownCopy_[0]) {
        materials_[0] = Material::CreateCopy(*materials_[0]);
        ownCopy_[0] = true;
    }
    return materials_[0];
}

std::vector<Material*> Renderer::materials() {
    ownCopy_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !ownCopy_[i]) {
            materials_[i] = Material::CreateCopy(*materials_[i]);
            ownCopy_[i] = true;
        }
    return materials_;
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Starts as a box of no size at the transformed centre, a point the result contains anyway, so
    // it never makes the box too large.
    Bounds world{Vector3(m * Vector4(local.center, 1.0f)), Vector3(0.0f)};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives +x, -y, +z.
        const Vector3 corner = local.center + Vector3((i & 1) ? local.extents.x : -local.extents.x,
                                                      (i & 2) ? local.extents.y : -local.extents.y,
                                                      (i & 4) ? local.extents.z : -local.extents.z);
        Encapsulate(world, Vector3(m * Vector4(corner, 1.0f)));
    }
    return world;
}

Bounds MeshRenderer::localBounds() const {
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh())
        return filter->sharedMesh()->bounds();
    return localBounds_;
}

Bounds SkinnedMeshRenderer::localBounds() const {
    // Only extents of exactly zero on all three axes count as unset.
    if (localBounds_.extents == Vector3(0.0f) && sharedMesh_) return sharedMesh_->bounds();
    return localBounds_;
}

}  // namespace engine
