#pragma once
// Level geometry for the controller and motor tests: a solid box on layer 9.
#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace physicstest {

inline engine::GameObject* Block(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size,
                                 const engine::Vector3& euler = {}) {
    engine::GameObject* go = engine::CurrentScene().CreateGameObject(name);
    go->SetLayer(9);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

}  // namespace physicstest
