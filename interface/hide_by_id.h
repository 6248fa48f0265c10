#pragma once
// Objects of one edition of the game: the Korean edition's and the standard one's.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace korvane {

class HideById : public engine::Component {
    KV_COMPONENT(HideById, engine::Component)
public:
    engine::Ref<engine::GameObject> activateIfKorean;
    engine::Ref<engine::GameObject> activateIfStandard;
    bool isKorean = false;

    void Start() override;
};

}  // namespace korvane
