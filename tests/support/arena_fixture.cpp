/*
 * Loads the arena scene, adds a paying component to the thug and a counting one to the cell door,
 * and keeps pointers to the interface, weapon controller and player state machine that the level
 * published. The store helpers look their widget up again on each call, so they find nothing until
 * the scene has created the terminal.
 */
#include "support/arena_fixture.h"

#include <gtest/gtest.h>

#include "arena/arena_messages.h"
#include "arena/assault_wave_generator.h"
#include "arena/exp.h"
#include "core/level_control.h"
#include "enemies/enemy_messages.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"

namespace kvtest {

KV_REGISTER(ArenaBounty) { t.Method(korvane::kKillMain, &ArenaBounty::KillMain); }
KV_REGISTER(CountingCellDoor) { t.Method(korvane::arena_messages::kOpenDoor, &CountingCellDoor::OpenDoor); }

void ArenaBounty::KillMain() {
    korvane::Exp::GainExp(exp, korvane::Cred(credits));
    korvane::AssaultWaveGenerator::EnemyKilled();
}

void ArenaTest::LoadArena() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneFile(DataDir() / "scenes/arena.scene.json", kBuildIndex)) << log.Dump();
    thug = engine::GameObject::Find("Thug");
    thug->AddComponent<ArenaBounty>();
    door = engine::GameObject::Find("CellDoor2")->AddComponent<CountingCellDoor>();
    // The LevelControl handles are read only after this frame has run; the assertion below fails
    // if one is still empty.
    Frames(1);
    gui = korvane::LevelControl::gameGui.TryGet();
    wc = korvane::LevelControl::playerWeapon.TryGet();
    psm = korvane::LevelControl::playerStateMachine.TryGet();
    ASSERT_TRUE(gui && wc && psm) << log.Dump();
}

bool ArenaTest::Tap(const std::string& path) {
    engine::Button* button = Part<engine::Button>(path);
    EXPECT_NE(button, nullptr) << path;
    // EXPECT_NE records a failure without returning, so a null button must still be caught here.
    return button && button->SimulateClick();
}

std::string ArenaTest::TextOf(const std::string& path) {
    const engine::Text* text = Part<engine::Text>(path);
    return text ? text->text() : "<no text at " + path + ">";
}

}  // namespace kvtest
