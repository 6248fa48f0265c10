/*
 * Plays the clip states of one object and fires their clip events, and holds the system that steps
 * the enabled players. Each frame OnAnimate calls Advance, which moves the time of every state,
 * gathers the events it passed in firing_ and only then lets FireEvents call the handlers, so a
 * handler sees all states at their new times. States are built lazily from the designer's clips,
 * so public calls pass through EnsureStates before they look at states_. Handlers may stop states,
 * remove clips or disable players while events fire; pass numbers, the removed_ list and nulled
 * system slots exist for that.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"

namespace engine {

namespace {

// More whole passes than this in one frame (a tiny looping clip and a huge
// frame) skip the events of the passes in between, with a warning.
constexpr long long kMaxPassesPerFrame = 64;

// Past this many passes into a clip a double no longer tells one pass, or one
// place in it, from the next (and the pass number would overflow an integer).
constexpr double kMaxPassIndex = 4503599627370496.0;  // 2^52

// Pass numbers go negative when time runs below zero, and % keeps the sign: -3 % 2 is -1, and
// adding 2 before the second % gives 1, so -3 counts as odd.
bool Even(long long k) { return (k % 2 + 2) % 2 == 0; }

void WarnTooManyPasses(const AnimationState& s) {
    Log::WarningOnce(
        fmt::format("clip {} of state {} loops more than {} times in one frame: events of the middle "
                    "passes are skipped",
                    s.clip() ? s.clip()->name() : std::string(), s.name().str(), kMaxPassesPerFrame));
}

void WarnTooShort(const AnimationState& s) {
    Log::WarningOnce(fmt::format("clip {} of state {} is too short for its time ({} s): its events are skipped",
                                 s.clip() ? s.clip()->name() : std::string(), s.name().str(), s.length()));
}

}  // namespace

// Clip events reach the object's components like named messages do; the
// states come from `clip` and `clips` at creation, or at the first call when
// another component's creation step sets up states before this one's.
KV_REGISTER(Animation) { t.Field("clip", &Animation::clip).Field("clips", &Animation::clips); }

// The system holds raw pointers, so the player must leave it before it dies. When OnDisable has
// already taken it out, its slot is -1 and the call does nothing.
Animation::~Animation() { AnimationSystem::Get().Remove(this); }

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() { AnimationSystem::Get().Add(this); }

void Animation::OnDisable() { AnimationSystem::Get().Remove(this); }

void Animation::EnsureStates() {
    if (statesMade_) return;
    // Set before the clips are added, because AddClip calls EnsureStates itself and would
    // otherwise recurse without end.
    statesMade_ = true;
    for (AnimationClip* c : clips)
        if (c) AddClip(c);
    // The default clip is added only when its name is still free. Adding it again would reset the
    // state just made from the list, or replace another clip listed under the same name.
    if (clip && !Find(Name(clip->name()))) AddClip(clip);
}

AnimationState* Animation::Find(Name name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void Animation::AddClip(AnimationClip* c) {
    KV_FAIL_IF(!c, , "no clip to add on {}", gameObject() ? gameObject()->name() : std::string("?"));
    AddClip(c, Name(c->name()));
}

void Animation::AddClip(AnimationClip* c, Name name) {
    EnsureStates();
    const std::string& owner = gameObject() ? gameObject()->name() : std::string();
    KV_FAIL_IF(!c, , "no clip to add as state {} on {}", name.str(), owner);
    KV_FAIL_IF(!name.valid() || name.str().empty(), , "a state needs a name (clip {} on {})", c->name(), owner);
    // An existing state is reset in place, so it keeps its position in states_ and pointers to it
    // stay valid.
    if (AnimationState* s = Find(name)) {
        s->Reset(c, name);
        return;
    }
    // A state removed earlier under this name is brought back as the same object, so a pointer
    // held since before the removal refers to the new state again.
    auto reuse = std::find_if(removed_.begin(), removed_.end(), [&](const auto& s) { return s->name_ == name; });
    std::unique_ptr<AnimationState> s;
    if (reuse != removed_.end()) {
        s = std::move(*reuse);
        removed_.erase(reuse);
    } else {
        s.reset(new AnimationState);
    }
    s->Reset(c, name);
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(Name name) {
    EnsureStates();
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name; });
    if (it == states_.end()) return;
    (*it)->StopAndRewind();
    (*it)->removed_ = true;
    // The state is parked, not freed. Besides pointers held by callers, FireEvents still reads the
    // pass number of states whose events are pending, and a handler may remove one of them.
    removed_.push_back(std::move(*it));
    states_.erase(it);
}

void Animation::RemoveClip(AnimationClip* c) {
    EnsureStates();
    if (!c) return;
    // Names are gathered first, because RemoveClip(Name) erases from states_ and would invalidate
    // a loop running over it.
    std::vector<Name> names;
    for (const auto& s : states_)
        if (s->clip_ == c) names.push_back(s->name_);
    for (Name n : names) RemoveClip(n);
}

bool Animation::HasState(Name name) const {
    const_cast<Animation*>(this)->EnsureStates();
    return Find(name) != nullptr;
}

AnimationState* Animation::GetState(Name name) {
    EnsureStates();
    return Find(name);
}

const AnimationState* Animation::GetState(Name name) const { return const_cast<Animation*>(this)->GetState(name); }

AnimationState& Animation::State(Name name) {
    AnimationState* s = GetState(name);
    // A missing state reads as length 0. Zil::ClipDone relies on this: with no such clip the
    // action counts as over as soon as its timer reads above 0.
    return s ? *s : AnimationState::Absent();
}

AnimationClip* Animation::GetClip(Name name) const {
    const AnimationState* s = GetState(name);
    return s ? s->clip() : nullptr;
}

int Animation::GetClipCount() const {
    const_cast<Animation*>(this)->EnsureStates();
    return static_cast<int>(states_.size());
}

std::vector<const AnimationState*> Animation::states() const {
    const_cast<Animation*>(this)->EnsureStates();
    std::vector<const AnimationState*> out;
    out.reserve(states_.size());
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

bool Animation::Play() {
    EnsureStates();
    if (!clip) return false;
    Name name(clip->name());
    // The default clip may have been assigned after the states were made, so it is added here if
    // needed. If another clip already holds its name, that clip's state is the one played.
    if (!Find(name)) AddClip(clip);
    return Play(name);
}

bool Animation::Play(Name name) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    for (const auto& o : states_)
        if (o.get() != s && o->layer_ == s->layer_ && (o->enabled_ || o->weight_ != 0)) o->StopAndRewind();
    s->Start();
    s->weight_ = 1;
    // Ends a fade begun by CrossFade or Blend, which would otherwise go on pulling the weight away
    // from the 1 just set.
    s->fading_ = false;
    return true;
}

void Animation::CrossFade(Name name, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) return;
    s->Start();
    s->FadeTo(1, fadeLength);
    // Other layers are left alone. A state that is disabled but still carries weight is faded too,
    // since its remainder would otherwise stay in the layer; states with neither are skipped.
    for (const auto& o : states_)
        if (o.get() != s && o->layer_ == s->layer_ && (o->enabled_ || o->weight_ != 0)) o->FadeTo(0, fadeLength);
}

void Animation::Blend(Name name, float targetWeight, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) return;
    // A target of 0 fades out without starting anything. If the state is neither enabled nor
    // weighted there is nothing to fade.
    if (targetWeight != 0) s->Start();
    else if (!s->enabled_ && s->weight_ == 0) return;
    s->FadeTo(targetWeight, fadeLength);
}

void Animation::Stop() {
    EnsureStates();
    for (const auto& s : states_) s->StopAndRewind();
}

void Animation::Stop(Name name) {
    if (AnimationState* s = GetState(name)) s->StopAndRewind();
}

void Animation::Rewind() {
    EnsureStates();
    for (const auto& s : states_) s->SetTime(0);
}

void Animation::Rewind(Name name) {
    if (AnimationState* s = GetState(name)) s->SetTime(0);
}

bool Animation::isPlaying() const {
    const_cast<Animation*>(this)->EnsureStates();
    // Only the enabled flag counts, not the weight, so an enabled state at weight 0 still counts
    // as playing.
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(Name name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled_;
}

void Animation::Advance(float dt) {
    EnsureStates();
    for (const auto& s : states_) {
        // Remembers where this state's events begin in firing_. They are stamped after
        // AdvanceState because a Once state that ends is stopped inside it, which changes its
        // pass; a number read earlier would no longer match in FireEvents, and the clip's last
        // events would be lost.
        const std::size_t first = firing_.size();
        AdvanceState(*s, dt);
        for (std::size_t i = first; i < firing_.size(); ++i) {
            firing_[i].state = s.get();
            firing_[i].pass = s->pass_;
        }
    }
    if (!firing_.empty()) FireEvents();
}

void Animation::AdvanceState(AnimationState& s, float dt) {
    if (s.enabled_) {
        const double delta = static_cast<double>(s.speed_) * dt;
        // With speed 0 or a zero step nothing moves and atMark_ stays set, so events at the start
        // point wait for the first real movement.
        if (delta != 0) {
            const double from = s.time_;
            const double to = from + delta;
            const double length = s.length();
            // A Once clip ends at whichever end it runs towards. With length 1, a step from 0.95
            // to 1.05 ends it, after the events up to 1 have been collected.
            const bool ends = s.wrapMode_ == WrapMode::Once && (delta > 0 ? to >= length : to <= 0);
            // Must come before atMark_ is cleared and before the state is rewound, since the mark
            // decides whether events exactly at the start count.
            if (s.clip_ && !s.clip_->events().empty()) CollectEvents(s, from, to);
            s.time_ = to;
            s.atMark_ = false;
            if (ends) {
                s.StopAndRewind();
                return;
            }
        }
    }
    // Runs for disabled states as well, so weight left on a stopped state can still fade out.
    s.AdvanceFade(dt);
}

// The move from `from` to `to` (state time, unbounded) is cut into runs of
// clip time without a turn or a wrap; each run takes the events it passes,
// its end included and its start excluded, so an event fires once per pass.
// Where the time was just set or the state just started, the start counts too.
// A loop's wrap is one instant at both ends of the clip: the end events of the
// old pass and the start events of the new one both fire there.
void Animation::CollectEvents(const AnimationState& s, double from, double to) {
    const AnimationClip& c = *s.clip_;
    const double L = c.length();
    const bool up = to > from;
    const bool mark = s.atMark_;
    WrapMode mode = s.wrapMode_;
    // A clip without length cannot be divided into passes. Clamping makes both ends 0, so its
    // events at 0 fire once, while the mark is set.
    if (L <= 0) mode = WrapMode::ClampForever;
    // Written as a negated less-than so that a NaN ratio is refused too. Only the events are
    // dropped; AdvanceState still moves the time.
    if ((mode == WrapMode::Loop || mode == WrapMode::PingPong) &&
        !(std::max(std::abs(from), std::abs(to)) / L < kMaxPassIndex)) {
        WarnTooShort(s);
        return;
    }

    switch (mode) {
        case WrapMode::Once:
        case WrapMode::ClampForever: {
            const double a = std::clamp(up ? from : to, 0.0, L);
            const double b = std::clamp(up ? to : from, 0.0, L);
            // Once the time is past the end both values clamp to the same point, and without a
            // mark nothing is taken. With L = 2, a step from 1.9 to 2.3 takes an event at 2, and
            // the next step from 2.3 to 2.7 does not repeat it.
            if (b > a || mark) {
                if (up) CollectSegment(c, a, b, true, mark, true);
                else CollectSegment(c, a, b, false, true, mark);
            }
            break;
        }
        case WrapMode::Loop: {
            if (up) {
                // The pass number is the count of whole lengths, and lp and lc are places in the
                // clip. With L = 2, moving from 1.5 to 4.5 gives passes 0 and 2, lp 1.5 and lc
                // 0.5: the runs are 1.5 to 2, one whole pass, then 0 to 0.5.
                const long long k0 = static_cast<long long>(std::floor(from / L));
                const long long k1 = static_cast<long long>(std::floor(to / L));
                const double lp = std::clamp(from - static_cast<double>(k0) * L, 0.0, L);
                const double lc = std::clamp(to - static_cast<double>(k1) * L, 0.0, L);
                if (k1 == k0) {
                    CollectSegment(c, lp, lc, true, mark, true);
                    break;
                }
                CollectSegment(c, lp, L, true, mark, true);
                long long middle = k1 - k0 - 1;
                if (middle > kMaxPassesPerFrame) {
                    WarnTooManyPasses(s);
                    middle = 0;
                }
                for (long long i = 0; i < middle; ++i) CollectSegment(c, 0, L, true, true, true);
                // When the step lands exactly on the wrap, lc is 0 and this run is the single
                // point 0, taken because both ends are included. The next step starts at 0 without
                // a mark, so those events do not fire twice.
                CollectSegment(c, 0, lc, true, true, true);
            } else {
                // Going backwards, a time exactly on a boundary belongs to the pass below it, at
                // that pass's end, hence ceil minus 1 instead of floor. With L = 2, time 4 is
                // place 2 of pass 1, not place 0 of pass 2.
                const long long j0 = static_cast<long long>(std::ceil(from / L)) - 1;
                const long long j1 = static_cast<long long>(std::ceil(to / L)) - 1;
                const double lp = std::clamp(from - static_cast<double>(j0) * L, 0.0, L);
                const double lc = std::clamp(to - static_cast<double>(j1) * L, 0.0, L);
                if (j1 == j0) {
                    CollectSegment(c, lc, lp, false, true, mark);
                    break;
                }
                CollectSegment(c, 0, lp, false, true, mark);
                long long middle = j0 - j1 - 1;
                if (middle > kMaxPassesPerFrame) {
                    WarnTooManyPasses(s);
                    middle = 0;
                }
                for (long long i = 0; i < middle; ++i) CollectSegment(c, 0, L, false, true, true);
                CollectSegment(c, lc, L, false, true, true);
            }
            break;
        }
        case WrapMode::PingPong: {
            // Pass k runs forwards through the clip when even, backwards when odd.
            auto local = [&](double t, long long k) {
                // With L = 2, time 2.5 lies in pass 1, which runs backwards: 2 + 2 - 2.5 gives
                // place 1.5. Time 4.5 in pass 2 gives 0.5.
                const double kL = static_cast<double>(k) * L;
                return std::clamp(Even(k) ? t - kL : kL + L - t, 0.0, L);
            };
            if (up) {
                const long long k0 = static_cast<long long>(std::floor(from / L));
                const long long k1 = static_cast<long long>(std::floor(to / L));
                long long last = k1;
                // k1 - k0 is one more than the number of middle passes, so this is the same limit
                // as for a loop. The walk then stops after the pass following the first, which is
                // taken whole because last no longer equals k1.
                if (k1 - k0 > kMaxPassesPerFrame + 1) {
                    WarnTooManyPasses(s);
                    last = k0 + 1;
                }
                for (long long k = k0; k <= last; ++k) {
                    const bool first = k == k0;
                    const double start = first ? local(from, k0) : (Even(k) ? 0.0 : L);
                    const double end = k == last && last == k1 ? local(to, k1) : (Even(k) ? L : 0.0);
                    // Only the first run may include its start. Later runs begin at a turn whose
                    // events the run before has already taken as its end.
                    const bool withStart = first && mark;
                    if (Even(k)) CollectSegment(c, start, end, true, withStart, true);
                    else CollectSegment(c, end, start, false, true, withStart);
                }
            } else {
                const long long j0 = static_cast<long long>(std::ceil(from / L)) - 1;
                const long long j1 = static_cast<long long>(std::ceil(to / L)) - 1;
                long long last = j1;
                if (j0 - j1 > kMaxPassesPerFrame + 1) {
                    WarnTooManyPasses(s);
                    last = j0 - 1;
                }
                for (long long j = j0; j >= last; --j) {
                    // Moving back through an odd pass runs the clip forwards. With L = 2, going
                    // from 2.5 to 1.5 takes 1.5 up to 2 in pass 1, then 2 down to 1.5 in pass 0,
                    // so the roles of start and end swap with the parity.
                    const bool first = j == j0;
                    const double start = first ? local(from, j0) : (Even(j) ? L : 0.0);
                    const double end = j == last && last == j1 ? local(to, j1) : (Even(j) ? 0.0 : L);
                    const bool withStart = first && mark;
                    if (Even(j)) CollectSegment(c, end, start, false, true, withStart);
                    else CollectSegment(c, start, end, true, withStart, true);
                }
            }
            break;
        }
    }
}

void Animation::CollectSegment(const AnimationClip& c, double lo, double hi, bool up, bool withLo, bool withHi) {
    // A run that has not moved from a point it excludes takes nothing (a turn
    // just reached); one that includes both ends takes the point (a wrap).
    if (lo == hi && !(withLo && withHi)) return;
    const auto& events = c.events();
    // Stores pointers into the clip's own event list, so that list must stay unchanged until
    // FireEvents is done. State and pass are left blank here and filled in by Advance.
    auto take = [&](const AnimationEvent& ev) {
        const double e = ev.time;
        if ((e > lo && e < hi) || (withLo && e == lo) || (withHi && e == hi)) firing_.push_back({&ev, &c, nullptr, 0});
    };
    // Events are queued in list order, or in reverse when the clip runs backwards.
    if (up) {
        for (const auto& ev : events) take(ev);
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) take(*it);
    }
}

void Animation::FireEvents() {
    // The list is moved out of firing_ first, so a handler that causes this player to advance
    // again fills another list and not the one being walked.
    std::vector<Firing> pending;
    pending.swap(firing_);
    std::vector<ReceiverWatch> watches;
    for (const Firing& f : pending) {
        // A handler may deactivate the object or disable the player: it hears nothing more.
        if (!isActiveAndEnabled()) break;
        // A handler stopped, rewound or replaced the state before its time got here.
        if (f.state->pass_ != f.pass) continue;
        const MessageArg arg = f.event->messageArg();
        int received = 0;
        GameObject* go = gameObject();
        watches.clear();
        // The watches are taken before any handler of this event runs, so a component switched off
        // by an earlier handler can be recognised and passed over.
        for (const auto& c : go->components()) watches.emplace_back(c.get());
        // Walked by index with the size read anew each time, because a handler may add components.
        // One added in this way has no watch, and is called if it has the method.
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->GetType().FindMethod(f.event->method)) continue;
            // Counted before the switched-off check, so an event whose only receiver was just
            // turned off is not reported as having none.
            ++received;
            if (i < watches.size() && watches[i].SwitchedOff()) continue;
            Guarded(c, Where{"clip event", f.event->method}, [&] { c->CallMethod(f.event->method, arg); });
        }
        if (received == 0)
            Log::ErrorOnce(fmt::format("AnimationEvent {} of clip {} on {} has no receiver!", f.event->method.str(),
                                       f.clip->name(), go->name()));
    }
    pending.clear();
    firing_.swap(pending);  // keeps the buffer for the next frame
}

// --- the system ------------------------------------------------------------------

namespace {
SystemRegistrar<AnimationSystem> g_animationSystem{SystemRank::Animation};
}

AnimationSystem& AnimationSystem::Get() { return SystemRegistrar<AnimationSystem>::Instance(); }

void AnimationSystem::Add(Animation* animation) {
    // systemSlot_ is the index in animations_, or -1 when not registered, so adding twice has no
    // effect. New players go to the end, which keeps the order of enabling.
    if (!animation || animation->systemSlot_ >= 0) return;
    animation->systemSlot_ = static_cast<int>(animations_.size());
    animations_.push_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    if (!animation || animation->systemSlot_ < 0) return;
    animations_[static_cast<std::size_t>(animation->systemSlot_)] = nullptr;
    animation->systemSlot_ = -1;
    holes_ = true;
    // During a pass the slot is only nulled: closing the gap now would shift later players under
    // the loop in OnAnimate, and one would be skipped. Outside a pass the gap closes at once, so
    // removing B from A, B, C moves C from slot 2 to 1.
    if (advancing_) return;
    std::erase(animations_, nullptr);
    for (std::size_t i = 0; i < animations_.size(); ++i) animations_[i]->systemSlot_ = static_cast<int>(i);
    holes_ = false;
}

void AnimationSystem::OnAnimate(float dt) {
    advancing_ = true;
    // Animations enabled by a clip event start advancing next frame.
    const std::size_t n = animations_.size();
    // Goes by index because Add may reallocate the vector during the pass. A player disabled and
    // enabled again by a handler lands beyond n, so it is not advanced twice in one frame.
    for (std::size_t i = 0; i < n; ++i)
        if (Animation* a = animations_[i]) a->Advance(dt);
    advancing_ = false;
    if (holes_) {
        std::erase(animations_, nullptr);
        for (std::size_t i = 0; i < animations_.size(); ++i) animations_[i]->systemSlot_ = static_cast<int>(i);
        holes_ = false;
    }
}

void AnimationSystem::OnReset() {
    // Slots are cleared along with the list, since a player that outlives the reset will still
    // call Remove and would otherwise index into an empty vector.
    for (Animation* a : animations_)
        if (a) a->systemSlot_ = -1;
    animations_.clear();
    holes_ = false;
}

std::string FormatAnimation(const Animation& animation) {
    std::string out;
    for (const AnimationState* s : animation.states()) {
        // A fading weight shows its target as well, for example 0.25->1.00.
        std::string weight = fmt::format("{:.2f}", s->weight());
        if (s->fading()) weight += fmt::format("->{:.2f}", s->targetWeight());
        out += fmt::format("{} {} layer {} weight {} time {:.2f}/{:.2f} speed {} {} {}\n", s->name().str(),
                           s->enabled() ? "playing" : "stopped", s->layer(), weight, s->time(), s->length(), s->speed(),
                           WrapModeName(s->wrapMode()), BlendModeName(s->blendMode()));
    }
    return out;
}

}  // namespace engine
