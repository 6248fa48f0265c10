#pragma once
// Names of the level triggers and scene scripts: delayed calls, clip events
// and the scene widgets' bindings, each declared once with its value type.
#include "engine/scene/type_registry.h"

namespace korvane {

// A camera trigger's note once the camera is back.
inline const engine::Message<> kNote{"Note"};

// The creature behind glass: its delayed loop and its clip events.
inline const engine::Message<> kLoopAni{"LoopAni"};
inline const engine::Message<> kStartHeadTargeting{"StartHeadTargeting"};
inline const engine::Message<> kReleaseHeadTarget{"ReleaseHeadTarget"};
inline const engine::Message<> kGoduck{"Goduck"};
inline const engine::Message<> kDamn{"Damn"};

// A clip event that plays a sound.
inline const engine::Message<> kPlayThisSound{"PlayThisSound"};

// The bots' battle scene: the camera director's widgets.
inline const engine::Message<bool> kSetAutoChange{"SetAutoChange"};
inline const engine::Message<> kSetTopCamera{"SetTopCamera"};
inline const engine::Message<> kGetRandomCamera{"GetRandomCamera"};

}  // namespace korvane
