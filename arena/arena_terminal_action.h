#pragma once
// The usable store terminal of an arena scene: using it opens the store.
#include "arena/arena_messages.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class ArenaTerminalAction : public engine::Component {
    KV_COMPONENT(ArenaTerminalAction, engine::Component)
public:
    static constexpr float kTurnTime = 0.3f;

    engine::Ref<engine::Collider> thisCollider;

    void Awake() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void CloseAcess();
    virtual void OpenAcess();
};

}  // namespace korvane
