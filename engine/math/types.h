#pragma once
// The game's value types. Left-handed, y up, z forward, x right; Euler angles
// in degrees with rotation = yaw(y) * pitch(x) * roll(z).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm stores w first in its constructor: use MakeQuaternion(x, y, z, w)
using Matrix4x4 = glm::mat4;

inline Quaternion MakeQuaternion(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }
inline const Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size
    bool operator==(const Bounds&) const = default;
};

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

// A keyframed curve with Hermite segments between keys (keys sorted by time).
struct AnimationCurve {
    std::vector<Keyframe> keys;
    float Evaluate(float time) const;
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace engine
