/*
 * Loads, builds and edits meshes, and gives a MeshFilter its own copy when one is asked for.
 * Triangles are indices into the vertex array, so vertices must be set before the triangles that
 * use them, and SetTriangles checks each index against the current count. Bounds follow from the
 * vertices and are recomputed by both setters, which is why custom bounds have to come last.
 * Meshes made by Create and CreateCopy belong to RunTimeAssets.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/run_time_assets.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_data.h"

namespace engine {

KV_REGISTER(MeshFilter) { t.Field("mesh", &MeshFilter::mesh_); }

namespace {

// N floats are written straight into V through &v[0], so N must not exceed V's component count. On
// failure out keeps the elements read before the bad one.
template <int N, class V>
bool ReadArray(const Json& j, std::vector<V>& out) {
    if (!j.is_array()) return false;
    out.clear();
    for (const auto& e : j) {
        V v(0.0f);
        if (!codec::ReadFloats(e, &v[0], N)) return false;
        out.push_back(v);
    }
    return true;
}

}  // namespace

// One malformed section rejects the whole mesh; an absent section just leaves its array empty. The
// vertices are read first because SetTriangles checks against them.
std::unique_ptr<Mesh> Mesh::LoadFromFile(const std::filesystem::path& file) {
    auto json = ReadJsonFile(file);
    if (!json) return nullptr;
    auto fail = [&](std::string_view what) -> std::unique_ptr<Mesh> {
        Log::Warning(fmt::format("{}: bad {}", file.string(), what));
        return nullptr;
    };
    if (!json->is_object()) return fail("mesh: an object is expected");
    auto m = std::make_unique<Mesh>();
    const Json& j = *json;
    if (j.contains("vertices") && !ReadArray<3>(j["vertices"], m->vertices_)) return fail("vertices");
    if (j.contains("normals") && !ReadArray<3>(j["normals"], m->normals_)) return fail("normals");
    if (j.contains("uv") && !ReadArray<2>(j["uv"], m->uv_)) return fail("uv");
    if (j.contains("uv2") && !ReadArray<2>(j["uv2"], m->uv2_)) return fail("uv2");
    if (j.contains("triangles")) {
        if (!j["triangles"].is_array()) return fail("triangles");
        std::vector<int> tris;
        for (const auto& t : j["triangles"]) {
            if (!t.is_number_integer()) return fail("triangles");
            tris.push_back(t.get<int>());
        }
        if (!m->SetTriangles(std::move(tris))) return fail("triangles");
    }
    // The vertices were filled in directly, without SetVertices, so a file without triangles would
    // otherwise keep default bounds.
    m->RecalculateBounds();
    // Read last, since the calls above would overwrite the file's bounds.
    if (j.contains("bounds")) {
        LoadContext ctx(file.string());
        if (!FieldCodec<Bounds>::Read(j["bounds"], m->bounds_, ctx)) return fail("bounds");
    }
    return m;
}

Mesh* Mesh::Create() {
    auto m = std::make_unique<Mesh>();
    m->SetIdentity("New Mesh");
    return RunTimeAssets::Keep(std::move(m));
}

Mesh* Mesh::CreateCopy(const Mesh& source) {
    auto m = std::make_unique<Mesh>(source);
    m->SetIdentity(source.name() + " (Instance)");
    return RunTimeAssets::Keep(std::move(m));
}

// Existing triangles are not checked again here; RecalculateNormals copes with any that now point
// past the end.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
}
void Mesh::SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
void Mesh::SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
void Mesh::SetUV2(std::vector<Vector2> uv) { uv2_ = std::move(uv); }

// Everything is checked before the move, so a refused list leaves the old triangles in place. With
// 4 vertices the valid indices are 0 to 3, and 7 indices are refused for their count. An empty
// list is accepted.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    KV_FAIL_IF(triangles.size() % 3 != 0, false, "mesh {}: {} triangle indices are not whole triangles", name(),
               triangles.size());
    for (int i : triangles)
        KV_FAIL_IF(i < 0 || i >= vertexCount(), false, "mesh {}: triangle index {} outside its {} vertices", name(), i,
                   vertexCount());
    triangles_ = std::move(triangles);
    RecalculateBounds();
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting at the first vertex keeps the origin out of the box: vertices at x = 2 and x = 4
    // span 2 to 4, not 0 to 4.
    Bounds b{vertices_[0], Vector3(0.0f)};
    for (const auto& v : vertices_) Encapsulate(b, v);
    bounds_ = b;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    // Triangles are checked when set; vertices set after them may be fewer.
    size_t outside = 0;
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles_[t]);
        const auto b = static_cast<size_t>(triangles_[t + 1]);
        const auto c = static_cast<size_t>(triangles_[t + 2]);
        if (std::max({a, b, c}) >= vertices_.size()) {
            ++outside;
            continue;
        }
        // The cross product's length is twice the area, which weights the face.
        const Vector3 face = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // For corners (0, 0, 0), (0, 0, 1) and (1, 0, 0) the face vector is (0, 1, 0). Each corner
        // adds it to its sum, so vertices shared between faces are smoothed.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    if (outside > 0)
        Log::Error(
            fmt::format("mesh {}: {} triangles use vertices past its {}; their faces are left out of the normals",
                        name(), outside, vertices_.size()));
    // Not Normalized(): its 1e-5 cut-off would zero the normals of small faces.
    for (auto& v : n) {
        const float length = glm::length(v);
        // The test avoids dividing by zero for vertices that no face uses or whose faces cancel
        // out.
        v = length > 0.0f ? v / length : Vector3(0.0f);
    }
    normals_ = std::move(n);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
}

// After the first call sharedMesh() returns the copy too, as both read mesh_. Setting a mesh
// clears the flag, so the next call here copies the new one.
Mesh* MeshFilter::mesh() {
    if (mesh_ && !ownCopy_) {
        mesh_ = Mesh::CreateCopy(*mesh_);
        ownCopy_ = true;
    }
    return mesh_;
}

}  // namespace engine
