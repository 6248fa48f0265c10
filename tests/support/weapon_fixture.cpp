/*
 * Sets up the small scenes the weapon tests play in and binds the recording component to the
 * messages it counts. SetUp points resource loading at the source tree, which Build relies on when
 * it loads the player template. Build fills the fixture's interface and player pointers, which are
 * null until then; Body, Item and Wall just place objects and don't need it.
 */
#include "support/weapon_fixture.h"

#include "core/weapon_loader.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"
#include "support/interface_fixture.h"

namespace kvtest {

KV_REGISTER(Target) {
    t.Method(korvane::kGetDamage, &Target::GetDamage)
        .Method(korvane::kHearSound, &Target::HearSound)
        .Method(korvane::kRunFromGrenade, &Target::RunFromGrenade)
        .Method(korvane::kFrontStab, &Target::FrontStab)
        .Method(korvane::kBackStab, &Target::BackStab);
}

void WeaponTest::SetUp() {
    EngineTest::SetUp();
    engine::ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    // Comes after the new root is set, so later loads read from it instead of reusing what an
    // earlier test cached.
    engine::Resources::ClearCache();
}

Target* WeaponTest::Body(const std::string& name, const engine::Vector3& at, int layer, const std::string& tag,
                         float radius) {
    auto* go = Create(name);
    go->SetLayer(layer);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(true);
    return go->AddComponent<Target>();
}

engine::GameObject* WeaponTest::Item(const std::string& name, const std::string& tag, const engine::Vector3& at) {
    auto* go = Create(name);
    go->SetLayer(kItemsLayer);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.05f);
    sphere->SetIsTrigger(true);
    return go;
}

engine::GameObject* WeaponTest::Wall(const engine::Vector3& centre, const engine::Vector3& size) {
    auto* go = Create("Wall");
    go->SetLayer(kLevelLayer);
    go->transform()->SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

void WeaponTest::Build(const engine::Vector3& playerAt) {
    auto* floor = Create("Floor");
    floor->SetLayer(kLevelLayer);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the default height of
    // `playerAt`.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    auto* global = BuildInterface();
    // A failed ASSERT leaves only Build, not the calling test, which would go on with `player`,
    // `psm` and `wc` still null.
    ASSERT_NE(global, nullptr) << log.Dump();
    gui = global->GetComponent<korvane::InGameGUI>();
    // Two pictures, so that the health button shows which one it holds.
    gui->healthSimpleTexture = healthSimple.get();
    gui->healthPackTexture = healthPack.get();
    korvane::LevelControl::gameGui = gui;
    auto* tmpl = engine::Resources::Load<engine::Template>("Prefabs/Player");
    ASSERT_NE(tmpl, nullptr) << log.Dump();
    player = engine::Instantiate(tmpl, playerAt, engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    // Set only once Instantiate returns, but before the first frame, so code run in that frame
    // finds this player.
    korvane::LevelControl::player = player;
    psm = player->GetComponent<korvane::PlayerStateMachine>();
    wc = player->GetComponent<korvane::WeaponController>();
    Frames(1);
}

engine::Transform* WeaponTest::CatalogueWeapon(int id) { return korvane::WeaponLoader::GetWeaponById(id); }

}  // namespace kvtest
