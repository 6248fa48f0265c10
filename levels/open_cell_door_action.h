#pragma once
// The lever beside a cell door: pulling it opens the door once.
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class CellDoor;

class OpenCellDoorAction : public engine::Component {
    KV_COMPONENT(OpenCellDoorAction, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<CellDoor> cellDoor;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
