#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joints.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::ShapeKind;
using detail::WorldShape;
using geom::V3;

namespace {

SystemRegistrar<PhysicsSystem> g_registrar{SystemRank::Physics};
uint32_t g_epochs = 0;

// Contacts closer than this count as touching (Bullet keeps points a little
// apart in its manifolds too).
constexpr float kTouchDistance = 1e-3f;

int MaskOf(int group) {
    using namespace detail;
    switch (group) {
        case kGroupStatic: return kGroupBody | kGroupTriggerMoving;
        case kGroupBody: return kGroupBody | kGroupStatic | kGroupController;
        case kGroupCarried: return kGroupTriggerStatic | kGroupTriggerMoving;
        case kGroupTriggerStatic: return kGroupCarried | kGroupTriggerMoving | kGroupController;
        case kGroupTriggerMoving:
            return kGroupStatic | kGroupCarried | kGroupTriggerStatic | kGroupTriggerMoving | kGroupController;
        case kGroupController: return kGroupBody | kGroupTriggerStatic | kGroupTriggerMoving;
        default: return 0;
    }
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

// Only bodies are simulated: trigger candidate pairs get our exact overlap
// test after the step instead of Bullet's narrowphase, and a pair whose
// layers do not collide (or that has no dynamic side) has no contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto layerOf = [](const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kRoleBody) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject()->layer();
        return static_cast<Collider*>(o->getUserPointer())->layer();
    };
    auto dynamic = [](const btCollisionObject* o) {
        return o->getUserIndex() == detail::kRoleBody && !o->isStaticOrKinematicObject();
    };
    const bool simulate = (a->getUserIndex() == detail::kRoleBody || b->getUserIndex() == detail::kRoleBody) &&
                          (dynamic(a) || dynamic(b)) &&
                          PhysicsSystem::Get().LayersCollide(layerOf(a), layerOf(b));
    if (!simulate) {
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

PhysicsSystem& PhysicsSystem::Get() { return SystemRegistrar<PhysicsSystem>::Instance(); }

PhysicsSystem::PhysicsSystem() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // Colliders that do not simulate get their boxes from us when they move.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
}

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
        bool ok = it->is_array();
        if (ok) {
            for (const auto& pair : *it) {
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
        else
            Log::Warning(where + ": gravity is not [x, y, z]");
    }
}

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
    for (Rigidbody* rb : bodies_) ApplyBodySettings(*rb->state_);
}

// --- registration ----------------------------------------------------------------

void PhysicsSystem::Register(Collider* c) {
    if (c->state_) return;
    auto s = std::make_unique<ColliderState>();
    s->owner = c;
    s->epoch = ++g_epochs;
    s->slot = colliders_.size();
    s->object.setUserPointer(c);
    s->object.setUserIndex(detail::kRoleCollider);
    colliders_.push_back(c);
    c->state_ = std::move(s);
    structureDirty_ = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->state_) return;
    ColliderState& s = *c->state_;
    RemoveFromWorld(s);
    // The body's compound points at this collider's shape: rebuild it now.
    if (Rigidbody* rb = s.body) {
        s.body = nullptr;
        if (s.childIndex >= 0) RebuildCompound(*rb->state_);
    }
    Collider* last = colliders_.back();
    colliders_[s.slot] = last;
    last->state_->slot = s.slot;
    colliders_.pop_back();
    c->state_.reset();
}

void PhysicsSystem::ShapeChanged(Collider* c) {
    if (!c->state_) return;
    c->state_->shapeDirty = true;
    structureDirty_ = true;
}

void PhysicsSystem::TriggerChanged(Collider* c) {
    if (!c->state_) return;
    c->state_->attachDirty = true;
    if (Rigidbody* rb = c->state_->body) rb->state_->compoundDirty = true;
    structureDirty_ = true;
}

void PhysicsSystem::Register(Rigidbody* rb) {
    if (rb->state_) return;
    auto b = std::make_unique<BodyState>();
    b->owner = rb;
    b->slot = bodies_.size();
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
    DropJointsOf(rb);
    RemoveBodyFromWorld(b);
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
    if (j->constraint_) {
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
    }
    std::erase(joints_, j);
}

btRigidBody* PhysicsSystem::BodyOf(const Rigidbody* rb) const { return rb->state_ ? rb->state_->body.get() : nullptr; }

Rigidbody* PhysicsSystem::AttachedBody(const Collider* c) const { return c->state_ ? c->state_->body : nullptr; }

// --- world placement -------------------------------------------------------------

int PhysicsSystem::GroupOf(const ColliderState& s) const {
    using namespace detail;
    if (s.desc.controller) return kGroupController;
    if (s.owner->isTrigger()) return s.body ? kGroupTriggerMoving : kGroupTriggerStatic;
    return s.body ? kGroupCarried : kGroupStatic;
}

void PhysicsSystem::PlaceInWorld(ColliderState& s) {
    using namespace detail;
    if (s.inWorld) RemoveFromWorld(s);
    const int group = GroupOf(s);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (group == kGroupStatic) flags = btCollisionObject::CF_STATIC_OBJECT;
    else if (group == kGroupController) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (group == kGroupTriggerStatic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object.setCollisionFlags(flags);
    // A controller wakes the bodies it walks into; the rest never need Bullet's attention.
    s.object.forceActivationState(group == kGroupController ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.object.setWorldTransform(s.pose);
    world_->addCollisionObject(&s.object, group, MaskOf(group));
    world_->updateSingleAabb(&s.object);
    s.group = group;
    s.inWorld = true;
}

void PhysicsSystem::RemoveFromWorld(ColliderState& s) {
    if (!s.inWorld) return;
    if (s.group == detail::kGroupStatic || s.group == detail::kGroupController) WakeBodiesAround(s.object);
    world_->removeCollisionObject(&s.object);
    s.inWorld = false;
}

void PhysicsSystem::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    const int mask = b.children.empty() ? 0 : MaskOf(detail::kGroupBody);
    world_->addRigidBody(b.body.get(), detail::kGroupBody, mask);
    b.inWorld = true;
}

void PhysicsSystem::RemoveBodyFromWorld(BodyState& b) {
    if (!b.inWorld) return;
    WakeBodiesAround(*b.body);
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Bullet leaves sleeping bodies where they are when what they rest on leaves
// the world: wake every body near it so that it falls.
void PhysicsSystem::WakeBodiesAround(const btCollisionObject& gone) {
    const btBroadphaseProxy* proxy = gone.getBroadphaseHandle();
    if (!proxy) return;
    struct Callback final : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (o != self && o->getUserIndex() == detail::kRoleBody && !o->isStaticOrKinematicObject())
                o->activate(true);
            return true;
        }
    } cb;
    cb.self = &gone;
    const btVector3 margin(kTouchDistance, kTouchDistance, kTouchDistance);
    broadphase_->aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, cb);
}

void PhysicsSystem::UpdateMass(BodyState& b) {
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(b.owner->mass_, 1e-7f);
    if (b.children.size() == 1) {
        b.compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else if (!b.children.empty()) {
        b.compound.calculateLocalInertia(mass, inertia);
    }
    b.body->setMassProps(mass, inertia);
    b.massDirty = false;
}

void PhysicsSystem::ApplyBodySettings(BodyState& b) {
    Rigidbody* rb = b.owner;
    btRigidBody* body = b.body.get();
    int flags = body->getCollisionFlags();
    if (rb->isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setMassProps(0, btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        UpdateMass(b);
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->setCollisionFlags(flags);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb->useGravity_ && !rb->isKinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Drag is a rate per second; Bullet wants the share lost per second.
    auto damping = [](float drag) { return drag > 0 ? static_cast<btScalar>(1.0 - std::exp(-drag)) : btScalar(0); };
    body->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
    body->setAngularFactor(rb->freezeRotation_ ? 0.0f : 1.0f);
    body->updateInertiaTensor();
    // Thrown grenades are small and fast: sweep them so they do not tunnel through walls.
    if (!b.children.empty()) {
        btVector3 mn, mx;
        b.compound.getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = (mx - mn) * 0.5f;
        const btScalar smallest = std::max(btScalar(1e-3), std::min({ext.x(), ext.y(), ext.z()}));
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.9f);
    }
}

void PhysicsSystem::RebuildCompound(BodyState& b) {
    RemoveBodyFromWorld(b);
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    for (Collider* c : b.children)
        if (c->state_) c->state_->childIndex = -1;
    b.children.clear();
    for (Collider* c : colliders_) {
        const ColliderState& s = *c->state_;
        if (s.body == b.owner && !c->isTrigger() && s.shape && !s.desc.controller) b.children.push_back(c);
    }
    std::sort(b.children.begin(), b.children.end(),
              [](const Collider* x, const Collider* y) { return x->creationIndex() < y->creationIndex(); });
    const btTransform bodyInverse = PoseOf(b.owner->transform()).inverse();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& s = *b.children[i]->state_;
        // Placed from where the collider is now, not where it was last synced.
        if (b.children[i]->transform()->poseVersion() != s.poseVersion) UpdateColliderPose(s);
        s.childIndex = static_cast<int>(i);
        b.compound.addChildShape(bodyInverse * s.pose, s.shape.get());
    }
    b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound);
    b.compoundDirty = false;
    ApplyBodySettings(b);
    AddBodyToWorld(b);
}

// --- shapes and poses ------------------------------------------------------------

void PhysicsSystem::BuildShape(ColliderState& s) {
    Collider* c = s.owner;
    s.desc = detail::ShapeDesc{};
    c->DescribeShape(s.desc);
    const Vector3 scale = glm::abs(c->transform()->lossyScale());
    s.builtScale = c->transform()->lossyScale();
    s.shape.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    switch (s.desc.kind) {
        case ShapeKind::Box: {
            const Vector3 half = glm::max(glm::abs(s.desc.size * scale) * 0.5f, Vector3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(s.desc.radius * maxScale, 1e-4f));
            break;
        case ShapeKind::Capsule: {
            const int axis = std::clamp(s.desc.direction, 0, 2);
            const float along = scale[axis];
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(s.desc.radius * across, 1e-4f);
            const float length = std::max(0.0f, s.desc.height * along - 2.0f * r);
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, length);
            else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            else s.shape = std::make_unique<btCapsuleShape>(r, length);
            break;
        }
        case ShapeKind::Mesh: {
            const auto& verts = *s.desc.vertices;
            const auto& tris = *s.desc.triangles;
            if (tris.size() % 3 != 0)
                Log::Error(fmt::format("MeshCollider of {}: {} triangle indices is not a whole number of triangles",
                                       c->gameObject()->name(), tris.size()));
            for (const Vector3& v : verts) {
                const Vector3 p = v * c->transform()->lossyScale();
                s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
            }
            const int n = static_cast<int>(verts.size());
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                const int a = tris[i], b = tris[i + 1], d = tris[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) {
                    Log::Error(fmt::format("MeshCollider of {}: triangle {} refers to a vertex outside 0..{}",
                                           c->gameObject()->name(), i / 3, n - 1));
                    continue;
                }
                s.meshIndices.insert(s.meshIndices.end(), {a, b, d});
            }
            if (s.meshIndices.empty()) {
                s.shape = std::make_unique<btEmptyShape>();
                break;
            }
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)), n,
                s.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            break;
        }
    }
    s.object.setCollisionShape(s.shape.get());
    s.shapeDirty = false;
}

WorldShape PhysicsSystem::ComputeWorldShape(const Collider* c, const detail::ShapeDesc& desc,
                                            btBvhTriangleMeshShape* mesh) {
    const Transform* t = c->transform();
    const V3 pos(t->position());
    const glm::dquat rot(t->rotation());
    const V3 scale = glm::abs(V3(t->lossyScale()));
    const glm::dmat3 basis = glm::mat3_cast(rot);
    WorldShape ws;
    ws.kind = desc.kind;
    ws.basis = basis;
    ws.center = pos + basis * (V3(desc.center) * scale);
    const double maxScale = std::max({scale.x, scale.y, scale.z});
    switch (desc.kind) {
        case ShapeKind::Box: {
            ws.half = glm::abs(V3(desc.size) * scale) * 0.5;
            const V3 ext = glm::abs(basis[0]) * ws.half.x + glm::abs(basis[1]) * ws.half.y + glm::abs(basis[2]) * ws.half.z;
            ws.aabbMin = ws.center - ext;
            ws.aabbMax = ws.center + ext;
            break;
        }
        case ShapeKind::Sphere:
            ws.radius = desc.radius * maxScale;
            ws.p1 = ws.p2 = ws.center;
            ws.aabbMin = ws.center - V3(ws.radius);
            ws.aabbMax = ws.center + V3(ws.radius);
            break;
        case ShapeKind::Capsule: {
            const int axis = std::clamp(desc.direction, 0, 2);
            const double along = scale[axis];
            const double across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            ws.radius = desc.radius * across;
            const double half = std::max(0.0, desc.height * along * 0.5 - ws.radius);
            // A controller stands upright whatever its object's rotation.
            const V3 axisDir = desc.controller ? V3(0.0, 1.0, 0.0) : basis[axis];
            ws.p1 = ws.center - axisDir * half;
            ws.p2 = ws.center + axisDir * half;
            ws.aabbMin = glm::min(ws.p1, ws.p2) - V3(ws.radius);
            ws.aabbMax = glm::max(ws.p1, ws.p2) + V3(ws.radius);
            break;
        }
        case ShapeKind::Mesh: {
            ws.center = pos;
            ws.mesh = mesh;
            if (mesh) {
                btVector3 mn, mx;
                mesh->getAabb(btTransform(ToBt(t->rotation()), ToBt(t->position())), mn, mx);
                ws.aabbMin = FromBtD(mn);
                ws.aabbMax = FromBtD(mx);
            } else {
                ws.aabbMin = ws.aabbMax = pos;
            }
            break;
        }
    }
    return ws;
}

void PhysicsSystem::UpdateColliderPose(ColliderState& s) {
    Collider* c = s.owner;
    const Transform* t = c->transform();
    if (t->lossyScale() != s.builtScale) {
        s.shapeDirty = true;
        structureDirty_ = true;
    }
    auto* mesh = s.desc.kind == ShapeKind::Mesh ? dynamic_cast<btBvhTriangleMeshShape*>(s.shape.get()) : nullptr;
    s.world = ComputeWorldShape(c, s.desc, mesh);
    const btQuaternion rotation = s.desc.controller ? btQuaternion::getIdentity() : ToBt(t->rotation());
    s.pose = btTransform(rotation, s.desc.kind == ShapeKind::Mesh ? ToBt(t->position()) : ToBt(s.world.center));
    s.object.setWorldTransform(s.pose);
    if (s.inWorld) world_->updateSingleAabb(&s.object);
    s.poseVersion = t->poseVersion();
}

Rigidbody* PhysicsSystem::FindBody(const Collider* c) const {
    if (dynamic_cast<const CharacterController*>(c)) return nullptr;
    for (const GameObject* go = c->gameObject(); go;) {
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->state_) return rb;
        const Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// --- sync ------------------------------------------------------------------------

void PhysicsSystem::Sync() {
    if (!poseWatch_) poseWatch_ = std::make_unique<PoseWatch>();
    const bool moved = poseWatch_->MaybeChanged();
    if (!structureDirty_ && !moved && !jointsDirty_) return;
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
        if (s.body) s.body->state_->compoundDirty = true;
        if (body) body->state_->compoundDirty = true;
        s.body = body;
    }
    // A compound must let go of shapes before they are rebuilt.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        if (!s.body) continue;
        const bool wantsChild = !s.owner->isTrigger() && !s.desc.controller;
        if (s.shapeDirty || !s.shape || wantsChild != (s.childIndex >= 0)) s.body->state_->compoundDirty = true;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        if (!b.compoundDirty) continue;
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
        UpdateColliderPose(s);
        Rigidbody* rb = s.body;
        if (!s.desc.controller && (!rb || rb->gameObject() != c->gameObject())) {
            // A collider on another object than its body may have been re-parented.
            if (FindBody(c) != rb) {
                s.attachDirty = true;
                structureDirty_ = true;
            } else if (rb && s.childIndex >= 0) {
                BodyState& b = *rb->state_;
                b.compound.updateChildTransform(s.childIndex, PoseOf(rb->transform()).inverse() * s.pose, true);
                if (b.inWorld) world_->updateSingleAabb(b.body.get());
            }
        }
    }
}

// --- joints ----------------------------------------------------------------------

void PhysicsSystem::BuildJoints() {
    jointsDirty_ = false;
    for (Joint* j : joints_) {
        if (j->constraint_) continue;
        Rigidbody* a = j->GetComponent<Rigidbody>();
        if (!a || !a->state_) {
            if (!a) Log::WarningOnce(fmt::format("{} of {} needs a Rigidbody on its object", j->GetType().name(),
                                                 j->gameObject()->name()));
            continue;
        }
        Rigidbody* b = j->connectedBody.get();
        if (b == a) {
            Log::WarningOnce(fmt::format("{} of {} is connected to its own body", j->GetType().name(),
                                         j->gameObject()->name()));
            continue;
        }
        if (b && !b->state_) continue;  // made once the other body takes part
        if (!b && j->connected_) continue;  // its body is gone: not pinned to the world instead
        const Transform* ta = a->transform();
        const Vector3 axisX = Normalized(j->axis);
        Vector3 x = glm::dot(axisX, axisX) > 0 ? axisX : Vector3(1, 0, 0);
        Vector3 yHint(0, 1, 0);
        if (auto* cj = dynamic_cast<CharacterJoint*>(j)) yHint = cj->swingAxis;
        Vector3 y = yHint - x * glm::dot(yHint, x);
        if (glm::dot(y, y) < 1e-8f) {
            y = std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
            y = glm::normalize(y - x * glm::dot(y, x));
        } else {
            y = glm::normalize(y);
        }
        const Vector3 z = glm::cross(x, y);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frameA(basis, ToBt(j->anchor * ta->lossyScale()));
        const btTransform world = PoseOf(ta) * frameA;
        btRigidBody* bodyB = b ? b->state_->body.get() : nullptr;
        const btTransform frameB = bodyB ? PoseOf(b->transform()).inverse() * world : world;
        auto constraint = j->Build(*a->state_->body, bodyB, frameA, frameB);
        if (!constraint) continue;
        world_->addConstraint(constraint.get(), true);
        j->constraint_ = std::move(constraint);
    }
}

void PhysicsSystem::DropJointsOf(Rigidbody* rb) {
    btRigidBody* body = rb->state_->body.get();
    for (Joint* j : joints_) {
        if (!j->constraint_) continue;
        if (&j->constraint_->getRigidBodyA() != body && &j->constraint_->getRigidBodyB() != body) continue;
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        jointsDirty_ = true;
    }
}

// --- the step --------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(float step) {
    Sync();
    for (Rigidbody* rb : bodies_) rb->state_->velocityBefore = rb->state_->body->getLinearVelocity();
    if (step > 0) world_->stepSimulation(step, 0, step);
    WriteBack();
    SyncPoses();
    if (structureDirty_) Sync();
    if (poseWatch_) poseWatch_->Rebase();
    // Pairs for the colliders that moved with their bodies in this step.
    world_->computeOverlappingPairs();
    std::vector<Event> events;
    CollectTriggers(events);
    CollectCollisions(events);
    Deliver(events);
}

void PhysicsSystem::WriteBack() {
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic_) continue;
        if (rb->state_->body->getWorldTransform() == rb->state_->written) continue;
        moved.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first: a child's world pose is set after its parent has moved it.
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, rb] : moved) {
        const btTransform& pose = rb->state_->body->getWorldTransform();
        rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        rb->state_->written = pose;
    }
    for (const auto& [depth, rb] : moved) rb->state_->poseVersion = rb->transform()->poseVersion();
}

void PhysicsSystem::CollectTriggers(std::vector<Event>& events) {
    std::vector<Pair> current;
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (oa->getUserIndex() != detail::kRoleCollider || ob->getUserIndex() != detail::kRoleCollider) continue;
        auto* ca = static_cast<Collider*>(oa->getUserPointer());
        auto* cb = static_cast<Collider*>(ob->getUserPointer());
        // The groups let only pairs with a trigger and a moving side through.
        if (!ca->isTrigger() && !cb->isTrigger()) continue;
        // Parts of one body do not touch each other.
        if (ca->state_->body && ca->state_->body == cb->state_->body) continue;
        if (!LayersCollide(ca->layer(), cb->layer())) continue;
        if (!Overlaps(*ca->state_, *cb->state_)) continue;
        if (ca->creationIndex() > cb->creationIndex()) std::swap(ca, cb);
        current.push_back({ca->creationIndex(), cb->creationIndex(), ca, cb, ca->state_->epoch, cb->state_->epoch});
    }
    std::sort(current.begin(), current.end());
    auto alive = [](const Pair& p) {
        return p.a && p.b && p.a->state_ && p.b->state_ && p.a->state_->epoch == p.ea && p.b->state_->epoch == p.eb;
    };
    std::size_t i = 0, j = 0;
    while (i < current.size() || j < triggerPairs_.size()) {
        if (j == triggerPairs_.size() || (i < current.size() && current[i] < triggerPairs_[j])) {
            events.push_back({EventKind::TriggerEnter, current[i++], {}, {}});
        } else if (i == current.size() || triggerPairs_[j] < current[i]) {
            // Only colliders that are still there and enabled report leaving.
            if (alive(triggerPairs_[j])) events.push_back({EventKind::TriggerExit, triggerPairs_[j], {}, {}});
            ++j;
        } else {
            const bool same = current[i].SameAs(triggerPairs_[j]);
            events.push_back({same ? EventKind::TriggerStay : EventKind::TriggerEnter, current[i], {}, {}});
            ++i;
            ++j;
        }
    }
    triggerPairs_ = std::move(current);
}

void PhysicsSystem::CollectCollisions(std::vector<Event>& events) {
    struct Touch {
        Pair pair;
        bool touching = false;
        std::vector<ContactPoint> contacts;
    };
    auto colliderOf = [](const btCollisionObject* o, int index) -> Collider* {
        if (o->getUserIndex() == detail::kRoleCollider) return static_cast<Collider*>(o->getUserPointer());
        const BodyState* b = static_cast<const Rigidbody*>(o->getUserPointer())->state_.get();
        if (!b || b->children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
        return b->children[static_cast<std::size_t>(index)];
    };
    std::vector<Touch> touches;
    const int count = dispatcher_->getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // a is the collider created first; normals point from b towards a.
            const bool flip = c0->creationIndex() > c1->creationIndex();
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            Touch t;
            t.pair = {a->creationIndex(), b->creationIndex(), a, b, a->state_->epoch, b->state_->epoch};
            ContactPoint cp;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            cp.normal = FromBt(n);
            cp.point = FromBt(flip ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            t.touching = pt.getDistance() <= kTouchDistance;
            t.contacts.push_back(std::move(cp));
            touches.push_back(std::move(t));
        }
    }
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
    std::vector<Pair> current;
    std::size_t prev = 0;
    for (std::size_t i = 0; i < touches.size();) {
        std::size_t k = i;
        Touch merged = std::move(touches[i]);
        for (++k; k < touches.size() && touches[k].pair.SameAs(merged.pair); ++k) {
            merged.touching = merged.touching || touches[k].touching;
            for (auto& cp : touches[k].contacts) merged.contacts.push_back(std::move(cp));
        }
        i = k;
        while (prev < touchPairs_.size() && touchPairs_[prev] < merged.pair) ++prev;
        const bool wasTouching = prev < touchPairs_.size() && touchPairs_[prev].SameAs(merged.pair);
        // Once touching, a pair stays so while Bullet keeps any point for it.
        if (!merged.touching && !wasTouching) continue;
        current.push_back(merged.pair);
        if (wasTouching) continue;
        Event ev{EventKind::CollisionEnter, merged.pair, std::move(merged.contacts), {}};
        auto velocityOf = [](Collider* c) {
            Rigidbody* rb = c->state_->body;
            return rb ? FromBt(rb->state_->velocityBefore) : Vector3(0.0f);
        };
        ev.relativeVelocity = velocityOf(ev.pair.a.get()) - velocityOf(ev.pair.b.get());
        events.push_back(std::move(ev));
    }
    touchPairs_ = std::move(current);
}

void PhysicsSystem::Deliver(std::vector<Event>& events) {
    auto live = [](const Pair& p) {
        return p.a && p.b && p.a->state_ && p.b->state_ && p.a->state_->epoch == p.ea &&
               p.b->state_->epoch == p.eb && p.a->isActiveAndEnabled() && p.b->isActiveAndEnabled();
    };
    static constexpr const char* kStep[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit", "OnCollisionEnter"};
    std::vector<ReceiverWatch> watches[2];
    // Calls the event on every component of self's object (and of its body's
    // object) but those an earlier one switched off; stops as soon as a handler
    // switched either collider off.
    auto side = [&](const Event& ev, Collider* self, Collider* other, const Collision* collision) {
        if (!live(ev.pair)) return false;
        GameObject* objects[2] = {self->gameObject(), nullptr};
        if (Rigidbody* rb = self->state_->body; rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
        for (int k = 0; k < 2; ++k) {
            watches[k].clear();
            if (objects[k])
                for (const auto& c : objects[k]->components()) watches[k].emplace_back(c.get());
        }
        for (int k = 0; k < 2; ++k) {
            GameObject* go = objects[k];
            if (!go) continue;
            for (std::size_t i = 0; i < go->components().size(); ++i) {
                if (!live(ev.pair)) return false;
                Component* comp = go->components()[i].get();
                if (i < watches[k].size() && watches[k][i].SwitchedOff()) continue;
                Guarded(comp, Where{kStep[static_cast<int>(ev.kind)]}, [&] {
                    switch (ev.kind) {
                        case EventKind::TriggerEnter: comp->OnTriggerEnter(other); break;
                        case EventKind::TriggerStay: comp->OnTriggerStay(other); break;
                        case EventKind::TriggerExit: comp->OnTriggerExit(other); break;
                        case EventKind::CollisionEnter: comp->OnCollisionEnter(*collision); break;
                    }
                });
            }
        }
        return true;
    };
    auto describe = [](Collider* other, const Vector3& relativeVelocity) {
        Collision c;
        c.collider = other;
        c.rigidbody = other->state_->body;
        c.gameObject = other->gameObject();
        c.transform = other->transform();
        c.relativeVelocity = relativeVelocity;
        return c;
    };
    for (Event& ev : events) {
        if (!live(ev.pair)) continue;
        Collider* a = ev.pair.a.get();
        Collider* b = ev.pair.b.get();
        if (ev.kind != EventKind::CollisionEnter) {
            if (side(ev, a, b, nullptr)) side(ev, b, a, nullptr);
            continue;
        }
        Collision forA = describe(b, ev.relativeVelocity);
        forA.contacts = ev.contacts;
        Collision forB = describe(a, -ev.relativeVelocity);
        for (const ContactPoint& cp : ev.contacts) {
            ContactPoint flipped = cp;
            flipped.normal = -cp.normal;
            flipped.thisCollider = cp.otherCollider;
            flipped.otherCollider = cp.thisCollider;
            forB.contacts.push_back(std::move(flipped));
        }
        if (side(ev, a, b, &forA)) side(ev, b, a, &forB);
    }
}

}  // namespace engine
