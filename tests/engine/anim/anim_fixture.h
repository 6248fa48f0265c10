#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace animtest {

using namespace engine;

// Clips made in code and an object with a clip player.
// Frames of 1/8 s: state times and weights land on exact binary fractions.
inline constexpr float kStep = 0.125f;

class AnimTest : public kvtest::EngineTest {
protected:
    AnimationClip* Clip(const std::string& name, float length, WrapMode wrap = WrapMode::Once,
                        std::vector<AnimationEvent> events = {}) {
        return Resources::Add<AnimationClip>("AnimTest/" + name,
                                             AnimationClip::Make(name, length, wrap, std::move(events)));
    }
    static AnimationEvent Event(float time, const char* method, AnimationEvent::Argument arg = {}) {
        AnimationEvent e;
        e.time = time;
        e.method = Name(method);
        e.argument = std::move(arg);
        return e;
    }
    Animation* Player(const std::string& name = "Body") {
        GameObject* go = Create(name);
        return go->AddComponent<Animation>();
    }
    void Steps(int n) { Frames(n, kStep); }
};

}  // namespace animtest
