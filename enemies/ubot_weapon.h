#pragma once
// A soldier's gun, on the soldier's root beside the soldier and its
// animation. At start it takes its kind's numbers from "Settings/Weapons", so
// every soldier with the same kind of gun fires alike. A shot is hitscan: one
// ray, or a fan of seven for the shotgun kinds.
#include <vector>

#include "enemies/w_type.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/types.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace korvane {

class Ubot;
class UbotAnimation;

class UbotWeapon : public engine::Component {
    KV_COMPONENT(UbotWeapon, engine::Component)
public:
    float damage = 25;             // per ray that hits
    float customFireRate = 0;      // s between shots; 0 takes the "Shoot" clip's length
    float customFireDistance = 0;  // m; when set, the range and the soldier's attack distance
    int magazineSize = 50;
    int bulletsLeft = 0;  // -1 after a dry pull, which the soldier takes as "reload"
    float disaccuracy = 0.5f;
    float maxDistance = 20;  // m, each ray
    float loudRadius = 0;    // m, each shot's noise
    engine::Ref<UbotAnimation> mobAni;
    float lastShotTime = -10;  // lets the first query pass at once
    float lastRealodTime = -10;
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    std::vector<engine::Vector3> directions;  // one entry per ray
    int shootRadius = 0;                      // base forward length of the fan's side rays
    int radius = 14;                          // this shot's forward length
    float canShoot = 0;                       // s since the last shot, as last measured
    int lastLayer = 0;
    engine::AudioClip* weaponSound = nullptr;
    engine::AudioClip* weaponReloadSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<Ubot> bot;
    engine::Ref<engine::Transform> weapon;  // the gun model; the soldier hands it over at creation
    wType weaponType = wType::Usp;

    void Start() override;
    virtual void ParseSettingsFile();
    virtual bool CanShoot();
    // `aimDirection` runs from the soldier to the aim point, not normalised.
    virtual void Fire(const engine::Vector3& aimDirection);
    virtual void ReloadAni();
    virtual void Reload();
    virtual void TurnLightOn();
    virtual void TurnLightOff();
    virtual void LoudSphere();
    virtual void TurnCollidersOff();
    virtual void TurnCollidersOn();

private:
    void ApplySetting(std::string_view key, std::string_view value, int lineNumber, std::string_view line);
    void SetCollidersEnabled(bool enabled);
};

}  // namespace korvane
