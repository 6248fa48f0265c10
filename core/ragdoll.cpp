/*
 * Flips each rigid body under a root, with its collider if it has one, between animated and
 * simulated.
 */
#include "core/ragdoll.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace korvane {

void SetRagdoll(engine::GameObject* root, bool ragdoll, std::optional<int> partLayer) {
    for (auto* body : root->GetComponentsInChildren<engine::Rigidbody>()) {
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetIsTrigger(!ragdoll);
        body->SetUseGravity(ragdoll);
        body->SetIsKinematic(!ragdoll);
        // Without a layer the parts keep their own.
        if (partLayer) body->gameObject()->SetLayer(*partLayer);
    }
}

}  // namespace korvane
