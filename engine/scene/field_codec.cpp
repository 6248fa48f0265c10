/*
 * Converts quaternions, colours, rectangles, bounds and animation curves between JSON and engine
 * values. Number lists are read through ReadFloats, which accepts one exact length per call, so a
 * reader that allows two lengths calls it twice. Each reader assigns its target only once the
 * whole value is accepted, so a false return leaves the field as it was. The writers emit the
 * longest form their reader knows.
 */
#include "engine/scene/field_codec.h"

#include "engine/math/quaternion.h"

namespace engine {
namespace codec {

bool ReadFloats(const Json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    // All elements are checked before any is stored: a failed call leaves out untouched, which
    // callers that retry with another length or read straight into a field depend on.
    for (int i = 0; i < n; ++i)
        if (!IsFloat(j[static_cast<std::size_t>(i)])) return false;
    for (int i = 0; i < n; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
    return true;
}

Json WriteFloats(const float* v, int n) {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
    return out;
}

}  // namespace codec

bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext&) {
    float e[3];
    if (codec::ReadFloats(j, e, 3)) {
        v = Euler({e[0], e[1], e[2]});
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j.contains("w") &&
        j["x"].is_number() && j["y"].is_number() && j["z"].is_number() && j["w"].is_number()) {
        v = MakeQuaternion(j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>(), j["w"].get<float>());
        return true;
    }
    return false;
}

void FieldCodec<Quaternion>::Write(Json& out, const Quaternion& v, SaveContext&) {
    // Written as components rather than Euler degrees, so loading takes the object branch and
    // needs no angle conversion.
    out = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&) {
    // Alpha starts at 1 and survives the failed four-element attempt, so [1, 0, 0] loads as opaque
    // red.
    float c[4] = {0, 0, 0, 1};
    if (!codec::ReadFloats(j, c, 4) && !codec::ReadFloats(j, c, 3)) return false;
    v = {c[0], c[1], c[2], c[3]};
    return true;
}

void FieldCodec<Color>::Write(Json& out, const Color& v, SaveContext&) { out = {v.r, v.g, v.b, v.a}; }

bool FieldCodec<Rect>::Read(const Json& j, Rect& v, LoadContext&) {
    float r[4];
    if (!codec::ReadFloats(j, r, 4)) return false;
    v = {r[0], r[1], r[2], r[3]};
    return true;
}

void FieldCodec<Rect>::Write(Json& out, const Rect& v, SaveContext&) { out = {v.x, v.y, v.width, v.height}; }

bool FieldCodec<Bounds>::Read(const Json& j, Bounds& v, LoadContext&) {
    if (!j.is_object() || !j.contains("center") || !j.contains("size")) return false;
    float c[3], s[3];
    if (!codec::ReadFloats(j["center"], c, 3) || !codec::ReadFloats(j["size"], s, 3)) return false;
    v.center = {c[0], c[1], c[2]};
    // The data holds the full size, memory the half size: a size of [4, 2, 6] gives extents (2, 1,
    // 3).
    v.extents = Vector3(s[0], s[1], s[2]) * 0.5f;
    return true;
}

void FieldCodec<Bounds>::Write(Json& out, const Bounds& v, SaveContext&) {
    Vector3 size = v.extents * 2.0f;
    out = {{"center", codec::WriteFloats(&v.center[0], 3)}, {"size", codec::WriteFloats(&size[0], 3)}};
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext&) {
    if (!j.is_array()) return false;
    AnimationCurve curve;
    for (const auto& key : j) {
        // A two-element key such as [0.5, 1] sets time and value and keeps both tangents at 0.
        float k[4] = {0, 0, 0, 0};
        if (!codec::ReadFloats(key, k, 4) && !codec::ReadFloats(key, k, 2)) return false;
        curve.keys.push_back({k[0], k[1], k[2], k[3]});
    }
    v = std::move(curve);
    return true;
}

void FieldCodec<AnimationCurve>::Write(Json& out, const AnimationCurve& v, SaveContext&) {
    // An empty curve must still be an array, since Read refuses null.
    out = Json::array();
    for (const auto& k : v.keys) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

}  // namespace engine
