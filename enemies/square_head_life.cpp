// The square-head's death, its revival and the knife stabs, which always kill.
#include "enemies/square_head.h"
#include "enemies/square_head_steps.h"

namespace korvane {

// The damage model sends "KillMain" before it marks the body dead, so this
// runs for the first death only.
void SquareHead::KillMain() {
    if (!creature::KillMain(*this)) return;
    CancelInvoke();
    SwitchTag(false);
}

// The creature keeps the group it was born near.
void SquareHead::MainRevive() {
    AssignAnimations();
    creature::ComeBack(*this);
    Idle();
}

engine::Routine SquareHead::FrontStab(engine::Transform* /*stabber*/) {
    return creature::StabDeath(*this, frontmeeleeDeath);
}

engine::Routine SquareHead::BackStab(engine::Transform* /*stabber*/) {
    return creature::StabDeath(*this, backmeeleeDeath);
}

}  // namespace korvane
