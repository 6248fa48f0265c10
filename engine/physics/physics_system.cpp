/*
 * Keeps a Bullet world in step with the scene's colliders, bodies and joints, leaving the costly
 * part for later. Registering or changing a collider mostly raises dirty flags; Sync then turns
 * them into shapes, compounds, broadphase entries and constraints: structure first, then poses,
 * then joints. Components own their state, while the system holds plain pointer lists in which the
 * slot of a collider or body is its index. Whatever Bullet or a list points at must therefore be
 * taken out before the state is freed. Pose version numbers tell which objects are stale.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_system_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

// The system itself: construction, scene settings, components joining and
// leaving, and bringing the world up to date. Placement and shapes are in
// physics_world.cpp, joints in physics_joints.cpp, the step and its events in
// physics_events.cpp, queries and the controller's sweeps in physics_queries.cpp.

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::PoseOf;

namespace {

SystemRegistrar<PhysicsSystem> g_registrar{SystemRank::Physics};
uint32_t g_epochs = 0;

// Only bodies are simulated: trigger candidate pairs get our exact overlap
// test after the step instead of Bullet's narrowphase, and a pair whose
// layers do not collide (or that has no dynamic side) has no contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The user index says what type the user pointer has, so it must be tested before the cast: a
    // body takes its layer from its game object, a collider from its own accessor.
    auto layerOf = [](const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kRoleBody)
            return static_cast<Rigidbody*>(o->getUserPointer())->gameObject()->layer();
        return static_cast<Collider*>(o->getUserPointer())->layer();
    };
    auto dynamic = [](const btCollisionObject* o) {
        return o->getUserIndex() == detail::kRoleBody && !o->isStaticOrKinematicObject();
    };
    // Two kinematic bodies fail the second condition and two plain colliders the first; the layer
    // lookup runs only for pairs that pass both.
    const bool simulate = (a->getUserIndex() == detail::kRoleBody || b->getUserIndex() == detail::kRoleBody) &&
                          (dynamic(a) || dynamic(b)) && PhysicsSystem::Get().LayersCollide(layerOf(a), layerOf(b));
    if (!simulate) {
        // The pair may have simulated earlier, for example before its layers were set to ignore
        // each other. Its algorithm still holds the old contacts, so it is destroyed here. The
        // memory belongs to the dispatcher, hence the explicit destructor call followed by
        // freeCollisionAlgorithm instead of delete.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() { return SystemRegistrar<PhysicsSystem>::Instance(); }

PhysicsSystem::PhysicsSystem() {
    // Each object is handed raw pointers to the ones made before it. The members are declared in
    // this same order, so destruction runs backwards and the world goes before the parts it uses.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Colliders that do not simulate get their boxes from us when they move.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    // One 32-bit row per layer with every bit set: all pairs collide.
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
}

// Defined here because the header only forward-declares PoseWatch, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnReset() {
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    triggerPairs_.clear();
    touchPairs_.clear();
}

// A scene says which layer pairs ignore each other and its gravity:
//   "physics": {"ignoreLayerCollisions": [[8, 15]], "gravity": [0, -9.81, 0]}
// Every scene starts from all pairs colliding.
void PhysicsSystem::OnSceneBuilt(Scene& scene) {
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    const nlohmann::json* section = scene.Section("physics");
    if (!section) return;
    const std::string where = scene.path().empty() ? scene.name() : scene.path();
    if (!section->is_object()) {
        Log::Warning(where + ": the physics section is not an object");
        return;
    }
    if (auto it = section->find("ignoreLayerCollisions"); it != section->end()) {
        // A bad entry is skipped without dropping the rest: [[8, 15], [3, 40]] still separates
        // layers 8 and 15, then gives a single warning for the whole list.
        bool ok = it->is_array();
        if (ok) {
            for (const auto& pair : *it) {
                // The type tests come first, so the range comparisons and get<int>() only see
                // integers; 8.0 is refused as a float.
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                    !pair[1].is_number_integer() || pair[0] < 0 || pair[0] > 31 || pair[1] < 0 || pair[1] > 31) {
                    ok = false;
                    continue;
                }
                SetLayersCollide(pair[0].get<int>(), pair[1].get<int>(), false);
            }
        }
        if (!ok) Log::Warning(where + ": ignoreLayerCollisions takes pairs of layers in 0..31");
    }
    if (auto it = section->find("gravity"); it != section->end()) {
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
            SetGravity(Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()));
        else Log::Warning(where + ": gravity is not [x, y, z]");
    }
}

// Keeps the matrix symmetric, since LayersCollide reads only one row. Turning off 8 and 15 clears
// bit 15 of row 8 and bit 8 of row 15. The range check has to come first: shifting a 32-bit value
// by 32 or more is undefined.
void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    KV_FAIL_IF(a < 0 || a > 31 || b < 0 || b > 31, , "layers {} and {} must lie in 0..31", a, b);
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet stores gravity in each body as well, and the world's setGravity passes over sleeping
    // ones, so the settings of every registered body are applied again.
    for (Rigidbody* rb : bodies_) ApplyBodySettings(*rb->state_);
}

// --- registration ----------------------------------------------------------------

void PhysicsSystem::Register(Collider* c) {
    if (c->state_) return;
    auto s = std::make_unique<ColliderState>();
    s->owner = c;
    // A fresh number for each registration: a collider that leaves and joins again can be told
    // from its earlier stay, even though the pointer is the same.
    s->epoch = ++g_epochs;
    s->slot = colliders_.size();
    s->object.setUserPointer(c);
    s->object.setUserIndex(detail::kRoleCollider);
    colliders_.push_back(c);
    c->state_ = std::move(s);
    // Nothing enters the world yet. The new state starts with its shape and attachment dirty, and
    // the next Sync builds and places it.
    structureDirty_ = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->state_) return;
    ColliderState& s = *c->state_;
    RemoveFromWorld(s);
    // The body's compound points at this collider's shape: rebuild it now.
    if (Rigidbody* rb = s.body) {
        // The link is cut before the rebuild because c is still listed in colliders_ at this
        // point. A trigger or controller has childIndex -1, so the compound holds nothing of it
        // and needs no rebuild.
        s.body = nullptr;
        if (s.childIndex >= 0) RebuildCompound(*rb->state_);
    }
    // The last collider fills the hole, so removal takes constant time: with four entries,
    // removing slot 1 moves slot 3 there. If c is itself the last, it is written onto itself,
    // which is why its state is freed only afterwards.
    Collider* last = colliders_.back();
    colliders_[s.slot] = last;
    last->state_->slot = s.slot;
    colliders_.pop_back();
    c->state_.reset();
}

void PhysicsSystem::ShapeChanged(Collider* c) {
    if (!c->state_) return;
    // Only marks the shape, so several changes between two Syncs cost one rebuild.
    c->state_->shapeDirty = true;
    structureDirty_ = true;
}

void PhysicsSystem::TriggerChanged(Collider* c) {
    if (!c->state_) return;
    c->state_->attachDirty = true;
    // A solid collider is a child of the compound and a trigger is not, so a switch either way
    // changes what the body is made of.
    if (Rigidbody* rb = c->state_->body) rb->state_->compoundDirty = true;
    structureDirty_ = true;
}

void PhysicsSystem::Register(Rigidbody* rb) {
    if (rb->state_) return;
    auto b = std::make_unique<BodyState>();
    b->owner = rb;
    b->slot = bodies_.size();
    // The body starts with an empty shape and no inertia; its compound is filled at the next Sync.
    // There is no motion state, so poses are copied by hand in both directions.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, &b->empty, btVector3(0, 0, 0));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(rb);
    b->body->setUserIndex(detail::kRoleBody);
    const btTransform pose = PoseOf(rb->transform());
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->written = pose;
    b->poseVersion = rb->transform()->poseVersion();
    bodies_.push_back(rb);
    // The state moves into the component before the calls below; the Bullet body and its empty
    // shape stay at the same address, so pointers to them remain valid.
    rb->state_ = std::move(b);
    UpdateMass(*rb->state_);
    ApplyBodySettings(*rb->state_);
    AddBodyToWorld(*rb->state_);
    // Colliders below may now belong to this body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->state_) c->state_->attachDirty = true;
    structureDirty_ = true;
    jointsDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    if (!rb->state_) return;
    BodyState& b = *rb->state_;
    // Constraints refer to the Bullet body, so they go before it does.
    DropJointsOf(rb);
    RemoveBodyFromWorld(b);
    // No collider may keep a pointer to the leaving body. Marking each one makes the next Sync
    // look for another carrier, or find that it has none.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        if (s.body != rb) continue;
        s.body = nullptr;
        s.childIndex = -1;
        s.attachDirty = true;
    }
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    Rigidbody* last = bodies_.back();
    bodies_[b.slot] = last;
    last->state_->slot = b.slot;
    bodies_.pop_back();
    rb->state_.reset();
    structureDirty_ = true;
}

void PhysicsSystem::BodySettingsChanged(Rigidbody* rb) {
    if (!rb->state_) return;
    BodyState& b = *rb->state_;
    btRigidBody* body = b.body.get();
    // Bullet's own flag still shows the old kind, while the component already holds the new one; a
    // difference means the kind is changing.
    const bool wasKinematic = body->isKinematicObject();
    if (wasKinematic != rb->isKinematic_) {
        // Bullet wants the body out of the world while its kind changes. A body
        // that starts simulating starts from its transform, at rest.
        const bool inWorld = b.inWorld;
        if (inWorld) RemoveBodyFromWorld(b);
        const btTransform pose = PoseOf(rb->transform());
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        b.written = pose;
        b.poseVersion = rb->transform()->poseVersion();
        ApplyBodySettings(b);
        if (inWorld) AddBodyToWorld(b);
    } else {
        ApplyBodySettings(b);
    }
}

void PhysicsSystem::Register(Joint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    joints_.push_back(j);
    jointsDirty_ = true;
    structureDirty_ = true;
}

void PhysicsSystem::Unregister(Joint* j) {
    if (!j->registered_) return;
    j->registered_ = false;
    // Null while the joint waits for BuildJoints. Once built, the world holds a raw pointer to the
    // constraint, so it is removed there before being freed.
    if (j->constraint_) {
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
    }
    std::erase(joints_, j);
}

btRigidBody* PhysicsSystem::BodyOf(const Rigidbody* rb) const { return rb->state_ ? rb->state_->body.get() : nullptr; }

// Answers as of the last structure sync; null means either not registered or carried by no body.
Rigidbody* PhysicsSystem::AttachedBody(const Collider* c) const { return c->state_ ? c->state_->body : nullptr; }

// --- sync ------------------------------------------------------------------------

void PhysicsSystem::Sync() {
    if (!poseWatch_) poseWatch_ = std::make_unique<PoseWatch>();
    // Asked before the early return, since the call also records the clock value it saw.
    const bool moved = poseWatch_->MaybeChanged();
    if (!structureDirty_ && !moved && !jointsDirty_) return;
    // SyncPoses can discover that a collider was re-parented and raise structureDirty_ again,
    // which takes another pass. The limit bounds the work; a flag still set after the third pass
    // is handled by the next Sync.
    for (int pass = 0; pass < 3; ++pass) {
        if (structureDirty_) SyncStructure();
        SyncPoses();
        if (!structureDirty_) break;
    }
    if (jointsDirty_) BuildJoints();
    poseWatch_->Rebase();
}

void PhysicsSystem::ControllerMoved(CharacterController* c) {
    if (!c->state_) return;
    UpdateColliderPose(*c->state_);
    // The controller's own move advanced the pose clock, and without this the next Sync would walk
    // every object. It also hides any other move made since the last Sync until the clock advances
    // again, so call this only when the rest is up to date.
    if (poseWatch_) poseWatch_->Rebase();
}

void PhysicsSystem::SyncStructure() {
    structureDirty_ = false;
    // Which body carries each collider.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        if (!s.attachDirty) continue;
        s.attachDirty = false;
        Rigidbody* body = FindBody(c);
        if (body == s.body) continue;
        // Both sides change: the old carrier loses a child and the new one gains it.
        if (s.body) s.body->state_->compoundDirty = true;
        if (body) body->state_->compoundDirty = true;
        s.body = body;
    }
    // A compound must let go of shapes before they are rebuilt.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        if (!s.body) continue;
        // Compares what the collider should be with what it is: a solid one just turned into a
        // trigger wants no child but still has childIndex 2, say, so its compound is marked.
        const bool wantsChild = !s.owner->isTrigger() && !s.desc.controller;
        if (s.shapeDirty || !s.shape || wantsChild != (s.childIndex >= 0)) s.body->state_->compoundDirty = true;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        if (!b.compoundDirty) continue;
        // The body stays out, and its flag stays set, until the last loop has new shapes to build
        // from. Children are removed from the end because Bullet fills a hole with the last child.
        RemoveBodyFromWorld(b);
        while (b.compound.getNumChildShapes() > 0)
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        for (Collider* c : b.children)
            if (c->state_) c->state_->childIndex = -1;
        b.children.clear();
        b.body->setCollisionShape(&b.empty);
    }
    // Shapes, poses and broadphase groups.
    int placed = 0;
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        const bool rebuild = s.shapeDirty || !s.shape;
        if (rebuild) {
            RemoveFromWorld(s);
            BuildShape(s);
            UpdateColliderPose(s);
        }
        // Bullet fixes the group when an object is added, so a change, such as a static collider
        // (1) becoming a carried one (4), means placing it again even if its shape is intact.
        if (rebuild || !s.inWorld || s.group != GroupOf(s)) {
            PlaceInWorld(s);
            ++placed;
        }
    }
    // Many new colliders at once (a level, a wave of enemies): rebuild the
    // broadphase trees, which grow lopsided when filled one by one.
    if (placed >= 32) broadphase_->optimize();
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        if (b.compoundDirty) RebuildCompound(b);
    }
}

void PhysicsSystem::SyncPoses() {
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        const Transform* t = rb->transform();
        const uint64_t v = t->poseVersion();
        if (v == b.poseVersion) continue;
        // Kinematic bodies follow their transforms; a dynamic body whose
        // transform was set by code is teleported there, keeping its velocity.
        const btTransform pose = PoseOf(t);
        btRigidBody* body = b.body.get();
        body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, from which Bullet works out the
        // velocity it pushes others with. A dynamic one has both poses set, so the jump does not
        // count as motion, and is woken, or it could hang asleep in mid-air.
        if (!rb->isKinematic_) {
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        if (b.inWorld) world_->updateSingleAabb(body);
        b.written = pose;
        b.poseVersion = v;
    }
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        const Transform* t = c->transform();
        if (t->poseVersion() == s.poseVersion) continue;
        // Bodies asleep on a static collider that code moves (away, or into
        // them) would stay as they are: wake those at both places.
        const bool wakes = s.inWorld && s.group == detail::kGroupStatic;
        if (wakes) WakeBodiesAround(s.object);
        UpdateColliderPose(s);
        if (wakes) WakeBodiesAround(s.object);
        Rigidbody* rb = s.body;
        // Controllers are never compound children, and a collider on its body's own object moves
        // with it, so neither needs the lookup.
        if (!s.desc.controller && (!rb || rb->gameObject() != c->gameObject())) {
            // A collider on another object than its body may have been re-parented.
            if (FindBody(c) != rb) {
                s.attachDirty = true;
                structureDirty_ = true;
            } else if (rb && s.childIndex >= 0) {
                BodyState& b = *rb->state_;
                // The child's place is relative to the body: with no rotation, a body at x = 5 and
                // a collider at x = 7 give an offset of 2. The last argument refreshes the
                // compound's local box, which the world box below is computed from.
                b.compound.updateChildTransform(s.childIndex, PoseOf(rb->transform()).inverse() * s.pose, true);
                if (b.inWorld) world_->updateSingleAabb(b.body.get());
            }
        }
    }
}

}  // namespace engine
