#pragma once
// The main menu's chooser of the support bot that the next arena scene
// places for free; clickable from the bot's arena level upward.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace korvane {

class ArenaSupportButtonMenu : public engine::Component {
    KV_COMPONENT(ArenaSupportButtonMenu, engine::Component)
public:
    engine::Ref<engine::Text> lvlText;
    engine::Ref<engine::Image> lvlPic;
    int id = 0;
    int lvl = 0;
    engine::Ref<engine::Button> butt;

    void Start() override;
    virtual void Initialize();
    virtual void Refresh();
    void OnEnable() override;
    virtual void BuyThis();
};

}  // namespace korvane
