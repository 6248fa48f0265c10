#pragma once
// A height-field terrain: a grid of heights (0..1 of the terrain's height)
// spread over its width (x) and length (z), sampled with bilinear blending.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class TerrainData {
public:
    // Width, height and length in metres.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; }
    // Rows run along z, columns along x; row 0 and column 0 are at the
    // terrain's origin. Rows of unequal length are refused with a log line.
    bool SetHeights(std::vector<std::vector<float>> heights);
    const std::vector<std::vector<float>>& heights() const { return heights_; }
    // The height in metres at fractions (0..1, clamped) of the width and length.
    float GetInterpolatedHeight(float x01, float z01) const;

private:
    Vector3 size_{1000.0f, 600.0f, 1000.0f};
    std::vector<std::vector<float>> heights_;
};

// Scene data: {"size": [width, height, length], "heights": [[row 0], [row 1], ...]}.
template <class T, class>
struct FieldCodec;
class LoadContext;
class SaveContext;
template <>
struct FieldCodec<TerrainData, void> {
    static bool Read(const nlohmann::json& j, TerrainData& v, LoadContext& ctx);
    static void Write(nlohmann::json& out, const TerrainData& v, SaveContext& ctx);
    static std::string TypeName() { return "TerrainData"; }
};

class Terrain : public Component {
    KV_COMPONENT(Terrain, Component)

public:
    // The first enabled terrain on an active object, in the order they were enabled.
    static Terrain* activeTerrain();

    TerrainData& terrainData() { return data_; }
    const TerrainData& terrainData() const { return data_; }

    // The ground height at the world point's x and z, in metres above the
    // terrain's own origin; points beyond the edges take the edge's height.
    float SampleHeight(const Vector3& worldPosition) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    TerrainData data_;
};

}  // namespace engine
