#pragma once
// The HUD images and texts the input controller holds. It switches the aim,
// grenade and action buttons and changes the aim button's picture and
// colour; the other entries are kept for the scene's wiring only.
#include "engine/scene/object.h"
#include "engine/scene/record.h"
#include "engine/ui/graphic.h"

namespace korvane {

struct OnScreenElements {
    engine::Ref<engine::Image> screenBlood;
    engine::Ref<engine::Image> screenHeal;
    engine::Ref<engine::Image> cross;
    engine::Ref<engine::Image> messageBar;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> logBar;
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::Image> aimButton;
    engine::Ref<engine::Image> grenadeButton;
    engine::Ref<engine::Image> actionButton;
    engine::Ref<engine::Image> weaponButton;
    engine::Ref<engine::Text> weaponText;
    engine::Ref<engine::Image> menuButton;
    engine::Ref<engine::Image> healthButton;
};

KV_RECORD(OnScreenElements) {
    r.Field("screenBlood", &OnScreenElements::screenBlood)
        .Field("screenHeal", &OnScreenElements::screenHeal)
        .Field("cross", &OnScreenElements::cross)
        .Field("messageBar", &OnScreenElements::messageBar)
        .Field("messageText", &OnScreenElements::messageText)
        .Field("logBar", &OnScreenElements::logBar)
        .Field("logText", &OnScreenElements::logText)
        .Field("aimButton", &OnScreenElements::aimButton)
        .Field("grenadeButton", &OnScreenElements::grenadeButton)
        .Field("actionButton", &OnScreenElements::actionButton)
        .Field("weaponButton", &OnScreenElements::weaponButton)
        .Field("weaponText", &OnScreenElements::weaponText)
        .Field("menuButton", &OnScreenElements::menuButton)
        .Field("healthButton", &OnScreenElements::healthButton);
}

}  // namespace korvane
