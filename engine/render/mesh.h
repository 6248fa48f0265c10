#pragma once
// Meshes (vertex arrays, two texture-coordinate sets, triangles, bounds and
// normals) and the component that holds one for a renderer.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"

namespace engine {

class Mesh : public Resource {
public:
    // {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "uv2": [...], "triangles": [0, 1, 2, ...],
    //  "normals": [...], "bounds": {"center": [...], "size": [...]}}; bounds default to the vertices'.
    static constexpr const char* kExtension = ".mesh.json";
    static std::unique_ptr<Mesh> LoadFromFile(const std::filesystem::path& file);
    // An empty mesh made at run time (see run_time_assets.h for its lifetime).
    static Mesh* Create();
    static Mesh* CreateCopy(const Mesh& source);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // New vertices and accepted triangles recompute the bounds; SetBounds after them sets others.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    void SetUV2(std::vector<Vector2> uv);
    // A count that is not a multiple of 3 or an index outside the vertices is
    // logged and refused.
    bool SetTriangles(std::vector<int> triangles);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Each vertex gets the normalised sum of its faces' normals (weighted by
    // area); faces wind clockwise seen from the front. A vertex of only
    // zero-area faces gets the zero vector.
    void RecalculateNormals();
    void Clear();

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_, uv2_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

class MeshFilter : public Component {
    KV_COMPONENT(MeshFilter, Component)

public:
    Mesh* sharedMesh() const { return mesh_; }
    void SetSharedMesh(Mesh* mesh) {
        mesh_ = mesh;
        ownCopy_ = false;
    }
    // This filter's own copy of its mesh, made on first use (none without a mesh).
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

private:
    Mesh* mesh_ = nullptr;
    bool ownCopy_ = false;
};

}  // namespace engine
