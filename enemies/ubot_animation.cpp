#include "enemies/ubot_animation.h"

#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
const engine::Name kShootState{"Shoot"};
const engine::Name kTurnState{"TurnARight"};
constexpr float kShootFade = 0.1f;
}  // namespace

KV_REGISTER(UbotAnimation) {
    KV_STATE(UbotAnimation, Free);
    KV_STATE(UbotAnimation, Aimed);
}

void UbotAnimation::ManualSetup() { thisAnimation = GetComponent<engine::Animation>(); }

void UbotAnimation::AnimateShoot() {
    // A body without a shot clip fires without one.
    auto* anim = thisAnimation.TryGet();
    if (anim != nullptr && anim->HasState(kShootState)) anim->CrossFade(kShootState, kShootFade);
}

float UbotAnimation::GetTurnTime() {
    auto* anim = thisAnimation.TryGet();
    const engine::AnimationState* turn = anim != nullptr ? anim->GetState(kTurnState) : nullptr;
    return turn != nullptr ? turn->length() : 0.0f;
}

}  // namespace korvane
