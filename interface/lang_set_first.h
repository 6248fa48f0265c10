#pragma once
// The language dropdown of the first-run panel.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/dropdown.h"

namespace korvane {

class LangSetFirst : public engine::Component {
    KV_COMPONENT(LangSetFirst, engine::Component)

public:
    engine::Ref<engine::Dropdown> ddwn;

    void Awake() override;
    virtual void SetNewLang(int lng);
};

}  // namespace korvane
