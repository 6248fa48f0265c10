// The level's trigger volumes and scene scripts, with the player built from
// its template and recording stand-ins for the level controller, spawners and
// ambush. Entries are handed to the volumes as the physics would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "arena/ambush_generator.h"
#include "arena/wave_messages.h"  // the generator's registration names, built before the stand-in below
#include "core/enemy_spawner.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"
#include "interface/interface_messages.h"
#include "interface/mms_item.h"
#include "interface/sms_item.h"
#include "levels/activator.h"
#include "levels/ai_battle_control.h"
#include "levels/alpha_game_restart.h"
#include "levels/arrival_break_door.h"
#include "levels/bot_turret_mode.h"
#include "levels/camera_move_trigger.h"
#include "levels/info_trigger.h"
#include "levels/music_trigger.h"
#include "levels/reveal_weapon.h"
#include "levels/sms_trigger.h"
#include "levels/spawn_trigger.h"
#include "levels/tsantsa_glass_action.h"
#include "support/message_sink.h"
#include "support/player_fixture.h"

namespace {

using engine::Vector3;

std::vector<std::string>& LevelCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for the level controller: lists what the triggers ask of it.
class TriggerLevel : public korvane::LevelControl {
    KV_COMPONENT(TriggerLevel, korvane::LevelControl)
public:
    // The empty overrides keep the real controller's start-up and per-frame work out of the tests;
    // only the three calls below are recorded.
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void DestroyAllEnemies() override { LevelCalls().push_back("destroy"); }
    void CleanEnemyArray() override { LevelCalls().push_back("clean"); }
    // Joins the names of a list into one entry, so spawners A and B give "place AB" and their
    // order is checked too. An empty list would still log "place ", which lets a test prove that
    // the trigger skipped it.
    void ManualPlaceEnemies(const korvane::TransformList& list) override {
        std::string names;
        for (const auto& s : list) names += s->name();
        LevelCalls().push_back("place " + names);
    }
};
KV_REGISTER(TriggerLevel) {}

// A spawner that logs its object's name instead of making an enemy. It returns null, so code under
// test that calls it has no new enemy to work with.
class CountingSpawner : public korvane::EnemySpawner {
    KV_COMPONENT(CountingSpawner, korvane::EnemySpawner)
public:
    void Awake() override {}
    engine::Transform* GenerateNewEnemy() override {
        LevelCalls().push_back("generate " + name());
        return nullptr;
    }
};
KV_REGISTER(CountingSpawner) {}

// Records only that the ambush was started; the generator's own start and update are emptied so
// that no waves run behind the test.
class RecordingAmbush : public korvane::AmbushGenerator {
    KV_COMPONENT(RecordingAmbush, korvane::AmbushGenerator)
public:
    void Start() override {}
    void Update() override {}
    void StartAction() override { LevelCalls().push_back("ambush"); }
};
KV_REGISTER(RecordingAmbush) {}

class TriggersTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        LevelCalls().clear();
        BuildLevel();
        korvane::LevelControl::gameGui = gui;
        level = gui->gameObject()->AddComponent<TriggerLevel>();
        gui->levelControl = level;
        playerBody = player->GetComponent<engine::CharacterController>();
        bot = Create("Bot");
        // The layer and the "Gangster" tag mark the bot as neither the player nor one of the
        // "Swat" support bots that the turret zone looks for.
        bot->SetLayer(13);
        bot->SetTag("Gangster");
        bot->transform()->SetPosition({-30, 0, -30});
        botBody = bot->AddComponent<engine::BoxCollider>();
        Frames(1);
    }

    // A volume with a trigger collider and the component of the test.
    template <class T>
    T* Volume(const std::string& name) {
        auto* go = Create(name);
        go->transform()->SetPosition({30, 0, 30});  // away from the bodies: entries come from the test
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        // The component goes on after the collider, so the collider is already there when T is
        // attached.
        return go->AddComponent<T>();
    }
    engine::Transform* Spawner(const std::string& name) {
        auto* go = Create(name);
        go->AddComponent<CountingSpawner>();
        return go->transform();
    }
    // A volume can be used up in two ways, by deactivating its object or by disabling its
    // collider. Either one makes this false, so one check serves both kinds.
    static bool Armed(const engine::Component* volume) {
        return volume->gameObject()->activeSelf() && volume->GetComponent<engine::Collider>()->enabled();
    }
    // The phone list from the top: "sms <code>" or "mms <code>".
    std::vector<std::string> Phone() const {
        // Follows the order of the scroll's children, and entries with neither component are left
        // out.
        std::vector<std::string> out;
        for (engine::Transform* entry : gui->messagesScroll->children()) {
            if (auto* sms = entry->GetComponent<korvane::SmsItem>()) out.push_back("sms " + sms->objectiveCode);
            if (auto* mms = entry->GetComponent<korvane::MmsItem>()) out.push_back("mms " + mms->objectiveCode);
        }
        return out;
    }

    TriggerLevel* level = nullptr;
    engine::Collider* playerBody = nullptr;
    engine::GameObject* bot = nullptr;
    engine::Collider* botBody = nullptr;
};

TEST_F(TriggersTest, PlayerVolumesIgnoreOtherBodiesThenActOnceForThePlayer) {
    // The test owns the sprite for its whole length; the case below borrows the raw pointer.
    const auto photoSprite = engine::Sprite::Create(4, 4);
    engine::Sprite* photo = photoSprite.get();
    struct Case {
        std::string name;
        std::function<engine::Component*()> make;
        std::vector<std::string> phone;  // after the player's entry
    };
    // The two SMSTrigger rows differ in the photo: with one set, the same component posts an mms
    // instead of an sms. The last four rows use default fields and must leave the phone empty.
    const std::vector<Case> cases = {
        {"info",
         [&] {
             auto* v = Volume<korvane::InfoTrigger>("Info");
             v->noteCode = "READ";
             return v;
         },
         {"sms READ"}},
        {"sms",
         [&] {
             auto* v = Volume<korvane::SMSTrigger>("Sms");
             v->smsCode = "TXT";
             return v;
         },
         {"sms TXT"}},
        {"mms",
         [&] {
             auto* v = Volume<korvane::SMSTrigger>("Mms");
             v->smsCode = "PIC";
             v->photo = photo;
             return v;
         },
         {"mms PIC"}},
        {"music", [&] { return Volume<korvane::MusicTrigger>("Music"); }, {}},
        {"spawn", [&] { return Volume<korvane::SpawnTrigger>("Spawn"); }, {}},
        {"reveal", [&] { return Volume<korvane::RevealWeapon>("Reveal"); }, {}},
        {"door", [&] { return Volume<korvane::ArrivalBreakDoor>("Door"); }, {}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case posted. The frame that follows lets the list empty before
        // it is read again.
        for (engine::Transform* entry : gui->messagesScroll->children()) engine::Destroy(entry->gameObject());
        Frames(1);
        engine::Component* volume = c.make();
        Frames(1);
        // The bot has to come first: the player's entry uses the volume up, and a refusal
        // afterwards would prove nothing.
        volume->OnTriggerEnter(botBody);
        EXPECT_TRUE(Armed(volume)) << c.name;
        EXPECT_TRUE(Phone().empty()) << c.name;
        volume->OnTriggerEnter(playerBody);
        EXPECT_FALSE(Armed(volume)) << c.name;
        EXPECT_EQ(Phone(), c.phone) << c.name;
    }
}

TEST_F(TriggersTest, SpawnTriggerAsksTheLevelInOrderAndIsUsedUp) {
    struct Case {
        bool destroy, save;
        std::vector<std::vector<std::string>> lists;
        std::vector<std::string> calls;
    };
    // The first row leaves the middle list empty, so "place AB" is followed directly by "place C".
    // The flags act before any placing, destroy ahead of clean, and each can be left out by
    // itself.
    const std::vector<Case> cases = {
        {true, true, {{"A", "B"}, {}, {"C"}}, {"destroy", "clean", "place AB", "place C"}},
        {false, true, {{}, {"D"}, {}}, {"clean", "place D"}},
        {false, false, {{}, {}, {}}, {}},  // nothing placed, still used up
    };
    for (const Case& c : cases) {
        LevelCalls().clear();
        auto* spawn = Volume<korvane::SpawnTrigger>("Spawn");
        spawn->destroyLastGeneration = c.destroy;
        spawn->saveLastGeneration = c.save;
        // Pointers to the three separate fields let the loop fill them by index from the case's
        // lists.
        korvane::TransformList* lists[] = {&spawn->spawners, &spawn->spawners2, &spawn->spawners3};
        for (int i = 0; i < 3; ++i)
            for (const auto& n : c.lists[i]) lists[i]->push_back(Spawner(n));
        Frames(1);
        spawn->OnTriggerEnter(playerBody);
        EXPECT_EQ(LevelCalls(), c.calls);
        // Even the row with no calls at all must deactivate the volume.
        EXPECT_FALSE(spawn->gameObject()->activeSelf());
    }

    // Straight from the spawners: the level is not asked, so the sector does not count them.
    LevelCalls().clear();
    auto* simple = Volume<korvane::SpawnTrigger>("Simple");
    // With this off, the trigger calls GenerateNewEnemy on the spawners themselves, so the log
    // holds "generate" lines and no "place".
    simple->complexGeneration = false;
    simple->spawners = {Spawner("E"), Spawner("F")};
    Frames(1);
    simple->OnTriggerEnter(playerBody);
    EXPECT_EQ(LevelCalls(), (std::vector<std::string>{"generate E", "generate F"}));
}

TEST_F(TriggersTest, BreakingDoorBurstsSpawnsAndStartsTheAmbush) {
    auto* door = Volume<korvane::ArrivalBreakDoor>("Arrival");
    auto* leaf = Create("Leaf");
    // The leaf stands well away from the volume at (30, 0, 30), so the position of the dust cloud
    // shows which of the two it was placed at.
    leaf->transform()->SetPosition({4, 0, 2});
    auto clip = engine::AnimationClip::Make("Burst", 1);
    auto* ani = leaf->AddComponent<engine::Animation>();
    ani->AddClip(clip.get());
    ani->clip = clip.get();
    door->doorAnimation = ani;
    auto dust = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Dust"})"));
    door->doorParticles = dust.get();
    door->spawners = {Spawner("G"), Spawner("H")};
    door->ambushGen = Create("Ambush")->AddComponent<RecordingAmbush>();
    Frames(1);

    door->OnTriggerEnter(playerBody);
    EXPECT_TRUE(ani->IsPlaying(engine::Name("Burst")));
    // The log fixes the order: both spawners in list order, then the ambush.
    EXPECT_EQ(LevelCalls(), (std::vector<std::string>{"generate G", "generate H", "ambush"}));
    EXPECT_FALSE(door->gameObject()->activeSelf());
    engine::GameObject* cloud = engine::GameObject::Find("Dust(Clone)");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->transform()->position(), Vector3(4, 0, 2));
    // The two waits bracket a lifetime of 10 s: the cloud is there at 9.9 s and gone at 10.1 s. It
    // must be cleaned up even though the volume that made it is already inactive.
    Seconds(9.9f);
    EXPECT_NE(engine::GameObject::Find("Dust(Clone)"), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(engine::GameObject::Find("Dust(Clone)"), nullptr);
}

TEST_F(TriggersTest, CameraTriggerFliesForAnyBodyAndPostsItsNoteOnceBack) {
    auto* marker = Create("Marker");
    marker->transform()->SetPosition({0, 10, 0});
    auto* fly = Volume<korvane::CameraMoveTrigger>("Fly");
    fly->destinationObj = marker->transform();
    fly->messageCode = "LOOK";
    Frames(1);
    // The bot sets the flight off, although it is the player who gets locked for its length.
    fly->OnTriggerEnter(botBody);
    EXPECT_FALSE(Armed(fly));
    EXPECT_TRUE(psm->lockedState);
    // 2 x 5 s of flight and 3 s of hold.
    Seconds(12.9f);
    EXPECT_TRUE(Phone().empty());
    // This brings the total to 13.1 s, just past the 13 s of flight and hold. The note and the
    // release of the player are both due only then.
    Seconds(0.2f);
    EXPECT_EQ(Phone(), (std::vector<std::string>{"sms LOOK"}));
    EXPECT_FALSE(psm->lockedState);
}

TEST_F(TriggersTest, ActivatorSwapsObjectsForAnyBodyOnce) {
    auto* shown = Create("Shown");
    shown->SetActive(false);
    auto* hidden = Create("Hidden");
    auto* swap = Volume<korvane::Activator>("Swap");
    swap->toActivate = {shown};
    swap->toDeactivate = {hidden};
    Frames(1);
    // A bot's entry is enough here, unlike the volumes that wait for the player. Both lists are
    // applied and the volume deactivates itself.
    swap->OnTriggerEnter(botBody);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(swap->gameObject()->activeSelf());
}

TEST_F(TriggersTest, RestartVolumeFreezesFadesAndRestartsForEveryEntry) {
    auto* restart = Volume<korvane::AlphaGameRestart>("End");
    restart->inGameGui = gui;
    restart->guiHolder = hud;
    restart->playerStateMachine = psm;
    Frames(1);
    // The bot triggers the restart too, and the volume stays armed afterwards, so a later entry
    // would run it again.
    restart->OnTriggerEnter(botBody);
    Frames(1);
    EXPECT_FALSE(motion->enabled());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(gui->updateFading);
    EXPECT_EQ(gui->fadeTime, 5);
    EXPECT_TRUE(Armed(restart));
    // The restart is scheduled only when the 5 s fade is over: nothing is pending at about 4.8 s,
    // and it is pending by about 5.1 s.
    Seconds(4.8f);
    EXPECT_FALSE(gui->IsInvoking(korvane::interface_messages::kActualRestart));
    Seconds(0.3f);
    EXPECT_TRUE(gui->IsInvoking(korvane::interface_messages::kActualRestart));
}

TEST_F(TriggersTest, TurretZoneTellsSupportBotsEachTimeAndKeepsThemInTheSector) {
    auto* module = Create("Sector3");
    level->currentSectorModule = module->transform();
    auto* zone = Volume<korvane::BotTurretMode>("TurretZone");
    auto* support = Create("Support");
    support->SetTag("Swat");
    auto* sink = support->AddComponent<kvtest::MessageSink>();
    // The collider sits on a child while the tag and the message sink are on the parent, so the
    // zone has to find the owner of the body part that entered.
    auto* part = Create("Chest", support->transform());
    auto* partBody = part->AddComponent<engine::BoxCollider>();
    Frames(1);

    zone->OnTriggerEnter(botBody);  // a "Gangster": ignored
    zone->OnTriggerEnter(partBody);
    // The second entry must send the message again, hence two received and a zone that is still
    // armed.
    zone->OnTriggerEnter(partBody);
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[0].name, "TurretMode");
    // The support bot is moved under the current sector's module; the ignored bot keeps its place
    // at the root.
    EXPECT_EQ(support->transform()->parent(), module->transform());
    EXPECT_EQ(bot->transform()->parent(), nullptr);
    EXPECT_TRUE(Armed(zone));
}

TEST_F(TriggersTest, RevealedWeaponAndItsButtonShow) {
    // Both the weapon and its button are hidden by hand first, so the checks at the end can pass
    // only if the trigger shows them.
    pistol->SetActive(false);
    gui->weaponIcon->gameObject()->SetActive(false);
    auto* reveal = Volume<korvane::RevealWeapon>("Reveal");
    Frames(1);
    reveal->OnTriggerEnter(playerBody);
    EXPECT_TRUE(pistol->activeSelf());
    EXPECT_TRUE(gui->weaponIcon->gameObject()->activeSelf());
}

// Adds a creature in a trigger volume with a 2 s shock clip, a looping clip and a head one unit
// above its feet. The references are assigned by hand, so the tests control which objects the
// action works on.
class GlassTest : public TriggersTest {
protected:
    void SetUp() override {
        TriggersTest::SetUp();
        shot = engine::AnimationClip::Make("GlassShotDup", 2);
        loop = engine::AnimationClip::Make("GlassLoop", 4, engine::WrapMode::Loop);
        creature = Volume<korvane::TsantsaGlassAction>("Creature");
        auto* ani = creature->gameObject()->AddComponent<engine::Animation>();
        ani->AddClip(shot.get());
        ani->AddClip(loop.get());
        creature->ani = ani;
        creature->thisCollider = creature->GetComponent<engine::Collider>();
        auto* head = Create("Head", creature->transform());
        head->transform()->SetLocalPosition({0, 1, 0});
        creature->head = head->transform();
        creature->destinationObj = Create("Marker")->transform();
        Frames(1);
    }
    // The fixture owns the clips, while the Animation component is given raw pointers to them, so
    // they must last as long as it plays.
    std::unique_ptr<engine::AnimationClip> shot, loop;
    korvane::TsantsaGlassAction* creature = nullptr;
};

TEST_F(GlassTest, CreatureLoopsAfterItsShockAndWatchesWithinSeventyDegrees) {
    creature->OnTriggerEnter(botBody);
    EXPECT_FALSE(Armed(creature));
    // Just over the 2 s of the shock clip, by which time the loop must have taken over.
    Seconds(2.1f);
    EXPECT_TRUE(creature->ani->IsPlaying(engine::Name("GlassLoop")));

    struct Case {
        float degrees;  // of the target off the creature's forward, seen from its feet
        bool watched;
    };
    // A known pose with a 10 degree turn, written to the head as a clip would do. If the head is
    // not aimed, it must still hold exactly this.
    const engine::Quaternion animated = engine::Euler(0, 10, 0);
    for (const Case c : {Case{60, true}, Case{80, false}}) {
        const float rad = glm::radians(c.degrees);
        // Puts the bot 5 units away at the given angle: 60 degrees gives about (4.33, 0, 2.5) and
        // 80 gives about (4.92, 0, 0.87). The two angles lie on either side of the 70 degree
        // limit.
        bot->transform()->SetPosition(creature->transform()->position() +
                                      Vector3(5 * std::sin(rad), 0, 5 * std::cos(rad)));
        creature->SendMessage(korvane::kStartHeadTargeting);
        creature->head->SetRotation(animated);  // the clip's pose this frame
        Frames(1, 0.1f);                        // the blend factor clamps to 1
        // The aim point is 1.6 above the bot's position, measured from the head rather than from
        // the feet where the 70 degrees are taken.
        const Vector3 aim = bot->transform()->position() + Vector3(0, 1.6f, 0) - creature->head->position();
        const float offAim = engine::Angle(creature->head->forward(), aim);
        if (c.watched) {
            EXPECT_NEAR(offAim, 0, 0.1f) << c.degrees;
            // An aimed head also carries a fixed roll of 270 degrees about its forward axis, which
            // the angle check above cannot see.
            EXPECT_NEAR(engine::EulerAngles(creature->head->rotation()).z, 270, 0.1f) << c.degrees;
        } else {
            EXPECT_NEAR(engine::Angle(creature->head->rotation(), animated), 0, 0.1f) << c.degrees;
        }
    }
    // Releasing must clear the target reference.
    creature->SendMessage(korvane::kReleaseHeadTarget);
    EXPECT_FALSE(creature->headTarget);
}

TEST_F(GlassTest, ClipEventsSendItsTwoMessages) {
    creature->firstMessage = "GODUCK";
    creature->secondMessage = "DAMN";
    // The two events differ in kind as well as in text: the first message arrives as an mms, the
    // second as an sms.
    creature->SendMessage(korvane::kGoduck);
    creature->SendMessage(korvane::kDamn);
    EXPECT_EQ(Phone(), (std::vector<std::string>{"sms DAMN", "mms GODUCK"}));  // newest on top
}

// Tests the battle director's choice of camera without a player. Each fighter has its own camera
// in the director's list, and the top camera is the fallback when too many fighters are dead.
class BattleCameraTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director = Create("Director")->AddComponent<korvane::AiBattleControl>();
        director->topCamera = Create("Top");
        director->topCamera->SetActive(false);
    }
    // The camera is a child of the body that holds the health component, which ties a camera to
    // its fighter. The health is returned so that a test can mark the fighter dead.
    korvane::MainDamageReciever* Fighter(int i) {
        auto* body = Create(fmt::format("Fighter{}", i));
        auto* health = body->AddComponent<korvane::MainDamageReciever>();
        auto* cam = Create(fmt::format("Cam{}", i), body->transform());
        cam->SetActive(false);
        director->camerasInScene.push_back(cam);
        return health;
    }
    // Joins the names of all active cameras, so a match with a single name also proves that no
    // second camera was left on.
    std::string Shown() const {
        std::string shown;
        for (const auto& cam : director->camerasInScene)
            if (cam->activeSelf()) shown += cam->name();
        if (director->topCamera->activeSelf()) shown += "Top";
        return shown;
    }
    korvane::AiBattleControl* director = nullptr;
};

TEST_F(BattleCameraTest, DeadFightersAreSkippedUntilTheTopViewTakesOver) {
    korvane::MainDamageReciever* f[] = {Fighter(0), Fighter(1), Fighter(2)};
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Cam1");
    // The time until the next change must fall between 5 and 9.
    EXPECT_GE(director->cameraTime, 5);
    EXPECT_LE(director->cameraTime, 9);
    f[2]->dead = true;
    // Cam2 would follow Cam1, but its fighter is dead. It is skipped and counted, and the search
    // wraps round to Cam0.
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Cam0");
    EXPECT_EQ(director->deadCameras, 1);
    f[0]->dead = true;
    // Cam1 comes next and its fighter is alive, so the search stops there without meeting another
    // dead one.
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Cam1");
    director->GetRandomCamera();  // the second dead camera met: two of three
    EXPECT_EQ(Shown(), "Top");
    // Once the top view has taken over, the flag for changing cameras is cleared.
    EXPECT_FALSE(director->changeCamera);

    // With the count past the mark, a pass that finds nobody alive still stops.
    f[1]->dead = true;
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Top");
}

// With a single dead fighter, wrapping round leads back to the same camera, so the search needs
// its own way out. An empty list must end at the top view as well.
TEST_F(BattleCameraTest, OneDeadCameraShowsTheTopViewInsteadOfSearchingForEver) {
    Fighter(0)->dead = true;
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Top");
    director->camerasInScene.clear();
    director->GetRandomCamera();
    EXPECT_EQ(Shown(), "Top");
}

}  // namespace
