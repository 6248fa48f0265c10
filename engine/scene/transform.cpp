/*
 * Stores a pose relative to the parent and derives world values by walking up the parent chain;
 * nothing world-space is cached. World setters convert their value into the parent's space and
 * store the local result. Pose changes stamp the transform from one shared clock, which lets
 * callers detect movement by comparing numbers. SetParent keeps three things in step: the parent
 * pointer, the parent's child list and the scene's list of roots.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
// One counter for all transforms, so that stamps from different objects can be compared.
uint64_t g_poseClock = 0;
}

KV_REGISTER(Transform) {}

void Transform::Touch() { version_ = ++g_poseClock; }

uint64_t Transform::PoseClock() { return g_poseClock; }

// The highest stamp on the chain. The clock only rises, so a change at any level exceeds all
// earlier results: own 3 and parent 7 give 7, and a later change here stamped 8 gives 8.
uint64_t Transform::poseVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->version_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Keeps the quaternion at unit length, so rounding errors from repeated turns don't build up.
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}
// Angles are worked out from the quaternion, so they can differ from the ones set while meaning
// the same rotation.
Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

// Each level scales, then rotates, then translates. A local (1,0,0) under an unrotated parent at
// (5,0,0) with scale 2 ends at (7,0,0).
Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localRotation_ * (t->localScale_ * p) + t->localPosition_;
    return p;
}

// Ancestors multiply from the left, so the object's own rotation is applied first.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// A plain product per axis that ignores rotation; with rotated children under uneven scales it
// can't describe the true shape.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

// The object's axes are +Z forward, +X right and +Y up.
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

// Builds the same scale, rotate, translate order as TransformPoint, with each ancestor's matrix
// placed on the left.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m(1.0f);
    for (const Transform* t = this; t; t = t->parent_) {
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), t->localPosition_) * glm::mat4_cast(t->localRotation_) *
                          glm::scale(Matrix4x4(1.0f), t->localScale_);
        m = local * m;
    }
    return m;
}

// Needs a nonzero scale on every axis of the chain, as a flattened matrix has no inverse.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 r = p;
    for (const Transform* t = this; t; t = t->parent_) r = t->localRotation_ * (t->localScale_ * r) + t->localPosition_;
    return r;
}

// Recurses to the root first, then undoes each level downwards: subtract the position, unrotate,
// divide by the scale. World (7,0,0) under a parent at (5,0,0) with scale 2 gives 1 on x. An axis
// with zero scale yields 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 d = glm::inverse(localRotation_) * (local - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// Subtracting the transformed origin cancels the translation and leaves rotation and scale.
Vector3 Transform::TransformVector(const Vector3& v) const { return TransformPoint(v) - TransformPoint(Vector3(0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3(0.0f));
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    // The Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left, in world space.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    else SetRotation(AngleAxis(degrees, axis) * rotation());
}

// Swings the position about the point, then turns the object by the same amount: from (1,0,0), 180
// degrees about Y through the origin leads to (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::RotateAroundRadians(const Vector3& axis, float radians) {
    // AngleAxis takes degrees.
    SetRotation(AngleAxis(glm::degrees(radians), axis) * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than 0.00001 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-10f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    KV_FAIL_IF(!target, , "{} has no target to look at", gameObject()->name());
    LookAt(target->position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk begins at the new parent itself, so an object can't be its own parent either. A
    // cycle would make every walk up the chain endless.
    for (const Transform* p = parent; p; p = p->parent_)
        KV_FAIL_IF(p == this, , "{} can't become a child of its own descendant", gameObject()->name());
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // World values must be read before the links change, since they depend on the old parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Scene* scene = gameObject()->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene) {
        // An object without a parent is listed among its scene's roots instead.
        scene->RootRemoved(this);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else if (scene) scene->RootAdded(this);
    if (worldPositionStays) {
        // These setters convert through parent_, so they must follow the relinking.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // World scale 2 under a new parent of scale 4 becomes local 0.5. Where the parent's scale
        // is 0, the world value is kept as the local one.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Needed even when no setter ran: the local pose is then unchanged, but the world pose may not
    // be.
    Touch();
    // Comes last, so the scene works from the finished hierarchy.
    if (scene) scene->RefreshActive(gameObject());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    KV_FAIL_IF(index < 0 || index >= childCount(), nullptr, "child {} of {} does not exist ({} children)", index,
               gameObject()->name(), childCount());
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    for (const auto& part : Split(path, '/')) {
        // Empty parts are skipped, so "a//b" equals "a/b", a leading slash doesn't mean the root,
        // and an empty path finds this transform.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Stepping above a root gives null, which ends the search below.
            t = t->parent_;
        } else {
            const Transform* next = nullptr;
            for (const Transform* c : t->children_)
                if (c->gameObject()->name() == part) {
                    next = c;
                    break;
                }
            t = next;
        }
        if (!t) return nullptr;
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // Without a parent or a scene there is no sibling list; children_ merely stands in, doesn't
    // contain this transform, and so the result is 0.
    const auto& siblings = parent_                 ? parent_->children_
                           : gameObject()->scene() ? gameObject()->scene()->roots()
                                                   : children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (Scene* scene = gameObject()->scene()) {
            scene->RootRemoved(this);
            scene->RootAdded(this, index);
        }
        return;
    }
    auto& siblings = parent_->children_;
    // Removed first, so the index counts places among the others: moving A to 2 in A, B, C gives
    // B, C, A. Negative or too large values are clamped to the ends.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The child count is one past the last place once this transform is removed, and the clamp brings
// it back to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30); }

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
