/*
 * Exposes three switching methods by name, so that a listener can call them on this component;
 * Show and Hide both end in SetActive.
 */
#include "engine/ui/active_switch.h"

#include "engine/scene/game_object.h"

namespace engine {

namespace {
const Name kSetActive{"SetActive"};
const Name kShow{"Show"};
const Name kHide{"Hide"};
}  // namespace

KV_REGISTER(ActiveSwitch) {
    t.Method(kSetActive, &ActiveSwitch::SetActive)
        .Method(kShow, &ActiveSwitch::Show)
        .Method(kHide, &ActiveSwitch::Hide);
}

void ActiveSwitch::SetActive(bool on) { gameObject()->SetActive(on); }

}  // namespace engine
