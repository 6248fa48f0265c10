#pragma once
// Pieces of a shot that the weapon base, its kinds and the older per-weapon
// scripts share: the spread, the hit record, the seven-pellet pattern, the
// muzzle flash and the magazine's fill.
#include <span>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {
class WeaponController;
class PlayerStateMachine;
class InGameGUI;
}  // namespace korvane

namespace korvane::shot {

inline constexpr int kNearestMask = -1284;  // not 0, 1, 8 (the player), 10 (items)
inline constexpr int kAllButPlayer = -257;
inline constexpr int kBoltMask = -259;  // not 1, 8
inline constexpr int kPellets = 7;
inline constexpr float kShotPanic = 2;
inline constexpr float kPelletPanic = 15;
inline constexpr float kFlashSeconds = 0.05f;
inline constexpr float kReloadVolume = 0.5f;
inline constexpr float kReloadFade = 0.2f;

// The camera's local (a, b, 1) in world space, a then b drawn from
// [-spread, spread]: the spread is a square, and the vector is not normalised.
engine::Vector3 SpreadDirection(const engine::Transform& camera, float spread);

// Hands the hit record to the hit box on the struck collider's object; a
// collider without one takes the shot with no effect.
void HitBox(engine::GameObject* target, engine::Transform* attacker, const engine::Vector3& point, float push,
            float damage);

// The one-entry cache of the pellet shots: the last collider struck and the
// hit box found on it.
struct HitBoxCache {
    engine::Ref<engine::Collider> lastHitCollider;
    engine::Ref<engine::GameObject> damageRec;
};

// The seven pellet directions for this request, centre first, then up, down
// and the four diagonals; `radius` is their forward component.
void BuildPellets(const engine::Transform& camera, float spread, int radius, std::vector<engine::Vector3>& out);
// The next request's forward component: shootRadius - 3 to shootRadius + 2.
int DrawRadius(int shootRadius);
// One ray per pellet (a single-ray gun passes one); every pellet that strikes a hit box is a full hit.
// Without a cache each strike looks its hit box up afresh.
void FirePellets(std::span<const engine::Vector3> directions, engine::Transform& camera, float maxDistance, int mask,
                 HitBoxCache* cache, float push, float damage);

// The weapon controller a weapon in the hand answers to: its root's, else
// the level's player's (a player without a hand bone leaves its weapons
// outside its hierarchy).
WeaponController* ControllerOf(const engine::Transform& weapon);

// The player's state machine and interface behind a weapon's controller;
// none when it has none.
PlayerStateMachine* StateOf(const WeaponController* controller);
InGameGUI* GuiOf(const WeaponController* controller);

// The children "Flash" (with its light) and "Muzzle" (with its renderer).
void FindFlash(const engine::Transform& weapon, engine::Ref<engine::Transform>& fleshLight,
               engine::Ref<engine::Light>& flash, engine::Ref<engine::Transform>& muzzle,
               engine::Ref<engine::Renderer>& muzzleRenderer);

// The muzzle flash: light and renderer on, a random roll, off after 0.05 s;
// every pending delayed call of the weapon is dropped first.
void FlashOn(engine::Component& weapon, engine::Light* light, engine::Transform* muzzle,
             engine::Renderer* muzzleRenderer);
void FlashOff(engine::Light* light, engine::Renderer* muzzleRenderer);

// The magazine after a load from a counter: the smaller of its size and the
// counter, none for a negative size.
int MagazineFill(int magazineSize, int counter);

// How much earlier than its clip a shotgun reload ends: 0.2 s for every
// shell still loaded, 3 s at most.
float ReloadShortening(int loaded);

// The model's "Reload" clip from its start, faded in; a model without one
// only times the reload.
void RewindReloadClip(engine::Animation* meshAni);

}  // namespace korvane::shot
