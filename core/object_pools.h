#pragma once
// Per-level caches on "_global": the enemy templates of the level's load list
// (generation never loads a resource mid-fight), a ring of bullet-hole decals
// and small rings of the pickups that dying soldiers drop. Everything is made
// once at creation and only moved afterwards.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class SceneParams;

using ObjectRing = std::vector<engine::Ref<engine::GameObject>>;

class ObjectPools : public engine::Component {
    KV_COMPONENT(ObjectPools, engine::Component)
public:
    static constexpr int kWallHoles = 15;
    static constexpr int kPistols = 5;
    static constexpr int kColts = 5;
    static constexpr int kGrenades = 3;
    // Drop kinds: the dying soldier's gun kind, or 9 for a hand grenade.
    static constexpr int kDropPistol = 0;
    static constexpr int kDropColt = 1;
    static constexpr int kDropGrenade = 9;

    ObjectRing wallHoles;
    int lastHoleId = 0;
    ObjectRing usps;
    ObjectRing colts;
    ObjectRing mp5s, tompsons, doubleGuns, spas12s;  // never filled: those drops do nothing
    ObjectRing grenades;
    std::array<int, 10> weaponIds{};  // one ring cursor per drop kind

    static std::vector<std::string> enemyPathList;        // lines of the load list
    static std::vector<const engine::Template*> enemies;  // same index; none where no template
    std::optional<std::string> pathListFile;
    engine::Ref<SceneParams> scnParams;
    std::vector<const engine::Template*> enemiesToCheck;

    void Awake() override;
    virtual void PopulateEnemies();
    virtual void PlaceNewHole(const engine::Vector3& pos, const engine::Quaternion& rot);
    virtual ObjectRing PrepareWeaponPool(ObjectRing arr, const std::string& weaponName);
    virtual void DropWeapon(int id, const engine::Vector3& pos);
    virtual engine::Transform* ReturnWeapon(int id);
    virtual void DropWeaponId(ObjectRing& arr, const engine::Vector3& pos, int id);
    virtual int GetWeaponId(const std::string& wName);
    virtual int ChangeToNextId(int id, int limit);

    // The cached template of an enemy key ("Thug/ShotgunGuy"): the last equal line wins.
    static const engine::Template* GetEnemyByType(std::string_view typ);

    static void ResetStatics();

private:
    engine::Vector3 HiddenPosition() const;
};

}  // namespace korvane
