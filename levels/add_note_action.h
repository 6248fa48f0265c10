#pragma once
// A note pinned to a wall: using it plays the reading clip and puts the note
// on the player's phone, by default only the first time.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class AddNoteAction : public engine::Component {
    KV_COMPONENT(AddNoteAction, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    std::string noteCode;
    bool addOnce = true;
    bool added = false;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
