/*
 * Answers the bots' questions about the scene with physics queries, tag filters, and distance and
 * angle tests. The searches collect the colliders in a sphere, filter them by tag, and pass the
 * find through the one static reference that all bots share, so the returned bool decides whether
 * it may be read. The position queries return a position in every case, falling back to the bot's
 * or the target's own place when the scene offers nothing better.
 */
#include "enemies/ai_helper.h"

#include <cmath>
#include <vector>

#include "core/enemy_types.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace korvane {

namespace {
// The mask is 1 << 9, so bodies on other layers do not interrupt a sight line.
constexpr int kLevelGeometryMask = 512;  // layer 9
// Sight lines run between chest heights, so low clutter does not block them.
constexpr float kEyeHeight = 1.5f;
constexpr float kLookAhead = 20.0f;
constexpr std::string_view kPlayerTag = "Player";

// The reference points into the current scene, hence the Scene life, which clears it on unload.
const StaticsReset kStatics{&AIHelper::ResetStatics, StaticsLife::Scene};

engine::Vector3 Raised(const engine::Vector3& p) { return p + engine::Vector3(0, kEyeHeight, 0); }

bool InSight(const engine::Vector3& from, const engine::Vector3& to) {
    return !engine::Physics::Linecast(Raised(from), Raised(to), kLevelGeometryMask);
}
}  // namespace

engine::Ref<engine::Transform> AIHelper::enemy;

void AIHelper::ResetStatics() { enemy = nullptr; }

bool AIHelper::ArrivedAtPosition(const engine::Vector3& ai, const engine::Vector3& target, float stoppingDist) {
    // The comparison is strict, so a stopping distance of 0 is not met even on the exact spot.
    return engine::Distance(ai, target) < stoppingDist;
}

bool AIHelper::InViewAngle(engine::Transform* ai, engine::Transform* enemyToSee, float angle) {
    // The angle is measured from the forward axis to either side, so a value of 60 accepts a cone
    // 120 degrees wide.
    return engine::Angle(enemyToSee->position() - ai->position(), ai->forward()) < angle;
}

bool AIHelper::FoundEnemy(engine::Transform* ai, float radius, float angle, int layer, std::string_view tag) {
    const engine::Vector3 here = ai->position();
    float best = radius;
    bool found = false;
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, radius, layer)) {
        const std::string& t = c->tag();
        if (t != kPlayerTag && t != kNeutralActiveTag && t != tag) continue;
        engine::Transform* candidate = c->transform();
        const engine::Vector3 there = candidate->position();
        if (!InSight(there, here)) continue;
        if (!InViewAngle(ai, candidate, angle)) continue;
        const float d = engine::Distance(there, here);
        // Because best starts at the radius, a body whose collider reaches into the sphere but
        // whose origin lies at or beyond the radius is not taken. With radius 20 and visible
        // candidates at 15, 18 and 9, the first is kept, the second skipped and the third wins.
        if (d < best) {
            enemy = candidate;
            found = true;
            best = d;
        }
    }
    return found;
}

bool AIHelper::FoundBotEnemy(engine::Transform* ai, float radius, float angle, int layer, std::string_view tag) {
    const engine::Vector3 here = ai->position();
    float best = radius;
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, radius, layer)) {
        const std::string& t = c->tag();
        if (t != kNeutralActiveTag && t != tag) continue;
        engine::Transform* candidate = c->transform();
        const engine::Vector3 there = candidate->position();
        const float d = engine::Distance(there, here);
        if (!(d < best)) continue;
        enemy = candidate;
        // The limit shrinks before sight is tested, so the order of the colliders matters: a
        // hidden body at 5 makes a visible one at 8 that comes later fail the distance test, but
        // if the visible one comes first it is returned at once.
        best = d;
        if (!InSight(there, here)) continue;
        if (InViewAngle(ai, candidate, angle)) return true;
    }
    return false;
}

// Neither sight nor view angle is tested here. The list holds one entry per collider, so a body
// with two accepted colliders is twice as likely to be drawn.
bool AIHelper::FindRandomEnemyInRadius(engine::Transform* ai, float radius, int layer, std::string_view selfTag) {
    const std::vector<engine::Collider*> hits = engine::Physics::OverlapSphere(ai->position(), radius, layer);
    if (hits.empty()) return false;
    std::vector<engine::Transform*> kept;
    for (engine::Collider* c : hits)
        if (c->tag() != selfTag && c->tag() != kNeutralTag) kept.push_back(c->transform());
    if (kept.empty()) return false;
    enemy = kept[engine::Random::Range(0, static_cast<int>(kept.size()))];
    return true;
}

engine::Vector3 AIHelper::FindSafePlace(engine::Transform* ai, engine::Transform* currentTarget,
                                        engine::GameObject* patrolPoints) {
    const engine::Vector3 here = ai->position();
    KV_FAIL_IF(patrolPoints == nullptr, here, "'{}' has no patrol group to retreat to", ai->gameObject()->name());
    engine::Transform* group = patrolPoints->transform();
    const int count = group->childCount();
    // Drawn whether or not the search finds a point, so a seeded run replays alike.
    const int pick = engine::Random::Range(0, count);
    KV_FAIL_IF(count == 0, here, "patrol group '{}' has no points to retreat to", patrolPoints->name());
    const engine::Vector3 away = currentTarget != nullptr ? here - currentTarget->position() : engine::Vector3(0.0f);
    // The random pick stands only if the loop accepts no point, so the method has an answer even
    // when the threat is on every side.
    engine::Transform* choice = group->GetChild(pick);
    // Whole metres only: a later point wins once it beats the truncated distance.
    float best = 0;
    for (engine::Transform* point : group->children()) {
        const engine::Vector3 to = point->position() - here;
        // Keeps the points in the half-space facing away from the threat; exactly 90 degrees is
        // out, and a NaN angle fails the comparison and is skipped too.
        if (!(engine::Angle(to, away) < 90.0f)) continue;
        const float d = engine::Magnitude(to);
        if (!(d > best)) continue;
        choice = point;
        // With accepted points at 7.9, 7.2 and 6.8 in that order, the first sets best to 7, the
        // second beats 7 and becomes the choice, and the third loses.
        best = std::trunc(d);
    }
    return choice->position();
}

engine::Vector3 AIHelper::GetProbablisticPositionOf(engine::Transform* target) {
    engine::RaycastHit hit;
    // A hit is returned at the height of the ray, which starts 1.5 above the target's position,
    // while the fallback is that position itself, so the two results can differ in height.
    if (engine::Physics::Raycast(Raised(target->position()), target->forward(), hit, kLookAhead, kLevelGeometryMask))
        return hit.point;
    return target->position();
}

engine::Transform* AIHelper::GetNextPatrolPoint(engine::GameObject* patrolPoints, engine::Transform* /*ai*/) {
    if (patrolPoints == nullptr) {
        engine::Log::Warning("Probably bot don't get pp's yet");
        return nullptr;
    }
    engine::Transform* group = patrolPoints->transform();
    const int pick = engine::Random::Range(0, group->childCount());
    // With no children a pick of 0 fails this test and the method ends in null, so callers must be
    // ready for null here as well as for a missing group.
    if (pick < group->childCount()) return group->GetChild(pick);
    engine::Log::Error("Bot can't get random PP. Trying to get first PP");
    return group->childCount() > 0 ? group->GetChild(0) : nullptr;
}

}  // namespace korvane
