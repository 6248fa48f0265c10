#pragma once
// A diary page lying in the level: using it plays the reading clip and opens
// the page; it can be read again.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "levels/diary_pic_type.h"
#include "player/player_messages.h"

namespace korvane {

class ReadDiary : public engine::Component {
    KV_COMPONENT(ReadDiary, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    std::string diaryCode;
    diaryPicType diaryPic = diaryPicType::normal;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
