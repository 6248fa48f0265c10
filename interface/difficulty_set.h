/*
 * Declares a component that keeps a dropdown's selected value in the key-value store.
 */
#pragma once
// The difficulty dropdown of the settings panel.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/dropdown.h"

namespace korvane {

class DifficultySet : public engine::Component {
    KV_COMPONENT(DifficultySet, engine::Component)
public:
    static constexpr const char* kKey = "Difficulty";
    // Code that reads the key elsewhere needs this same fallback, or it would disagree with the
    // dropdown while nothing is stored.
    static constexpr int kDefault = 1;

    engine::Ref<engine::Dropdown> ddwn;

    void Awake() override;
    virtual void SetNewDiff(int val);
};

}  // namespace korvane
