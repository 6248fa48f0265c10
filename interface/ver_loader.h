#pragma once
// The menu's version label: the version on Android, nothing on iPhone, the
// scene's text elsewhere.
#include "engine/scene/component.h"

namespace korvane {

class VerLoader : public engine::Component {
    KV_COMPONENT(VerLoader, engine::Component)
public:
    static constexpr const char* kPrefix = "ver: ";

    void Start() override;
};

}  // namespace korvane
