#pragma once
// The enemy tests' scenes: tagged bodies and walls of level geometry, made in
// the order the physics lists them.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "support/game_fixture.h"

namespace kvtest {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kGeometryLayer = 9;
inline constexpr int kHitBoxLayer = 11;
inline constexpr int kBodyLayer = 13;
inline constexpr int kSightMask = 8448;  // the player and living bodies

class EnemySceneTest : public GameTest {
protected:
    engine::GameObject* Body(const std::string& name, const engine::Vector3& at, const std::string& tag,
                             int layer = kBodyLayer, float radius = 0.3f) {
        auto* go = Create(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }
    engine::GameObject* Wall(const engine::Vector3& centre, const engine::Vector3& size) {
        auto* go = Create("Wall");
        go->SetLayer(kGeometryLayer);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A looker without a collider of its own, facing `yaw` degrees from +z.
    engine::Transform* Looker(const engine::Vector3& at, float yaw = 0) {
        auto* go = Create("Looker");
        go->transform()->SetPositionAndRotation(at, engine::Euler(0, yaw, 0));
        return go->transform();
    }
};

}  // namespace kvtest
