#include "interface/rate_us_blinker.h"

#include "engine/math/color.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"

namespace korvane {

KV_REGISTER(RateUsBlinker) {
    t.Field("rateImg", &RateUsBlinker::rateImg)
        .Field("blinkTime", &RateUsBlinker::blinkTime)
        .Method(interface_messages::kStopBlinking, &RateUsBlinker::StopBlinking);
}

void RateUsBlinker::Start() {
    if (!engine::Prefs::HasKey(kChapterTwoKey) || engine::Prefs::HasKey(kSeenKey)) return;
    blink = true;
    // Not reset: it counts from the start of the game, so the first change comes at once.
    blinkTimer = Timer();
}

void RateUsBlinker::Update() {
    if (!blink || blinkTimer.Seconds() <= blinkTime) return;
    if (auto* image = rateImg.TryGet())
        image->SetColor(image->color() == engine::Colors::white ? engine::Colors::red : engine::Colors::white);
    blinkTimer.Reset();
}

void RateUsBlinker::StopBlinking() {
    blink = false;
    if (auto* image = rateImg.TryGet()) image->SetColor(engine::Colors::white);
    engine::Prefs::SetInt(kSeenKey, 1);
}

}  // namespace korvane
