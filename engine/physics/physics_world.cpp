/*
 * Mirrors scene colliders and rigidbodies in a Bullet world. Each collider has its own collision
 * object, whose group decides what it meets; solid colliders of a body are also gathered into that
 * body's compound, which does the colliding for them. BuildShape comes first, then
 * UpdateColliderPose, which needs the description and shape, then PlaceInWorld or RebuildCompound,
 * which need both shape and pose. Dirty flags carry work from one pass to a later one, and the
 * inWorld flags make repeated removals harmless.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system_parts.h"
#include "engine/scene/game_object.h"

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::kTouchDistance;
using detail::PoseOf;
using detail::ShapeKind;
using detail::WorldShape;
using geom::V3;

namespace {

// Bullet's default filter lets a pair through only if each side's mask holds the other's group, so
// the table must stay symmetric: a change in one row needs its counterpart. Bodies and triggers
// are not paired, because triggers meet the body's carried colliders one by one instead of the
// compound.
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

}  // namespace

// --- world placement -------------------------------------------------------------

int PhysicsSystem::GroupOf(const ColliderState& s) const {
    using namespace detail;
    // Tested first, so a controller stays in its own group whatever its trigger flag or body.
    if (s.desc.controller) return kGroupController;
    if (s.owner->isTrigger()) return s.body ? kGroupTriggerMoving : kGroupTriggerStatic;
    // A solid collider on a body is only carried: it meets triggers, while the body's compound
    // meets the solid world.
    return s.body ? kGroupCarried : kGroupStatic;
}

// Needs a built shape and a current pose, since Bullet computes the bounding box from both when
// the object is added. An object already in the world is taken out first because its group and
// mask are fixed on entry.
void PhysicsSystem::PlaceInWorld(ColliderState& s) {
    using namespace detail;
    if (s.inWorld) RemoveFromWorld(s);
    const int group = GroupOf(s);
    // Starts as an object that reports overlaps but pushes nothing. Only the static and controller
    // groups replace this flag; the trigger and carried groups add to it.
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
    // Must come before the removal, which destroys the broadphase proxy whose box is searched.
    // Only these two groups are solid to bodies, so nothing can have been resting on the others.
    if (s.group == detail::kGroupStatic || s.group == detail::kGroupController) WakeBodiesAround(s.object);
    world_->removeCollisionObject(&s.object);
    s.inWorld = false;
}

void PhysicsSystem::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    // A body without solid colliders still moves, but mask 0 keeps it from meeting anything. The
    // mask is chosen only here, so gaining a first collider or losing the last one requires
    // removing and adding the body again.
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
    // The proxy exists only while the object is in the world; without it there is no box to
    // search.
    const btBroadphaseProxy* proxy = gone.getBroadphaseHandle();
    if (!proxy) return;
    struct Callback final : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            // The world also holds the colliders' own objects, so the user index picks out the
            // bodies. The object being removed, and bodies that are static or kinematic, are left
            // as they are.
            if (o != self && o->getUserIndex() == detail::kRoleBody && !o->isStaticOrKinematicObject())
                o->activate(true);
            return true;
        }
    } cb;
    cb.self = &gone;
    // Resting bodies may be separated by a small gap, so the box is grown on every side. The test
    // compares boxes only and may also wake a body that was merely close.
    const btVector3 margin(kTouchDistance, kTouchDistance, kTouchDistance);
    broadphase_->aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, cb);
}

void PhysicsSystem::UpdateMass(BodyState& b) {
    btVector3 inertia(0, 0, 0);
    // Bullet reads mass 0 as immovable, so a dynamic body is kept just above it.
    const float mass = std::max(b.owner->mass_, 1e-7f);
    if (b.children.size() == 1) {
        // A lone child gives the inertia of its real shape, whereas a compound approximates its
        // own by its bounding box. With no children the inertia stays zero, which Bullet treats as
        // a body that torque cannot turn.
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
    // Read before setMassProps, which raises the static flag for mass 0. Writing this copy back
    // below keeps that change from turning a kinematic body into a static one.
    int flags = body->getCollisionFlags();
    if (rb->isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setMassProps(0, btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        UpdateMass(b);
        // DISABLE_DEACTIVATION is sticky: activate alone cannot leave it, so a body that was
        // kinematic would never sleep again without the forced change.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->setCollisionFlags(flags);
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's, ignoring useGravity_.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Has to follow the mass update, because Bullet turns the acceleration into a force using the
    // current mass.
    body->setGravity(rb->useGravity_ && !rb->isKinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Drag is a rate per second; Bullet wants the share lost per second.
    auto damping = [](float drag) { return drag > 0 ? static_cast<btScalar>(1.0 - std::exp(-drag)) : btScalar(0); };
    // Drag 1 becomes 1 - exp(-1), about 0.632. Bullet scales velocity by (1 - 0.632)^dt, which is
    // exp(-dt), so the slowdown does not depend on the step length.
    body->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
    body->setAngularFactor(rb->freezeRotation_ ? 0.0f : 1.0f);
    // setMassProps changes only the local inertia; this derives the world inertia that torques and
    // contacts use.
    body->updateInertiaTensor();
}

void PhysicsSystem::RebuildCompound(BodyState& b) {
    // The body stays out of the world while its shape changes, and adding it again at the end
    // selects the mask for the new set of children.
    RemoveBodyFromWorld(b);
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    // Colliders that are about to leave must not keep an old index. Every pointer in children is
    // dereferenced here, so a destroyed collider has to be gone from the list beforehand.
    for (Collider* c : b.children)
        if (c->state_) c->state_->childIndex = -1;
    b.children.clear();
    for (Collider* c : colliders_) {
        const ColliderState& s = *c->state_;
        if (s.body == b.owner && !c->isTrigger() && s.shape && !s.desc.controller) b.children.push_back(c);
    }
    // Creation order makes the child indices independent of the order of colliders_.
    std::sort(b.children.begin(), b.children.end(),
              [](const Collider* x, const Collider* y) { return x->creationIndex() < y->creationIndex(); });
    // Child poses are stored relative to the body. With an unrotated body at x = 10, a collider at
    // x = 12 becomes a child at x = 2.
    const btTransform bodyInverse = PoseOf(b.owner->transform()).inverse();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& s = *b.children[i]->state_;
        // Placed from where the collider is now, not where it was last synced.
        if (b.children[i]->transform()->poseVersion() != s.poseVersion) UpdateColliderPose(s);
        s.childIndex = static_cast<int>(i);
        b.compound.addChildShape(bodyInverse * s.pose, s.shape.get());
    }
    // Bullet needs some shape on every body, so an empty one stands in when there are no children.
    b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound);
    b.compoundDirty = false;
    // Runs after the children are in place, because the inertia is computed from them, and before
    // the body enters the world, which reads its flags.
    ApplyBodySettings(b);
    AddBodyToWorld(b);
}

// --- shapes and poses ------------------------------------------------------------

void PhysicsSystem::BuildShape(ColliderState& s) {
    Collider* c = s.owner;
    s.desc = detail::ShapeDesc{};
    c->DescribeShape(s.desc);
    const Vector3 scale = glm::abs(c->transform()->lossyScale());
    // Kept with its sign, so that mirroring the object also counts as a scale change in
    // UpdateColliderPose.
    s.builtScale = c->transform()->lossyScale();
    // Freed from user to used: the shape points into the mesh array, which points into the
    // vectors. A compound holding the old shape has only a raw pointer to it and must be rebuilt
    // afterwards.
    s.shape.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    switch (s.desc.kind) {
        case ShapeKind::Box: {
            const Vector3 half = glm::max(glm::abs(s.desc.size * scale) * 0.5f, Vector3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet counts the margin inside the box, so a thin box needs a smaller one: half
            // extents 0.5, 0.5, 0.05 give min(0.04, 0.01) = 0.01.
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
            // Bullet measures a capsule between the centres of its caps. Height 2 and radius 0.5
            // at scale 1 give length 1; a height below the diameter gives 0, a sphere.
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
            // A trailing partial triangle is dropped: 7 indices yield two triangles.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                const int a = tris[i], b = tris[i + 1], d = tris[i + 2];
                // Bullet does not check indices, so a bad one would make it read outside the
                // vertex array.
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
            // The array refers to the vectors' memory without copying it, so they must not be
            // resized while the shape lives.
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

// Repeats the dimensions of BuildShape in double precision, without its minimum sizes. A change to
// how a kind is scaled has to be made in both places.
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
    // The signed scale: a mirrored object has its colliders on the mirrored side.
    ws.center = pos + basis * (V3(desc.center) * V3(t->lossyScale()));
    const double maxScale = std::max({scale.x, scale.y, scale.z});
    switch (desc.kind) {
        case ShapeKind::Box: {
            ws.half = glm::abs(V3(desc.size) * scale) * 0.5;
            // Projects the rotated half extents onto the world axes. A cube of half size 1 turned
            // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
            const V3 ext =
                glm::abs(basis[0]) * ws.half.x + glm::abs(basis[1]) * ws.half.y + glm::abs(basis[2]) * ws.half.z;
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
            // Distance from the centre to each cap centre, half the length used in BuildShape:
            // height 2 and radius 0.5 give 0.5.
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
            // Mesh vertices are relative to the object's origin with the scale already baked in,
            // so only position and rotation apply.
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
    // The old shape stays in use for now; the flags leave the rebuild to a later pass.
    if (t->lossyScale() != s.builtScale) {
        s.shapeDirty = true;
        structureDirty_ = true;
    }
    // The cast gives null for a mesh collider that ended up with an empty shape, and its bounds
    // then shrink to a point.
    auto* mesh = s.desc.kind == ShapeKind::Mesh ? dynamic_cast<btBvhTriangleMeshShape*>(s.shape.get()) : nullptr;
    s.world = ComputeWorldShape(c, s.desc, mesh);
    const btQuaternion rotation = s.desc.controller ? btQuaternion::getIdentity() : ToBt(t->rotation());
    s.pose = btTransform(rotation, s.desc.kind == ShapeKind::Mesh ? ToBt(t->position()) : ToBt(s.world.center));
    s.object.setWorldTransform(s.pose);
    if (s.inWorld) world_->updateSingleAabb(&s.object);
    // Remembering the version lets callers skip colliders whose transform has not changed.
    s.poseVersion = t->poseVersion();
}

// Returns the nearest registered body, starting at the collider's own object and climbing through
// the parents. A Rigidbody without state_ is passed over, so its colliders can belong to a body
// higher up. Character controllers never belong to one.
Rigidbody* PhysicsSystem::FindBody(const Collider* c) const {
    if (dynamic_cast<const CharacterController*>(c)) return nullptr;
    for (const GameObject* go = c->gameObject(); go;) {
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->state_) return rb;
        const Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}
}  // namespace engine
