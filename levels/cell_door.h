#pragma once
// The door of a prison cell or of an arena sector: its clip opens or shuts
// it. Levers, batteries, knife locks, the arena's waves and sector passes
// open it; ambushes and triggers shut it. Losing power never shuts it.
#include "engine/anim/animation.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/levels_messages.h"

namespace korvane {

class CellDoor : public engine::Component {
    KV_COMPONENT(CellDoor, engine::Component)
public:
    static constexpr float kFade = 0.3f;

    engine::Ref<engine::Animation> thisAnimation;
    int destinationSector = 0;  // the arena sector behind the door

    void Start() override;
    virtual void OpenDoor();
    virtual void CloseDoor();
    virtual void TurnPowerOn();
    virtual void TurnPowerOff() {}

private:
    void CrossFade(engine::Name state);
};

}  // namespace korvane
