#pragma once
// The store terminal's close button.
#include "arena/arena_messages.h"
#include "engine/scene/component.h"

namespace korvane {

class CloseTerminalButton : public engine::Component {
    KV_COMPONENT(CloseTerminalButton, engine::Component)
public:
    virtual void Initialize();
    virtual void Close();
};

}  // namespace korvane
