#include "enemies/ubot_animation.h"

#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
const engine::Name kShootState{"Shoot"};
constexpr float kShootFade = 0.1f;
}  // namespace

KV_REGISTER(UbotAnimation) {}

void UbotAnimation::ManualSetup() { thisAnimation = GetComponent<engine::Animation>(); }

void UbotAnimation::AnimateShoot() {
    // A body without a shot clip fires without one.
    auto* anim = thisAnimation.TryGet();
    if (anim != nullptr && anim->HasState(kShootState)) anim->CrossFade(kShootState, kShootFade);
}

}  // namespace korvane
