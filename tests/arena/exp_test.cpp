/*
 * Checks how stored level, experience and cash move through the arena's progress code, using small
 * tables written for the tests. Exp::LoadExpData turns the stored level into caps, threshold, cash
 * factor and start cash; Exp::GainExp then scales a reward by the difficulty line for the current
 * wave. The state is static and a stored level takes effect on loading, so it is set before the
 * load. The fixture records messages and banners, and reads the store's file through a second
 * connection to tell flushed values from those still in memory.
 */
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "arena/arena_links.h"
#include "arena/arena_status.h"
#include "arena/exp.h"
#include "core/level_control.h"
#include "engine/storage/key_value_store.h"
#include "player/weapon_controller.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaLinks;
using korvane::ArenaStatus;
using korvane::Cred;
using korvane::Exp;

// Levels: threshold 100, 200, 300; the third is the last. Start cash 300, 250, 1000.
constexpr const char* kLevels =
    "0:60:120:16:2:1:100:0:300\n"
    "1:90:180:24:3:1.5:200:0:250\n"
    "2:120:240:32:4:2:300:1:1000";

class ExpTest : public kvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseOwnResources();
        WriteResource("Settings/Exp.txt", kLevels);
        WriteResource("Settings/ArenaDiffMult0.txt", "0:9:9\n1:0.5:0.25");
        WriteResource("Settings/ArenaDiffMult1.txt", "0:9:9\n1:1:1\n2:2:1.5");
        WriteResource("Settings/ArenaDiffMult2.txt", "0:9:9\n1:3:2");
        ArenaLinks& links = ArenaLinks::Get();
        // The callbacks capture this fixture, and googletest builds a new one for every test, so
        // they have to be installed again in each SetUp.
        links.arenaMessage = [this](const std::string& text) { messages.push_back(text); };
        links.makeWaveMessage = [this](const std::string& text, int kind) {
            // Text and kind are joined so that one comparison covers both, as in "Level up!/1".
            banners.push_back(text + "/" + std::to_string(kind));
        };
        links.translate = [](const std::string& code) { return code == "LEVELUP" ? "Level up!" : code; };
        // Never woken: only its caps are read.
        GameObject* player = Create("Player");
        // Must come before AddComponent: on an active object the controller would wake.
        player->SetActive(false);
        weapons = player->AddComponent<korvane::WeaponController>();
        korvane::LevelControl::playerWeapon = weapons;
    }
    // What a second reader of the store's file sees: only what was flushed.
    std::optional<double> OnDisk(const std::string& key) {
        // Opens its own read-only connection, so writes that the store has not yet committed stay
        // invisible. The result is empty when the file cannot be opened or the key has no row.
        // Integers and floats sit in separate columns; coalesce takes whichever is set, and both
        // come back as double.
        sqlite3* db = nullptr;
        std::optional<double> out;
        const std::string file = (storeDir / KeyValueStore::Instance().fileName()).string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT coalesce(int_value, float_value) FROM prefs WHERE key = ?", -1, &st,
                               nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_double(st, 0);
            sqlite3_finalize(st);
        }
        // SQLite wants the handle closed even after a failed open, so this stands outside the
        // branch.
        sqlite3_close(db);
        return out;
    }
    // Has to run before OnDisk, which builds its path from storeDir. It returns void because
    // ASSERT_TRUE can only leave a void function.
    void OpenStoreFile() {
        storeDir = kvtest::MakeTempDir("store");
        ASSERT_TRUE(Prefs::Open(storeDir));
    }

    std::vector<std::string> messages, banners;
    korvane::WeaponController* weapons = nullptr;
    std::filesystem::path storeDir;
};

TEST_F(ExpTest, LoadingAppliesTheStoredLevelsLineAndNeverLowersTheCash) {
    Exp::LoadExpData();
    EXPECT_EQ(Exp::currentLvl, 0);
    EXPECT_EQ(Exp::currentExp, 0.0f);
    EXPECT_EQ((std::vector<int>{Exp::maxPR, Exp::maxBL, Exp::maxSS, Exp::maxGN}), (std::vector<int>{60, 120, 16, 2}));
    EXPECT_EQ(Exp::expToUpgrade, 100.0f);
    EXPECT_EQ(Exp::cache, 300.0f);
    EXPECT_FALSE(Exp::lastLvl);

    Prefs::SetInt("ExpLvlW4", 1);
    Prefs::SetFloat("ExpExpW4", 50.5f);
    // Level 1 starts with 250, less than these 400, so loading must leave the cash alone. In the
    // first load the cash was below 300 and was raised to it.
    Exp::cache = 400;
    Exp::LoadExpData();
    EXPECT_EQ(Exp::currentLvl, 1);
    EXPECT_EQ(Exp::currentExp, 50.5f);
    EXPECT_EQ(Exp::maxBL, 180);
    EXPECT_EQ(Exp::cacheM, 1.5f);
    EXPECT_EQ(Exp::cache, 400.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// Ties go to the even neighbour: 2.5 pays 2, while 3.5 pays 4. A reward that rounds to nothing
// still sends its "+0$" message.
TEST_F(ExpTest, CashIsRoundedHalfToEvenAndAlwaysAnnounced) {
    struct Case {
        int level, wave;
        float credits, cash;
        const char* message;
    };
    const Case cases[] = {
        {0, 1, 2.5f, 2, "+2$"}, {0, 1, 3.5f, 4, "+4$"}, {0, 1, 0.4f, 0, "+0$"}, {0, 1, 15, 15, "+15$"},
        {0, 1, 7.6f, 8, "+8$"}, {1, 2, 5, 15, "+15$"},  // 5 x 1.5 for the level x 2 for the wave
        {1, 1, 3, 4, "+4$"},                            // 4.5 to the even neighbour
    };
    for (const Case& c : cases) {
        Prefs::SetInt("ExpLvlW4", c.level);
        Exp::LoadExpData();
        ArenaStatus::arenaCurrentWave = c.wave;
        // Cleared after the load, which has just raised the cash to the level's start sum; what
        // remains after GainExp is then the reward alone.
        Exp::cache = 0;
        messages.clear();
        Exp::GainExp(0, Cred(c.credits));
        EXPECT_EQ(Exp::cache, c.cash) << c.credits;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.credits;
    }
}

TEST_F(ExpTest, ExperienceLevelsUpOnlyAboveTheThresholdAndIsStoredAtOnce) {
    OpenStoreFile();
    Exp::LoadExpData();
    // Exactly the threshold: 100 of 100 is not enough, since the total must exceed it.
    Exp::GainExp(100, Cred(0));
    EXPECT_EQ(Exp::currentLvl, 0);
    EXPECT_EQ(Exp::currentExp, 100.0f);
    EXPECT_TRUE(banners.empty());

    Exp::GainExp(30, Cred(0));
    EXPECT_EQ(Exp::currentLvl, 1);
    EXPECT_EQ(Exp::currentExp, 0.0f);  // the surplus is dropped
    // SaveExp has not been called, so the level-up itself must have written and flushed both keys.
    EXPECT_EQ(OnDisk("ExpLvlW4"), 1.0);
    EXPECT_EQ(OnDisk("ExpExpW4"), 0.0);
    EXPECT_EQ(banners, std::vector<std::string>{"Level up!/1"});
    // These come from the line of level 1, 1:90:180:24, and reach the weapon through
    // LevelControl::playerWeapon.
    EXPECT_EQ(weapons->maximumBullets.pistolBullets, 90.0f);
    EXPECT_EQ(weapons->maximumBullets.autoBullets, 180.0f);
    EXPECT_EQ(weapons->maximumBullets.shotgunBullets, 24.0f);
    EXPECT_EQ(weapons->maxGrenades, 2) << "the grenade cap stays as the scene set it";
    EXPECT_EQ(Exp::maxGN, 3);
    EXPECT_EQ(Exp::cache, 300.0f);  // the new start cash is lower

    // At wave 2 experience counts double: 110 x 2 passes 200.
    ArenaStatus::arenaCurrentWave = 2;
    Exp::GainExp(110, Cred(0));
    EXPECT_EQ(Exp::currentLvl, 2);
    EXPECT_TRUE(Exp::lastLvl);
    EXPECT_EQ(Exp::cache, 1000.0f);  // raised to the last level's start cash

    // The last level still pays, but experience stays.
    Exp::GainExp(1000, Cred(10));
    EXPECT_EQ(Exp::currentExp, 0.0f);
    // 10 credits x 2 for the level x 2 for the wave add 40 to the 1000.
    EXPECT_EQ(Exp::cache, 1040.0f);
    EXPECT_EQ(OnDisk("ExpLvlW4"), 2.0);
}

TEST_F(ExpTest, SavingStoresLevelAndExperienceAndFlushes) {
    OpenStoreFile();
    Exp::LoadExpData();
    Exp::GainExp(42.5f, Cred(0));
    // 42.5 stays below the threshold of 100, so no level-up flushes it and the key is still absent
    // from the file.
    EXPECT_EQ(OnDisk("ExpExpW4"), std::nullopt);
    Exp::SaveExp();
    EXPECT_EQ(OnDisk("ExpExpW4"), 42.5);
    EXPECT_EQ(OnDisk("ExpLvlW4"), 0.0);
}

TEST_F(ExpTest, TheDifficultyTableFollowsTheStoredDifficultyAndTheWave) {
    struct Case {
        std::optional<int> difficulty;
        int wave;
        Vector2 want;
    };
    const Case cases[] = {
        {std::nullopt, 1, {1, 1}}, {0, 1, {0.5f, 0.25f}}, {2, 1, {3, 2}},
        {1, 2, {2, 1.5f}},         {7, 1, {1, 1}},  // outside 0..2 reads as the middle one
    };
    for (const Case& c : cases) {
        // The cases share one store, so an earlier difficulty has to be deleted for the unset case
        // to hold wherever it stands in the table.
        if (c.difficulty) Prefs::SetInt("Difficulty", *c.difficulty);
        else Prefs::DeleteKey("Difficulty");
        ArenaStatus::arenaCurrentWave = c.wave;
        EXPECT_EQ(ArenaStatus::GetMultiplyers(), c.want) << c.wave;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ExpTest, AMissingOrMalformedLevelTableStopsExperienceAndKeepsTheStoredProgress) {
    // In turn: no file, too few fields, a field that is not a number, and a sound line for level 0
    // while the stored level is 3.
    const char* tables[] = {nullptr, "0:60:120", "0:60:x:16:2:1:100:0:300", "0:60:120:16:2:1:100:0:300\n"};
    for (const char* table : tables) {
        Engine::Get().Reset();
        UseOwnResources();
        WriteResource("Settings/ArenaDiffMult1.txt", "0:9:9\n1:1:1");
        if (table) WriteResource("Settings/Exp.txt", table);
        // The last table lacks the stored level's line.
        Prefs::SetInt("ExpLvlW4", table && std::string(table).back() == '\n' ? 3 : 0);
        log.Clear();
        Exp::LoadExpData();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "gains no experience")) << log.Dump();
        EXPECT_TRUE(Exp::lastLvl);
        // Taken after loading because the stored level differs between the tables; the check below
        // compares it with itself, not with a fixed number.
        const int level = Exp::currentLvl;
        Exp::GainExp(1000, Cred(5));
        EXPECT_EQ(Exp::currentLvl, level);
        EXPECT_EQ(Exp::currentExp, 0.0f);
        EXPECT_FALSE(Prefs::HasKey("ExpExpW4"));
    }
}

TEST_F(ExpTest, ADifficultyTableThatCannotScaleTheWaveLeavesItUnscaled) {
    struct Case {
        const char* table;  // none: missing
        int wave;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, 1, "no difficulty table Settings/ArenaDiffMult1"},
        {"0:9:9\n1:1:1", 4, "has no line for wave 4"},
        {"0:9:9\n1:fast", 1, "line 1 is malformed"},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        UseOwnResources();
        WriteResource("Settings/Exp.txt", kLevels);
        if (c.table) WriteResource("Settings/ArenaDiffMult1.txt", c.table);
        ArenaStatus::arenaCurrentWave = c.wave;
        Exp::LoadExpData();
        // Cleared after loading, so the count at the end covers just the two GainExp calls.
        log.Clear();
        Exp::GainExp(10, Cred(3));
        // Start cash 300 plus 3 credits, with level factor 1 and the wave factor falling back to
        // 1.
        EXPECT_EQ(Exp::cache, 303.0f);
        EXPECT_EQ(Exp::currentExp, 10.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
        // Once per fault, not once per kill.
        Exp::GainExp(10, Cred(3));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

}  // namespace
