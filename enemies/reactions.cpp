#include "enemies/reactions.h"

namespace korvane {

// The temper is compared as a number, so a value above `Badass` in data acts as one.
bool ReloadsWhereItStands(Reactions reaction) { return static_cast<int>(reaction) > 1; }

bool HitOnlyTurnsWhenCalm(Reactions reaction) { return reaction == Reactions::Badass; }

bool StabKills(StabReactions reaction, bool frontStab) {
    switch (reaction) {
        case StabReactions::BothSides: return true;
        case StabReactions::FrontOnly: return frontStab;
        case StabReactions::BackOnly: return !frontStab;
        case StabReactions::Ignore: return false;
    }
    return true;
}

}  // namespace korvane
