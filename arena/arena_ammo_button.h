#pragma once
// An ammunition pack of the store: its price and count from the designer,
// clickable while the cash covers the price.
#include "arena/arena_messages.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace korvane {

class ArenaAmmoButton : public engine::Component {
    KV_COMPONENT(ArenaAmmoButton, engine::Component)
public:
    float price = 0;
    int addCount = 0;
    int type = 0;  // the store's ammunition type, 0 to 6
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Button> butt;

    virtual void Initialize();
    virtual void BuyAmmo();
    virtual void Refresh();
    void OnEnable() override;
};

}  // namespace korvane
