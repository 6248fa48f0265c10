#include "interface/resize.h"

#include "core/statics_reset.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&Resize::ResetStatics, StaticsLife::Run};
}  // namespace

engine::Vector2 Resize::editorResolutoin{1280, 800};
bool Resize::vrIsOn = false;

void Resize::ResetStatics() {
    editorResolutoin = {1280, 800};
    vrIsOn = false;
}

}  // namespace korvane
