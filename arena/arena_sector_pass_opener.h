#pragma once
// The lock beside an arena sector's cell door: used with the sector's pass
// bought, it opens the door, so a later match can skip ahead; without it, it
// shows the designer's note. Ignored while a sector wave runs.
#include <string>

#include "arena/arena_messages.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class ARENASectorPassOpener : public engine::Component {
    KV_COMPONENT(ARENASectorPassOpener, engine::Component)
public:
    static constexpr const char* kAlreadyClearedNote = "ArenaAlreadyCleared";
    static constexpr float kFadeTime = 0.1f;
    static constexpr float kTurnTime = 0.3f;

    engine::Ref<engine::GameObject> door;  // the cell door, told "OpenDoor"
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::GameObject> actionMark;
    int sectorId = 0;
    int diaryPic = 0;  // the notes' picture: 0 normal, 1 tsantsa
    std::string diaryCode;

    virtual void StartAction(engine::Transform* owner);
    virtual void CheckSectorPass();
    virtual void End();
};

}  // namespace korvane
