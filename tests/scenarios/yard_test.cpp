// A small level through the game's loop: the level theme plays at the stored
// music volume, a soldier dies and drops his pistol, an ambush brings the
// fight music after a fade-out and its end brings the theme back.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/music_player.h"
#include "core/object_pools.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::MusicPlayer;
using korvane::ObjectPools;

const Name kSoldierDies{"SoldierDies"};
const Name kAmbush{"Ambush"};
const Name kAmbushOver{"AmbushOver"};

// Plays the parts of the level that are not built yet: the level parameters
// handing over the clips, a soldier's death and an ambush generator.
class YardDirector : public Component {
    KV_COMPONENT(YardDirector, Component)
public:
    AudioClip* levelClip = nullptr;
    AudioClip* actionClip = nullptr;
    Ref<ObjectPools> pools;
    Ref<MusicPlayer> music;

    void Start() override {
        MusicPlayer::LoadMusic(levelClip, actionClip);
        for (auto& pickup : pools->usps) pickup->AddComponent<kvtest::RenewCounter>();
        Invoke(kSoldierDies, 2);
        Invoke(kAmbush, 3);
        Invoke(kAmbushOver, 10);
    }
    void SoldierDies() { pools->DropWeapon(ObjectPools::kDropPistol, transform()->position()); }
    void Ambush() { music->StartActionMusic(); }
    void AmbushOver() { music->StopActionMusic(); }
};

KV_REGISTER(YardDirector) {
    t.Field("levelClip", &YardDirector::levelClip)
        .Field("actionClip", &YardDirector::actionClip)
        .Field("pools", &YardDirector::pools)
        .Field("music", &YardDirector::music)
        .Method(kSoldierDies, &YardDirector::SoldierDies)
        .Method(kAmbush, &YardDirector::Ambush)
        .Method(kAmbushOver, &YardDirector::AmbushOver);
}

class YardTest : public kvtest::GameTest {
protected:
    // What a listener hears now: the clip and its volume.
    static std::string Heard() {
        const AudioSource* source = MusicPlayer::aud;
        if (!source || !source->isPlaying()) return "silence";
        return fmt::format("{} at {:.2f}", source->playingClip()->name(), source->effectiveVolume());
    }
};

TEST_F(YardTest, MusicAndDroppedWeaponsAsThePlayerMeetsThem) {
    Prefs::SetFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/yard.scene.json")) << log.Dump();

    std::vector<std::string> heard;
    for (float until : {1.0f, 2.5f, 3.5f, 4.5f, 10.5f, 11.5f}) {
        Seconds(until - Time::time());
        heard.push_back(fmt::format("{:.1f}: {}", until, Heard()));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"1.0: YardTheme at 0.50", "2.5: YardTheme at 0.50",
                                               "3.5: YardTheme at 0.26", "4.5: YardFight at 0.50",
                                               "10.5: YardFight at 0.26", "11.5: YardTheme at 0.50"}));

    // The dead soldier's pistol lies at his feet, a hand's width up, renewed.
    auto* pools = scene().FindObjectOfType<ObjectPools>();
    ASSERT_NE(pools, nullptr);
    GameObject* dropped = pools->usps[0];
    EXPECT_EQ(dropped->name(), "USP Tactical");
    EXPECT_LT(glm::distance(dropped->transform()->position(), Vector3(4, 0.1f, 6)), 1e-4f);
    EXPECT_EQ(dropped->GetComponent<kvtest::RenewCounter>()->renewed, 1);
    EXPECT_EQ(pools->usps[1]->transform()->position(), Vector3(0, -100, 0));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
