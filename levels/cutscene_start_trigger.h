#pragma once
// What starts a cutscene and carries out what follows it: a volume the player
// walks into, an object the player uses, or a boss's message. Before the
// cutscene it switches scene objects and may clear the sector of enemies;
// after it (when it asked to hear of the end) it moves the player, switches
// more objects, posts a phone note or ends the level.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
// The registration reads these names.
#include "enemies/enemy_messages.h"
#include "levels/cutscene_messages.h"
#include "player/player_messages.h"

namespace korvane {

class CutsceneManager;
class LevelControl;

class CutsceneStartTrigger : public engine::Component {
    KV_COMPONENT(CutsceneStartTrigger, engine::Component)
public:
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr int kPlayerLayer = 8;

    // Designer-set.
    bool triggerMode = true;
    bool destroyEnemies = false;
    bool catchEndOfCutscene = false;
    engine::Ref<engine::GameObject> cutscene;
    ObjectList enableForCutscene, disableForCutscene;
    ObjectList enableAfterCutscene, disableAfterCutscene;
    engine::Ref<engine::GameObject> playerNewPosition;
    std::string noteCode;
    engine::Sprite* icon = nullptr;  // kept with the note's settings
    bool isLevelEnd = false;
    int nextLevel = 0;

    // Filled when the cutscene starts.
    engine::Ref<LevelControl> levelControl;
    engine::Ref<CutsceneManager> cutsceneManager;

    virtual void StartAction(engine::Transform* owner);
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void StartCutsceneActions();
    virtual void CutsceneEnded();

private:
    void DisableOwnCollider();
};

}  // namespace korvane
