// The soldier's gun: the weapons table, the fire interval, the magazine, the
// rays and what they meet, the flash and the noise.
#include <set>

#include <fmt/format.h>

#include "engine/base/random.h"
#include "support/enemy_fixture.h"

namespace {

using engine::Vector3;
using korvane::UbotWeapon;
using korvane::wType;

// Fires the soldier's gun at boards that record their hits, and checks the numbers it reads from
// the weapons table. A test sets the table first, then makes the soldier, and steps one frame so
// that the gun takes its values over before anything is checked or fired. Fire then spends a
// round, casts the rays, lights the flash, plays the sound and spreads the noise, each caught by a
// probe or a recorder. CanShoot guards the interval separately, so calling Fire directly is not
// held back by it. The last test, on its own fixture, goes through all weapon kinds from 0 to 6.
class UbotWeaponTest : public kvtest::SoldierGunTest {
protected:
    // Fires straight ahead at the level of the board 6 m away.
    static constexpr Vector3 kAhead{0, 0, 6};
};

// A key is the kind's name followed by the name of the number. What a row leaves out keeps its
// default: damage 25, magazine 50, disaccuracy 0.5, range 20, loudness 0, one ray and shoot radius
// 0.
TEST_F(UbotWeaponTest, TheTableSetsTheKindsNumbersLineByLine) {
    struct Case {
        const char* what;
        wType type;
        const char* table;
        float damage;
        int magazine;
        float disaccuracy;
        float maxDistance;
        float loudRadius;
        std::size_t rays;
        int shootRadius;
    } cases[] = {
        {"every key", wType::Spas12,
         "Spas12Damage 12\nSpas12MagazineSize 8\nSpas12Disaccuracy 0.3\nSpas12MaxDistance 15\n"
         "Spas12LoudRadius 25\nSpas12Directions 7\nSpas12ShootRadius 10\n",
         12, 8, 0.3f, 15, 25, 7, 10},
        {"other kinds and blank lines skipped", wType::Mp5, "\nUspDamage 3\nMp5Damage 7\n\nTompsonDamage 9", 7, 50,
         0.5f, 20, 0, 1, 0},
        {"carriage returns and spaces around numbers", wType::Usp, "UspDamage  11 \r\nUspMagazineSize 12\r\n", 11, 12,
         0.5f, 20, 0, 1, 0},
        {"the later line wins", wType::Usp, "UspDamage 4\nUspDamage 6", 6, 50, 0.5f, 20, 0, 1, 0},
        {"kind names are case-sensitive", wType::Usp, "uspDamage 4\nUSPDamage 5", 25, 50, 0.5f, 20, 0, 1, 0},
        {"a longer kind's lines are not the shorter's", wType::DoubleGun, "DoubleGunLiteDamage 3\nDoubleGunDamage 15",
         15, 50, 0.5f, 20, 0, 1, 0},
        {"nor the shorter's the longer's", wType::DoubleGunLite, "DoubleGunDamage 15\nDoubleGunLiteDamage 3", 3, 50,
         0.5f, 20, 0, 1, 0},
        {"invariant decimals with exponents", wType::Tompson, "TompsonDisaccuracy 2.5E-1\nTompsonLoudRadius +7.5", 25,
         50, 0.25f, 20, 7.5f, 1, 0},
    };
    for (const Case& c : cases) {
        Table(c.table);
        kvtest::SoldierBody b = Soldier(c.type);
        Frames(1);
        const UbotWeapon& w = *b.weapon;
        EXPECT_FLOAT_EQ(w.damage, c.damage) << c.what;
        EXPECT_EQ(w.magazineSize, c.magazine) << c.what;
        // 50 is the size without a table line, and such a gun starts with 0 rounds. A row whose
        // table sets 50 would break this shortcut.
        EXPECT_EQ(w.bulletsLeft, c.magazine == 50 ? 0 : c.magazine) << c.what;  // a table magazine comes full
        EXPECT_FLOAT_EQ(w.disaccuracy, c.disaccuracy) << c.what;
        EXPECT_FLOAT_EQ(w.maxDistance, c.maxDistance) << c.what;
        EXPECT_FLOAT_EQ(w.loudRadius, c.loudRadius) << c.what;
        EXPECT_EQ(w.directions.size(), c.rays) << c.what;
        EXPECT_EQ(w.shootRadius, c.shootRadius) << c.what;
        // Lines for other kinds, unknown spellings and blank lines are passed over without an
        // error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << c.what << log.Dump();
        b.root->transform()->SetPosition({0, -1000, 0});  // out of the next case's way
    }
}

TEST_F(UbotWeaponTest, BadLinesAreErrorsNamingTheLineAndOnlyThoseAreSkipped) {
    struct Case {
        const char* table;
        const char* error;
        float damage;
        int magazine;
        std::size_t rays;
    } cases[] = {
        {"Mp5Damage 9\nMp5Damage=10\nMp5MagazineSize 30", "line 2 \"Mp5Damage=10\"", 9, 30, 1},
        {"Mp5MagazineSize 12.5\nMp5Damage 8", "line 1 \"Mp5MagazineSize 12.5\"", 8, 50, 1},
        {"Mp5Damage 10 rounds", "line 1 \"Mp5Damage 10 rounds\"", 25, 50, 1},
        {"Mp5Directions 7\nMp5Directions 0", "line 2 \"Mp5Directions 0\"", 25, 50, 7},
        {"Mp5Directions -3", "line 1", 25, 50, 1},
        {"Mp5Directions 100000000", "line 1", 25, 50, 1},
    };
    for (const Case& c : cases) {
        // The log is emptied for each row, so the single error counted below belongs to this
        // table.
        log.Clear();
        Table(c.table);
        kvtest::SoldierBody b = Soldier(wType::Mp5);
        Frames(1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.table << log.Dump();
        // Lines are counted from 1, and the message quotes the refused line.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << log.Dump();
        EXPECT_FLOAT_EQ(b.weapon->damage, c.damage) << c.table;
        EXPECT_EQ(b.weapon->magazineSize, c.magazine) << c.table;
        // A refused value leaves the earlier one in place. Directions 0 after Directions 7 keeps
        // 7, while -3 or 100000000 alone leaves the default of one ray.
        EXPECT_EQ(b.weapon->directions.size(), c.rays) << c.table;
        b.root->transform()->SetPosition({0, -1000, 0});
    }
}

TEST_F(UbotWeaponTest, WithoutATableTheSceneValuesStand) {
    // The function sets the gun's fields before its first frame, standing in for values from the
    // scene.
    kvtest::SoldierBody b = Soldier({0, 0, 0}, 0, wType::Usp, [](UbotWeapon& w) {
        w.damage = 40;
        w.maxDistance = 9;
    });
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no weapons table Settings/Weapons")) << log.Dump();
    EXPECT_FLOAT_EQ(b.weapon->damage, 40);
    EXPECT_FLOAT_EQ(b.weapon->maxDistance, 9);
    EXPECT_EQ(b.weapon->directions.size(), 1u);
}

TEST_F(UbotWeaponTest, ACustomFireDistanceTakesOverOnlyThroughTheKindsRangeLine) {
    for (bool rangeLine : {true, false}) {
        // The Mp5 line is present both times, which shows that another kind's range does not let
        // the custom distance in.
        Table(rangeLine ? "UspMaxDistance 30\nMp5MaxDistance 40" : "Mp5MaxDistance 40");
        kvtest::SoldierBody b = Soldier({0, 0, 0}, 0, wType::Usp, [](UbotWeapon& w) { w.customFireDistance = 8; });
        Frames(1);
        // With the line, the custom 8 replaces the table's 30 and also becomes the soldier's
        // attack distance. Without it, the defaults of 20 and 10 stay.
        EXPECT_FLOAT_EQ(b.weapon->maxDistance, rangeLine ? 8 : 20) << rangeLine;
        EXPECT_FLOAT_EQ(b.soldier->attackDistance, rangeLine ? 8 : 10) << rangeLine;
        b.root->transform()->SetPosition({0, -1000, 0});
    }
    // The ray is as long as the range: a board at 9 m is out of an 8 m gun's reach.
    Table("UspMagazineSize 5\nUspMaxDistance 30");
    kvtest::SoldierBody b = Soldier({0, 0, 0}, 0, wType::Usp, [](UbotWeapon& w) { w.customFireDistance = 8; });
    kvtest::DamageProbe* far = Board(9);
    Frames(1);
    // The table's magazine line matters here: without it the gun would hold 0 rounds and cast no
    // ray, and the empty hit list would prove nothing about range.
    b.weapon->Fire({0, 0, 9});
    EXPECT_TRUE(far->hits.empty());
}

TEST_F(UbotWeaponTest, TheFireIntervalIsStrictAndStampsOnlyASuccess) {
    Table("");
    struct Case {
        float customFireRate;
        float interval;   // what it becomes at start
        bool firstQuery;  // the default last shot, 10 s before the clock's start
    } cases[] = {{0, kvtest::kShootLength, true}, {1.5f, 1.5f, true}, {12, 12, false}};
    for (const Case& c : cases) {
        // The reset starts the clock again, because the expected first answer depends on a last
        // shot 10 s before its start. The resources are set up again before the next soldier is
        // made.
        engine::Engine::Get().Reset();
        UseOwnResources();
        kvtest::SoldierBody b =
            Soldier({0, 0, 0}, 0, wType::Usp, [&](UbotWeapon& w) { w.customFireRate = c.customFireRate; });
        Frames(1);
        UbotWeapon& w = *b.weapon;
        // A rate of 0 is replaced by the length of the shot clip, and a positive one is kept.
        EXPECT_FLOAT_EQ(w.customFireRate, c.interval);
        // About 10 s have passed since the default last shot, which is enough for 1.5 s but not
        // for 12.
        EXPECT_EQ(w.CanShoot(), c.firstQuery) << c.customFireRate;
        if (!c.firstQuery) continue;
        const float shotAt = w.lastShotTime;
        // CanShoot is more than a question: the yes it just gave stamped the time of a shot, so
        // asking again at once is refused.
        EXPECT_FALSE(w.CanShoot());
        EXPECT_FLOAT_EQ(w.lastShotTime, shotAt);  // a refusal keeps the last shot's time
        // The two waits look 0.05 s before and 0.05 s after the interval's end. The refusal in
        // between does not move that end.
        Seconds(c.interval - 0.05f);
        EXPECT_FALSE(w.CanShoot());
        Seconds(0.1f);
        EXPECT_TRUE(w.CanShoot());
        EXPECT_GT(w.lastShotTime, shotAt);
    }
}

TEST_F(UbotWeaponTest, ABodyWithoutShotAndReloadClipsFiresEveryFrameAndReloadsSilently) {
    Table("UspMagazineSize 5");
    kvtest::SoldierBody b = Soldier();
    // The clips have to go before the first frame, when the fire interval is taken from the shot
    // clip.
    b.root->GetComponent<engine::Animation>()->RemoveClip(engine::Name("Shoot"));
    b.gun->GetComponent<engine::Animation>()->RemoveClip(engine::Name("Reload"));
    Frames(1);
    UbotWeapon& w = *b.weapon;
    EXPECT_FLOAT_EQ(w.customFireRate, 0);
    EXPECT_TRUE(w.CanShoot());
    // The elapsed time must be greater than the interval, and 0 is not greater than 0. That still
    // limits the gun to one yes per frame.
    EXPECT_FALSE(w.CanShoot());  // no game time has passed
    Frames(1);
    EXPECT_TRUE(w.CanShoot());
    w.Fire(kAhead);
    w.ReloadAni();
    // One shot took the count from 5 to 4, and ReloadAni did not refill it.
    EXPECT_EQ(w.bulletsLeft, 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(UbotWeaponTest, TheMagazineEmptiesThenTheDryPullReachesMinusOne) {
    Table("UspMagazineSize 12");
    kvtest::SoldierBody b = Soldier();
    kvtest::DamageProbe* board = Board(6);
    Frames(1);
    UbotWeapon& w = *b.weapon;
    EXPECT_EQ(w.bulletsLeft, 12);
    // Fire does not ask CanShoot, so twelve shots fit into a single frame.
    for (int i = 0; i < 12; ++i) w.Fire(kAhead);
    EXPECT_EQ(w.bulletsLeft, 0);
    EXPECT_EQ(board->hits.size(), 12u);
    const std::size_t callsBefore = b.audio->calls().size();
    w.Fire(kAhead);
    // Minus one tells a pull on an empty gun from a magazine whose last round has just gone, which
    // reads 0.
    EXPECT_EQ(w.bulletsLeft, -1);
    EXPECT_EQ(board->hits.size(), 12u);               // no ray
    EXPECT_EQ(b.audio->calls().size(), callsBefore);  // no sound
    // Reload sets the count to the magazine size and does not add to it, so -1 becomes 12 and not
    // 11.
    w.Reload();
    EXPECT_EQ(w.bulletsLeft, 12);
}

TEST_F(UbotWeaponTest, EachHitCarriesTheShooterThePointAndFullDamage) {
    Table("UspDamage 10\nUspMagazineSize 3");
    // No disaccuracy, so that the hit point can be checked to a fraction of a millimetre.
    kvtest::SoldierBody b = Soldier({2, 0, 0}, 0, wType::Usp, [](UbotWeapon& w) { w.disaccuracy = 0; });
    auto* boardObject = Create("Board");
    boardObject->SetLayer(kvtest::kPlayerLayer);
    boardObject->transform()->SetPosition({2, 1.6f, 6});
    // The box is 0.2 m deep and centred on z = 6, so its near face, where the ray lands, is at
    // 5.9.
    boardObject->AddComponent<engine::BoxCollider>()->SetSize({6, 6, 0.2f});
    auto* board = boardObject->AddComponent<kvtest::DamageProbe>();
    Frames(1);
    // The argument works as a direction from the gun and not as a point in the world: the soldier
    // stands at x = 2 and the hit is expected at x = 2 as well, level with the muzzle.
    b.weapon->Fire(kAhead);
    ASSERT_EQ(board->hits.size(), 1u);
    const korvane::DamageParams& hit = board->hits[0];
    EXPECT_EQ(hit.shootSource.get(), b.root->transform());
    EXPECT_FLOAT_EQ(hit.damage, 10);
    EXPECT_FLOAT_EQ(hit.pushForce, 20);
    EXPECT_NEAR(hit.hitPoint.x, 2, 1e-4f);
    EXPECT_NEAR(hit.hitPoint.y, 1.6f, 1e-4f);  // the muzzle height
    EXPECT_NEAR(hit.hitPoint.z, 5.9f, 1e-4f);
    EXPECT_TRUE(b.hand->GetComponent<kvtest::DamageProbe>()->hits.empty());  // its own hand was in the way
}

TEST_F(UbotWeaponTest, TheOwnCollidersAreOffOnlyDuringTheShot) {
    Table("UspMagazineSize 3");
    kvtest::SoldierBody b = Soldier();
    Board(6);
    auto* capsule = b.root->GetComponent<engine::Collider>();
    auto* hand = b.hand->GetComponent<engine::Collider>();
    capsule->SetEnabled(false);  // switched on again by the shot, as the game always did
    Frames(1);
    b.weapon->Fire(kAhead);
    // No frame is stepped after Fire, so the colliders have to be back on by the time the call
    // returns.
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(hand->enabled());
}

TEST_F(UbotWeaponTest, AWallStopsTheRayAndHurtsNothingBehindIt) {
    Table("UspMagazineSize 3");
    kvtest::SoldierBody b = Soldier();
    kvtest::DamageProbe* board = Board(6);
    // The wall stands halfway to the board at muzzle height and is wider than the ray's path, so
    // the shot meets it first.
    auto* wall = Wall({0, 1.6f, 3}, {6, 6, 0.2f});
    auto* wallProbe = wall->AddComponent<kvtest::DamageProbe>();
    Frames(1);
    b.weapon->Fire(kAhead);
    EXPECT_TRUE(board->hits.empty());
    EXPECT_TRUE(wallProbe->hits.empty());
    // The round is spent even though nothing was hurt.
    EXPECT_EQ(b.weapon->bulletsLeft, 2);
}

TEST_F(UbotWeaponTest, TheFanCastsSevenFullRaysWithItsForwardLengthRolledEachShot) {
    // 200 rounds cover the 100 shots without a reload, and a dry gun would cast no rays.
    Table("Spas12Damage 12\nSpas12MagazineSize 200\nSpas12Directions 7\nSpas12ShootRadius 10");
    kvtest::SoldierBody b = Soldier(wType::Spas12);
    kvtest::DamageProbe* board = Board(6);
    Frames(1);
    std::set<int> lengths;
    for (int shot = 0; shot < 100; ++shot) {
        // The probe keeps adding to its list, so it is emptied to count one shot's rays.
        board->hits.clear();
        b.weapon->Fire(kAhead);
        ASSERT_EQ(board->hits.size(), 7u) << shot;
        // Damage is not shared out among the rays: seven hits of 12 make 84 for a shot that lands
        // whole.
        for (const auto& hit : board->hits) EXPECT_FLOAT_EQ(hit.damage, 12);
        lengths.insert(b.weapon->radius);
    }
    // From a shoot radius of 10 the roll runs from 10 - 3 to 10 + 2. With even draws, 100 shots
    // have less than one chance in a million of missing one of the six lengths.
    EXPECT_EQ(lengths, (std::set<int>{7, 8, 9, 10, 11, 12}));
}

TEST_F(UbotWeaponTest, ShortAndLongRayTablesFireWhatTheyHold) {
    // 2 to 6 entries hold only some of the fan; more than 7 keep their extra rays on the aim line.
    for (int rays : {3, 9}) {
        Table(fmt::format("Spas12MagazineSize 5\nSpas12Directions {}\nSpas12ShootRadius 10", rays));
        kvtest::SoldierBody b = Soldier(wType::Spas12);
        kvtest::DamageProbe* board = Board(6);
        Frames(1);
        b.weapon->Fire(kAhead);
        EXPECT_EQ(board->hits.size(), static_cast<std::size_t>(rays));
        if (rays == 9) {
            // The last of the nine rays is one of the extra ones, so it must land straight ahead
            // at x = 0.
            EXPECT_NEAR(board->hits.back().hitPoint.x, 0, 1e-4f);
        }
        b.root->transform()->SetPosition({0, -1000, 0});
        // The board has to move away along with the soldier, or it would take the hits meant for
        // the next round's board.
        board->transform()->SetPosition({0, -1000, 0});
    }
}

TEST_F(UbotWeaponTest, ASecondShotWithinTheFlashKeepsItLitUntilItsOwnEnd) {
    Table("UspMagazineSize 5");
    kvtest::SoldierBody b = Soldier();
    Frames(1);
    const float dt = 0.01f;
    b.weapon->Fire(kAhead);
    EXPECT_TRUE(b.flash->enabled());
    EXPECT_TRUE(b.muzzle->enabled());
    Frames(3, dt);
    // The shots fall at 0 and 0.03 s. At 0.06 s the light must still be on thanks to the second
    // one, and by 0.09 s it must be off, so the first shot's end may not switch it off early.
    b.weapon->Fire(kAhead);
    Frames(3, dt);  // past the first flash's end
    EXPECT_TRUE(b.flash->enabled());
    Frames(3, dt);
    EXPECT_FALSE(b.flash->enabled());
    EXPECT_FALSE(b.muzzle->enabled());
}

TEST_F(UbotWeaponTest, AGunWithoutMuzzlePartsIsLoggedAndStillFires) {
    Table("UspMagazineSize 5");
    // The last argument, false, builds the gun without its muzzle parts.
    kvtest::SoldierBody b = Soldier(
        {0, 0, 0}, 0, wType::Usp, [](UbotWeapon&) {}, false);
    kvtest::DamageProbe* board = Board(6);
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no \"Muzzle\" renderer")) << log.Dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no \"Flash\" light"));
    b.weapon->Fire(kAhead);
    EXPECT_EQ(board->hits.size(), 1u);

    // The first soldier has to leave, because the next one is placed at the same spot.
    b.root->transform()->SetPosition({0, -1000, 0});
    kvtest::SoldierBody handless = Soldier({0, 0, 0}, 0, wType::Usp, [](UbotWeapon& w) { w.weapon = nullptr; });
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no gun model in its hand")) << log.Dump();
    handless.weapon->Fire(kAhead);
    // The same board serves both soldiers: one hit from the first and one from this one.
    EXPECT_EQ(board->hits.size(), 2u);
    EXPECT_EQ(handless.weapon->bulletsLeft, 4);
}

TEST_F(UbotWeaponTest, EachShotIsHeardByTheLivingBodiesInItsRadiusItselfIncluded) {
    Table("UspMagazineSize 5\nUspLoudRadius 10");
    kvtest::SoldierBody b = Soldier();
    auto* self = b.root->AddComponent<kvtest::NoiseProbe>();
    // With a loud radius of 10, the body 8 m away hears the shot and the one at 12 m does not.
    auto* near = Body("Near", {0, 0, -8}, "Gangster")->AddComponent<kvtest::NoiseProbe>();
    auto* far = Body("Far", {0, 0, -12}, "Gangster")->AddComponent<kvtest::NoiseProbe>();
    // This one is just 3 m away but sits on the hit box layer, so it is left out in spite of the
    // distance.
    auto* hitBox = Body("Box", {3, 0, 0}, "Gangster", kvtest::kHitBoxLayer)->AddComponent<kvtest::NoiseProbe>();
    Frames(1);
    b.weapon->Fire(kAhead);
    ASSERT_EQ(near->heard.size(), 1u);
    EXPECT_EQ(near->heard[0].source.get(), b.root->transform());
    EXPECT_FLOAT_EQ(near->heard[0].panicForce, 1);
    // The shooter gets the message too. Ignoring its own noise is left to the soldier, as the
    // behaviour tests check.
    EXPECT_EQ(self->heard.size(), 1u);
    EXPECT_TRUE(far->heard.empty());
    EXPECT_TRUE(hitBox->heard.empty());
}

TEST_F(UbotWeaponTest, ShotAndReloadSoundsAndTheGunsReloadClip) {
    Table("UspMagazineSize 5");
    // The gun is handed bare pointers to these clips, so the local owners have to outlive the
    // shots below.
    auto shot = engine::AudioClip::Make("Shot", 0.3f);
    auto reload = engine::AudioClip::Make("ReloadSound", 1.0f);
    kvtest::SoldierBody b = Soldier({0, 0, 0}, 0, wType::Usp, [&](UbotWeapon& w) {
        w.weaponSound = shot.get();
        w.weaponReloadSound = reload.get();
    });
    Frames(1);
    b.weapon->Fire(kAhead);
    // Two of five rounds makes a refill visible: had ReloadAni done it, the count would read 5.
    b.weapon->bulletsLeft = 2;
    b.weapon->ReloadAni();
    EXPECT_EQ(b.weapon->bulletsLeft, 2);  // only Reload refills
    ASSERT_EQ(b.audio->calls().size(), 2u);
    EXPECT_EQ(b.audio->calls()[0].clip, "Shot");
    EXPECT_FLOAT_EQ(b.audio->calls()[0].volume, 1);
    EXPECT_EQ(b.audio->calls()[1].clip, "ReloadSound");
    EXPECT_FLOAT_EQ(b.audio->calls()[1].volume, 0.5f);
    // The reload clip plays on the gun's own Animation, and a target weight of 1 shows that it was
    // started.
    EXPECT_FLOAT_EQ(b.gun->GetComponent<engine::Animation>()->State(engine::Name("Reload")).targetWeight(), 1);
}

}  // namespace

namespace {

// Loads bodies without writing a table of its own, so the values checked are those of the table
// the game's resources supply.
class GameWeaponsTableTest : public kvtest::EnemySceneTest {
protected:
    // Kept in the fixture so that the clips stay alive for all the bodies made in the loop.
    kvtest::ClipStore clips;
};

TEST_F(GameWeaponsTableTest, EveryKindHasAWorkingRowSet) {
    // The kinds are visited by number, so one added after 6 is not covered until this bound is
    // raised.
    for (int kind = 0; kind <= 6; ++kind) {
        const auto type = static_cast<korvane::wType>(kind);
        // Each body stands 10 m from the last, up to x = 60, so they do not overlap.
        kvtest::SoldierBody b = kvtest::MakeSoldierBody(clips, {kind * 10.0f, 0, 0}, 0, type, [](UbotWeapon&) {});
        Frames(1);
        const UbotWeapon& w = *b.weapon;
        const std::string_view name = korvane::WeaponTypeName(type);
        EXPECT_GT(w.damage, 0) << name;
        EXPECT_GT(w.magazineSize, 0) << name;
        // A magazine from the table comes full, while one left at its default starts at 0 rounds,
        // so this fails for a kind without a magazine line.
        EXPECT_EQ(w.bulletsLeft, w.magazineSize) << name;
        EXPECT_GT(w.maxDistance, 0) << name;
        // The default loudness is 0, so a kind passes here just with a line of its own. Damage and
        // range have positive defaults.
        EXPECT_GT(w.loudRadius, 0) << name;
        EXPECT_TRUE(w.directions.size() == 1 || w.directions.size() == 7) << name;
        if (w.directions.size() == 7) {
            // The forward length is rolled from as low as the shoot radius less 3, so a radius of
            // 3 gives 0 at worst and not a negative length.
            EXPECT_GE(w.shootRadius, 3) << name;  // the fan never points back
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
