/*
 * Registers the tutorial reference and gives it to derived volumes through Script, whose callers
 * must be ready for null.
 */
#include "levels/tutorial_slide_trigger.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(TutorialSlideTrigger) { t.Field("tutorial", &TutorialSlideTrigger::tutorial); }

TutorialScript* TutorialSlideTrigger::Script() {
    KV_FAIL_IF(!tutorial, nullptr, "the slide volume {} has no tutorial", gameObject()->name());
    return tutorial.get();
}

}  // namespace korvane
