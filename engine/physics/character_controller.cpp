#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Designer fields: the capsule (centre in the object's frame, radius, whole
// height) and how it walks: the steepest slope in degrees, the highest step
// and the gap it keeps, in metres.
KV_REGISTER(CharacterController) {
    t.Field("center", &CharacterController::center_)
        .Field("radius", &CharacterController::radius_)
        .Field("height", &CharacterController::height_)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Capsule;
    out.center = center_;
    out.radius = std::max(radius_, 0.0f);
    out.height = std::max(height_, 0.0f);
    out.direction = 1;
    out.controller = true;
}

namespace {

using geom::V3;

const V3 kUp(0.0, 1.0, 0.0);

// One move: three passes (up with the step lift, across with sliding, down
// with the step back and any fall), on a copy so a rejected step can be redone.
struct Mover {
    PhysicsSystem* physics;
    const CharacterController* self;
    V3 lowOffset, highOffset;  // the capsule's end centres from the transform's position
    double radius = 0;
    double skin = 0;
    double slopeCos = 0;
    double stepOffset = 0;
    double feet = 0;  // the height of the skin's lowest point at the start: where it stands

    V3 pos{0.0};
    bool hitWall = false;
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    Collider* ground = nullptr;
    V3 groundNormal{0.0, 1.0, 0.0};
    V3 groundPoint{0.0};

    void Classify(const PhysicsSystem::MoveContact& c) {
        const double low = pos.y + lowOffset.y, high = pos.y + highOffset.y;
        if (c.point.y < low - 1e-6) {
            flags = flags | CollisionFlags::Below;
            grounded = true;
            ground = c.collider;
            groundNormal = c.normal;
            groundPoint = c.point;
        } else if (c.point.y > high + 1e-6) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
    }

    // Moves straight along d up to `distance`; returns how far it got.
    double Straight(const V3& d, double distance, bool classify) {
        PhysicsSystem::MoveContact c;
        if (!physics->SweepController(self, pos + lowOffset, pos + highOffset, radius + skin, d, distance, c)) {
            pos += d * distance;
            return distance;
        }
        pos += d * c.t;
        if (classify) Classify(c);
        return c.t;
    }

    void Slide(const V3& motion) {
        V3 remaining = motion;
        V3 planes[4];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            const double len = glm::length(remaining);
            if (len < 1e-9) break;
            const V3 d = remaining / len;
            PhysicsSystem::MoveContact c;
            if (!physics->SweepController(self, pos + lowOffset, pos + highOffset, radius + skin, d, len, c)) {
                pos += remaining;
                break;
            }
            pos += d * c.t;
            Classify(c);
            V3 n = c.normal;
            // Walls, too steep slopes and anything above the step height block
            // the walk across; only walkable ground lets it climb.
            const bool walkable = n.y >= slopeCos && c.point.y <= feet + stepOffset + 1e-6;
            if (!walkable) {
                hitWall = true;
                n.y = 0.0;
                const double nl = glm::length(n);
                if (nl < 1e-9) break;
                n /= nl;
            }
            V3 rest = d * (len - c.t);
            if (glm::dot(rest, n) < 0.0) rest -= n * glm::dot(rest, n);
            for (int k = 0; k < count; ++k) {
                if (glm::dot(rest, planes[k]) >= -1e-12) continue;
                // In a corner: only along the crease.
                V3 crease = glm::cross(planes[k], n);
                const double cl = glm::length(crease);
                rest = cl < 1e-9 ? V3(0.0) : crease / cl * glm::dot(rest, crease / cl);
            }
            planes[count++] = n;
            if (glm::dot(rest, motion) <= 0.0) break;
            remaining = rest;
        }
    }

    // Walkable ground right under the capsule's middle, within a step: the
    // lifted capsule stands on a step's edge rather than on a steep slope.
    bool WalkableBelow() const {
        PhysicsSystem::MoveContact c;
        const V3 bottom = pos + lowOffset;
        return physics->SweepController(self, bottom, bottom, 0.0, -kUp, radius + skin + stepOffset, c) &&
               c.normal.y >= slopeCos;
    }

    void Run(const V3& motion, double step) {
        const V3 across(motion.x, 0.0, motion.z);
        const double up = std::max(0.0, motion.y), down = std::max(0.0, -motion.y);
        double lifted = 0.0;
        if (up + step > 0.0) {
            // Bumping the head only counts for motion that went up, not for the step lift.
            const double moved = Straight(kUp, up + step, up > 0.0);
            lifted = std::min(step, moved);
        }
        if (glm::length(across) > 1e-9) Slide(across);
        if (lifted + down > 0.0) Straight(-kUp, lifted + down, true);
    }
};

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(
            fmt::format("CharacterController.Move called on the inactive controller of {}", gameObject()->name()));
        return CollisionFlags::None;
    }
    KV_FAIL_IF(!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z), CollisionFlags::None,
               "motion of {} is not finite", gameObject()->name());
    PhysicsSystem& physics = PhysicsSystem::Get();
    physics.Sync();
    Transform* t = transform();
    const V3 start(t->position());
    detail::ShapeDesc desc;
    DescribeShape(desc);
    const detail::WorldShape ws = PhysicsSystem::ComputeWorldShape(this, desc, nullptr);

    Mover base{&physics, this, ws.p1 - start, ws.p2 - start};
    base.radius = ws.radius;
    base.skin = std::max(0.0f, skinWidth);
    base.slopeCos = std::cos(glm::radians(std::clamp(static_cast<double>(slopeLimit), 0.0, 90.0))) - 1e-6;
    base.stepOffset = std::max(0.0f, stepOffset);
    base.pos = start;

    // Out of whatever moved into it (a platform, a door, a teleport), to the skin's distance.
    for (int i = 0; i < 4; ++i) {
        V3 dir;
        double depth = 0.0;
        if (!physics.ControllerPenetration(this, base.pos + base.lowOffset, base.pos + base.highOffset,
                                           base.radius + base.skin * 0.5, dir, depth))
            break;
        base.pos += dir * (depth + base.skin * 0.5);
    }
    // Steps are measured from the ground it stands on, a skin below the capsule.
    base.feet = base.pos.y + base.lowOffset.y - base.radius - base.skin;

    const V3 m(motion);
    const bool across = m.x * m.x + m.z * m.z > 1e-18;
    const double step = grounded_ && across ? base.stepOffset : 0.0;
    Mover move = base;
    move.Run(m, step);
    if (step > 0.0) {
        // A lift that ends higher must stand on walkable ground (or a step's
        // edge) no higher than a step; and when the lifted capsule met a wall
        // anyway, the lift may only have kept it further off: then the move
        // without the lift wins if it got further.
        const bool stepped = move.grounded && move.groundPoint.y <= base.feet + base.stepOffset + 1e-6 &&
                             (move.groundNormal.y >= base.slopeCos || move.WalkableBelow());
        if (move.pos.y > base.pos.y + 1e-6 && !stepped) {
            move = base;
            move.Run(m, 0.0);
        } else if (move.hitWall) {
            Mover flat = base;
            flat.Run(m, 0.0);
            const V3 along(m.x, 0.0, m.z);
            if (glm::dot(flat.pos - base.pos, along) > glm::dot(move.pos - base.pos, along) + 1e-9) move = flat;
        }
    }

    if (move.pos != start) t->SetPosition(Vector3(move.pos));
    physics.ControllerMoved(this);
    grounded_ = move.grounded;
    flags_ = move.flags;
    groundCollider_ = move.ground;
    groundNormal_ = Vector3(move.groundNormal);
    groundPoint_ = Vector3(move.groundPoint);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? Vector3((move.pos - start) / static_cast<double>(dt)) : Vector3(0.0f);
    return flags_;
}

}  // namespace engine
