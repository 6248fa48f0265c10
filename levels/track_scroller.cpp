/*
 * While scroll is on, advances the belt's texture offset each frame and publishes the speed in the
 * static currentSpeed, which the conveyor volumes read. StopScroll halts the belt but leaves the
 * published speed as it is.
 */
#include "levels/track_scroller.h"

#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

float TrackScroller::currentSpeed = 0;

namespace {
// A static outlives its component, so its reset is registered here, under the Run life.
const StaticsReset kStatics{&TrackScroller::ResetStatics, StaticsLife::Run};
}  // namespace

KV_REGISTER(TrackScroller) {
    t.Field("trackMat", &TrackScroller::trackMat)
        .Field("speed", &TrackScroller::speed)
        .Field("scroll", &TrackScroller::scroll);
}

void TrackScroller::ResetStatics() { currentSpeed = 0; }

void TrackScroller::StartScroll() { scroll = true; }

void TrackScroller::StopScroll() { scroll = false; }

void TrackScroller::Update() {
    if (!scroll) return;
    // At speed 1, a frame of 0.02 s adds 0.02, so a cycle takes about a second.
    currentPos += engine::Time::deltaTime() * speed;
    // Back to 0, not to the remainder: the belt jumps once per cycle.
    if (currentPos > 1) currentPos = 0;
    if (trackMat != nullptr) trackMat->SetFloat("_Offset", currentPos);
    else KV_WARN_ONCE_IF(true, "the track scroller '{}' has no material", gameObject()->name());
    // Written on every scrolling frame: with several belts running, the last one updated sets the
    // speed.
    currentSpeed = speed;
}

}  // namespace korvane
