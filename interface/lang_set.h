#pragma once
// The language dropdown of a settings panel.
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/dropdown.h"

namespace korvane {

class LangSet : public engine::Component {
    KV_COMPONENT(LangSet, engine::Component)

public:
    engine::Ref<engine::Dropdown> ddwn;
    Timer setTimer;

    void Awake() override;
    virtual void SetNewLang(int lng);
};

}  // namespace korvane
