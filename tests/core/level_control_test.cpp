// The level's start: the scene parameters' bookkeeping in the store, the two
// start-up orders, the respawn policy set-up, the checkpoint save and its
// restore, and the developer keys.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arena/exp.h"
#include "core/core_messages.h"
#include "core/music_player.h"
#include "core/scene_params.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/type_registry.h"
#include "engine/storage/key_value_store.h"
#include "level_fixture.h"
#include "player/player_damage_reciever.h"
#include "player/proto_weapon.h"
#include "player/weapon_controller.h"

namespace {

using namespace engine;
using korvane::LevelControl;
using korvane::spawnTypes;

class LevelStartTest : public kvtest::LevelTest {};

// A sector-1 save with a full pose, as the portal writes it.
constexpr const char* kSectorOneSave = "1.5:0:12:0:0.71:0:0.71:1:0:0:1:2:5:21:31:64.5:1:3:4";

// A stored DryStart of 1 makes the load drop the save and start fresh; 0 or a missing key lets the
// save through. The two outcomes are told apart by values found only in one of them: sector 1 and
// 21 rounds from the save, sector 0 and 12 rounds from the start kit.
TEST_F(LevelStartTest, DryStartDeletesTheSaveAndHandsOutTheStartKit) {
    struct Case {
        const char* dryStart;  // nullptr: key absent
        bool restored;
    };
    for (const Case c : {Case{"1", false}, Case{"0", true}, Case{nullptr, true}}) {
        // Scene, store and log all carry over between the loop's passes, so each case clears the
        // three before it writes its own keys.
        Engine::Get().Reset();
        Prefs::DeleteAll();
        log.Clear();
        Prefs::SetString("DepotSavedData", kSectorOneSave);
        if (c.dryStart) Prefs::SetInt("DryStart", std::stoi(c.dryStart));
        LevelControl* level = Load();
        SCOPED_TRACE(c.dryStart ? c.dryStart : "absent");
        EXPECT_EQ(Prefs::HasKey("DepotSavedData"), c.restored);
        // The flag is used up along with the save: with "1" both keys are gone afterwards, with
        // "0" the flag stays, and in the last case it was never there.
        EXPECT_EQ(Prefs::HasKey("DryStart"), c.dryStart && c.restored);
        EXPECT_EQ(level->currentSector, c.restored ? 1 : 0);
        EXPECT_EQ(LevelControl::playerWeapon->mm42, c.restored ? 21 : 12);  // saved or start kit
        EXPECT_EQ(Prefs::GetInt("Level3IsOpened"), 1);
        EXPECT_EQ(Prefs::GetInt("LastPlayedLevel"), 3);
        EXPECT_TRUE(LevelControl::loadAtStart);
    }
}

// The save put in the store names sector 1, so a current sector of 0 after the load shows that the
// arena did not read it.
TEST_F(LevelStartTest, AnArenaWritesNoProgressAndRestoresNoSave) {
    Prefs::SetString("DepotSavedData", kSectorOneSave);
    auto level = DepotJson();
    Params(level)["levelIsArena"] = true;
    LevelControl* control = Load(level);
    EXPECT_FALSE(Prefs::HasKey("LastPlayedLevel"));
    EXPECT_FALSE(Prefs::HasKey("Level3IsOpened"));
    EXPECT_EQ(control->currentSector, 0);
    EXPECT_TRUE(korvane::SceneParams::arenaStatus);
    // The caps are the arena level's, set before the controller copied them.
    EXPECT_EQ(LevelControl::playerWeapon->maximumBullets.pistolBullets, static_cast<float>(korvane::Exp::maxPR));
    EXPECT_EQ(LevelControl::playerWeapon->maxGrenades, korvane::Exp::maxGN);
}

TEST_F(LevelStartTest, GlobalVolumeIsTheStoredOneOrFull) {
    // A volume that is neither the default nor the stored one is set first, so the 1.0 below can
    // only come from the load itself.
    AudioListener::SetVolume(0.2f);
    Load();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    Prefs::SetFloat("GlobalVolume", 0.4f);
    Load();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(LevelStartTest, TheLevelMusicStartsOnTheMusicPlayer) {
    auto level = DepotJson();
    // Index 1 is the "_global" object, as the path /_global/Music at the end of the test shows.
    // The new child needs its AudioSource as well as the MusicPlayer, since the test reads the
    // playing clip from that source.
    level["objects"][1]["children"].push_back(
        {{"name", "Music"}, {"components", {{{"type", "AudioSource"}}, {{"type", "MusicPlayer"}}}}});
    Params(level)["levelMusic"] = {{"name", "DepotTheme"}, {"length", 120}};
    Params(level)["actionMusic"] = {{"name", "DepotFight"}, {"length", 60}};
    Load(level);
    const AudioSource* source = korvane::MusicPlayer::aud.get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playingClip()->name(), "DepotTheme");
    EXPECT_EQ(korvane::MusicPlayer::actionMusic->name(), "DepotFight");
    EXPECT_EQ(LevelControl::musicPlayer.get(),
              GameObject::Find("/_global/Music")->GetComponent<korvane::MusicPlayer>());
}

// An empty scene name and an empty module list each log their own error, but neither stops the
// start: the controller is still there, with no enemies, and runs three more frames.
TEST_F(LevelStartTest, SetUpErrorsAreLoggedAndTheLevelGoesOn) {
    auto level = DepotJson();
    Params(level)["sceneName"] = "";
    Params(level)["sectorModules"] = nlohmann::json::array();
    Load(level);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene name doesn't exist. Scene can't be played"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene sectors doesn't setup well. Scene can't be played"));
    EXPECT_EQ(Level()->enemiesOnSector.size(), 0u);
    Frames(3);
}

TEST_F(LevelStartTest, StartUpOrdersComeFromExecutionPriorities) {
    // A lower execution order starts earlier, hence the less-than checks: the parameters and the
    // weapon controller must both be ready before the level controller starts.
    const auto order = [](const char* cls) { return TypeInfo::Find(cls)->executionOrder(); };
    EXPECT_LT(order("SceneParams"), order("LevelControl"));
    EXPECT_LT(order("WeaponController"), order("LevelControl"));
    // Listed after the controller in the file, the parameters still come first.
    auto level = DepotJson();
    // Params() finds the parameters by position, at index 0, so after this swap it would address
    // the wrong object; any change to the fields has to be made before it.
    std::swap(level["objects"][0], level["objects"][1]);
    Load(level);
    EXPECT_EQ(LevelControl::playerWeapon->maximumBullets.pistolBullets, 45);
    EXPECT_EQ(Level()->currentLevelCodename, "Depot");
}

// Type 1 picks the burst step, 2 the manual one, and both 0 and 3 fall to the random one. Only
// burst checks the time, and the limit itself is allowed: 29.9 seconds warns, 30 does not, and
// manual with 5 seconds stays quiet.
TEST_F(LevelStartTest, ConfigureSpawnMethod) {
    LevelControl* level = Load();
    struct Case {
        int type;
        float seconds;
        bool further;
        std::string_view step;
        bool warned;
    };
    const std::string warning = "seem like respawn time too short for burst mode. Please, check sector-portal settings";
    for (const Case c : {Case{1, 29.9f, true, "BurstSpawn", true}, Case{1, 30, true, "BurstSpawn", false},
                         Case{2, 5, true, "ManualSpawn", false}, Case{0, 12, true, "SpawnByRandom", false},
                         Case{3, 12, false, "SpawnByRandom", false}}) {
        // Without this the warning logged by the 29.9 second case would still be found in the 30
        // second case, which expects none.
        log.Clear();
        level->ConfigureSpawnMethod(static_cast<spawnTypes>(c.type), c.seconds, c.further);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(level->SpawnMethodName(), c.step);
        EXPECT_EQ(static_cast<int>(level->respawnType), c.type);
        EXPECT_EQ(level->respawnTime, c.seconds);
        EXPECT_EQ(level->spawnByFurtherSpawner, c.further);
        EXPECT_EQ(log.Contains(LogLevel::Warning, warning), c.warned);
    }
}

// Field order matters, since a restore reads by position: three for position, four for rotation,
// the sector, the weapon ids of slots 2 and 3, the selected slot, grenades, shells, mm42, bullets,
// health, the health pack, and last arrows and subGrenades, which are both 0 here.
TEST_F(LevelStartTest, TheSaveHoldsNineteenFieldsInTheirForms) {
    LevelControl* level = Load();
    GameObject* player = LevelControl::player.get();
    // The values are picked for the rounding to two decimals: 12.345 becomes 12.35, 0.125 lies
    // exactly halfway and goes to the even 0.12, and -3.2 is written without a trailing zero.
    player->transform()->SetPositionAndRotation({12.345f, 0.125f, -3.2f}, MakeQuaternion(0, 0.7071068f, 0, 0.7071068f));
    level->currentSector = 1;
    auto* wc = LevelControl::playerWeapon.get();
    // Slot 1 has no field of its own in the save; the first weapon id written, 5, is that of the
    // rifle in slot 2.
    wc->weapons[1] = Create("Default")->transform();
    GameObject* rifle = Create("Rifle");
    rifle->AddComponent<korvane::ProtoWeapon>()->id = 5;
    wc->weapons[2] = rifle->transform();
    wc->currentWeapon = 2;
    wc->grenades = 1;
    wc->shells = 4;
    wc->mm42 = 20;
    wc->bullets = 30;
    wc->gotHealthPack = true;
    wc->arrows = 0;
    wc->subGrenades = 0;
    LevelControl::playerDamage->health = 87.5f;
    level->SaveLevelData();
    const std::string expected = "12.35:0.12:-3.2:0:0.71:0:0.71:1:5:0:2:1:4:20:30:87.5:1:0:0";
    EXPECT_EQ(Prefs::GetString("DepotSavedData"), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "game saved with data " + expected));

    // The selection still points at slot 2 when that slot is emptied. The save must get through
    // this with a message and write 0, the id for no weapon, in field 8.
    wc->weapons[2] = nullptr;
    level->SaveLevelData();
    EXPECT_TRUE(log.Contains(LogLevel::Message, "player have no weapon"));
    EXPECT_EQ(Split(Prefs::GetString("DepotSavedData"), ':')[8], "0");
}

TEST_F(LevelStartTest, RestoringASave) {
    struct Case {
        const char* save;
        Vector3 position;
        float health;
        // The second save holds 21 in this field as well, yet the expected count is 0: a
        // first-sector save does not bring ammunition back, and because a save was found the start
        // kit is not handed out either.
        int mm42;  // 12 is the start kit's, 0 the controller's own
        bool pack;
    };
    // Decimal commas from another locale read the same; a first-sector save
    // restores pose, health and pack only.
    for (const Case c : {Case{"1,5:0:12:0:0,71:0:0,71:1:0:0:1:2:5:21:31:64,5:1:3:4", {1.5f, 0, 12}, 64.5f, 21, true},
                         Case{"2:0:3:0:0:0:1:0:0:2:1:2:5:21:31:50:0:3:4", {2, 0, 3}, 50, 0, false}}) {
        Engine::Get().Reset();
        Prefs::DeleteAll();
        log.Clear();
        Prefs::SetString("DepotSavedData", c.save);
        Load();
        SCOPED_TRACE(c.save);
        // Position and health are compared as floats read back from text, so the position gets a
        // small tolerance instead of an exact match.
        EXPECT_LT(glm::distance(LevelControl::player->transform()->position(), c.position), 1e-4f);
        EXPECT_FLOAT_EQ(LevelControl::playerDamage->health, c.health);
        EXPECT_EQ(LevelControl::playerWeapon->mm42, c.mm42);
        EXPECT_EQ(LevelControl::playerWeapon->gotHealthPack, c.pack);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
    }
}

// Slots are filled from the front. "1:2:3:2" gives both weapons, slot 3 selected and 2 grenades.
// "2:0:3:0" gives one weapon, so the saved slot 3 is passed over for slot 2, and the single
// grenade stays. "0:2:3:4" has nothing in slot 2, so the weapon saved for slot 3 is not given and
// slot 1 stays selected, but the 4 grenades count.
TEST_F(LevelStartTest, RestoringTheSavedWeaponsAndGrenades) {
    struct Case {
        const char* fields8to11;           // slot 2 and 3 weapons, selected slot, grenades
        std::vector<std::string> weapons;  // the names from slot 2 on
        int selected;
        int grenades;
    };
    // The selection counts only with two weapons; a saved 0 grenades keeps the count.
    for (const Case& c : {Case{"1:2:3:2", {"USP Tactical", "Colt MK5"}, 3, 2}, Case{"2:0:3:0", {"Colt MK5"}, 2, 1},
                          Case{"0:2:3:4", {}, 1, 4}}) {
        Engine::Get().Reset();
        Prefs::DeleteAll();
        // The level is loaded with an empty store first, so the weapon in slot 1, the selection
        // and the one grenade can be set by hand before LoadLastSession runs on them.
        LevelControl* level = Load();
        auto* wc = LevelControl::playerWeapon.get();
        wc->weapons[1] = Create("Default")->transform();
        wc->currentWeapon = 1;
        wc->grenades = 1;
        log.Clear();
        // The field before the placeholder is the sector and has to be 1 here, because a save from
        // sector 0 would leave the weapons alone.
        Prefs::SetString("DepotSavedData",
                         fmt::format("1.5:0:12:0:0.71:0:0.71:1:{}:5:21:31:64.5:1:3:4", c.fields8to11));
        level->LoadLastSession();
        SCOPED_TRACE(c.fields8to11);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
        std::vector<std::string> names;
        // Slot 1 holds the weapon set up above, so the count starts at 2. Empty slots are skipped,
        // which makes a missing weapon show up as a shorter list.
        for (std::size_t i = 2; i < wc->weapons.size(); ++i)
            if (wc->weapons[i]) names.push_back(wc->weapons[i]->gameObject()->name());
        EXPECT_EQ(names, c.weapons);
        EXPECT_EQ(wc->currentWeapon, c.selected);
        EXPECT_EQ(wc->grenades, c.grenades);
    }
}

TEST_F(LevelStartTest, ABadSaveIsRejectedWholeAndKept) {
    // One fault per save, in this order: too few fields, a letter as the mm42 count, sector 9,
    // weapon id 99, a position that is not a number, and an infinite health. The last two matter
    // because a float parser may well accept such words.
    for (const char* save :
         {"1:2:3", "1.5:0:12:0:0.71:0:0.71:1:0:0:1:2:5:x:31:64.5:1:3:4",
          "1.5:0:12:0:0.71:0:0.71:9:0:0:1:2:5:21:31:64.5:1:3:4", "1.5:0:12:0:0.71:0:0.71:1:99:0:1:2:5:21:31:64.5:1:3:4",
          "NaN:0:12:0:0.71:0:0.71:1:0:0:1:2:5:21:31:64.5:1:3:4",
          "1.5:0:12:0:0.71:0:0.71:1:0:0:1:2:5:21:31:Infinity:1:3:4"}) {
        Engine::Get().Reset();
        Prefs::DeleteAll();
        log.Clear();
        Prefs::SetString("DepotSavedData", save);
        LevelControl* level = Load();
        SCOPED_TRACE(save);
        // Exactly one error is expected, so a rejected save must not lead to further errors later
        // in the start.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        // Most of these saves have a valid pose and sector 1 ahead of the bad field. Sector 0, the
        // start kit and the player at the origin show that nothing was applied before the whole
        // save had been checked.
        EXPECT_EQ(level->currentSector, 0);
        EXPECT_EQ(LevelControl::playerWeapon->mm42, 12);  // the start kit
        EXPECT_EQ(LevelControl::player->transform()->position(), Vector3(0, 0, 0));
        EXPECT_EQ(Prefs::GetString("DepotSavedData"), save);
    }
}

TEST_F(LevelStartTest, DebugKeysSaveThenLoadInOneFrame) {
    LevelControl* level = Load();
    // 33 differs from the start kit's 12, so the check at the end can tell whether the kit was
    // handed out in between.
    LevelControl::playerWeapon->mm42 = 33;
    LevelControl::player->transform()->SetPosition({4, 0, 2});
    // Both taps are queued before a single frame, so the order of saving and loading is decided by
    // the controller and not by the test.
    InputDriver::TapKey(KeyCode::N);
    InputDriver::TapKey(KeyCode::M);
    Frames(1);
    ASSERT_TRUE(Prefs::HasKey("DepotSavedData"));
    EXPECT_TRUE(log.Contains("game saved with data 4:0:2:"));
    // The read-back found the save just written; read first, it would have
    // found none and handed out the start kit's 12 rounds.
    EXPECT_EQ(LevelControl::playerWeapon->mm42, 33);
    EXPECT_EQ(level->currentSector, 0);
}

TEST_F(LevelStartTest, StartFromSectorPutsThePlayerAtItsStartPoint) {
    LevelControl* level = Load();
    level->StartFromSector(1);
    Transform* start = GameObject::Find("/Sector1/Start1")->transform();
    EXPECT_EQ(LevelControl::player->transform()->position(), start->position());
    // The player's rotation is the start point's with a further 90 degrees about x, applied on the
    // right and so in the start point's own axes.
    const Quaternion expected = start->rotation() * Euler(90, 0, 0);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(LevelControl::player->transform()->rotation(), expected)), 0.9999f);
    EXPECT_EQ(level->currentSector, 1);

    level->StartFromSector(4);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "sector 4 has no player start point: the player stays where the level put him"));
    EXPECT_EQ(LevelControl::playerWeapon->mm42, 12);
}

TEST_F(LevelStartTest, DebugControlsSwitchAutoloadAndForceTheSave) {
    LevelControl* level = Load();
    level->AutoloadSwitch(false);
    EXPECT_FALSE(LevelControl::loadAtStart);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("Autoload", -1), 0);
    level->AutoloadSwitch(true);
    EXPECT_EQ(Prefs::GetInt("Autoload", -1), 1);

    Ref<Transform> old = level->enemiesOnSector[0];
    // The save is written only after the level has started, so the move to sector 1 can come from
    // nothing but the message.
    Prefs::SetString("DepotSavedData", kSectorOneSave);
    level->gameObject()->SendMessage(korvane::kForceLoad);
    Frames(1);
    EXPECT_EQ(level->currentSector, 1);
    // The reference reads as empty once its object is destroyed, so the old sector's enemies are
    // gone and not merely off the list.
    EXPECT_FALSE(old);
    ASSERT_EQ(level->enemiesOnSector.size(), 1u);
    EXPECT_EQ(level->enemiesOnSector[0]->position(), Vector3(5, 0, 45));
    EXPECT_TRUE(GameObject::Find("Sector1"));
}

// The request is kept in static members, since the controller that took it is replaced by the next
// load. A story level ignores the sector and turns loadAtStart back on; an arena begins in the
// sector asked for.
TEST_F(LevelStartTest, SetStartingSectorOnlyCountsInAnArena) {
    LevelControl* level = Load();
    level->SetStartingSector(2);
    EXPECT_FALSE(LevelControl::loadAtStart);
    EXPECT_EQ(LevelControl::startFromSector, 2);
    Load();  // the reload: a story level restores as usual
    EXPECT_EQ(Level()->currentSector, 0);
    EXPECT_TRUE(LevelControl::loadAtStart);

    auto arena = DepotJson();
    Params(arena)["levelIsArena"] = true;
    // This is called on the story level's controller before the arena is loaded; made afterwards,
    // it would come too late for the arena's start.
    Level()->SetStartingSector(1);
    Load(arena);
    EXPECT_EQ(Level()->currentSector, 1);
    EXPECT_EQ(LevelControl::player->transform()->position(), Vector3(0, 0, 12));
    EXPECT_EQ(Level()->enemiesOnSector[0]->position(), Vector3(5, 0, 45));
}

}  // namespace
