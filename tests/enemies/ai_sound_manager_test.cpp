// The bots' voice: the pain-cry and search-line limits, and the footprint
// that each step moves, mirrors and fades.
#include <memory>

#include "enemies/ai_sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using korvane::AISoundManager;

// Builds a bot with one clip in each list the tests start from, so whatever way a clip is picked,
// the expected name is certain. The footprint object hangs under the bot with a material of its
// own before the voice component is added.
class AISoundTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bot = Create("Bot");
        source = bot->AddComponent<AudioSource>();
        trace = Create("BootTrace", bot->transform());
        trace->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(nullptr));
        voice = bot->AddComponent<AISoundManager>();
        voice->steps = {Clip("Step")};
        voice->hitSounds = {Clip("Hit")};
        voice->searchReactions = {Clip("There")};
        voice->soundReactions = {Clip("What")};
        voice->dieSounds = {Clip("Die")};
        // The lists are filled before this first frame, which is when the component starts. The
        // footprint tests count on the trace being detached and `stepMaterial` being set by the
        // end of it.
        Frames(1);
    }
    // The vector owns the clips and the component gets bare pointers. They stay valid as the
    // vector grows, since only the `unique_ptr`s move and not the clips.
    AudioClip* Clip(const std::string& name) {
        clips.push_back(AudioClip::Make(name, 0.5f));
        return clips.back().get();
    }
    // What the source was asked, as "Stop" or the clip's name.
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        // Any call other than a stop is reported by clip name, so these lists check order and
        // choice of clip but not how it was played.
        for (const auto& c : source->calls()) out.push_back(c.kind == AudioCall::Kind::Stop ? "Stop" : c.clip);
        return out;
    }
    float Footprint() const { return voice->stepMaterial->GetFloat("_Multiplier"); }

    std::vector<std::unique_ptr<AudioClip>> clips;
    GameObject* bot = nullptr;
    GameObject* trace = nullptr;
    AudioSource* source = nullptr;
    AISoundManager* voice = nullptr;
};

TEST_F(AISoundTest, OnePainCryASecondAndItCutsOffTheVoice) {
    Seconds(1.5f);  // the cry timer counts from the start of the game
    voice->HitSound();
    Seconds(0.5f);
    voice->HitSound();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Stop", "Hit"}));
    // This makes 1.1 s since the first cry but just 0.6 s since the refused one, so the cry that
    // follows also shows that a refused call does not restart the timer.
    Seconds(0.6f);
    voice->HitSound();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Stop", "Hit", "Stop", "Hit"}));
}

TEST_F(AISoundTest, ASearchLineAtMostOnceInFourSecondsAndNeverRightAfterANoise) {
    Seconds(4.5f);
    voice->SearchReaction();
    Seconds(3.5f);
    voice->SearchReaction();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"There"}));
    Seconds(1);
    voice->ReactToSound();
    Seconds(3.5f);
    voice->SearchReaction();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"There", "What"})) << "the noise line restarted the wait";
    // 3.5 + 0.6 = 4.1 s after the noise line, just past the four-second wait.
    Seconds(0.6f);
    voice->SearchReaction();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"There", "What", "There"}));
}

TEST_F(AISoundTest, DeathCryStopsTheVoiceAndEmptyListsPlayNothing) {
    voice->DieSound();
    voice->dieSounds.clear();
    voice->hitSounds.clear();
    // Gets past the one-second limit on pain cries, so the silence of `HitSound` below is due to
    // its empty list and not to the timer.
    Seconds(1.5f);
    voice->DieSound();
    voice->HitSound();
    // With an empty list a death still stops the voice, which gives the last "Stop", while a pain
    // cry leaves the source untouched.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Stop", "Die", "Stop"}));
}

TEST_F(AISoundTest, MeleeShoutsByNumberAndAnUnknownNumberIsLogged) {
    voice->meleeSounds = {Clip("Jump"), Clip("Swing")};
    voice->meleeHits = {Clip("Thud")};
    voice->MeleeGuyJumpAttack();
    // The number counts from zero: 1 picks "Swing", and 2 is one past the end of this two-clip
    // list, so it is logged and adds no sound.
    voice->MeleeGuyAttack(1);
    voice->MeleeHit();
    voice->MeleeGuyAttack(2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Jump", "Swing", "Thud"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bot' has no melee sound number 2"));
}

TEST_F(AISoundTest, PacedStepsStartOneCallLate) {
    voice->stepDelay = 0.5f;
    voice->autoplaySteps = true;
    Frames(1);
    EXPECT_TRUE(Heard().empty()) << "the first pacing call only starts the timer";
    // With a delay of 0.5 s, steps fall due about 0.5 s and 1.0 s after the timer starts, so 1.1 s
    // holds two of them.
    Seconds(1.1f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Step", "Step"}));
}

TEST_F(AISoundTest, FootprintsAlternateFeetStayBehindAndFade) {
    EXPECT_EQ(trace->transform()->parent(), nullptr) << "detached at start";
    EXPECT_FLOAT_EQ(Footprint(), 0);
    EXPECT_NE(voice->stepMaterial, nullptr);
    std::vector<float> feet;
    for (int i = 0; i < 3; ++i) {
        bot->transform()->SetPosition({static_cast<float>(i), 0, 0});
        voice->PlayRandomStep();
        // The sign of the x scale is what mirrors the print from one foot to the other.
        feet.push_back(trace->transform()->localScale().x);
        EXPECT_EQ(trace->transform()->position(), Vector3(static_cast<float>(i), 0, 0));
    }
    EXPECT_EQ(feet, (std::vector<float>{1, -1, 1}));
    EXPECT_FLOAT_EQ(Footprint(), 6);
    bot->transform()->SetPosition({5, 0, 0});
    Seconds(0.3f);
    // A step sets the multiplier to 6 and 0.3 s takes it to about 3, a fade of 10 per second. The
    // tolerance allows for whole frames not adding up to exactly 0.3 s.
    EXPECT_NEAR(Footprint(), 3, 0.2f);
    EXPECT_EQ(trace->transform()->position(), Vector3(2, 0, 0)) << "it stays where the step put it";
    // 0.65 s in all is more than the 0.6 s needed to fade from 6, so the value has to stop at 0
    // rather than go negative, and the fading flag has to clear.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(Footprint(), 0);
    EXPECT_FALSE(voice->fadeOutSteps);
}

TEST_F(AISoundTest, TheFootprintGoesWithTheBot) {
    // The trace is no longer a child of the bot, so it does not go with the hierarchy; the
    // component has to remove it itself.
    Destroy(bot);
    Frames(1);
    EXPECT_EQ(GameObject::Find("BootTrace"), nullptr);
}

TEST_F(AISoundTest, ABotWithoutAFootprintWarnsAndStillSteps) {
    auto* other = Create("Plain");
    auto* src = other->AddComponent<AudioSource>();
    auto* plain = other->AddComponent<AISoundManager>();
    plain->steps = {Clip("Step")};
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "please, add stepObject to AI's root"));
    plain->PlayRandomStep();
    EXPECT_EQ(src->calls().size(), 1u);
}

}  // namespace
