#include "interface/rate_us_hider.h"

#include "engine/app/application.h"
#include "engine/scene/game_object.h"

namespace korvane {

KV_REGISTER(RateUSHider) {}

void RateUSHider::Start() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) gameObject()->SetActive(false);
}

}  // namespace korvane
