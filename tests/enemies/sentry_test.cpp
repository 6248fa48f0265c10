// The sentry gun from its template: whom it engages, how it takes hits and
// stabs, and how often it fires.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/sentry.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "support/enemy_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using korvane::Sentry;

// Targets placed at this height differ from the barrel joint only in the horizontal plane, so the
// angle and distance a test asks for are the true ones between joint and target.
constexpr float kBarrelHeight = 1.1f;  // the template's barrel joint

class SentryTest : public kvtest::EnemySceneTest {
protected:
    // Made from the template at the origin, its barrel along +z, not yet started.
    Sentry* MakeSentry(bool reprogrammed = false) {
        // The check has to be an EXPECT: a failed ASSERT_NE returns without a value, which does
        // not compile in a helper that returns a pointer.
        const auto* tpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/Special/Sentry");
        EXPECT_NE(tpl, nullptr);
        GameObject* go = engine::Instantiate(tpl, {0, 0, 0}, engine::kIdentity);
        auto* s = go->GetComponent<Sentry>();
        // Set between Instantiate and Start, because the tag and the lamp colour that the side
        // cases read after Start depend on it.
        s->reprogrammed = reprogrammed;
        s->rotateSide = 2;  // held still, so angles stay where the test puts them
        return s;
    }
    // Started by hand, for the queries that need no frame.
    Sentry* StartedSentry(bool reprogrammed = false) {
        Sentry* s = MakeSentry(reprogrammed);
        s->Start();
        return s;
    }
    // A point at the barrel's height, `degrees` off the barrel and `distance` from its joint.
    static Vector3 Off(float degrees, float distance) {
        // The angle is measured from +z towards +x, so Off(59, 19) is about (16.3, 1.1, 9.8) and
        // Off(-59, 19) is its mirror image at x = -16.3.
        const float r = degrees * engine::Mathf::kDeg2Rad;
        return {std::sin(r) * distance, kBarrelHeight, std::cos(r) * distance};
    }
};

TEST_F(SentryTest, TheConeAndTheRangeDecideWhoIsEngaged) {
    // The cases bracket both limits. The half-angle of the cone lies between 59 and 61 degrees,
    // the same on the left as on the right, and the range ends between 19.9 and 20.5 m.
    struct Case {
        float degrees, distance;
        bool engaged;
    } cases[] = {{59, 19, true}, {-59, 19, true}, {61, 19, false}, {0, 19.9f, true}, {0, 20.5f, false}};
    for (const Case& c : cases) {
        // Each case starts from a reset engine, so that the sentry and target of the case before
        // take no part in this search.
        engine::Engine::Get().Reset();
        Sentry* s = StartedSentry();
        GameObject* target = Body("Target", Off(c.degrees, c.distance), "Player", kvtest::kPlayerLayer);
        EXPECT_EQ(s->FoundEnemy(), c.engaged) << c.degrees << " deg at " << c.distance << " m";
        EXPECT_EQ(s->targetObject.get(), c.engaged ? target->transform() : nullptr) << c.degrees;
    }
}

TEST_F(SentryTest, TheFirstClearCandidateEndsTheSearchEvenOutsideTheCone) {
    Sentry* s = StartedSentry();
    // Comes first in the search and is in range with nothing in front of it, but at 61 degrees it
    // is outside the cone. The search stops there, so the nearer target straight ahead is not
    // engaged either.
    Body("Aside", Off(61, 10), "Player", kvtest::kPlayerLayer);
    Body("Ahead", Off(0, 5), "Player", kvtest::kPlayerLayer);
    EXPECT_FALSE(s->FoundEnemy());
    EXPECT_EQ(s->targetObject.get(), nullptr);
}

TEST_F(SentryTest, ABlockedCandidateOnlyLetsNearerOnesThrough) {
    for (bool blockedIsNearer : {false, true}) {
        engine::Engine::Get().Reset();
        // With the hidden body at 10 m, the open one at 5 m is nearer and gets engaged. With the
        // hidden body at 5 m, the open one at 10 m is passed over although nothing stands in front
        // of it.
        Sentry* s = StartedSentry();
        // The hidden one comes first in the overlap order.
        const float hiddenAt = blockedIsNearer ? 5.0f : 10.0f;
        Body("Hidden", Off(-20, hiddenAt), "Player", kvtest::kPlayerLayer);
        // One metre in front of the hidden body on the same bearing, which leaves the line to the
        // open body at +10 degrees clear.
        Wall(Off(-20, hiddenAt - 1), {2, 3, 0.2f});
        GameObject* open = Body("Open", Off(10, blockedIsNearer ? 10.0f : 5.0f), "Player", kvtest::kPlayerLayer);
        EXPECT_EQ(s->FoundEnemy(), !blockedIsNearer) << "blocked one nearer: " << blockedIsNearer;
        if (!blockedIsNearer) {
            EXPECT_EQ(s->targetObject.get(), open->transform());
        }
    }
}

TEST_F(SentryTest, ItsSideDecidesWhomItHunts) {
    // A sentry that is not reprogrammed carries the tag "Swat" and spares that side. A
    // reprogrammed one turns into "EveryonesEnemy", hunts "Swat" and spares the player.
    struct Case {
        bool reprogrammed;
        const char* tag;
        bool hunted;
    } cases[] = {{false, "Player", true},
                 {false, "Gangster", true},
                 {false, "EveryonesEnemy", true},
                 {false, "Swat", false},
                 {true, "Player", false},
                 {true, "Swat", true},
                 {true, "EveryonesEnemyInactive", false}};
    for (const Case& c : cases) {
        engine::Engine::Get().Reset();
        Sentry* s = StartedSentry(c.reprogrammed);
        EXPECT_EQ(s->gameObject()->tag(), c.reprogrammed ? "EveryonesEnemy" : "Swat");
        EXPECT_EQ(s->redLight->color(), c.reprogrammed ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        // Stands 6 m straight ahead, well inside cone and range, so that the tag alone decides the
        // outcome.
        Body("Target", Off(0, 6), c.tag);
        EXPECT_EQ(s->FoundEnemy(), c.hunted) << c.tag << (c.reprogrammed ? " (reprogrammed)" : "");
    }
}

TEST_F(SentryTest, HitsCostWholePointsAndItsOwnSideCannotHurtIt) {
    // Health starts at 100 and keeps whole points, the fraction being cut off: 100 - 1.5 = 98.5
    // leaves 98, and 100 - 0.5 = 99.5 leaves 99. An attacker with the sentry's own tag costs
    // nothing, even with 50 damage.
    struct Case {
        bool reprogrammed;
        const char* attackerTag;
        float damage;
        int left;
    } cases[] = {{false, "Player", 1.5f, 98},
                 {false, "MainCamera", 0.5f, 99},
                 {false, "Swat", 50, 100},
                 {true, "EveryonesEnemy", 50, 100},
                 {true, "Swat", 30, 70}};
    for (const Case& c : cases) {
        engine::Engine::Get().Reset();
        Sentry* s = StartedSentry(c.reprogrammed);
        GameObject* attacker = Create("Attacker");
        attacker->SetTag(c.attackerTag);
        s->GetDamage(korvane::DamageParams(attacker->transform(), {0, 1, 0}, 20, c.damage));
        EXPECT_EQ(s->health, c.left) << c.attackerTag << " " << c.damage;
    }
}

TEST_F(SentryTest, TwoBackStabsAndFourFrontStabsDestroyIt) {
    Sentry* s = MakeSentry();
    auto* ear = Body("Listener", {5, 0, 0}, "Swat")->AddComponent<kvtest::NoiseProbe>();
    // One frame lets the sentry and the listener start before the stabs arrive.
    Frames(1);
    GameObject* go = s->gameObject();
    go->SendMessage(korvane::kBackStab, go->transform());
    go->SendMessage(korvane::kBackStab, go->transform());
    // Two back stabs and three front stabs cost 90 points together. The sentry is still active
    // with 10 left, and the next front stab takes the rest.
    for (int i = 0; i < 3; ++i) go->SendMessage(korvane::kFrontStab, go->transform());
    EXPECT_EQ(s->health, 10);
    EXPECT_TRUE(go->activeSelf());
    go->SendMessage(korvane::kFrontStab, go->transform());
    EXPECT_EQ(s->health, 0);
    EXPECT_FALSE(go->activeSelf());
    // Has to stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(ear->heard.empty());
    EXPECT_EQ(ear->heard.back().source.get(), go->transform());
    EXPECT_NE(GameObject::Find("SentryExplosion(Clone)"), nullptr);
    // The reference turns false once the object is destroyed, whereas the plain pointer would
    // dangle. The wreck is inactive from the last stab on, but is destroyed only between 9.5 and
    // 10.5 s later.
    engine::Ref<GameObject> wreck(go);
    Seconds(9.5f);
    EXPECT_TRUE(wreck);
    Seconds(1);
    EXPECT_FALSE(wreck);
}

TEST_F(SentryTest, ShotsAreMoreThanTheFireRateApartAndEachMakesANoise) {
    Sentry* s = MakeSentry();
    GameObject* target = Body("Target", Off(0, 8), "Player", kvtest::kPlayerLayer);
    auto* hits = target->AddComponent<kvtest::DamageProbe>();
    auto* ear = Body("Listener", {-4, 0, 0}, "Swat")->AddComponent<kvtest::NoiseProbe>();
    std::vector<float> shotTimes;
    // A hundred frames of 0.01 s make one second of fire. Comparing the hit count before and after
    // each frame gives the time of a shot to within one frame.
    for (int frame = 0; frame < 100; ++frame) {
        const std::size_t before = hits->hits.size();
        Frames(1, 0.01f);
        if (hits->hits.size() > before) shotTimes.push_back(engine::Time::time());
    }
    // Guards the loop below, which would pass without comparing anything if there were fewer than
    // two shots, and the later calls of front().
    ASSERT_GT(shotTimes.size(), 5u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        const float gap = shotTimes[i] - shotTimes[i - 1];
        EXPECT_GT(gap, s->fireRate);
        // The first frame past the rate comes at most one frame, 0.01 s, after it; the other 0.005
        // s absorbs rounding in the summed times.
        EXPECT_LT(gap, s->fireRate + 0.015f) << "the first frame past the rate fires";
    }
    EXPECT_EQ(ear->heard.size(), hits->hits.size());
    EXPECT_FLOAT_EQ(hits->hits.front().damage, 1);
    EXPECT_EQ(hits->hits.front().shootSource.get(), s->transform());
}

TEST_F(SentryTest, ItSweepsFiftyDegreesToEitherSideAtFifteenASecond) {
    Sentry* s = MakeSentry();
    // Replaces the 2 that MakeSentry sets to hold the barrel still.
    s->rotateSide = 1;
    float most = 0, least = 0;
    Frames(1);
    const Vector3 start = s->Facing();
    Frames(60);
    EXPECT_NEAR(engine::Angle(start, s->Facing()), 15, 0.5f);
    // The way from the middle to one limit and across to the other is 50 + 100 = 150 degrees, or
    // 10 s at 15 degrees a second. These 16 s therefore reach both limits, whichever side comes
    // first.
    for (int frame = 0; frame < 60 * 16; ++frame) {
        Frames(1);
        const float off = engine::SignedAngle({0, 0, 1}, s->Facing(), {0, 1, 0});
        most = std::max(most, off);
        least = std::min(least, off);
    }
    EXPECT_NEAR(most, 50, 0.5f);
    EXPECT_NEAR(least, -50, 0.5f);
}

TEST_F(SentryTest, WithoutItsJointsItStandsStill) {
    auto* go = Create("Bare sentry");
    go->AddComponent<Sentry>();
    Body("Target", Off(0, 5), "Player", kvtest::kPlayerLayer);
    Frames(3);
    // The count of one after three frames shows that the error is not repeated each frame; the
    // component has disabled itself.
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "the sentry 'Bare sentry' has no \"Tripod/YAxis/XAxis\": it stays still"),
        1u);
    EXPECT_FALSE(go->GetComponent<Sentry>()->enabled());
}

}  // namespace
