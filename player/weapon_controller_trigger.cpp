// The automatic trigger and the player's noise.
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/blast.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr float kTriggerRadius = 0.2f;
constexpr float kTriggerReach = 100;
// Seconds a newly seen target must be held before the automatic trigger fires.
constexpr float kReactionTime = 0.2f;
constexpr float kTargetMemory = 0.8f;  // a target regained within this is fired at at once
constexpr float kStepNoiseSpeed = 3;
constexpr float kStepPanic = 0.5f;
constexpr std::string_view kSwatTag = "Swat";
const engine::Color kBlockedLine{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

void WeaponController::SetCrossColor(const engine::Color& color) const {
    if (auto* gui = Gui())
        if (engine::Image* cross = gui->crossGui.get()) cross->SetColor(color);
}

// Blends the current aim clip in at full weight over the given time. Finding the name again is
// needed only when the clip changes, so clip and name are kept together between calls.
void WeaponController::BlendAim(float fade) {
    auto* machine = state.TryGet();
    auto* body = machine ? machine->aniCont.TryGet() : nullptr;
    if (body == nullptr || body->aimAnimation == nullptr || !body->thisAnimation) return;
    if (body->aimAnimation != aimClip_) {
        aimClip_ = body->aimAnimation;
        aimClipName_ = engine::Name::Find(aimClip_->name());
    }
    if (aimClipName_.valid()) body->thisAnimation->Blend(aimClipName_, 1, fade);
}

// Has three outcomes. With trigger set and the machine's triggerIsOn clear, it fires at once. With
// trigger clear, it only aims and whitens the cross. With both set, it looks for an enemy under
// the cross and fires by itself after the reaction time.
void WeaponController::AimWeapon() {
    auto* machine = state.TryGet();
    KV_FAIL_IF(machine == nullptr, , "AimWeapon: the player has no state machine");
    if (!machine->triggerIsOn && trigger) {
        BlendAim(0.1f);
        Fire();
        return;
    }
    BlendAim(0.2f);
    // Aiming by gamepad or mouse never fires by itself.
    if (!trigger) {
        SetCrossColor(engine::Colors::white);
        return;
    }
    engine::Transform* holder = MotorMotionInput::cameraHolder.TryGet();
    KV_FAIL_IF(holder == nullptr, , "AimWeapon: no camera holder");
    const engine::Vector3 p = holder->position();
    const engine::Vector3 f = holder->forward();
    bool found = false;
    // The capsule starts at the camera, is one unit long and is swept forward for 100 units. All
    // hits are looked through, because the first may be harmless and an enemy may come after it.
    for (const engine::RaycastHit& hit :
         engine::Physics::CapsuleCastAll(p, p + f, kTriggerRadius, f, kTriggerReach, ignoreLayer)) {
        engine::Collider* collider = hit.collider.TryGet();
        if (collider == nullptr) continue;
        // The side is read from the root, since the collider struck may be a hit box deep in a
        // body's hierarchy.
        engine::GameObject* root = collider->transform()->root()->gameObject();
        const bool enemyHitBox = collider->gameObject()->layer() == kHitBoxLayer &&
                                 root->tag() != gameObject()->tag() && !root->CompareTag(kSwatTag);
        if (!enemyHitBox) {
            SetCrossColor(engine::Colors::white);
            continue;
        }
        engine::RaycastHit blocker;
        // The sweep can return a body behind a wall, so a line from the camera to the hit box's
        // centre must also be free of level geometry. If it is not, the search goes on with the
        // next hit.
        if (!engine::Physics::Linecast(p, collider->bounds().center, blocker, kLevelMask)) {
            found = true;
            break;
        }
        engine::Collider* wall = blocker.collider.TryGet();
        engine::Log::Message(wall ? wall->gameObject()->name() : std::string("?"));
        engine::Debug::DrawLine(p, blocker.point, kBlockedLine);
    }
    if (!found) return;
    SetCrossColor(engine::Colors::red);
    // A target not fired at for more than 0.8 seconds counts as new and starts the reaction time.
    // Lost for 0.5 seconds, it is fired at again at once; lost for 1 second, it costs the 0.2
    // seconds again.
    if (lastAttackTimer.Seconds() > kTargetMemory) {
        reactionTimer.Reset();
        // Reset along with the reaction timer; otherwise this branch would run on every call and
        // the reaction time would never pass.
        lastAttackTimer.Reset();
    }
    if (reactionTimer.Seconds() > kReactionTime) {
        machine->FireState();
        lastAttackTimer.Reset();
    }
}

// The step's horizontal speed doubles as the noise range: at speed 5 it carries 5 units, at 3 or
// less there is none. The timer restarts either way, so silent steps count too.
void WeaponController::StepLoud() {
    auto* machine = state.TryGet();
    // The component on this object is used only when there is no state machine; a machine without
    // an animation controller gives speed 0 and so no noise.
    auto* body = machine ? machine->aniCont.TryGet() : GetComponent<AnimationController>();
    const float speed = body ? glm::length(body->horizontalVelocity) : 0.0f;
    if (speed > kStepNoiseSpeed) LoudSphere(speed, kStepPanic);
    stepTimer.Reset();
}

void WeaponController::LoudSphere(float range, float panicEffect) { SendNoise(transform(), range, panicEffect); }

}  // namespace korvane
