#pragma once
// The two bosses' levels: the arena level with the boss from its template,
// its video object recording "StartAction", and the stone-and-barrel boss's
// piles and barrel spots.
#include <string>
#include <vector>

#include "arenabots/corp.h"
#include "arenabots/mickey.h"
#include "engine/anim/animation.h"
#include "support/arena_bot_fixture.h"
#include "support/message_sink.h"

namespace kvtest {

class BossTest : public ArenaBotTest {
protected:
    // A video object under the boss, as a level places it.
    MessageSink* Video(korvane::ArenaBot* b) {
        auto* go = Create("BossVideo");
        go->transform()->SetParent(b->transform(), false);
        return go->AddComponent<MessageSink>();
    }
    static int Starts(const MessageSink* video) {
        int n = 0;
        for (const auto& r : video->received) n += r.name == "StartAction" ? 1 : 0;
        return n;
    }
    korvane::Corp* Corp(const engine::Vector3& at, float yaw = 0) {
        auto* c = Bot<korvane::Corp>("Bosses/Corp", at, yaw);
        if (c != nullptr) video = Video(c), c->cutscene = video->gameObject();
        return c;
    }
    // Named spot parents with children at `spots`, in this order.
    void Spots(const char* name, const std::vector<engine::Vector3>& spots) {
        auto* parent = Create(name);
        for (const auto& at : spots) {
            auto* spot = Create(std::string(name) + "Spot");
            spot->transform()->SetParent(parent->transform(), false);
            spot->transform()->SetPosition(at);
        }
    }
    korvane::Mickey* Mickey(const engine::Vector3& at) {
        auto* m = Bot<korvane::Mickey>("Bosses/Mickey", at);
        if (m != nullptr) video = Video(m), m->cutscene = video->gameObject();
        return m;
    }
    static float Weight(const korvane::ArenaBot* b, const engine::AnimationClip* clip) {
        const auto* s = b->thisAnimation->GetState(engine::Name(clip->name()));
        return s != nullptr ? s->weight() : 0;
    }
    static bool Playing(const korvane::ArenaBot* b, const engine::AnimationClip* clip) {
        const auto* s = b->thisAnimation->GetState(engine::Name(clip->name()));
        return s != nullptr && s->enabled();
    }

    MessageSink* video = nullptr;
};

}  // namespace kvtest
