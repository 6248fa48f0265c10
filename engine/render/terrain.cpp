/*
 * Stores terrain height grids, reads and writes them as scene data, and samples them.
 * Terrain::SampleHeight turns a world point into fractions of the terrain's size, and TerrainData
 * blends the four grid values around that spot. Enabled terrains enter a shared list, which
 * activeTerrain() searches in order.
 */
#include "engine/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

std::vector<Terrain*>& Enabled() {
    static std::vector<Terrain*> v;
    return v;
}

class TerrainRegistry : public System {
public:
    void OnReset() override { Enabled().clear(); }
};

SystemRegistrar<TerrainRegistry> registrar{SystemRank::Terrain};

// An empty grid passes, since the loop then never reaches front().
bool Rectangular(const std::vector<std::vector<float>>& h) {
    for (const auto& row : h)
        if (row.size() != h.front().size()) return false;
    return true;
}

}  // namespace

bool FieldCodec<TerrainData, void>::Read(const Json& j, TerrainData& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    // Works on a copy: fields absent from the JSON keep their present values, and a failure part
    // way leaves v untouched.
    TerrainData out = v;
    if (j.contains("size")) {
        Vector3 size;
        if (!FieldCodec<Vector3>::Read(j["size"], size, ctx)) return false;
        out.SetSize(size);
    }
    if (j.contains("heights")) {
        std::vector<std::vector<float>> heights;
        if (!FieldCodec<std::vector<std::vector<float>>>::Read(j["heights"], heights, ctx)) return false;
        if (!out.SetHeights(std::move(heights))) return false;
    }
    v = std::move(out);
    return true;
}

void FieldCodec<TerrainData, void>::Write(Json& out, const TerrainData& v, SaveContext& ctx) {
    Json size, heights;
    FieldCodec<Vector3>::Write(size, v.size(), ctx);
    FieldCodec<std::vector<std::vector<float>>>::Write(heights, v.heights(), ctx);
    out = {{"size", size}, {"heights", heights}};
}

KV_REGISTER(Terrain) { t.Field("terrainData", &Terrain::data_); }

bool TerrainData::SetHeights(std::vector<std::vector<float>> heights) {
    KV_FAIL_IF(!Rectangular(heights), false, "terrain heights: every row needs the same number of values");
    heights_ = std::move(heights);
    return true;
}

float TerrainData::GetInterpolatedHeight(float x01, float z01) const {
    // Without any heights the ground is flat at 0.
    if (heights_.empty() || heights_[0].empty()) return 0.0f;
    const int rows = static_cast<int>(heights_.size());
    const int cols = static_cast<int>(heights_[0].size());
    // Scales the fraction to grid steps, one fewer than the columns: with 5 columns, 0.3 gives
    // 1.2, which is column 1 and a blend of 0.2.
    const float fx = std::clamp(x01, 0.0f, 1.0f) * static_cast<float>(cols - 1);
    const float fz = std::clamp(z01, 0.0f, 1.0f) * static_cast<float>(rows - 1);
    // Stops one short of the last column so that a right-hand neighbour exists. At the far edge of
    // 5 columns fx is 4, giving x0 = 3 and a blend of 1. With a single column both neighbours are
    // column 0.
    const int x0 = std::min(static_cast<int>(std::floor(fx)), std::max(cols - 2, 0));
    const int z0 = std::min(static_cast<int>(std::floor(fz)), std::max(rows - 2, 0));
    const int x1 = std::min(x0 + 1, cols - 1);
    const int z1 = std::min(z0 + 1, rows - 1);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    auto at = [&](int z, int x) { return heights_[static_cast<size_t>(z)][static_cast<size_t>(x)]; };
    // Blends along x on the two rows first, then between those results along z. Heights 0 and 1
    // with tx = 0.2 give 0.2, or 120 metres at a terrain height of 600.
    const float near = at(z0, x0) + (at(z0, x1) - at(z0, x0)) * tx;
    const float far = at(z1, x0) + (at(z1, x1) - at(z1, x0)) * tx;
    return (near + (far - near) * tz) * size_.y;
}

Terrain* Terrain::activeTerrain() {
    for (Terrain* t : Enabled())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    // Only the position is taken off, so the terrain's rotation and scale play no part in
    // sampling.
    const Vector3 local = worldPosition - transform()->position();
    const Vector3& size = data_.size();
    // A width of zero or less samples the first column instead of dividing by it.
    const float x01 = size.x > 0.0f ? local.x / size.x : 0.0f;
    const float z01 = size.z > 0.0f ? local.z / size.z : 0.0f;
    return data_.GetInterpolatedHeight(x01, z01);
}

void Terrain::OnEnable() {
    // Enabling a listed terrain again keeps its place and adds no second entry.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Terrain::OnDisable() { std::erase(Enabled(), this); }
// Erasing a terrain that is no longer listed does nothing, so this may follow OnDisable. It keeps
// a dead pointer out of the list.
void Terrain::OnDestroy() { std::erase(Enabled(), this); }

}  // namespace engine
