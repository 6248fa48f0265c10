/*
 * Builds one mesh of randomly placed blades at start, then leaves the vertices alone and sends
 * only the camera's right and up directions to the material each frame. The two halves meet in the
 * shader: the mesh gives it the corner number in uv and a random value per blade in uv2, and the
 * material gives it the size and the axes to spread the corners along. Without an active terrain
 * no mesh is made, and without a material or a main camera the frame update does nothing.
 */
#include "levels/grass.h"

#include <vector>

#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
// The shader takes a direction this short as no direction at all.
engine::Vector4 Direction(const engine::Vector3& d) {
    // Normalizing a vector of length zero would divide by zero, so anything up to 1e-5 long is
    // sent as all zeros.
    if (engine::Magnitude(d) <= 1e-5f) return engine::Vector4(0.0f);
    return engine::Vector4(engine::Normalized(d), 0.0f);
}
}  // namespace

KV_REGISTER(Grass) {
    t.Field("material", &Grass::material).Field("BladesCount", &Grass::BladesCount).Field("size", &Grass::size);
}

void Grass::Start() {
    GenerateField(BladesCount);
    // Sent once, so a later change of `size` does not reach the shader. The renderer uses this
    // same shared material, so fields with one material also share one size.
    if (material) material->SetVector("Size", engine::Vector4(size.x, size.y, 0, 0));
}

engine::Mesh* Grass::GenerateField(int blades) {
    engine::Terrain* terrain = engine::Terrain::activeTerrain();
    if (!terrain) return nullptr;
    // A negative count would turn into a huge unsigned vector size; it counts as 0 and gives an
    // empty mesh.
    const int n = blades < 0 ? 0 : blades;
    const engine::Vector3 extent = terrain->terrainData().size();
    std::vector<engine::Vector3> vertices(4 * n);
    std::vector<engine::Vector2> uv(4 * n), uv2(4 * n);
    std::vector<int> triangles(6 * n);
    for (int k = 0; k < n; ++k) {
        const int v = 4 * k;
        const float x = engine::Random::Range(0.0f, extent.x);
        const float z = engine::Random::Range(0.0f, extent.z);
        const float h = terrain->SampleHeight(engine::Vector3(x, 0, z));
        const float r = engine::Random::Range(-1.0f, 1.0f);
        const engine::Vector2 corners[4] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
        for (int c = 0; c < 4; ++c) {
            vertices[v + c] = engine::Vector3(x, h, z);
            uv[v + c] = corners[c];
            uv2[v + c] = engine::Vector2(r, 0);
        }
        // Two triangles sharing the edge v + 1, v + 2. Blade k = 1 has v = 4, so it writes 4, 5, 6
        // and 6, 5, 7 into index slots 6 to 11.
        const int tri[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
        std::copy(std::begin(tri), std::end(tri), triangles.begin() + 6 * k);
    }
    engine::Mesh* mesh = engine::Mesh::Create();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetUV2(std::move(uv2));
    mesh->SetTriangles(std::move(triangles));
    auto* holder = gameObject()->AddComponent<engine::MeshFilter>();
    auto* renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    // Set by hand from the terrain's size, since bounds taken from the coincident vertices would
    // miss the width the shader adds.
    mesh->SetBounds(engine::Bounds{extent * 0.5f, extent * 0.5f});
    mesh->RecalculateNormals();
    holder->SetSharedMesh(mesh);
    return mesh;
}

void Grass::Update() {
    if (!material) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    material->SetVector("Right", Direction(camera->transform()->right()));
    material->SetVector("Up", Direction(camera->transform()->up()));
}

}  // namespace korvane
