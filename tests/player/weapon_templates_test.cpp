// Every catalogue line makes a weapon that carries what the weapon code looks
// for, and the pickups the pools drop answer their renewal.
#include "core/core_messages.h"
#include "core/weapon_loader.h"
#include "engine/anim/animation.h"
#include "player/px4_storm.h"
#include "support/held_weapon_fixture.h"

namespace {

using namespace engine;
using korvane::ProtoWeapon;

// Adds nothing to the held-weapon fixture, whose controller, player and log the tests use
// directly.
class WeaponTemplatesTest : public kvtest::HeldWeaponTest {};

TEST_F(WeaponTemplatesTest, EveryCatalogueWeaponCarriesItsPartsAndItsOwnLine) {
    korvane::WeaponLoader::LoadWeaponFile();
    const int lines = static_cast<int>(korvane::WeaponLoader::setList.size());
    // Without this lower bound an empty or short catalogue would let the loop below pass while
    // checking little or nothing.
    ASSERT_GE(lines, 3);
    for (int id = 0; id < lines; ++id) {
        SCOPED_TRACE(id);
        Transform* weapon = korvane::WeaponLoader::GetWeaponById(id);
        ASSERT_NE(weapon, nullptr) << log.Dump();
        auto* proto = weapon->GetComponent<ProtoWeapon>();
        ASSERT_NE(proto, nullptr);
        // The id must equal the line index, because replacing a weapon uses the id to make its
        // dropped copy.
        EXPECT_EQ(proto->id, id);
        EXPECT_EQ(weapon->tag(), "Weapon");
        EXPECT_EQ(weapon->gameObject()->layer(), 10);
        EXPECT_NE(weapon->GetComponent<Collider>(), nullptr);
        Transform* mesh = weapon->Find("Mesh");
        // Parts that are used again further down are asserted, so a missing one ends the test
        // instead of dereferencing null; the others are only expected, so that one run reports
        // several gaps.
        ASSERT_NE(mesh, nullptr);
        auto* model = mesh->GetComponent<Animation>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->HasState(Name("Reload")));
        ASSERT_NE(weapon->Find("Flash"), nullptr);
        EXPECT_NE(weapon->Find("Flash")->GetComponent<Light>(), nullptr);
        ASSERT_NE(weapon->Find("Muzzle"), nullptr);
        EXPECT_NE(weapon->Find("Muzzle")->GetComponent<Renderer>(), nullptr);
        EXPECT_NE(weapon->Find("WeaponSpot"), nullptr);
        EXPECT_NE(weapon->Find("AmmoIcon"), nullptr);
        ASSERT_NE(proto->reloadAnimation, nullptr);
        EXPECT_GT(proto->reloadAnimation->length(), 0);
        EXPECT_NE(proto->weaponSound, nullptr);
    }
    // Line 0 is the default pistol, which never runs out.
    EXPECT_NE(korvane::WeaponLoader::GetWeaponById(0)->GetComponent<korvane::PX4Storm>(), nullptr);
    // The log is checked once at the end, so a warning from building any of the weapons above
    // fails the test.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(WeaponTemplatesTest, ThePooledPickupsAreWeaponKindsThatAnswerTheirRenewal) {
    for (const char* path : {"Prefabs/Weapons/USP Tactical", "Prefabs/Weapons/Colt MK5"}) {
        SCOPED_TRACE(path);
        const auto* tmpl = Resources::Load<Template>(path);
        ASSERT_NE(tmpl, nullptr);
        GameObject* drop = Instantiate(tmpl, Vector3(0, 0, 3), Quaternion(1, 0, 0, 0));
        auto* weapon = drop->GetComponent<ProtoWeapon>();
        ASSERT_NE(weapon, nullptr);
        // Emptied first, so that the 8 found afterwards can only have been written by the renewal.
        weapon->bulletsToPickUp = 0;
        drop->SendMessage(korvane::kRenew, SendMessageOptions::RequireReceiver);
        EXPECT_EQ(weapon->bulletsToPickUp, 8);
        // Reset for each template, so that the second pickup also shows 8 and not a running total
        // of 16. Both kinds feed the pistol counter.
        wc->mm42 = 0;
        drop->SendMessage(korvane::kPickAmmo, player);
        EXPECT_EQ(wc->mm42, 8);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
