/*
 * Moves a blade along one world axis between two markers, a step each frame, and spins it. moveDir
 * tells which leg it is on and moveProgress how much of that leg is done; together they carry the
 * motion from frame to frame.
 */
#include "levels/moving_saw.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/hazard_rules.h"

namespace korvane {

KV_REGISTER(MovingSaw) {
    t.Field("startPos", &MovingSaw::startPos)
        .Field("endPos", &MovingSaw::endPos)
        .Field("saw", &MovingSaw::saw)
        .Field("moveDir", &MovingSaw::moveDir)
        .Field("moveSpeed", &MovingSaw::moveSpeed)
        .Field("axisZ", &MovingSaw::axisZ);
}

void MovingSaw::Update() {
    if (axisZ) MoveSawZ();
    else MoveSaw();
}

void MovingSaw::MoveSaw() { Travel(0); }

void MovingSaw::MoveSawZ() { Travel(2); }

void MovingSaw::Travel(int axis) {
    engine::Transform* blade = saw.TryGet();
    engine::Transform* from = startPos.TryGet();
    engine::Transform* to = endPos.TryGet();
    if (blade == nullptr || from == nullptr || to == nullptr) {
        KV_WARN_ONCE_IF(true, "the moving saw '{}' lacks its blade or an end marker: it stays still",
                        gameObject()->name());
        return;
    }
    if (moveDir == 2) std::swap(from, to);
    if (moveDir == 1 || moveDir == 2) {
        // Only the travel axis is written, so the markers need not line up with the blade on the
        // other two. With markers at 2 and 6 and progress 0.25, the way out gives 3 and the way
        // back 5.
        engine::Vector3 at = blade->position();
        const float t = std::clamp(moveProgress, 0.0f, 1.0f);
        at[axis] = from->position()[axis] + (to->position()[axis] - from->position()[axis]) * t;
        blade->SetPosition(at);
        moveProgress += engine::Time::deltaTime() * moveSpeed;
        // What runs past 1 is dropped. The next frame begins the other leg at 0, which is the
        // marker just approached.
        if (moveProgress > 1) {
            moveDir = moveDir == 1 ? 2 : 1;
            moveProgress = 0;
        }
    }
    hazard_rules::SpinBlade(blade, hazard_rules::kBladeSpin);
}

}  // namespace korvane
