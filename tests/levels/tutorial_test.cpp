// The tutorial of the first level: its four slides, the volumes that start
// them, the ammunition box and the padlock.
#include <string>
#include <vector>

#include "core/damage_params.h"
#include "engine/video/full_screen_movie.h"
#include "levels/cutscene_fixture.h"
#include "levels/generic_door.h"
#include "levels/health_pack_tutorial.h"
#include "levels/pistol_lock_tutorial.h"
#include "levels/pistol_tutorial.h"
#include "levels/tutorial_pick_ammo.h"
#include "levels/tutorial_script.h"
#include "levels/tutorial_start.h"
#include "levels/weapon_tutorial.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace {

using engine::GameObject;
using korvane::LevelControl;
using korvane::TutorialScript;
using nlohmann::json;

// Builds the tutorial level on top of the cutscene fixture, with known texts for the four slides.
// Tests start slides directly or through their volumes, then check the panels, the HUD, the pause
// flag and the name of the tutorial's current state.
class TutorialTest : public kvtest::CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        std::string english = ReadSource("Languages/English.txt");
        // Without a closing line break, the first added code would run on into the last line of
        // the source text.
        if (!english.empty() && english.back() != '\n') english += '\n';
        // Each code takes two lines, the code itself and then its text, for example "TUTWALK"
        // followed by "TUTWALK text". A panel showing the second form must have been translated.
        for (const char* code : {"TUTWALK", "TUTPISTOL", "TUTHEALTH", "TUTWEAPON"})
            english += fmt::format("{}\n{} text\n", code, code);
        WriteResource("Languages/English.txt", english);
    }
    // The tutorial with all four volumes far behind the player.
    TutorialScript* Build() {
        // At -30 the volumes are out of the player's way, so a slide starts only when a test asks
        // for it.
        json objects = TutorialObjects(
            {{"TutorialStart", -30}, {"PistolTutorial", -30}, {"HealthPackTutorial", -30}, {"WeaponTutorial", -30}});
        LoadCutsceneLevel(objects);
        PastLevelStart();
        return Object("Tutorial")->GetComponent<TutorialScript>();
    }
    static bool PanelShown(const std::string& name) {
        return GameObject::Find("/Tutorial/" + name + "Slide")->activeSelf();
    }
    static std::string PanelText(const std::string& name) {
        return GameObject::Find("/Tutorial/" + name + "Slide/Text")->GetComponent<engine::Text>()->text();
    }
    static engine::Collider* PlayerCollider() { return LevelControl::player->GetComponent<engine::Collider>(); }
    // A body on layer 13 that is not the player, for showing which volumes react to anyone. Each
    // call makes a new one.
    engine::Collider* Bot() {
        GameObject* bot = Create("Bot");
        bot->SetLayer(13);
        return bot->AddComponent<engine::BoxCollider>();
    }
};

TEST_F(TutorialTest, EachSlideShowsASecondAfterItsStartForItsOwnTime) {
    struct Case {
        const char* panel;
        const char* code;
        void (TutorialScript::*start)();
        float shownFor;
        bool hudHiddenWhileShown;
        bool hudShownAfter;  // the HUD is hidden by hand first, to see who brings it back
    };
    // The HUD differs by slide: the first hides it and brings it back, the pistol slide leaves it
    // on but still turns it on at the end, and the last two do not touch it.
    const std::vector<Case> cases = {
        {"AimWalk", "TUTWALK", &TutorialScript::StartFirstSlide, 4, true, true},
        {"Pistol", "TUTPISTOL", &TutorialScript::StartPistolSlide, 6, false, true},
        {"Health", "TUTHEALTH", &TutorialScript::StartHealthSlide, 4, false, false},
        {"Weapon", "TUTWEAPON", &TutorialScript::StartChangeWeaponSlide, 4, false, false},
    };
    TutorialScript* tutorial = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        (tutorial->*c.start)();
        // Pausing is blocked from the moment of the start, before the panel is visible, and is
        // allowed again once the panel has gone.
        EXPECT_FALSE(LevelControl::allowPause);
        // The waits bracket both edges of the panel's time. For a 4 s slide it is hidden at 0.95
        // s, shown at 1.05 s, still shown at 4.95 s and gone at 5.1 s, so it runs from 1 s to 5 s.
        Seconds(0.95f);
        EXPECT_FALSE(PanelShown(c.panel));
        Seconds(0.1f);
        ASSERT_TRUE(PanelShown(c.panel));
        EXPECT_EQ(PanelText(c.panel), std::string(c.code) + " text") << "translated in place";
        EXPECT_EQ(HudShown(), !c.hudHiddenWhileShown);
        LevelControl::guiHolder->gameObject()->SetActive(false);
        Seconds(c.shownFor - 0.1f);
        EXPECT_TRUE(PanelShown(c.panel));
        Seconds(0.15f);
        EXPECT_FALSE(PanelShown(c.panel));
        EXPECT_TRUE(LevelControl::allowPause);
        EXPECT_EQ(tutorial->currentAction.stateName(), "Wait");
        EXPECT_EQ(HudShown(), c.hudShownAfter);
        // Puts the HUD back for the next case, since the last two slides leave it hidden.
        LevelControl::guiHolder->gameObject()->SetActive(true);
    }
    // Only the first slide plays the opening movie.
    ASSERT_EQ(engine::FullScreenMovie::requests().size(), 1u);
    // The first six characters of the formatted request are left out of the comparison.
    EXPECT_EQ(engine::FormatMovieRequest(engine::FullScreenMovie::requests()[0]).substr(6),
              "full-screen movie StartCutscene.mp4 (0.00 s) background (0.00, 0.00, 0.00, 1.00) controls Hidden "
              "scaling AspectFit");
}

TEST_F(TutorialTest, TheStartVolumeStartsForAnyBodyButClosesAndHealsOnlyForThePlayer) {
    Build();
    auto* start = Object("TutorialStart")->GetComponent<korvane::TutorialStart>();
    // A bot's entry starts the slide, seen by the movie request, but leaves the collider on and
    // the health at 100.
    start->OnTriggerEnter(Bot());
    EXPECT_EQ(engine::FullScreenMovie::requests().size(), 1u);
    EXPECT_TRUE(start->GetComponent<engine::Collider>()->enabled());
    EXPECT_FLOAT_EQ(LevelControl::playerDamage->health, 100);

    start->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(engine::FullScreenMovie::requests().size(), 2u) << "the first slide starts twice";
    EXPECT_FALSE(start->GetComponent<engine::Collider>()->enabled());
    // Only the player's entry touches the health, taking it from 100 to 90.
    EXPECT_FLOAT_EQ(LevelControl::playerDamage->health, 90);
}

TEST_F(TutorialTest, TheOtherVolumesFireOnce) {
    TutorialScript* tutorial = Build();
    Object("HealthPackTutorial")->GetComponent<korvane::HealthPackTutorial>()->OnTriggerEnter(Bot());
    EXPECT_TRUE(Object("HealthPackTutorial")->activeSelf()) << "the health volume waits for the player";
    Object("HealthPackTutorial")->GetComponent<korvane::HealthPackTutorial>()->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(tutorial->currentAction.stateName(), "AwaitThirdSlide");
    // After the player's entry the volume can no longer be found by name, whereas the two volumes
    // below are checked as deactivated.
    EXPECT_EQ(Object("HealthPackTutorial"), nullptr);

    struct Case {
        const char* volume;
        const char* waiting;
    };
    for (const Case& c : {Case{"PistolTutorial", "AwaitSecondSlide"}, Case{"WeaponTutorial", "AwaitFourthSlide"}}) {
        SCOPED_TRACE(c.volume);
        // The pointer is taken before the entry, so the same object can be examined after it has
        // been switched off.
        GameObject* volume = Object(c.volume);
        volume->GetComponent<korvane::TutorialSlideTrigger>()->OnTriggerEnter(Bot());
        EXPECT_FALSE(volume->activeSelf()) << "any body sets it off";
        EXPECT_EQ(tutorial->currentAction.stateName(), c.waiting);
    }
}

TEST_F(TutorialTest, TheAmmunitionBoxTopsThePistolUpWhileItIsBelowItsCap) {
    json box = {
        {"name", "AmmoBox"},
        {"tag", "Action"},
        {"layer", 10},
        {"position", {0, 0, 1}},
        {"components",
         {{{"type", "TutorialPickAmmo"}, {"fields", {{"actionAnimation", {{"name", "TakeAmmo"}, {"length", 0.5}}}}}}}}};
    LoadCutsceneLevel(json::array({box}));
    PastLevelStart();
    korvane::WeaponController* weapons = LevelControl::playerWeapon.get();
    // The expected series holds only from these two values, so the test stops here if either
    // differs.
    ASSERT_EQ(weapons->mm42, 12);
    ASSERT_FLOAT_EQ(weapons->maximumBullets.pistolBullets, 45);
    GameObject* ammo = Object("AmmoBox");
    // Each use adds 15 up to the cap of 45: 12 becomes 27, then 42, then 45 instead of 57. The
    // fourth use finds the pistol full and changes nothing.
    const std::vector<int> after = {27, 42, 45, 45};
    for (int expected : after) {
        ammo->SendMessage(korvane::kStartAction, LevelControl::player->transform());
        EXPECT_TRUE(LevelControl::playerStateMachine->lockedState);
        // Slightly longer than the 0.5 s animation, during which the player is locked; the lock
        // must be gone by then even when no rounds were added.
        Seconds(0.6f);
        EXPECT_FALSE(LevelControl::playerStateMachine->lockedState);
        EXPECT_EQ(weapons->mm42, expected);
    }
    EXPECT_TRUE(ammo->activeSelf());
}

// ---- the padlock ----

TEST_F(TutorialTest, TheLockBreaksOnTheThirdHitWhateverItsDamageAndUnlocksBothDoors) {
    auto door = [](const std::string& name, const std::string& id) {
        // Both doors begin locked, so an unlocked door later on can only be the padlock's doing.
        json fields = {{"lockParameters", {{"locked", true}}}};
        return json{{"name", name}, {"components", {{{"type", "GenericDoor"}, {"id", id}, {"fields", fields}}}}};
    };
    json lock = {{"name", "Padlock"},
                 {"position", {2, 1, 5}},
                 {"components",
                  {{{"type", "PistolLockTutorial"},
                    {"fields",
                     {{"sparks", "Prefabs/Particles/ShieldSparks"},
                      {"breakParticles", "Prefabs/Particles/MeatExplosion"},
                      {"doors", {{{"ref", "left"}}, {{"ref", "right"}}}}}}}}}};
    LoadCutsceneLevel(json::array({door("LeftDoor", "left"), door("RightDoor", "right"), lock}));
    GameObject* padlock = Object("Padlock");
    auto locked = [](const char* name) {
        return Object(name)->GetComponent<korvane::GenericDoor>()->lockParameters.locked;
    };
    // The first hit is huge and the second tiny, yet neither breaks the lock; the third does with
    // a damage of 1. Only the number of hits counts.
    const std::vector<float> damages = {500, 0.5f, 1};
    for (size_t hit = 0; hit < damages.size(); ++hit) {
        SCOPED_TRACE(hit);
        korvane::DamageParams shot(LevelControl::player->transform(), padlock->transform()->position(), 1,
                                   damages[hit]);
        padlock->SendMessage(korvane::kGetDamage, shot);
        // Until the third hit the padlock stays active and both doors stay locked; all three must
        // change on that same hit.
        const bool broken = hit == 2;
        EXPECT_EQ(padlock->activeSelf(), !broken);
        EXPECT_EQ(locked("LeftDoor"), !broken);
        EXPECT_EQ(locked("RightDoor"), !broken);
    }
    Frames(1);
    EXPECT_NE(GameObject::Find("ShieldSparks(Clone)"), nullptr) << "every hit strikes sparks";
    EXPECT_NE(GameObject::Find("MeatExplosion(Clone)"), nullptr) << "the lock bursts";
    // Both effects must be gone a little over 2 s later, although the padlock that made them is
    // inactive by then.
    Seconds(2.1f);
    EXPECT_EQ(GameObject::Find("ShieldSparks(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("MeatExplosion(Clone)"), nullptr);
}

}  // namespace
