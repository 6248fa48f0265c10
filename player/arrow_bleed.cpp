/*
 * Start looks up the damage receiver on the arrow's parent and sets the arrow's end, then Update
 * sends that receiver a hit whenever the timer has run past bleedRate.
 */
#include "player/arrow_bleed.h"

#include "core/damage_params.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr float kBleedPush = 1;
}

KV_REGISTER(ArrowBleed) {
    t.Field("lifeTime", &ArrowBleed::lifeTime)
        .Field("bleedRate", &ArrowBleed::bleedRate)
        .Field("bleedDamage", &ArrowBleed::bleedDamage);
}

// The arrow must have its parent by now, since the receiver is looked up here and not again in
// Update.
void ArrowBleed::Start() {
    // By its type's name: the hit box belongs to the damage model.
    if (engine::Transform* parent = transform()->parent())
        damageRec = parent->gameObject()->GetComponent("DamageReciever");
    engine::Destroy(gameObject(), lifeTime);
}

void ArrowBleed::Update() {
    if (bleedTimer.Seconds() <= bleedRate) return;
    if (auto* hitBox = damageRec.TryGet()) {
        const DamageParams bleed(transform(), transform()->position(), kBleedPush, bleedDamage);
        hitBox->CallMethod(kGetDamage.name(), bleed);
    }
    // Time beyond bleedRate is dropped, so hits drift later by up to a frame.
    bleedTimer.Reset();
}

}  // namespace korvane
