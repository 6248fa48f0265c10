// What the soldier variants do differently from the soldier: the grenadier's
// throw, deafness and drop; the brawler's punch by clip event and its stab;
// the melee fighter's blows, leap and dodge; the shield soldier's loose
// shield, revival and sparks.
#include <algorithm>

#include "core/damage_params.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/grom_special_ubot.h"
#include "enemies/shield.h"
#include "enemies/shield_guy.h"
#include "engine/anim/animation.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "player/grenade.h"
#include "player/player_messages.h"
#include "support/enemy_fixture.h"
#include "support/soldier_kinds_fixture.h"

namespace {

using engine::GameObject;
using engine::Name;
using engine::Vector3;
using korvane::Ubot;

// A melee fighter that always sees its target, for the close-range choices.
class SeeingMeleeGuy : public korvane::MeleeGuyUbotExt {
    KV_COMPONENT(SeeingMeleeGuy, korvane::MeleeGuyUbotExt)
public:
    // With sight settled, the choice in Pursuiting comes down to the distance and the speed that
    // the test sets.
    bool FoundEnemy() override { return true; }
};
KV_REGISTER(SeeingMeleeGuy) {}

// The tests follow a soldier through two helpers. State gives the name of the method currently set
// as its action, and Clip gives the live animation state, whose length the waits are computed from
// so that they hold for whatever clip the template carries.
class SoldierVariantsTest : public kvtest::SoldierKindsTest {
protected:
    // A target on the living-body layer that records hits and noises.
    GameObject* Target(const Vector3& at) {
        GameObject* go = Create("Target");
        go->SetLayer(kvtest::kBodyLayer);
        go->transform()->SetPosition(at);
        // The sphere lets physics queries find the target, and the probes sit on the same object,
        // so whatever is sent to the body found gets recorded.
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        go->AddComponent<kvtest::DamageProbe>();
        go->AddComponent<kvtest::NoiseProbe>();
        return go;
    }
    static std::string State(const GameObject* go) { return go->GetComponent<Ubot>()->currentAction.stateName(); }
    static engine::AnimationState& Clip(GameObject* go, const char* name) {
        return go->GetComponent<engine::Animation>()->State(Name(name));
    }
};

// --- grenadier ---------------------------------------------------------------

TEST_F(SoldierVariantsTest, TheGrenadierThrowsOnlyTenSecondsAfterItsLastThrow) {
    GameObject* go = Make("Special/GromSpecial");
    auto* g = go->GetComponent<korvane::GromSpecialUbot>();
    Frames(1);
    ASSERT_TRUE(g->grenade);
    EXPECT_FALSE(g->grenade->activeSelf());  // in hand, hidden
    engine::Random::Seed(3);
    // The calls do not advance the clock, so the count is what ends the loop. With a throw in 40
    // of 100 draws, sixty calls without one would be next to impossible (0.6 to the power of 60)
    // if the ten seconds were not holding it back.
    for (int i = 0; i < 60 && engine::Time::time() < 10; ++i) g->AimWeapon();
    EXPECT_NE(State(go), "ThrowingGrenade") << "no throw in the first 10 s of game time";
    Seconds(10.5f);
    // Goes up by one before each call of AimWeapon, so a throw on the third call leaves it at 3.
    // The limit of 60 ends the loop if no throw ever comes.
    int tries = 0;
    while (State(go) != "ThrowingGrenade" && tries++ < 60) g->AimWeapon();
    ASSERT_EQ(State(go), "ThrowingGrenade");
    // The moment of the throw is stored, as the next ten seconds are counted from it.
    EXPECT_FLOAT_EQ(g->lastGrenadeTime, engine::Time::time());
    EXPECT_FLOAT_EQ(g->grenadeSpeed, 8);
    EXPECT_GT(tries, 0) << "40 in 100 draws throw, so some aim as the soldier does";
}

TEST_F(SoldierVariantsTest, AHitDuringTheWindUpTossesTheGrenadeWeakly) {
    // Index 0 holds the undisturbed throw and index 1 the one made after a hit. The grenadiers
    // stand 10 m apart, so that neither gets in the way of the other's grenade.
    float speeds[2] = {0, 0};
    for (int hit = 0; hit < 2; ++hit) {
        GameObject* go = Make("Special/GromSpecial", {hit * 10.0f, 0, 0});
        auto* g = go->GetComponent<korvane::GromSpecialUbot>();
        Frames(1);
        // Called directly, which passes over both the random draw and the ten-second wait.
        g->ThrowGrenade(8);
        if (hit == 1) {
            g->GetHit(Create("Shooter")->transform());
            EXPECT_EQ(State(go), "ThrowingGrenade") << "the throw goes on";
            // Either of the two hit clips may be picked, so the sum of their weights is compared.
            // The hit is blended in while the throw keeps its state.
            EXPECT_FLOAT_EQ(Clip(go, "GetHit0").targetWeight() + Clip(go, "GetHit1").targetWeight(), 1);
        }
        // The grenade leaves the hand halfway through the clip. The checks fall 0.05 s before and
        // 0.05 s after that moment, which leaves room for the length of a frame.
        const float release = 0.5f * Clip(go, "GSpecThrowGrenade").length();
        Seconds(release - 0.05f);
        EXPECT_FALSE(g->grenade->activeSelf());
        Seconds(0.1f);
        ASSERT_TRUE(g->grenade->activeSelf());
        EXPECT_EQ(State(go), "EndThrowingGrenade");
        speeds[hit] = engine::Magnitude(g->grenade->GetComponent<engine::Rigidbody>()->velocity());
        // Runs past the end of the clip; a time of zero shows that it has stopped and been
        // rewound.
        Seconds(Clip(go, "GSpecThrowGrenade").length());
        EXPECT_FLOAT_EQ(Clip(go, "GSpecThrowGrenade").time(), 0);
    }
    // Has to hold for the ratio below to mean anything, since a grenade that merely dropped would
    // make it a division by zero.
    EXPECT_GT(speeds[1], 0);
    // The strong throw is asked for at speed 8, so a ratio of 8 puts the weak toss at a speed of
    // about 1.
    EXPECT_NEAR(speeds[0] / speeds[1], 8, 0.5f);
}

TEST_F(SoldierVariantsTest, TheGrenadierHearsOnlyWhileNotBusyAndEvenWhenMute) {
    using State = void (Ubot::*)();
    // Only idling and patrolling let a noise through. In the other states the soldier keeps to
    // what it is doing and takes no new target.
    struct Case {
        const char* what;
        State state;
        bool hears;
    } cases[] = {
        {"idling", &Ubot::Idling, true},
        {"patrolling", &Ubot::Patroling, true},
        {"waiting", &Ubot::Wait, false},
        {"pursuing", &Ubot::Pursuiting, false},
        {"turning", &Ubot::TurningToTarget, false},
        {"aiming", &Ubot::AimingProcess, false},
        {"hit", &Ubot::GettingHit, false},
        {"reloading", &Ubot::Reloading, false},
        {"looking for cover", &Ubot::FindingReloadPlace, false},
    };
    GameObject* go = Make("Special/GromSpecial");
    auto* g = go->GetComponent<korvane::GromSpecialUbot>();
    g->mute = true;
    g->completelyCalm = false;
    engine::Transform* noise = Create("Noise")->transform();
    noise->SetPosition({4, 0, 2});
    for (const Case& c : cases) {
        // Cleared for each case, or the noise heard in an earlier one would still be the target
        // and pass for being heard again.
        g->targetObject = nullptr;
        g->currentAction.Set(g, c.state);
        g->HearSound(korvane::SoundParemeters(noise, 1));
        EXPECT_EQ(g->targetObject.get() == noise, c.hears) << c.what;
        if (c.hears) {
            EXPECT_EQ(g->destinationPosition, noise->position()) << c.what;  // no sideways offset
        }
    }
    // Stands outside the table because the method belongs to the grenadier: a pointer to a derived
    // class's method does not convert to a pointer to a Ubot method.
    g->currentAction.Set(g, &korvane::GromSpecialUbot::ThrowingGrenade);
    g->HearSound(korvane::SoundParemeters(noise, 1));
    EXPECT_FALSE(g->targetObject);
    // Back in a state that does hear, so that the source alone explains why the noise is ignored.
    g->currentAction.Set(g, &Ubot::Idling);
    g->HearSound(korvane::SoundParemeters(go->transform(), 1));
    EXPECT_FALSE(g->targetObject) << "its own noise";
}

TEST_F(SoldierVariantsTest, ADeadGrenadierLeavesAGrenadeOrItsGunAndNoNoise) {
    int grenades = 0, guns = 0;
    // The drop is drawn at random, so thirty seeds are tried and both kinds must turn up. Each
    // soldier gets its own spot, 2 m from the last, with a listener 1 m beside it.
    for (int seed = 0; seed < 30; ++seed) {
        GameObject* go = Make("Special/GromSpecial", {0, 0, seed * 2.0f});
        auto* g = go->GetComponent<korvane::GromSpecialUbot>();
        GameObject* listener = Target({1, 0, seed * 2.0f});
        Frames(1);
        // Seeded after the first frame, so that draws made while the soldier starts do not shift
        // the ones KillMain gets.
        engine::Random::Seed(static_cast<uint64_t>(seed));
        // Emptied before each death, so that the single entry expected below belongs to this
        // soldier.
        pools->drops.clear();
        g->KillMain();
        ASSERT_EQ(pools->drops.size(), 1u);
        grenades += pools->drops[0] == korvane::ObjectPools::kDropGrenade;
        guns += pools->drops[0] == static_cast<int>(korvane::wType::Tompson);
        // Unlike the shield soldier, whose shadow goes out at death, the grenadier keeps its
        // shadow.
        EXPECT_TRUE(g->blobShadow->gameObject()->activeSelf());
        EXPECT_TRUE(listener->GetComponent<kvtest::NoiseProbe>()->heard.empty());
        EXPECT_EQ(State(go), "Wait");
        EXPECT_FALSE(g->navAgent->enabled());
    }
    // The two counts add up to the number of deaths only if no drop was of a third kind.
    EXPECT_EQ(grenades + guns, 30);
    EXPECT_GT(grenades, 0);
    EXPECT_GT(guns, 0);
}

// --- brawler -----------------------------------------------------------------

TEST_F(SoldierVariantsTest, TheBrawlerIsAGangsterOnItsOwnRig) {
    // No frame is run here, so the side, the limbs and the missing weapon must all be settled by
    // the time Make returns.
    GameObject* go = Make("Thug/HitGuy");
    auto* h = go->GetComponent<korvane::HitGuy>();
    EXPECT_EQ(go->tag(), "Gangster");
    auto* ani = h->aniManager.get();
    ASSERT_NE(ani, nullptr);
    // Compared by identity and not just against null: the template also has a
    // "metarig/hips/thigh_L", so a lookup on the other soldiers' paths would find something too.
    EXPECT_EQ(ani->lLeg.get(), go->transform()->Find("metarig/Hips/LeftUpLeg"));
    EXPECT_EQ(ani->head.get(), go->transform()->Find("metarig/Hips/Spine/Spine1/Spine2/Neck/Head"));
    EXPECT_EQ(h->head.get(), ani->head.get());
    EXPECT_EQ(h->blobShadow.get(), go->transform()->Find("metarig/BlobShadowProjector"));
    EXPECT_FALSE(h->weaponScript);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "there is no patrol points. Using random points"));
}

TEST_F(SoldierVariantsTest, ThePunchHurtsByItsClipEventOnlyWithinTwoMetres) {
    // Both targets start 1 m away, where the punch begins, and are then moved. The reach is
    // measured when the fist lands, so 1.2 m still hurts and 2.5 m is out of the 2 m limit.
    struct Case {
        const char* what;
        float stepBack;  // m the target is away when the fist lands
        bool hurts;
    } cases[] = {{"in reach", 1.2f, true}, {"stepped back", 2.5f, false}};
    for (const Case& c : cases) {
        GameObject* go = Make("Thug/HitGuy", {0, 0, 0});
        auto* h = go->GetComponent<korvane::HitGuy>();
        GameObject* target = Target({0, 0, 1});
        // Four metres behind the brawler, inside the 5 m over which a landed blow is heard.
        GameObject* bystander = Target({0, 0, -4});
        Frames(1);
        h->targetObject = target->transform();
        engine::Random::Seed(1);
        h->MakeSimpleAttack();
        EXPECT_EQ(State(go), "MakingSimpleAttack") << c.what;
        target->transform()->SetPosition({0, 0, c.stepBack});
        Seconds(0.3f);
        EXPECT_TRUE(target->GetComponent<kvtest::DamageProbe>()->hits.empty()) << c.what << ": before the impact";
        // Brings the total to 0.05 s before the end of the punch: 0.3 + (animationTime - 0.35).
        // The clip event has fired by then, but the state must not have changed yet.
        Seconds(h->animationTime - 0.3f - 0.05f);
        const auto& hits = target->GetComponent<kvtest::DamageProbe>()->hits;
        ASSERT_EQ(hits.size(), c.hurts ? 1u : 0u) << c.what;
        if (c.hurts) {
            EXPECT_FLOAT_EQ(hits[0].damage, 30);
            EXPECT_FLOAT_EQ(hits[0].pushForce, 50);
            // The hit point lies 1.5 m above the target's position at the moment of impact, not
            // where it stood when the punch began.
            EXPECT_EQ(hits[0].hitPoint, Vector3(0, 1.5f, c.stepBack));
            EXPECT_EQ(hits[0].shootSource.get(), go->transform());
            EXPECT_EQ(bystander->GetComponent<kvtest::NoiseProbe>()->heard.size(), 1u) << "the blow is heard 5 m round";
        }
        EXPECT_EQ(State(go), "MakingSimpleAttack") << c.what << ": the punch runs to its end";
        // Carries the time to 0.05 s past the end, when the brawler goes back to the chase.
        Seconds(0.1f);
        EXPECT_EQ(State(go), "Pursuiting") << c.what;
        go->SetActive(false);
        target->SetActive(false);
        bystander->SetActive(false);
    }
}

TEST_F(SoldierVariantsTest, ABrawlerWithoutPunchesIsLoggedAndKeepsChasing) {
    GameObject* go = Make("Thug/HitGuy");
    // Emptied before the first frame, because that is when the missing clips are logged.
    go->GetComponent<korvane::HitGuy>()->attackAnimations.clear();
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no punch clips"));
    go->GetComponent<korvane::HitGuy>()->MakeSimpleAttack();
    // The attack is refused without entering MakingSimpleAttack, a state that would have no clip
    // to time its end.
    EXPECT_EQ(State(go), "Pursuiting");
}

TEST_F(SoldierVariantsTest, TheBrawlersFrontStabFollowsItsStabReaction) {
    using korvane::StabReactions;
    // The reaction names the sides from which a stab kills: BothSides and FrontOnly make this
    // front stab deadly, BackOnly and Ignore let the brawler live.
    struct Case {
        StabReactions reaction;
        bool survives;
    } cases[] = {{StabReactions::BothSides, false},
                 {StabReactions::FrontOnly, false},
                 {StabReactions::BackOnly, true},
                 {StabReactions::Ignore, true}};
    for (const Case& c : cases) {
        GameObject* go = Make("Thug/HitGuy", {0, 0, 0});
        auto* h = go->GetComponent<korvane::HitGuy>();
        h->stabReaction = c.reaction;
        engine::Transform* stabber = Create("Stabber")->transform();
        stabber->SetPosition({0, 0, 1});
        Frames(1);
        h->StartCoroutine(h->FrontStab(stabber));
        // Holds with no frame in between, so the coroutine must set the state before its first
        // pause.
        EXPECT_EQ(State(go), "Wait");
        // The outcome falls at nine tenths of the stab clip; the extra 0.05 s makes sure that the
        // frame deciding it has run.
        Seconds(0.9f * Clip(go, "FrontStab").length() + 0.05f);
        EXPECT_EQ(h->mainDamageRec->dead, !c.survives) << static_cast<int>(c.reaction);
        // A survivor takes the stabber as its target and turns to it.
        if (c.survives) {
            EXPECT_EQ(State(go), "TurningToTarget");
            EXPECT_EQ(h->targetObject.get(), stabber);
        }
        go->SetActive(false);
    }
}

// --- melee fighter -------------------------------------------------------------

TEST_F(SoldierVariantsTest, TheMeleeFighterDodgesFrontStabsWhileAboveFiftyHealth) {
    // A dodge costs 50 points and needs more than 50: 100 goes to 50, and 51 goes to 1. At exactly
    // 50 the stab kills, and the last column is not read for that row.
    struct Case {
        float health;
        bool dodges;
        float after;
    } cases[] = {{100, true, 50}, {51, true, 1}, {50, false, 50}};
    for (const Case& c : cases) {
        GameObject* go = Make("Thug/MeleeGuy");
        auto* m = go->GetComponent<korvane::MeleeGuyUbotExt>();
        m->stabReaction = korvane::StabReactions::Ignore;  // not looked at
        Frames(1);
        m->mainDamageRec->health = c.health;
        // The player's clip is chosen by the same health limit as the outcome, so both sides of
        // the stab play the matching scene.
        EXPECT_EQ(m->ReturnFrontstabAnimation(),
                  c.dodges ? m->playerStabDodgeAnimation : m->aniManager->standartAnimations.playerFrontStabAni);
        m->StartCoroutine(m->FrontStab(Create("Stabber")->transform()));
        // Waits for the longer of the two clips, so that one wait serves the dodge and the deadly
        // stab alike.
        Seconds(std::max(Clip(go, "MgFrontStabDodge").length(), Clip(go, "FrontStab").length()) + 0.05f);
        EXPECT_EQ(m->mainDamageRec->dead, !c.dodges) << c.health;
        if (c.dodges) {
            EXPECT_FLOAT_EQ(m->mainDamageRec->health, c.after);
            EXPECT_NE(State(go), "Wait") << "back after its target";
        }
        go->SetActive(false);
    }
}

TEST_F(SoldierVariantsTest, TheMeleeFighterLeapsFromARunAndStrikesWhenClose) {
    // A leap needs both less than 3 m and running speed: 2.5 m at speed 3 leaps, while 2.5 m at
    // 0.5 or 4 m at 3 goes on chasing. Within 1 m the fighter strikes even when standing.
    struct Case {
        const char* what;
        float distance;
        float speed;
        const char* state;
    } cases[] = {
        {"running, within 3 m", 2.5f, 3, "AttackingInAir"},
        {"walking, within 3 m", 2.5f, 0.5f, "Pursuiting"},
        {"running, beyond 3 m", 4, 3, "Pursuiting"},
        {"within 1 m", 0.8f, 0, "MakingSimpleAttack"},
    };
    for (const Case& c : cases) {
        // Built from bare components, because the fighter has to be the subclass that always sees;
        // the template holds the ordinary one.
        GameObject* go = Create("Fighter");
        go->AddComponent<engine::Animation>();
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        auto* m = go->AddComponent<SeeingMeleeGuy>();
        Frames(1);
        m->navAgent = agent;
        // The fighter stands at the origin, so the z of its destination is the distance it judges
        // by.
        m->destinationPosition = {0, 0, c.distance};
        agent->SetVelocity({0, 0, c.speed});
        // A single direct call, with no frame after it, shows the decision before anything can
        // move the fighter or change its speed.
        m->Pursuiting();
        EXPECT_EQ(m->currentAction.stateName(), c.state) << c.what;
        go->SetActive(false);
    }
}

TEST_F(SoldierVariantsTest, BothBlowsLandOnceAtHalfTheFirstBlowsLength) {
    GameObject* go = Make("Thug/MeleeGuy");
    auto* m = go->GetComponent<korvane::MeleeGuyUbotExt>();
    GameObject* target = Target({0, 0, 1});
    Frames(1);
    m->targetObject = target->transform();
    // The length of the first attack clip times each blow, whichever of the clips is playing.
    const float length = Clip(go, "Attack01").length();
    // Several blows in a row, since a single one would show only one of the attack clips.
    for (int blow = 0; blow < 4; ++blow) {
        auto& hits = target->GetComponent<kvtest::DamageProbe>()->hits;
        hits.clear();
        m->MakeSimpleAttack();
        ASSERT_EQ(State(go), "MakingSimpleAttack");
        // The three waits reach L/2 - 0.05, L/2 + 0.05 and L + 0.05 for a length L. The blow must
        // land between the first two and must not land again by the third, when the attack is
        // over.
        Seconds(0.5f * length - 0.05f);
        EXPECT_TRUE(hits.empty());
        Seconds(0.1f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_FLOAT_EQ(hits[0].damage, 10);
        Seconds(0.5f * length);
        EXPECT_EQ(hits.size(), 1u);
        EXPECT_NE(State(go), "MakingSimpleAttack");
    }
}

TEST_F(SoldierVariantsTest, TheMaskComesFromTheListAndAnEmptyListLeavesItAsItIs) {
    GameObject* go = Make("Thug/MeleeGuy");
    auto* m = go->GetComponent<korvane::MeleeGuyUbotExt>();
    Frames(1);
    ASSERT_TRUE(m->randomPart);
    EXPECT_EQ(m->mainDamageRec->weapon.get(), m->randomPart.get()) << "hidden at death, shown at revival";
    auto* filter = m->randomPart->GetComponent<engine::MeshFilter>();
    // A mesh made by the test stands in the filter, so that "left as it was" can be told from
    // "replaced".
    engine::Mesh* own = engine::Mesh::Create();
    filter->SetMesh(own);
    m->mask.clear();
    m->MainRevive();
    EXPECT_EQ(filter->sharedMesh(), own);
    engine::Mesh* masks[] = {engine::Mesh::Create(), engine::Mesh::Create()};
    m->mask = {masks[0], masks[1]};
    m->MainRevive();
    // The pick is not seeded, so either mask from the list is right.
    EXPECT_TRUE(filter->sharedMesh() == masks[0] || filter->sharedMesh() == masks[1]);
}

TEST_F(SoldierVariantsTest, AFighterWithoutShoutsIsLoggedAndItsBlowStillLands) {
    GameObject* go = Make("Thug/MeleeGuy");
    auto* m = go->GetComponent<korvane::MeleeGuyUbotExt>();
    // Emptied before the first frame and before the attack that would shout, so the error must be
    // logged without breaking off the blow.
    go->GetComponent<korvane::AISoundManager>()->meleeSounds.clear();
    GameObject* target = Target({0, 0, 0.5f});
    Frames(1);
    m->targetObject = target->transform();
    m->MakeSimpleAttack();
    Seconds(Clip(go, "Attack01").length());
    EXPECT_EQ(target->GetComponent<kvtest::DamageProbe>()->hits.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no melee")) << log.Dump();
}

// --- shield soldier ------------------------------------------------------------

TEST_F(SoldierVariantsTest, ADeadShieldSoldierLeavesItsShieldForFiftySecondsAndNoGun) {
    // Placed away from the origin, so that a loose shield left there instead of at the carried
    // one's place would miss the distance check.
    GameObject* go = Make("Swat/ShieldGuy", {2, 0, 0}, 90);
    auto* s = go->GetComponent<korvane::ShieldGuy>();
    Frames(1);
    GameObject* carried = s->shieldRef.get();
    // Copied before the kill, as the pose at death is what the loose shield has to take over.
    const Vector3 at = carried->transform()->position();
    s->mainDamageRec->Kill();
    Frames(1);
    // The carried shield is only hidden, and a separate copy falls in its place, so the same
    // object can be shown again at revival.
    EXPECT_FALSE(carried->activeSelf());
    GameObject* loose = engine::GameObject::Find("LooseShield(Clone)");
    ASSERT_NE(loose, nullptr);
    EXPECT_LT(engine::Distance(loose->transform()->position(), at), 0.2f);
    EXPECT_TRUE(pools->drops.empty());
    EXPECT_FALSE(s->blobShadow->gameObject()->activeSelf());
    // Still there after about 48 s and gone after about 50.5 s, which brackets the fifty seconds.
    Seconds(48);
    EXPECT_NE(engine::GameObject::Find("LooseShield(Clone)"), nullptr);
    Seconds(2.5f);
    EXPECT_EQ(engine::GameObject::Find("LooseShield(Clone)"), nullptr);

    // Emptied on purpose, so that the full magazine after the revival can only come from the
    // refill.
    s->weaponScript->bulletsLeft = 0;
    s->MainRevive();
    EXPECT_TRUE(carried->activeSelf());
    EXPECT_FALSE(s->mainDamageRec->dead);
    EXPECT_TRUE(s->blobShadow->gameObject()->activeSelf());
    EXPECT_EQ(s->weaponScript->bulletsLeft, s->weaponScript->magazineSize);
}

TEST_F(SoldierVariantsTest, TheShieldShowsSparksWhereItIsHitAndHurtsNobody) {
    GameObject* go = Make("Swat/ShieldGuy");
    auto* s = go->GetComponent<korvane::ShieldGuy>();
    Frames(1);
    GameObject* plate = s->shieldRef->transform()->Find("Plate")->gameObject();
    // Off the plate's centre, so that sparks shown at the middle of the shield would not pass.
    const Vector3 point = plate->transform()->position() + Vector3(0.1f, 0.2f, 0);
    // The hit is sent to the plate, a child of the object that carries the Shield component. Its
    // 40 damage must reach neither that child's owner nor the soldier's health of 100.
    plate->SendMessage(korvane::kGetDamage, korvane::DamageParams(Create("Shooter")->transform(), point, 20, 40));
    GameObject* sparks = engine::GameObject::Find("ShieldSparks(Clone)");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform()->position(), point);
    EXPECT_FLOAT_EQ(s->mainDamageRec->health, 100);

    s->shieldRef->GetComponent<korvane::Shield>()->sparks = nullptr;
    // Taken before the two hits, which may add only one warning between them: a shield under fire
    // without sparks says so once and not at each bullet.
    const std::size_t warned = log.Count(engine::LogLevel::Warning);
    plate->SendMessage(korvane::kGetDamage, korvane::DamageParams(nullptr, point, 20, 40));
    plate->SendMessage(korvane::kGetDamage, korvane::DamageParams(nullptr, point, 20, 40));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warned + 1) << log.Dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "a shield without sparks"));
}

}  // namespace
