#pragma once
// What every opponent and ally asks of the scene: has a body reached a point,
// is a visible enemy in its cone, which enemy of a crowd to chase, where to
// retreat, where a lost target is heading, which patrol point comes next.
// The searches hand their find back through `enemy`; a caller copies it right
// after a true result, before any other search can run.
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {

class AIHelper {
public:
    AIHelper() = default;

    // Written by the searches and never cleared: a failed search leaves what
    // was there (a failed `FoundBotEnemy` may leave a rejected candidate).
    static engine::Ref<engine::Transform> enemy;

    static bool ArrivedAtPosition(const engine::Vector3& ai, const engine::Vector3& target, float stoppingDist);
    // The nearest candidate on `layer` within `radius` tagged "Player",
    // "EveryonesEnemy" or `tag`, in sight and strictly within `angle` degrees.
    static bool FoundEnemy(engine::Transform* ai, float radius, float angle, int layer, std::string_view tag);
    static bool InViewAngle(engine::Transform* ai, engine::Transform* enemyToSee, float angle);
    // The allies' search: no "Player", distance first, and the first visible success.
    static bool FoundBotEnemy(engine::Transform* ai, float radius, float angle, int layer, std::string_view tag);
    // A uniform pick among the colliders whose tag is neither `selfTag` nor inactive.
    static bool FindRandomEnemyInRadius(engine::Transform* ai, float radius, int layer, std::string_view selfTag);
    // A patrol point of the group away from the threat; a random one when none lies away.
    static engine::Vector3 FindSafePlace(engine::Transform* ai, engine::Transform* currentTarget,
                                         engine::GameObject* patrolPoints);
    // Where the target's forward look meets level geometry within 20 m, else where it stands.
    static engine::Vector3 GetProbablisticPositionOf(engine::Transform* target);
    static engine::Transform* GetNextPatrolPoint(engine::GameObject* patrolPoints, engine::Transform* ai);

    static void ResetStatics();
};

}  // namespace korvane
