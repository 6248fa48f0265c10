/*
 * Records each damage message that reaches a body together with its health and dead flag at that
 * moment, so a test can check both the order of messages and the state they found. The three
 * handlers all go through Note_, and Names and Count read the resulting list.
 */
#include "support/body_fixture.h"

#include <algorithm>

#include "engine/scene/field_codec.h"

namespace kvtest {

KV_REGISTER(BodyProbe) {
    t.Method(korvane::kGetHit, &BodyProbe::GetHit)
        .Method(korvane::kKillMain, &BodyProbe::KillMain)
        .Method(korvane::kBloodyKill, &BodyProbe::BloodyKill);
}

KV_REGISTER(BulletTimeGui) {}

std::vector<std::string> BodyProbe::Names() const {
    std::vector<std::string> out;
    for (const auto& n : notes) out.push_back(n.what);
    return out;
}

int BodyProbe::Count(const std::string& what) const {
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [&](const Note& n) { return n.what == what; }));
}

void BodyProbe::Note_(const std::string& what) {
    const auto* rec = GetComponent<korvane::MainDamageReciever>();
    // Without a receiver on the same object the note holds health 0 and dead false.
    notes.push_back({what, rec ? rec->health : 0, rec && rec->dead});
}

void BodyProbe::GetHit(engine::Transform* attacker) {
    Note_("GetHit " + (attacker ? attacker->gameObject()->name() : "none"));
}
void BodyProbe::KillMain() { Note_("KillMain"); }
void BodyProbe::BloodyKill() { Note_("BloodyKill"); }

}  // namespace kvtest
