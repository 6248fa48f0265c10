/*
 * Compares the application's identifier with the Korean edition's and keeps the answer in
 * isKorean, then switches two optional objects, ending in the same state for either edition.
 */
#include "interface/hide_by_id.h"

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "interface/main_menu.h"

namespace korvane {

KV_REGISTER(HideById) {
    t.Field("activateIfKorean", &HideById::activateIfKorean).Field("activateIfStandard", &HideById::activateIfStandard);
}

void HideById::Start() {
    const std::string& id = engine::Application::identifier();
    engine::Log::Message("App ID is " + id);
    isKorean = id == MainMenu::kKoreanEdition;
    // Either reference may be unset, so each object is tested separately before it is switched.
    auto* korean = activateIfKorean.TryGet();
    auto* standard = activateIfStandard.TryGet();
    if (korean) korean->SetActive(isKorean);
    if (standard) standard->SetActive(!isKorean);
    // Whatever the edition, the standard objects end up shown and the Korean ones hidden.
    if (korean) korean->SetActive(false);
    if (standard) standard->SetActive(true);
}

}  // namespace korvane
