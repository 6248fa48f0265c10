#pragma once
// What the physics system's source files share and nothing else sees.
#include <cstdint>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/object.h"

namespace engine {
namespace detail {

// Contacts closer than this count as touching (Bullet keeps points a little
// apart in its manifolds too).
constexpr float kTouchDistance = 1e-3f;

inline btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

}  // namespace detail

// Tells whether any transform may have moved since the last look, in O(1).
class PhysicsSystem::PoseWatch {
public:
    bool MaybeChanged() {
        const uint64_t now = Transform::PoseClock();
        const bool changed = now != last_;
        last_ = now;
        return changed;
    }
    // Everything has just been compared: start counting afresh.
    void Rebase() { last_ = Transform::PoseClock(); }

private:
    uint64_t last_ = ~0ull;
};

struct PhysicsSystem::Pair {
    uint64_t ka = 0, kb = 0;
    Ref<Collider> a, b;
    uint32_t ea = 0, eb = 0;
    bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameAs(const Pair& o) const { return ka == o.ka && kb == o.kb && ea == o.ea && eb == o.eb; }
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsSystem::Event {
    EventKind kind;
    Pair pair;
    // Collision enter: a's view (normals from b towards a) and the velocity of a relative to b.
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
