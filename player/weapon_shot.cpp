/*
 * Helpers shared by the weapons: they work out shot directions, deliver damage, switch the muzzle
 * flash and do the sums of a reload. They keep no changing state of their own; the hit cache, the
 * pellet list and the flash references belong to the caller and are passed in. For a pellet shot,
 * BuildPellets fills the directions, FirePellets casts a ray along each, and HitBox sends the
 * damage to what was struck. The references filled by FindFlash serve FlashOn, which schedules the
 * call that ends the flash. Missing objects are mostly passed over quietly.
 */
#include "player/weapon_shot.h"

#include <algorithm>

#include "core/level_control.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "interface/in_game_gui.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane::shot {

using engine::Vector3;

namespace {
const engine::Name kReloadClip{"Reload"};
}  // namespace

Vector3 SpreadDirection(const engine::Transform& camera, float spread) {
    const float a = engine::Random::Range(-spread, spread);
    const float b = engine::Random::Range(-spread, spread);
    return camera.TransformDirection(Vector3(a, b, 1));
}

void HitBox(engine::GameObject* target, engine::Transform* attacker, const Vector3& point, float push, float damage) {
    if (!target) return;
    target->SendMessage(kGetDamage, DamageParams(attacker, point, push, damage),
                        engine::SendMessageOptions::DontRequireReceiver);
}

// Builds one nearly central pellet and six around it, above, below and in two columns at the
// sides. It writes entries 0 to 6, so kPellets must be at least 7. The radius is the depth, so a
// larger one narrows the pattern: an offset of 1 is about 5.7 degrees at radius 10 and 2.9 at 20.
void BuildPellets(const engine::Transform& camera, float spread, int radius, std::vector<Vector3>& out) {
    using engine::Random;
    const auto r = static_cast<float>(radius);
    out.resize(kPellets);
    const float cx = Random::Range(-0.01f, 0.01f);
    const float cy = Random::Range(-0.01f, 0.01f);
    out[0] = Vector3(cx, cy, 1);
    out[1] = Vector3(0, Random::Range(spread, 1.0f), r);
    out[2] = Vector3(0, Random::Range(-1.0f, -spread), r);
    out[3] = Vector3(Random::Range(spread, 1.0f), 0.4f, r);
    out[4] = Vector3(Random::Range(spread, 1.0f), -0.4f, r);
    out[5] = Vector3(Random::Range(-1.0f, -spread), 0.4f, r);
    out[6] = Vector3(Random::Range(-1.0f, -spread), -0.4f, r);
    // Until here the directions are relative to the camera; the rays need them in world space.
    for (Vector3& d : out) d = camera.TransformDirection(d);
}

// Varies the pattern from shot to shot: 10 is drawn between the bounds 7 and 13. A shootRadius
// above 3 keeps the result positive, as a depth in front of the camera must be.
int DrawRadius(int shootRadius) { return engine::Random::Range(shootRadius - 3, shootRadius + 3); }

void FirePellets(std::span<const Vector3> directions, engine::Transform& camera, float maxDistance, int mask,
                 HitBoxCache* cache, float push, float damage) {
    const Vector3 origin = camera.position();
    engine::RaycastHit hit;
    for (const Vector3& direction : directions) {
        if (!engine::Physics::Raycast(origin, direction, hit, maxDistance, mask)) continue;
        engine::Collider* struck = hit.collider.get();
        if (!struck) continue;
        engine::GameObject* box = struck->gameObject();
        if (cache) {
            // The cache remembers the last collider and its object, and is rewritten only when a
            // different collider is struck. If that object has gone, the reference gives null and
            // HitBox does nothing.
            if (struck != cache->lastHitCollider.get()) {
                cache->damageRec = box;
                cache->lastHitCollider = struck;
            }
            box = cache->damageRec.get();
        }
        HitBox(box, &camera, hit.point, push, damage);
    }
}

// A weapon carried by someone with a controller at the root belongs to that controller; any other
// falls back to the player's. The result can still be null, which StateOf and GuiOf accept.
WeaponController* ControllerOf(const engine::Transform& weapon) {
    if (auto* own = weapon.root()->GetComponent<WeaponController>()) return own;
    return LevelControl::playerWeapon.get();
}

PlayerStateMachine* StateOf(const WeaponController* controller) {
    return controller ? controller->state.get() : nullptr;
}

InGameGUI* GuiOf(const WeaponController* controller) {
    PlayerStateMachine* psm = StateOf(controller);
    return psm ? psm->inGameGui.get() : nullptr;
}

// Overwrites all four references, with null where a child or its component is missing, so it can
// be called again after the weapon changes. FlashOn and FlashOff accept the nulls.
void FindFlash(const engine::Transform& weapon, engine::Ref<engine::Transform>& fleshLight,
               engine::Ref<engine::Light>& flash, engine::Ref<engine::Transform>& muzzle,
               engine::Ref<engine::Renderer>& muzzleRenderer) {
    fleshLight = weapon.Find("Flash");
    flash = fleshLight ? fleshLight->GetComponent<engine::Light>() : nullptr;
    muzzle = weapon.Find("Muzzle");
    muzzleRenderer = muzzle ? muzzle->GetComponent<engine::Renderer>() : nullptr;
}

void FlashOn(engine::Component& weapon, engine::Light* light, engine::Transform* muzzle,
             engine::Renderer* muzzleRenderer) {
    // Drops the switch-off still pending from the previous shot, which would otherwise cut this
    // flash short in rapid fire.
    weapon.CancelInvoke();
    if (light) light->SetEnabled(true);
    if (muzzle) {
        Vector3 euler = muzzle->localEulerAngles();
        // A random roll about the barrel axis keeps successive flashes from looking alike.
        euler.z = static_cast<float>(engine::Random::Range(0, 360));
        muzzle->SetLocalEulerAngles(euler);
    }
    if (muzzleRenderer) muzzleRenderer->SetEnabled(true);
    weapon.Invoke(kTurnLightOff, kFlashSeconds);
}

void FlashOff(engine::Light* light, engine::Renderer* muzzleRenderer) {
    if (light) light->SetEnabled(false);
    if (muzzleRenderer) muzzleRenderer->SetEnabled(false);
}

// Rounds that go into the magazine: size 30 with 45 in stock gives 30, with 12 gives 12. A
// negative size takes nothing.
int MagazineFill(int magazineSize, int counter) { return magazineSize < 0 ? 0 : std::min(magazineSize, counter); }

// Seconds saved for shells already loaded, 0.2 each and 3 at most: 5 loaded give 1 second, while
// 20 would give 4 and are held to 3.
float ReloadShortening(int loaded) {
    constexpr float kShellSeconds = 0.2f;
    constexpr float kMostShortening = 3;
    return std::clamp(static_cast<float>(loaded) * kShellSeconds, 0.0f, kMostShortening);
}

void RewindReloadClip(engine::Animation* meshAni) {
    if (!meshAni) return;
    engine::AnimationState* clip = meshAni->GetState(kReloadClip);
    if (!clip) return;
    // Set back to the start before the fade; a clip left partway by an earlier reload would
    // otherwise go on from there.
    clip->SetNormalizedTime(0);
    meshAni->CrossFade(kReloadClip, kReloadFade);
}

}  // namespace korvane::shot
