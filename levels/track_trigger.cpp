/*
 * Shifts what is inside the volume by a small step whenever the engine reports that it is still
 * there, using the speed shared by TrackScroller. Layers decide how: the player and loose body
 * parts have their position moved, while living bodies are driven through their navigation agent.
 */
#include "levels/track_trigger.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/hazard_rules.h"
#include "levels/level_object_use.h"
#include "levels/track_scroller.h"

namespace korvane {

KV_REGISTER(TrackTrigger) {}

void TrackTrigger::OnTriggerStay(engine::Collider* other) {
    if (other == nullptr) return;
    // Points to the volume's right and is subtracted below, hence the carry to the left. At speed
    // 1 and a step of 0.02 s its length is 0.03.
    const engine::Vector3 d =
        transform()->right() * (engine::Time::deltaTime() * TrackScroller::currentSpeed * kCarryFactor);
    engine::Transform* own = other->transform();
    engine::GameObject* root = own->root()->gameObject();
    if (other->gameObject()->layer() == level_use::kPlayerLayer) {
        own->SetPosition(own->position() - d);
    } else if (root->layer() == level_use::kLivingBodyLayer) {
        auto* agent = root->GetComponent<engine::NavMeshAgent>();
        KV_WARN_ONCE_IF(agent == nullptr, "the conveyor met the body '{}' without a navigation agent: not carried",
                        root->name());
        if (agent == nullptr) return;
        // Remembered so that an agent that is switched off is neither stopped nor resumed.
        const bool running = agent->isActiveAndEnabled();
        if (running) agent->Stop();
        agent->SetVelocity(agent->velocity() - d);
        if (running) agent->Resume();
    } else if (other->gameObject()->layer() == level_use::kDeadBodyLayer && root->layer() != level_use::kPlayerLayer) {
        // The test on the root keeps out parts that belong to the player's own hierarchy.
        own->SetPosition(own->position() - d);
    }
}

}  // namespace korvane
