#pragma once
// One of the terminal's two weapon-slot buttons: choosing it decides which
// bought-weapon slot the next weapon purchase fills, and it shows the icon of
// the weapon it holds.
#include "arena/arena_messages.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace korvane {

class ArenaWeaponSlot : public engine::Component {
    KV_COMPONENT(ArenaWeaponSlot, engine::Component)
public:
    static constexpr engine::Color kSelectedColor{0.7f, 0.9f, 0.38f, 1.0f};
    static constexpr engine::Color kOtherColor{0.5f, 0.5f, 0.5f, 1.0f};

    int slotId = 0;  // 0 or 1
    engine::Ref<engine::Image> weaponIcon;
    engine::Ref<engine::Button> slotButton;
    int currentWeaponId = 0;  // 0 too until a weapon is bought into the slot

    virtual void Initialize();
    virtual void SelectSlot();
    virtual void UpdateSlot(int weaponId);

    static void Tint(engine::Button* button, bool selected);
};

}  // namespace korvane
