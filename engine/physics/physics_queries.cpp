// Queries: Bullet's broadphase names the candidates, the exact tests of
// geometry.h decide. Results are sorted by distance with ties in collider
// creation order, or in creation order alone for overlaps.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system.h"

namespace engine {

using detail::ShapeKind;
using detail::WorldShape;
using geom::V3;

namespace {

// Layer 5 passes a mask of 32, and a mask of -1 lets every layer through. The cast makes the shift
// well defined for negative masks, and & 31 keeps it in range.
bool InMask(int layer, int mask) { return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u; }

// Lets a callable receive Bullet's triangles. It keeps only a reference, so the callable must
// outlive the visitor; the corners are in the mesh's own frame.
template <class F>
struct TriangleVisitor final : btTriangleCallback {
    explicit TriangleVisitor(F& fn) : f(fn) {}
    void processTriangle(btVector3* t, int, int) override { f(FromBtD(t[0]), FromBtD(t[1]), FromBtD(t[2])); }
    F& f;
};

// lo and hi are in the mesh's frame. Bullet picks triangles by their bounds, so the callable still
// has to test each one exactly.
template <class F>
void ForTrianglesIn(btBvhTriangleMeshShape* mesh, const V3& lo, const V3& hi, F&& f) {
    TriangleVisitor<F> visitor(f);
    mesh->processAllTriangles(&visitor, ToBt(lo), ToBt(hi));
}

struct LocalBox {
    V3 center;
    glm::dmat3 basis;
    V3 half;
};

// The box seen from a mesh's frame, and its bounds there.
LocalBox BoxInFrame(const WorldShape& frame, const V3& center, const glm::dmat3& basis, const V3& half, V3& lo,
                    V3& hi) {
    // The transpose serves as the inverse, which holds only while the basis is a pure rotation
    // without scale.
    LocalBox b{frame.ToLocal(center), glm::transpose(frame.basis) * basis, half};
    // Half size of the upright box around the turned one: half sizes of 1 turned by 45 degrees
    // about z give about 1.41, 1.41 and 1.
    const V3 ext = glm::abs(b.basis[0]) * half.x + glm::abs(b.basis[1]) * half.y + glm::abs(b.basis[2]) * half.z;
    lo = b.center - ext;
    hi = b.center + ext;
    return b;
}

bool BoxMeshOverlap(const WorldShape& mesh, const V3& center, const glm::dmat3& basis, const V3& half) {
    if (!mesh.mesh) return false;
    V3 lo, hi;
    const LocalBox box = BoxInFrame(mesh, center, basis, half, lo, hi);
    // Triangles are taken on into the box's own frame, where it is centred and upright, as the
    // triangle test expects.
    const glm::dmat3 inv = glm::transpose(box.basis);
    bool hit = false;
    // Bullet's callback has no way to end the walk, so after the first hit the remaining triangles
    // are merely passed over.
    ForTrianglesIn(mesh.mesh, lo, hi, [&](const V3& a, const V3& b, const V3& c) {
        if (!hit)
            hit = geom::BoxTriangle(box.half, inv * (a - box.center), inv * (b - box.center), inv * (c - box.center));
    });
    return hit;
}

// First hit of the ray within tmax, with a world normal. Changing frames only turns and shifts, so
// a distance found in the local frame is valid in the world as it stands.
geom::Entry RayShape(const WorldShape& ws, const V3& o, const V3& d, double tmax) {
    switch (ws.kind) {
        case ShapeKind::Box: {
            geom::Entry e = geom::RayBox(ws.ToLocal(o), ws.DirToLocal(d), ws.half, tmax);
            if (e) e.normal = ws.DirToWorld(e.normal);
            return e;
        }
        case ShapeKind::Sphere:
        // A sphere takes the capsule's path, so its p1 and p2 have to be set as well.
        case ShapeKind::Capsule: return geom::RayCapsule(o, d, ws.p1, ws.p2, ws.radius, tmax);
        case ShapeKind::Mesh: {
            if (!ws.mesh) return {};
            const V3 lo = ws.ToLocal(o), ld = ws.DirToLocal(d);
            const double limit = tmax;  // finite: the caller cut it to the world
            geom::Entry best;
            auto f = [&](const V3& a, const V3& b, const V3& c) {
                // Each hit shortens the search for the triangles after it; the nearest one is
                // kept, whatever order Bullet visits them in.
                geom::Entry e = geom::RayTriangle(lo, ld, a, b, c, std::min(limit, best.t));
                if (e && e.t < best.t) best = e;
            };
            TriangleVisitor<decltype(f)> visitor(f);
            ws.mesh->performRaycast(&visitor, ToBt(lo), ToBt(lo + ld * limit));
            if (best) best.normal = ws.DirToWorld(best.normal);
            return best;
        }
    }
    return {};
}

// The capsule p1..p2 grown by r swept along d: the first contact, with the
// point on the collider's surface.
geom::Sweep SweepShape(const WorldShape& ws, const V3& p1, const V3& p2, double r, const V3& d, double tmax) {
    switch (ws.kind) {
        case ShapeKind::Box: {
            geom::Sweep s = geom::SweepSegmentBox(ws.ToLocal(p1), ws.ToLocal(p2), ws.DirToLocal(d), tmax, ws.half, r);
            if (s) {
                s.normal = ws.DirToWorld(s.normal);
                s.point = ws.ToWorld(s.point);
            }
            return s;
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            // Two rounded shapes touch when their cores are as far apart as both radii together:
            // 0.5 and 0.3 make 0.8. The whole sum goes into the sweep, so the point comes back on
            // the collider's core and is then moved out by 0.3 to its surface.
            geom::Sweep s = geom::SweepSegmentSegment(p1, p2, d, tmax, ws.p1, ws.p2, r + ws.radius);
            if (s) s.point += s.normal * ws.radius;
            return s;
        }
        case ShapeKind::Mesh: {
            if (!ws.mesh) return {};
            const V3 l1 = ws.ToLocal(p1), l2 = ws.ToLocal(p2), ld = ws.DirToLocal(d);
            const double limit = tmax;  // finite: the caller cut it to the world
            geom::Sweep best;
            auto f = [&](const V3& a, const V3& b, const V3& c) {
                geom::Sweep s = geom::SweepSegmentTriangle(l1, l2, ld, std::min(limit, best.t), a, b, c, r);
                if (s && s.t < best.t) best = s;
            };
            TriangleVisitor<decltype(f)> visitor(f);
            // Bounds of the swept capsule relative to l1, because Bullet moves this box from l1
            // along the path. They must include r, or triangles that only the rounded part reaches
            // would be missed.
            const V3 lo = glm::min(V3(0.0), l2 - l1) - V3(r), hi = glm::max(V3(0.0), l2 - l1) + V3(r);
            ws.mesh->performConvexcast(&visitor, ToBt(l1), ToBt(l1 + ld * limit), ToBt(lo), ToBt(hi));
            if (best) {
                best.normal = ws.DirToWorld(best.normal);
                best.point = ws.ToWorld(best.point);
            }
            return best;
        }
    }
    return {};
}

// How far the segment p1..p2 is from the collider's surface (negative when it
// is inside by that much), with the nearest points on the segment and on the
// collider's core. Meshes are searched within `reach` of the segment.
double Separation(const WorldShape& ws, const V3& p1, const V3& p2, double reach, V3& onSeg, V3& onCore) {
    switch (ws.kind) {
        case ShapeKind::Box: {
            // The helper fills both points in the box's frame, so they are taken back to the
            // world; the distance needs no change.
            const double dist = geom::SegmentBox(ws.ToLocal(p1), ws.ToLocal(p2), ws.half, onSeg, onCore);
            onSeg = ws.ToWorld(onSeg);
            onCore = ws.ToWorld(onCore);
            return dist;
        }
        case ShapeKind::Sphere:
        // The radius is taken off the distance but not off the points: onCore lies on the inner
        // segment, and callers that want the surface add the radius along the normal.
        case ShapeKind::Capsule: return geom::SegmentSegment(p1, p2, ws.p1, ws.p2, onSeg, onCore) - ws.radius;
        case ShapeKind::Mesh: {
            if (!ws.mesh) return geom::kNone;
            const V3 l1 = ws.ToLocal(p1), l2 = ws.ToLocal(p2);
            double best = geom::kNone;
            // Triangles beyond reach may be missed, so the result can be trusted only up to that
            // distance; callers pass the radius they compare it with.
            ForTrianglesIn(ws.mesh, glm::min(l1, l2) - V3(reach), glm::max(l1, l2) + V3(reach),
                           [&](const V3& a, const V3& b, const V3& c) {
                               V3 x, y;
                               const double dist = geom::SegmentTriangle(l1, l2, a, b, c, x, y);
                               if (dist < best) {
                                   best = dist;
                                   onSeg = x;
                                   onCore = y;
                               }
                           });
            // If no triangle was found, onSeg and onCore are left as they were, and callers must
            // look at the distance before using them.
            if (best != geom::kNone) {
                onSeg = ws.ToWorld(onSeg);
                onCore = ws.ToWorld(onCore);
            }
            return best;
        }
    }
    return geom::kNone;
}

bool BoxOverlaps(const WorldShape& ws, const V3& center, const glm::dmat3& basis, const V3& half) {
    switch (ws.kind) {
        case ShapeKind::Box: {
            const glm::dmat3 inv = glm::transpose(basis);
            // Puts the collider's box into the query box's frame: its turn relative to it, and its
            // centre measured from it.
            return geom::BoxBox(half, ws.half, inv * ws.basis, inv * (ws.center - center));
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            const glm::dmat3 inv = glm::transpose(basis);
            V3 a, b;
            // The capsule is a segment with a radius, so it overlaps when the segment is no
            // further from the box than that radius. An exact touch counts.
            return geom::SegmentBox(inv * (ws.p1 - center), inv * (ws.p2 - center), half, a, b) <= ws.radius;
        }
        case ShapeKind::Mesh: return BoxMeshOverlap(ws, center, basis, half);
    }
    return false;
}

}  // namespace

bool PhysicsSystem::Overlaps(const detail::ColliderState& sa, const detail::ColliderState& sb) const {
    const WorldShape* a = &sa.world;
    const WorldShape* b = &sb.world;
    // Two meshes are never reported as overlapping.
    if (a->kind == ShapeKind::Mesh && b->kind == ShapeKind::Mesh) return false;
    // Orders the two shapes so that fewer combinations remain: a sphere with a box becomes a box
    // with a sphere, and a mesh always ends up as b.
    if (a->kind == ShapeKind::Mesh || (a->kind != ShapeKind::Box && b->kind == ShapeKind::Box)) std::swap(a, b);
    // Now a is a box when either is, and b is the mesh when either is.
    if (a->kind == ShapeKind::Box) return BoxOverlaps(*b, a->center, a->basis, a->half);
    V3 onSeg, onCore;
    // Here a is a sphere or capsule, so its inner segment is measured against b and compared with
    // its radius.
    return Separation(*b, a->p1, a->p2, a->radius, onSeg, onCore) <= a->radius;
}

// The broadphase also holds bodies and controllers: only colliders are candidates.
template <class F>
bool VisitCollider(const btBroadphaseProxy* proxy, F& f) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == detail::kRoleCollider) f(*static_cast<Collider*>(o->getUserPointer()));
    // True for every proxy, so no candidate ends the walk early.
    return true;
}

// Calls f for colliders whose bounds the moving box may meet. boxMin and boxMax are offsets from
// `from`, and candidates come in no useful order, so callers have to compare distances themselves.
template <class F>
void PhysicsSystem::ForCandidatesAlong(const V3& from, const V3& d, double distance, const V3& boxMin, const V3& boxMax,
                                       F&& f) {
    // A short sweep (a controller's step) is cheaper to look up by the box it covers.
    if (distance < 2.0) {
        // One box around the start and the end: moving 1 along x from 0 with offsets of -0.5 and
        // 0.5 covers -0.5 to 1.5.
        const V3 to = from + d * distance;
        ForCandidatesIn(glm::min(from, to) + boxMin, glm::max(from, to) + boxMax, f);
        return;
    }
    struct Callback final : btBroadphaseRayCallback {
        explicit Callback(F& fn) : f(fn) {}
        bool process(const btBroadphaseProxy* proxy) override { return VisitCollider(proxy, f); }
        F& f;
    };
    Callback cb(f);
    for (int i = 0; i < 3; ++i) {
        // Bullet's tree test reads the inverse direction, the signs and the length from the
        // callback, so they must be filled in by hand. An axis without motion gets a huge number
        // instead of a division by zero.
        cb.m_rayDirectionInverse[i] = d[i] == 0.0 ? BT_LARGE_FLOAT : static_cast<btScalar>(1.0 / d[i]);
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = static_cast<btScalar>(distance);
    broadphase_->rayTest(ToBt(from), ToBt(from + d * distance), cb, ToBt(boxMin), ToBt(boxMax));
}

template <class F>
void PhysicsSystem::ForCandidatesIn(const V3& boxMin, const V3& boxMax, F&& f) {
    struct Callback final : btBroadphaseAabbCallback {
        explicit Callback(F& fn) : f(fn) {}
        bool process(const btBroadphaseProxy* proxy) override { return VisitCollider(proxy, f); }
        F& f;
    };
    Callback cb(f);
    broadphase_->aabbTest(ToBt(boxMin), ToBt(boxMax), cb);
}

// Cuts a ray to the bounds of the whole broadphase, grown by lo and hi and one unit of margin.
// Returns how far it has to be followed from o, or -1 if it never meets them. This turns an
// infinite maxDistance into a finite one, which the mesh casts need.
double PhysicsSystem::Reach(const V3& o, const V3& d, double maxDistance, const V3& lo, const V3& hi) const {
    btVector3 wmin, wmax;
    broadphase_->getBroadphaseAabb(wmin, wmax);
    const V3 bmin = FromBtD(wmin) + lo - V3(1.0), bmax = FromBtD(wmax) + hi + V3(1.0);
    if (!(bmin.x <= bmax.x && bmin.y <= bmax.y && bmin.z <= bmax.z)) return -1.0;  // an empty world
    double enter = 0.0, leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two sides, so it is either between them all the way or
        // never.
        if (d[i] == 0.0) {
            if (o[i] < bmin[i] || o[i] > bmax[i]) return -1.0;
            continue;
        }
        double t0 = (bmin[i] - o[i]) / d[i], t1 = (bmax[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // With x bounds of -11 to 11, a ray from -20 along +x enters at 9 and leaves at 31, so 31 is
    // returned. If maxDistance were 5, it would end before entering, and the result is -1.
    return enter <= leave ? leave : -1.0;
}

namespace {

RaycastHit MakeHit(Collider* c, const V3& point, const V3& normal, double t) {
    RaycastHit hit;
    hit.point = Vector3(point);
    hit.normal = Vector3(normal);
    hit.distance = static_cast<float>(t);
    hit.collider = c;
    return hit;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back on creation order, so the result does not depend on how the
        // broadphase lists its candidates.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationIndex() < b.collider->creationIndex();
    });
}

// While there is no best yet, a hit exactly at the limit is accepted too, so something at
// precisely maxDistance still counts. Later ties go to the collider created first.
bool Better(double t, const Collider& c, double bestT, const Collider* best) {
    return t < bestT || (t == bestT && (!best || c.creationIndex() < best->creationIndex()));
}

}  // namespace

bool PhysicsSystem::Raycast(const V3& o, const V3& d, double maxDistance, int mask, RaycastHit* hit) {
    // Written as a negated comparison so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0.0)) return false;
    Sync();
    const double distance = Reach(o, d, maxDistance, V3(0.0), V3(0.0));
    if (distance < 0.0) return false;
    double bestT = distance;
    Collider* best = nullptr;
    V3 bestNormal(0.0);
    ForCandidatesAlong(o, d, distance, V3(0.0), V3(0.0), [&](Collider& c) {
        if (!InMask(c.layer(), mask)) return;
        // The best distance so far is the limit for the next collider, which saves work on those
        // further away.
        geom::Entry e = RayShape(c.state_->world, o, d, bestT);
        if (!e || !Better(e.t, c, bestT, best)) return;
        bestT = e.t;
        best = &c;
        bestNormal = e.normal;
    });
    if (!best) return false;
    if (hit) *hit = MakeHit(best, o + d * bestT, bestNormal, bestT);
    return true;
}

void PhysicsSystem::RaycastAll(const V3& o, const V3& d, double maxDistance, int mask, std::vector<RaycastHit>& out) {
    out.clear();
    if (!(maxDistance >= 0.0)) return;
    Sync();
    const double distance = Reach(o, d, maxDistance, V3(0.0), V3(0.0));
    if (distance < 0.0) return;
    ForCandidatesAlong(o, d, distance, V3(0.0), V3(0.0), [&](Collider& c) {
        if (!InMask(c.layer(), mask)) return;
        // Every collider is tested over the full distance and gives at most one hit, its nearest.
        if (geom::Entry e = RayShape(c.state_->world, o, d, distance))
            out.push_back(MakeHit(&c, o + d * e.t, e.normal, e.t));
    });
    SortHits(out);
}

bool PhysicsSystem::Cast(const V3& p1, const V3& p2, double radius, const V3& d, double maxDistance, int mask,
                         RaycastHit* hit) {
    if (!(maxDistance >= 0.0) || !(radius >= 0.0)) return false;
    Sync();
    // Bounds of the capsule around p1, which is the point that travels along d.
    const V3 lo = glm::min(V3(0.0), p2 - p1) - V3(radius), hi = glm::max(V3(0.0), p2 - p1) + V3(radius);
    // The bounds are mirrored: the shape can touch the world while p1 is still hi short of its
    // lower side or -lo past its upper side. For a sphere of radius 0.5 the world simply grows by
    // 0.5 all round.
    const double distance = Reach(p1, d, maxDistance, -hi, -lo);
    if (distance < 0.0) return false;
    double bestT = distance;
    Collider* best = nullptr;
    geom::Sweep bestSweep;
    ForCandidatesAlong(p1, d, distance, lo, hi, [&](Collider& c) {
        if (!InMask(c.layer(), mask)) return;
        const WorldShape& ws = c.state_->world;
        V3 onSeg, onCore;
        // Colliders the shape already touches are not hit by it.
        if (Separation(ws, p1, p2, radius, onSeg, onCore) <= radius) return;
        // Only reached when the shape starts clear of the collider, so this is a true first
        // contact within the best distance so far.
        geom::Sweep s = SweepShape(ws, p1, p2, radius, d, bestT);
        if (!s || !Better(s.t, c, bestT, best)) return;
        bestT = s.t;
        best = &c;
        bestSweep = s;
    });
    if (!best) return false;
    if (hit) *hit = MakeHit(best, bestSweep.point, bestSweep.normal, bestT);
    return true;
}

void PhysicsSystem::CastAll(const V3& p1, const V3& p2, double radius, const V3& d, double maxDistance, int mask,
                            std::vector<RaycastHit>& out) {
    out.clear();
    if (!(maxDistance >= 0.0) || !(radius >= 0.0)) return;
    Sync();
    const V3 lo = glm::min(V3(0.0), p2 - p1) - V3(radius), hi = glm::max(V3(0.0), p2 - p1) + V3(radius);
    const double distance = Reach(p1, d, maxDistance, -hi, -lo);
    if (distance < 0.0) return;
    ForCandidatesAlong(p1, d, distance, lo, hi, [&](Collider& c) {
        if (!InMask(c.layer(), mask)) return;
        const WorldShape& ws = c.state_->world;
        V3 onSeg, onCore;
        // Unlike Cast, this reports colliders that already touch the shape at the start.
        if (Separation(ws, p1, p2, radius, onSeg, onCore) <= radius) {
            // Touching at the start: distance 0, at the collider's point nearest the shape.
            V3 n = onSeg - onCore;
            const double len = glm::length(n);
            // When the cores meet there is no direction between them, so the normal is set against
            // the motion.
            n = len > 1e-12 ? n / len : -d;
            // The point goes out from the core to the surface, but never past the shape's own
            // segment: with a radius of 1 and a segment 0.4 away, it stops at 0.4.
            out.push_back(MakeHit(&c, onCore + n * std::min(ws.radius, len), n, 0.0));
            return;
        }
        if (geom::Sweep s = SweepShape(ws, p1, p2, radius, d, distance))
            out.push_back(MakeHit(&c, s.point, s.normal, s.t));
    });
    SortHits(out);
}

void PhysicsSystem::OverlapSphere(const V3& center, double r, int mask, std::vector<Collider*>* out, bool* any) {
    if (out) out->clear();
    if (any) *any = false;
    if (!(r >= 0.0)) return;
    Sync();
    ForCandidatesIn(center - V3(r), center + V3(r), [&](Collider& c) {
        // When only a yes or no is wanted, the first hit settles it and the remaining candidates
        // are skipped.
        if ((any && *any) || !InMask(c.layer(), mask)) return;
        V3 onSeg, onCore;
        // A sphere is a segment with both ends at its centre.
        if (Separation(c.state_->world, center, center, r, onSeg, onCore) > r) return;
        if (any) *any = true;
        if (out) out->push_back(&c);
    });
    if (out)
        std::sort(out->begin(), out->end(),
                  [](const Collider* a, const Collider* b) { return a->creationIndex() < b->creationIndex(); });
}

// out must not be null here, as it is cleared without a check. It ends up in creation order.
void PhysicsSystem::OverlapBox(const V3& center, const V3& half, const glm::dmat3& basis, int mask,
                               std::vector<Collider*>* out) {
    out->clear();
    Sync();
    // Half size of the upright box around the turned one, used only to look up candidates.
    const V3 ext = glm::abs(basis[0]) * half.x + glm::abs(basis[1]) * half.y + glm::abs(basis[2]) * half.z;
    ForCandidatesIn(center - ext, center + ext, [&](Collider& c) {
        if (!InMask(c.layer(), mask)) return;
        if (BoxOverlaps(c.state_->world, center, basis, half)) out->push_back(&c);
    });
    std::sort(out->begin(), out->end(),
              [](const Collider* a, const Collider* b) { return a->creationIndex() < b->creationIndex(); });
}

// Finds the first thing that blocks a controller's capsule moving along d. It neither syncs nor
// cuts the distance to the world, so the caller has to see to both.
bool PhysicsSystem::SweepController(const CharacterController* self, const V3& p1, const V3& p2, double r, const V3& d,
                                    double distance, MoveContact& out) {
    out = MoveContact{};
    const int layer = self->layer();
    const V3 lo = glm::min(V3(0.0), p2 - p1) - V3(r), hi = glm::max(V3(0.0), p2 - p1) + V3(r);
    ForCandidatesAlong(p1, d, distance, lo, hi, [&](Collider& c) {
        if (&c == self || c.isTrigger() || !LayersCollide(layer, c.layer())) return;
        const WorldShape& ws = c.state_->world;
        V3 onSeg, onCore;
        const double sep = Separation(ws, p1, p2, r, onSeg, onCore);
        if (sep <= r + 1e-9) {
            // Already in contact: it stops only motion that goes into it.
            V3 n = onSeg - onCore;
            const double len = glm::length(n);
            // The cores meet, so there is no direction to block, and the collider is passed over.
            if (len < 1e-12) return;
            n /= len;
            // Motion along or away from the surface stays free. On a floor with normal (0, 1, 0),
            // walking along (1, 0, 0) gives 0 and passes, while (0, -1, 0) gives -1 and is stopped
            // at distance 0.
            if (glm::dot(n, d) >= -1e-9) return;
            if (!Better(0.0, c, out.t, out.collider)) return;
            out = {0.0, n, onCore + n * ws.radius, &c};
            return;
        }
        // Limited to the nearest contact so far, so after a contact at 0 there is no distance left
        // to sweep.
        geom::Sweep s = SweepShape(ws, p1, p2, r, d, std::min(distance, out.t));
        if (!s || !Better(s.t, c, out.t, out.collider)) return;
        out = {s.t, s.normal, s.point, &c};
    });
    return out.collider != nullptr;
}

// Sweeps a sphere for StopFastBodies, which calls this during the step, after the simulation has
// moved the bodies.
bool PhysicsSystem::SweepBody(const Collider* self, const V3& from, double r, const V3& d, double distance,
                              MoveContact& out) {
    out = MoveContact{};
    const Rigidbody* own = self->state_->body;
    const int layer = self->layer();
    ForCandidatesAlong(from, d, distance, V3(-r), V3(r), [&](Collider& c) {
        const Rigidbody* carrier = c.state_->body;
        // Only colliders without a body or on a kinematic one can stop the sweep. Hits between two
        // simulated bodies are left to Bullet, and a body never stops at its own colliders.
        if (c.isTrigger() || carrier == own || (carrier && !carrier->isKinematic_)) return;
        if (!LayersCollide(layer, c.layer())) return;
        const WorldShape& ws = c.state_->world;
        V3 onSeg, onCore;
        if (Separation(ws, from, from, r, onSeg, onCore) <= r) return;  // a resting contact: Bullet's to keep
        geom::Sweep s = SweepShape(ws, from, from, r, d, std::min(distance, out.t));
        if (!s || !Better(s.t, c, out.t, out.collider)) return;
        out = {s.t, s.normal, s.point, &c};
    });
    return out.collider != nullptr;
}

// Finds the collider that the controller's capsule is deepest in, and the direction and distance
// that lead out of it. Others are not added in, so one push may leave a shallower overlap.
bool PhysicsSystem::ControllerPenetration(const CharacterController* self, const V3& p1, const V3& p2, double r,
                                          V3& direction, double& distance) {
    const int layer = self->layer();
    double deepest = 0.0;
    ForCandidatesIn(glm::min(p1, p2) - V3(r), glm::max(p1, p2) + V3(r), [&](Collider& c) {
        if (&c == self || c.isTrigger() || !LayersCollide(layer, c.layer())) return;
        const WorldShape& ws = c.state_->world;
        V3 onSeg, onCore;
        const double sep = Separation(ws, p1, p2, r, onSeg, onCore);
        // How far the surfaces overlap: with r at 0.5, a separation of 0.3 gives 0.2, and one of
        // -0.1 gives 0.6.
        const double depth = r - sep;
        if (depth <= deepest) return;
        const V3 n = onSeg - onCore;
        const double len = glm::length(n);
        if (len < 1e-9) return;  // the core is inside: no way out to tell
        deepest = depth;
        direction = n / len;
    });
    // Without an overlap the distance is 0, the result is false and direction is left untouched.
    distance = deepest;
    return deepest > 0.0;
}

}  // namespace engine
