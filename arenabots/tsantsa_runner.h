#pragma once
// The fleeing boss: it panics, then runs over the navigation mesh to the
// scene's "TsantsaPoint", rests when it has outrun the player and runs on
// when the player closes in or hits it, and is gone once near the point. It
// never attacks and pays nothing; its health shows on the boss bar.
#include <string>

#include "arenabots/arena_bot.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"

namespace korvane {

class TsantsaRunner : public ArenaBot {
    KV_COMPONENT(TsantsaRunner, ArenaBot)
public:
    static constexpr const char* kPointName = "TsantsaPoint";
    static constexpr float kRunBeforeTiring = 6;  // s
    static constexpr float kTiresBeyond = 12;     // m from the player
    static constexpr float kRunsWithin = 11;
    static constexpr float kVanishWithin = 36;  // m from the point

    engine::AnimationClip* panicAnimation = nullptr;
    engine::AnimationClip* tiredAnimation = nullptr;
    engine::Ref<engine::GameObject> tsanPoint;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // translated in place at the start

    void Start() override;
    void LegacyUpdate() override;
    void BloodyKill() override {}
    void KillMain() override {}
    void GetHit(engine::Transform* shooter) override;
    virtual void StartPanic();
    virtual void PanicState();
    virtual void RunToTheEnd();
    virtual void RunningToTheEnd();
    virtual void GetTired();
    virtual void TiredUpdate();

private:
    float PlayerDistance() const;
};

}  // namespace korvane
