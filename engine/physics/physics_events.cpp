/*
 * Runs one fixed physics step: it advances the Bullet world, writes the resulting body poses back
 * to the scene's transforms and turns overlaps and contacts into callbacks on components.
 * Velocities and poses are saved before the simulation, because the sweep of fast bodies and the
 * relative velocity of a collision need them. Trigger pairs and touching pairs are each kept
 * sorted from step to step, and the new list is merged with the old one to tell what began, lasted
 * or ended. Handlers run only after both lists are finished, and a pair whose colliders have
 * changed epoch since it was recorded gets no callback.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/physics/physics_system_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"

namespace engine {

using detail::BodyState;
using detail::kTouchDistance;
using geom::V3;

namespace {

// Counts ancestors, so a root gives 0 and its grandchild 2; WriteBack sorts by this to set parents
// before children.
int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// --- the step --------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(float step) {
    // Bodies and colliders must be synced before the loops below, which use state_ of every entry
    // in bodies_ without a check.
    Sync();
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        // A body stopped by the sweep in the last step has already lost its speed into the
        // surface. The full speed saved then is used instead, so that the collision event found in
        // this step reports the real impact.
        b.velocityBefore = b.swept ? b.sweptVelocity : b.body->getLinearVelocity();
        b.swept = false;
        // StopFastBodies sweeps from this pose, so it has to be taken before the simulation moves
        // the body.
        b.before = b.body->getWorldTransform();
    }
    // With a step of zero nothing is simulated, but poses are still synced and events still
    // collected and delivered.
    if (step > 0) {
        // Zero substeps makes Bullet advance once by exactly this time, without saving up a
        // remainder or interpolating.
        world_->stepSimulation(step, 0, step);
        StopFastBodies();
    }
    WriteBack();
    SyncPoses();
    if (structureDirty_) Sync();
    if (poseWatch_) poseWatch_->Rebase();
    // Pairs for the colliders that moved with their bodies in this step.
    world_->computeOverlappingPairs();
    std::vector<Event> events;
    CollectTriggers(events);
    CollectCollisions(events);
    // Handlers may switch off or destroy colliders. By now both pair lists have been replaced by
    // this step's, so nothing is being compared while they run; trigger events go out before
    // collision events.
    Deliver(events);
}

// Bullet's own continuous collision skips compound shapes, and every body is
// one: a small fast body (a grenade) that moved further in a step than its
// colliders are thick is swept from where it was, and stopped where it first
// touched, its velocity into that surface taken away. The collision event is
// Bullet's contact at the next step.
void PhysicsSystem::StopFastBodies() {
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->state_;
        btRigidBody* body = b.body.get();
        // Only awake bodies that the simulation itself moves can have jumped through something.
        if (rb->isKinematic_ || !b.inWorld || b.children.empty() || !body->isActive()) continue;
        const btTransform& now = body->getWorldTransform();
        const btVector3 moved = now.getOrigin() - b.before.getOrigin();
        // The share of this step's motion that is free, from 0 to 1. Each hit lowers it, and later
        // children are swept only that far: a hit at 0.5 on a path of 2 gives 0.25, so another
        // child with a path of 2 is swept for 0.5.
        double first = 1.0;
        V3 normal(0.0);
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            const detail::WorldShape& ws = b.children[i]->state_->world;
            // Radius of the sphere that stands for the collider in the sweep. A box uses its
            // smallest half extent, so half sizes 0.5, 0.1 and 0.3 give 0.1; meshes are not swept.
            double inner = ws.radius;
            if (ws.kind == detail::ShapeKind::Box) inner = std::min({ws.half.x, ws.half.y, ws.half.z});
            else if (ws.kind == detail::ShapeKind::Mesh) continue;
            // The compound's child i must belong to children[i]. Taking its origin through both
            // poses also counts the way it travelled because the body turned.
            const btVector3 local = b.compound.getChildTransform(static_cast<int>(i)).getOrigin();
            const V3 from = FromBtD(b.before * local), to = FromBtD(now * local);
            const double length = glm::length(to - from);
            // A move no longer than the radius is left to Bullet's ordinary contacts; the second
            // test also keeps the division by length below from dividing by zero.
            if (length <= inner || length <= 1e-9) continue;
            MoveContact hit;
            if (!SweepBody(b.children[i], from, inner, (to - from) / length, length * first, hit)) continue;
            first = hit.t / length;
            normal = hit.normal;
        }
        if (first >= 1.0) continue;
        // Position and rotation are both taken back to the same share of the step: with a move of
        // 4 and first at 0.25, the body ends 1 from where it began.
        btTransform stopped(b.before.getRotation().slerp(now.getRotation(), static_cast<btScalar>(first)),
                            b.before.getOrigin() + moved * static_cast<btScalar>(first));
        body->setWorldTransform(stopped);
        // Bullet keeps a separate pose for interpolation, which would otherwise still be the one
        // past the surface.
        body->setInterpolationWorldTransform(stopped);
        // Bullet's contact at the next step would let it go on through: take
        // the part into the surface away, but report the hit at full speed.
        const btVector3 n = ToBt(normal);
        const btVector3 v = body->getLinearVelocity();
        // Negative when the body moves against the normal. For v (3, -10, 0) and n (0, 1, 0) it is
        // -10: the body keeps (3, 0, 0) and slides on, while sweptVelocity holds the whole (3,
        // -10, 0) for the next step.
        const btScalar into = v.dot(n);
        if (into < 0) {
            b.sweptVelocity = v;
            b.swept = true;
            body->setLinearVelocity(v - n * into);
        }
        // The body was moved by hand, so its broadphase box has to be brought along before pairs
        // are computed.
        world_->updateSingleAabb(body);
    }
}

void PhysicsSystem::WriteBack() {
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic_) continue;
        // A body whose pose is exactly the one last recorded leaves its transform alone, so
        // resting bodies cause no pose changes.
        if (rb->state_->body->getWorldTransform() == rb->state_->written) continue;
        moved.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first: a child's world pose is set after its parent has moved it.
    std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, rb] : moved) {
        const btTransform& pose = rb->state_->body->getWorldTransform();
        rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Bullet's own pose is kept rather than one read back from the transform, so rounding in
        // the conversion cannot look like movement next time.
        rb->state_->written = pose;
    }
    // Read in a second pass, once every pose is set, so that the recorded version is the one each
    // transform ends up with.
    for (const auto& [depth, rb] : moved) rb->state_->poseVersion = rb->transform()->poseVersion();
}

// Builds this step's overlapping trigger pairs and merges them with those of the last step to
// produce enter, stay and exit events.
void PhysicsSystem::CollectTriggers(std::vector<Event>& events) {
    std::vector<Pair> current;
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Bodies have broadphase entries of their own; only pairs of two collider objects matter
        // here.
        if (oa->getUserIndex() != detail::kRoleCollider || ob->getUserIndex() != detail::kRoleCollider) continue;
        auto* ca = static_cast<Collider*>(oa->getUserPointer());
        auto* cb = static_cast<Collider*>(ob->getUserPointer());
        // The groups let only pairs with a trigger and a moving side through.
        if (!ca->isTrigger() && !cb->isTrigger()) continue;
        // Parts of one body do not touch each other.
        if (ca->state_->body && ca->state_->body == cb->state_->body) continue;
        if (!LayersCollide(ca->layer(), cb->layer())) continue;
        // The broadphase compares bounding boxes only, so the shapes themselves are tested before
        // a pair counts.
        if (!Overlaps(*ca->state_, *cb->state_)) continue;
        // The lower creation index comes first, so a pair has one form whichever way Bullet lists
        // it: 7 with 3 is stored as 3 with 7.
        if (ca->creationIndex() > cb->creationIndex()) std::swap(ca, cb);
        current.push_back({ca->creationIndex(), cb->creationIndex(), ca, cb, ca->state_->epoch, cb->state_->epoch});
    }
    // The merge needs both lists in the same order; triggerPairs_ was sorted here when it was the
    // current list.
    std::sort(current.begin(), current.end());
    auto alive = [](const Pair& p) {
        return p.a && p.b && p.a->state_ && p.b->state_ && p.a->state_->epoch == p.ea && p.b->state_->epoch == p.eb;
    };
    std::size_t i = 0, j = 0;
    // Walks both lists at once, taking the smaller pair each time. With old pairs (1,2), (3,4) and
    // new pairs (3,4), (3,5), it gives an exit for (1,2), a stay for (3,4) and an enter for (3,5).
    while (i < current.size() || j < triggerPairs_.size()) {
        if (j == triggerPairs_.size() || (i < current.size() && current[i] < triggerPairs_[j])) {
            events.push_back({EventKind::TriggerEnter, current[i++], {}, {}});
        } else if (i == current.size() || triggerPairs_[j] < current[i]) {
            // Only colliders that are still there and enabled report leaving.
            if (alive(triggerPairs_[j])) events.push_back({EventKind::TriggerExit, triggerPairs_[j], {}, {}});
            ++j;
        } else {
            // Neither pair sorts before the other here. If SameAs still tells them apart, the new
            // one enters afresh and the old one sends no exit.
            const bool same = current[i].SameAs(triggerPairs_[j]);
            events.push_back({same ? EventKind::TriggerStay : EventKind::TriggerEnter, current[i], {}, {}});
            ++i;
            ++j;
        }
    }
    triggerPairs_ = std::move(current);
}

void PhysicsSystem::CollectCollisions(std::vector<Event>& events) {
    // Starts as one entry for each contact point; entries of the same pair are merged after
    // sorting.
    struct Touch {
        Pair pair;
        bool touching = false;
        std::vector<ContactPoint> contacts;
    };
    // Finds the collider behind a contact point. A collider object names its own; any other object
    // is taken for a Rigidbody, whose child is picked by the point's index, or the first child if
    // that index is out of range.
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
            // The point on a's surface, which is Bullet's side B when the pair was flipped.
            cp.point = FromBt(flip ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            // Bullet also keeps points for shapes that are close but still apart, with a positive
            // distance, so having a point is not yet a touch.
            t.touching = pt.getDistance() <= kTouchDistance;
            t.contacts.push_back(std::move(cp));
            touches.push_back(std::move(t));
        }
    }
    // Brings the points of a pair together even if they come from different manifolds, and keeps
    // their order within the pair.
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
        // Both lists are sorted, so prev only moves forward over all the pairs.
        const bool wasTouching = prev < touchPairs_.size() && touchPairs_[prev].SameAs(merged.pair);
        // Once touching, a pair stays so while Bullet keeps any point for it.
        if (!merged.touching && !wasTouching) continue;
        // A lasting pair is recorded again but sends nothing. Once Bullet has dropped all its
        // points it leaves the list, and the next touch is a new enter.
        current.push_back(merged.pair);
        if (wasTouching) continue;
        Event ev{EventKind::CollisionEnter, merged.pair, std::move(merged.contacts), {}};
        auto velocityOf = [](Collider* c) {
            Rigidbody* rb = c->state_->body;
            return rb ? FromBt(rb->state_->velocityBefore) : Vector3(0.0f);
        };
        // Speed of a as seen from b before the step, since the solver has already changed the
        // current velocities. A collider without a body counts as still.
        ev.relativeVelocity = velocityOf(ev.pair.a.get()) - velocityOf(ev.pair.b.get());
        events.push_back(std::move(ev));
    }
    touchPairs_ = std::move(current);
}

void PhysicsSystem::Deliver(std::vector<Event>& events) {
    // Stricter than the test used while collecting: both colliders must also be active and enabled
    // at the moment of the call.
    auto live = [](const Pair& p) {
        return p.a && p.b && p.a->state_ && p.b->state_ && p.a->state_->epoch == p.ea && p.b->state_->epoch == p.eb &&
               p.a->isActiveAndEnabled() && p.b->isActiveAndEnabled();
    };
    // Indexed by EventKind, so the order has to match that enum.
    static constexpr const char* kStep[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit", "OnCollisionEnter"};
    std::vector<ReceiverWatch> watches[2];
    // Calls the event on every component of self's object (and of its body's
    // object) but those an earlier one switched off; stops as soon as a handler
    // switched either collider off.
    auto side = [&](const Event& ev, Collider* self, Collider* other, const Collision* collision) {
        if (!live(ev.pair)) return false;
        GameObject* objects[2] = {self->gameObject(), nullptr};
        if (Rigidbody* rb = self->state_->body; rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
        // Both objects are recorded before the first handler runs, so a component on the second
        // object that a handler on the first switches off is skipped too.
        for (int k = 0; k < 2; ++k) {
            watches[k].clear();
            if (objects[k])
                for (const auto& c : objects[k]->components()) watches[k].emplace_back(c.get());
        }
        for (int k = 0; k < 2; ++k) {
            GameObject* go = objects[k];
            if (!go) continue;
            // Goes by index and reads the size each time, because a handler may add or remove
            // components and invalidate iterators.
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
        // The last handler may still have switched a collider off; the call for the other side
        // checks that again itself.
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
    // Handlers of earlier events may have ended later pairs, so each is checked again just before
    // its turn.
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
        // Each side gets its own view. If a falls at (0, -5, 0) onto a still b, a is told (0, -5,
        // 0) and b is told (0, 5, 0).
        Collision forB = describe(a, -ev.relativeVelocity);
        for (const ContactPoint& cp : ev.contacts) {
            ContactPoint flipped = cp;
            // In each side's copy the normal points towards thisCollider; point and separation are
            // the same in both.
            flipped.normal = -cp.normal;
            flipped.thisCollider = cp.otherCollider;
            flipped.otherCollider = cp.thisCollider;
            forB.contacts.push_back(std::move(flipped));
        }
        if (side(ev, a, b, &forA)) side(ev, b, a, &forB);
    }
}

}  // namespace engine
