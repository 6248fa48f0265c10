#pragma once
// What the thrown explosives share besides the blast: finding their parts on
// the template and launching the body.
#include "engine/audio/audio_source.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"

namespace korvane {

struct ExplosiveParts {
    engine::Ref<engine::Rigidbody>& body;
    engine::Ref<engine::Transform>& light;
    engine::Ref<engine::Transform>& spot;  // none where the class has no marker
    const engine::Template*& particles;
    engine::Ref<engine::MeshRenderer>& renderer;
    engine::Ref<engine::AudioSource>& audio;
};

// Fills what the template left unset: "Light" and "Spotter" among the
// children, the particle burst, and the object's own body, renderer and sound.
void FindExplosiveParts(engine::Component& owner, const ExplosiveParts& parts, bool withSpot);
// Drops any pending fuse, stops the body, applies `impulse` and sets it tumbling.
void LaunchExplosive(engine::Component& owner, engine::Rigidbody* body, const engine::Vector3& impulse);
// The live marker and the renderer, shown or hidden together.
void ShowExplosive(engine::Transform* spot, engine::MeshRenderer* renderer, bool shown);

}  // namespace korvane
