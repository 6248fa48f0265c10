#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// Worked in double: Euler extraction near straight up or down and blends of
// nearly equal rotations need the extra digits.
struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

Quat ToQuat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToQuaternion(const Quat& q) {
    return MakeQuaternion(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                          static_cast<float>(q.w));
}

double Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Unit length; a zero (or non-finite) quaternion becomes the identity.
Quat Unit(const Quat& q) {
    const double length = std::sqrt(Dot(q, q));
    if (!(length > 1e-12) || !std::isfinite(length)) return Quat{};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quat Multiply(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Sine and cosine of an angle in degrees, exact at multiples of 90 so that
// quarter and half turns build clean quaternions.
void SinCosDegrees(double degrees, double& s, double& c) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0.0) {
        s = 0;
        c = 1;
        return;
    }
    if (r == 90.0) {
        s = 1;
        c = 0;
        return;
    }
    if (r == 180.0) {
        s = 0;
        c = -1;
        return;
    }
    if (r == 270.0) {
        s = -1;
        c = 0;
        return;
    }
    s = std::sin(r * kDegToRad);
    c = std::cos(r * kDegToRad);
}

float WrapDegrees(double radians) {
    double d = std::fmod(radians / kDegToRad, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f;
}

Quat AxisAngle(double ax, double ay, double az, double degrees) {
    const double length = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(length > 1e-12)) return Quat{};
    double s, c;
    SinCosDegrees(degrees * 0.5, s, c);
    s /= length;
    return {ax * s, ay * s, az * s, c};
}

// Unit vector perpendicular to d (unit), preferring the part of world up
// across d: a half turn about it turns forward into back through the side.
Vector3 PerpendicularAxis(const Vector3& d) {
    Vector3 axis = ProjectOnPlane(Vector3(0, 1, 0), d);
    if (SqrMagnitude(axis) < 1e-6f) axis = ProjectOnPlane(Vector3(1, 0, 0), d);
    return Normalized(axis);
}

Quat SlerpQuat(const Quaternion& from, const Quaternion& to, double t) {
    const Quat a = Unit(ToQuat(from));
    Quat b = Unit(ToQuat(to));
    double cosine = Dot(a, b);
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double wa, wb;
    if (cosine > 1.0 - 1e-12) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(cosine, 1.0));
        const double sine = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    return Unit({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

}  // namespace

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Euler(float x, float y, float z) {
    double sx, cx, sy, cy, sz, cz;
    SinCosDegrees(x * 0.5, sx, cx);
    SinCosDegrees(y * 0.5, sy, cy);
    SinCosDegrees(z * 0.5, sz, cz);
    // yaw(y) * pitch(x) * roll(z), multiplied out.
    const Quat q{sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
                 cx * cy * cz + sx * sy * sz};
    return ToQuaternion(q);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    const Quat q = Unit(ToQuat(rotation));
    const double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double r02 = 2 * (q.x * q.z + q.w * q.y);
    const double r10 = 2 * (q.x * q.y + q.w * q.z);
    const double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double r12 = 2 * (q.y * q.z - q.w * q.x);
    const double r20 = 2 * (q.x * q.z - q.w * q.y);
    const double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // R = Ry * Rx * Rz gives r12 = -sin(pitch) and |(r02, r22)| = cos(pitch).
    const double cosPitch = std::hypot(r02, r22);
    const double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    // Below the float noise of a quaternion's components the split between
    // yaw and roll is meaningless: give all of it to yaw.
    if (cosPitch > 1e-6) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        yaw = std::atan2(-r20, r00);
        roll = 0;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return ToQuaternion(AxisAngle(axis.x, axis.y, axis.z, degrees));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0.0f)) return kIdentity;
    Vector3 x = Cross(up, z);
    const float upLength = Magnitude(up);
    if (!(Magnitude(x) > 1e-6f * upLength)) return FromToRotation(Vector3(0, 0, 1), z);
    x = Normalized(x);
    const Vector3 y = Cross(z, x);
    // Basis columns x, y, z to a quaternion (Shepperd's method).
    const double m00 = x.x, m01 = y.x, m02 = z.x;
    const double m10 = x.y, m11 = y.y, m12 = z.y;
    const double m20 = x.z, m21 = y.z, m22 = z.z;
    const double trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToQuaternion(Unit(q));
}

Quaternion FromToRotation(const Vector3& a, const Vector3& b) {
    if (Normalized(a) == Vector3(0.0f) || Normalized(b) == Vector3(0.0f)) return kIdentity;
    // In double, so that a turn close to a half turn keeps its true axis.
    const double la =
        std::sqrt(static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y + static_cast<double>(a.z) * a.z);
    const double lb =
        std::sqrt(static_cast<double>(b.x) * b.x + static_cast<double>(b.y) * b.y + static_cast<double>(b.z) * b.z);
    const double fx = a.x / la, fy = a.y / la, fz = a.z / la;
    const double tx = b.x / lb, ty = b.y / lb, tz = b.z / lb;
    const double cosine = fx * tx + fy * ty + fz * tz;
    if (cosine < -1.0 + 1e-12) {
        const Vector3 axis = PerpendicularAxis(Normalized(a));
        return ToQuaternion(AxisAngle(axis.x, axis.y, axis.z, 180.0));
    }
    // Half-way quaternion: (1 + cos, a x b) normalised turns by the full angle.
    return ToQuaternion(Unit({fy * tz - fz * ty, fz * tx - fx * tz, fx * ty - fy * tx, 1.0 + cosine}));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return ToQuaternion(SlerpQuat(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return ToQuaternion(SlerpQuat(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) {
    const double k = Mathf::Clamp01(t);
    const Quat a = Unit(ToQuat(from));
    Quat b = Unit(ToQuat(to));
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return ToQuaternion(
        Unit({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k, a.w + (b.w - a.w) * k}));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return Normalized(to);
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) {
    const Quat u = Unit(ToQuat(q));
    return ToQuaternion({-u.x, -u.y, -u.z, u.w});
}

Quaternion Normalized(const Quaternion& q) { return ToQuaternion(Unit(ToQuat(q))); }

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(const Quaternion& a, const Quaternion& b) {
    // The turn a^-1 * b, measured by atan2 so small angles stay accurate.
    const Quat ua = Unit(ToQuat(a));
    const Quat r = Multiply({-ua.x, -ua.y, -ua.z, ua.w}, Unit(ToQuat(b)));
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) / kDegToRad);
}

}  // namespace engine
