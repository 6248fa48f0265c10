// The ammunition counters, hand-grenade count and health pack of the weapon controller.
#include <algorithm>
#include <cmath>

#include "core/level_control.h"
#include "interface/in_game_gui.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
// Contents of one ammo pack; AddAmmoPack multiplies each by its argument.
constexpr int kPackBullets = 50;
constexpr int kPackMm42 = 25;
constexpr int kPackShells = 16;
constexpr int kPackArrows = 10;
constexpr int kPackSubGrenades = 3;
constexpr float kFullHealth = 100;
}  // namespace

// Adds n and keeps the result between 0 and the cap. With a cap of 200, 190 + 50 gives 200, and 10
// - 30 gives 0. A counter already above the cap is brought down to it.
int WeaponController::Clamped(int counter, int n, float cap) {
    // Summed in double so that extreme amounts neither wrap nor lose the whole part.
    const double sum = static_cast<double>(counter) + static_cast<double>(n);
    // std::clamp needs its lower bound not to exceed the upper one, so a negative cap is raised to
    // 0 first.
    const double held = std::clamp(sum, 0.0, std::max(0.0, static_cast<double>(cap)));
    return static_cast<int>(std::floor(held));
}

// Changes the caller's counter through the reference. The total is refreshed last, when the
// counter has its new value.
void WeaponController::AddCapped(int& counter, int n, float cap, const char* key) {
    PlayPickSound(ammoPickSound);
    counter = Clamped(counter, n, cap);
    // The amount asked for, also when the cap cut it.
    LogPickup(Text("PICKEDUP") + " " + std::to_string(n) + " " + Text(key));
    UpdateCurrentTotal();
}

// For the kinds without a maximum, arrows and subGrenades: the sum is stored as it is.
void WeaponController::AddUncapped(int& counter, int n, const char* key) {
    PlayPickSound(ammoPickSound);
    counter += n;
    LogPickup(Text("PICKEDUP") + " " + std::to_string(n) + " " + Text(key));
    UpdateCurrentTotal();
}

void WeaponController::AddBullets(int number) { AddCapped(bullets, number, maximumBullets.autoBullets, "BULLETS"); }
// mm42 is limited by the pistol maximum, here and in AddAmmoPack; keep the two in step.
void WeaponController::AddMm42(int number) { AddCapped(mm42, number, maximumBullets.pistolBullets, "PISTOLBULLETS"); }
void WeaponController::AddShells(int number) { AddCapped(shells, number, maximumBullets.shotgunBullets, "SHELLS"); }
void WeaponController::AddArrows(int number) { AddUncapped(arrows, number, "ARROW"); }
void WeaponController::AddSubGrenades(int number) { AddUncapped(subGrenades, number, "SUBGRENADES"); }

// Changes the counters itself instead of calling the Add methods, so a pack gives one sound and
// one log line, not five. A mult of 2 adds 100 bullets, 50 mm42, 32 shells, 20 arrows and 6
// subGrenades, the first three up to their caps.
void WeaponController::AddAmmoPack(int mult) {
    PlayPickSound(ammoPickSound);
    bullets = Clamped(bullets, kPackBullets * mult, maximumBullets.autoBullets);
    mm42 = Clamped(mm42, kPackMm42 * mult, maximumBullets.pistolBullets);
    shells = Clamped(shells, kPackShells * mult, maximumBullets.shotgunBullets);
    arrows += kPackArrows * mult;
    subGrenades += kPackSubGrenades * mult;
    LogPickup(Text("PICKEDAMMOPACK"));
    UpdateCurrentTotal();
}

void WeaponController::AddGrenade() {
    PlayPickSound(ammoPickSound);
    ++grenades;  // the callers hold the limit
    LogPickup(Text("GRENADEPICK"));
    if (auto* gui = Gui()) gui->SetGrenadeGui(grenades);
}

// gotHealthPack is a flag, not a count: calling this with a pack in hand still leaves one.
// SearchWith tests it before taking the item.
void WeaponController::AddHealthPack() {
    PlayPickSound(medpackSound);
    gotHealthPack = 1;
    if (auto* gui = Gui()) gui->SetHealthPack(true);
    LogPickup(Text("HEALTHPICK"));
}

// The pack is given up only once healing has started. While the player is locked, has no state
// machine or is at full health, it is kept for later.
void WeaponController::UseHealthPack() {
    auto* machine = state.TryGet();
    if (gotHealthPack != 1 || machine == nullptr || machine->lockedState) return;
    auto* health = machine->damage.TryGet();
    // Falls back to the component on this object when the state machine holds no reference to it.
    if (health == nullptr) health = GetComponent<PlayerDamageReciever>();
    if (health == nullptr || health->health >= kFullHealth) return;
    machine->StartHealing();
    gotHealthPack = 0;
    if (auto* gui = Gui()) gui->SetHealthPack(false);
}

}  // namespace korvane
