/*
 * Sets a version label once at start, on the two mobile platforms only. Elsewhere it returns
 * before looking for the text, so a label that is absent is reported only on mobile.
 */
#include "interface/ver_loader.h"

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace korvane {

KV_REGISTER(VerLoader) {}

void VerLoader::Start() {
    using engine::Application;
    using engine::RuntimePlatform;
    const RuntimePlatform platform = Application::platform();
    if (platform != RuntimePlatform::Android && platform != RuntimePlatform::IPhonePlayer) return;
    engine::Text* label = GetComponent<engine::Text>();
    KV_FAIL_IF(!label, , "VerLoader on '{}': no text beside it", gameObject()->name());
    label->SetText(platform == RuntimePlatform::Android ? kPrefix + Application::version() : std::string());
}

}  // namespace korvane
