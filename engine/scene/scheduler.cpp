/*
 * Runs timed work on components: calls by name, destruction and coroutine steps. Each request
 * becomes an Entry in a heap, and RunDue pops the due ones and dispatches them by kind. Coroutines
 * live in routines_ under an id; a wait queues only that id, so an entry left behind by a stopped
 * routine finds no slot and does nothing. Entries and slots refer to objects through Ref, which is
 * checked for null before use.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/engine.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"

namespace engine {

Scheduler::Scheduler() {
    queue_.reserve(256);
    deferred_.reserve(64);
}

// Later orders the heap so that its front is the earliest entry; with equal due times the lower
// seq comes first. The frame stamp is what RunDue uses to hold back new work.
void Scheduler::Push(Entry e) {
    e.seq = nextSeq_++;
    e.frame = Time::frameCount();
    queue_.push_back(std::move(e));
    std::push_heap(queue_.begin(), queue_.end(), Later{});
}

void Scheduler::ScheduleInvoke(Component* target, Name method, float delay, float repeatRate) {
    KV_FAIL_IF(!Alive(target), , "Invoke {} on a destroyed component", method.str());
    const MethodInfo* m = target->GetType().FindMethod(method);
    // Scheduling a name the class does not have is reported now, not dropped later.
    KV_FAIL_IF(!m, , "Trying to Invoke method: {}.{} couldn't be called.", target->GetType().name(), method.str());
    KV_FAIL_IF(m->argType, , "{}.{} takes a value and can't be invoked", target->GetType().name(), method.str());
    Entry e{};
    // A negative delay counts as zero.
    e.due = Time::timeAsDouble() + std::max(0.0f, delay);
    e.kind = Kind::Invoke;
    // The entry is valid only while the component's epoch keeps this value; a changed epoch voids
    // it without a search of the queue.
    e.epoch = target->invokeEpoch();
    e.method = method;
    e.repeatRate = repeatRate;
    e.component = target;
    Push(std::move(e));
}

void Scheduler::ScheduleDestroy(Object* target, float delay) {
    if (!target) return;
    Entry e{};
    e.due = Time::timeAsDouble() + std::max(0.0f, delay);
    e.kind = Kind::Destroy;
    e.object = target;
    Push(std::move(e));
}

// Blanks the method name instead of erasing the entry, which would break the heap order; RunDue
// drops it when it comes due. The deferred list is searched too, since a call made from inside
// RunDue may find entries there.
void Scheduler::CancelInvokes(Component* target, Name method) {
    auto cancel = [&](Entry& e) {
        if (e.kind == Kind::Invoke && e.method == method && e.component.get() == target) e.method = Name();
    };
    for (auto& e : queue_) cancel(e);
    for (auto& e : deferred_) cancel(e);
}

bool Scheduler::IsInvoking(const Component* target, Name method) const {
    auto live = [&](const Entry& e) {
        return e.kind == Kind::Invoke && e.method.valid() && e.component.get() == target &&
               e.epoch == target->invokeEpoch() && (!method.valid() || e.method == method);
    };
    return std::any_of(queue_.begin(), queue_.end(), live) || std::any_of(deferred_.begin(), deferred_.end(), live);
}

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    KV_FAIL_IF(!Alive(owner), {}, "a routine can't start on a destroyed component");
    KV_FAIL_IF(!routine.valid(), {}, "{} started an empty routine", owner->GetType().name());
    // An inactive object can't run routines, as its deactivation would have stopped them.
    KV_FAIL_IF(!owner->gameObject()->activeInHierarchy(), {},
               "Coroutine couldn't be started because the game object '{}' is inactive!", owner->name());
    // Ids start at 1, which leaves 0 to mean no routine.
    uint64_t id = ++nextRoutine_;
    auto handle = routine.Release();
    // Must be set before the first Resume, because the awaiter reads the id from the promise to
    // queue the next step.
    handle.promise().id = id;
    routines_.emplace(id, RoutineSlot{handle, Ref<Component>(owner)});
    Resume(id);  // runs to its first wait inside this call
    // A routine that finished without waiting has already lost its slot, so the caller gets 0.
    return RoutineHandle{routines_.count(id) ? id : 0};
}

void Scheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    RoutineSlot& slot = it->second;
    Component* owner = slot.owner.get();
    // An inactive owner ends the routine for good; it is not paused.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        DestroySlot(id);
        return;
    }
    auto handle = slot.handle;
    // A method of another component would resume into freed memory.
    if (const auto& p = handle.promise(); p.hasSelf && !p.self) {
        Log::Warning(fmt::format("A routine of {} on '{}' ended: the {} whose method it runs was destroyed",
                                 owner->GetType().name(), owner->name(), p.selfType ? *p.selfType : "object"));
        DestroySlot(id);
        return;
    }
    // While this is set, DestroySlot only marks the slot, as a coroutine must not be destroyed
    // while it executes.
    slot.running = true;
    Guarded(owner, Where{"routine"}, [handle] {
        handle.resume();
        // Rethrown inside Guarded, so that a failure in the routine surfaces there and not in the
        // scheduler's own loop.
        if (auto escaped = std::exchange(handle.promise().exception, nullptr)) std::rethrow_exception(escaped);
    });
    // The routine may have stopped itself (or been stopped) while it ran.
    it = routines_.find(id);
    if (it == routines_.end()) return;
    // Cleared first, or DestroySlot would only mark the slot again and the frame would stay
    // allocated.
    it->second.running = false;
    if (handle.done() || it->second.stopRequested) DestroySlot(id);
}

void Scheduler::DestroySlot(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.running) {
        it->second.stopRequested = true;  // finished once it suspends
        return;
    }
    auto handle = it->second.handle;
    // The slot goes before the frame: destructors of the routine's locals may call back here, and
    // must then find the id gone.
    routines_.erase(it);
    handle.destroy();
}

void Scheduler::ScheduleResume(uint64_t routineId, double delay, bool nextFrame) {
    Entry e{};
    // For nextFrame the entry is due at once, and the frame stamp alone delays it.
    e.due = Time::timeAsDouble() + (nextFrame ? 0.0 : std::max(0.0, delay));
    e.kind = Kind::Resume;
    e.routineId = routineId;
    Push(std::move(e));
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    if (handle) DestroySlot(handle.id);
}

void Scheduler::StopRoutinesOf(const Component* owner) {
    std::vector<uint64_t> ids;
    // Ids are collected first because DestroySlot erases from the map being walked. Routines whose
    // owner is already gone are swept up as well.
    for (auto& [id, slot] : routines_)
        if (slot.owner.get() == owner || !slot.owner) ids.push_back(id);
    for (uint64_t id : ids) DestroySlot(id);
}

void Scheduler::StopRoutinesOfObject(const GameObject* object) {
    std::vector<uint64_t> ids;
    for (auto& [id, slot] : routines_) {
        Component* c = slot.owner.get();
        if (!c || c->gameObject() == object) ids.push_back(id);
    }
    for (uint64_t id : ids) DestroySlot(id);
}

void Scheduler::RunDue() {
    const double now = Time::timeAsDouble();
    const int64_t frame = Time::frameCount();
    while (!queue_.empty() && queue_.front().due <= now) {
        std::pop_heap(queue_.begin(), queue_.end(), Later{});
        // Taken out of the queue before it runs, since the work may push entries and reallocate
        // the vector.
        Entry e = std::move(queue_.back());
        queue_.pop_back();
        // Set aside rather than pushed back, or this loop would pop the same entry forever.
        if (e.frame >= frame) {
            // Scheduled during this frame: never runs re-entrantly, but on a later frame.
            deferred_.push_back(std::move(e));
            continue;
        }
        switch (e.kind) {
            case Kind::Invoke: {
                Component* c = e.component.get();
                // Cancelled, or died with its component; a disabled component or an
                // inactive object still gets its calls.
                if (!c || !e.method.valid() || e.epoch != c->invokeEpoch()) break;
                if (e.repeatRate >= 0) {
                    Entry again = e;
                    // Counted from the old due time, not from now, so lateness doesn't add up: due
                    // 1.0 with rate 0.5, run at 1.2, gives 1.5. A rate of 0 still moves on by
                    // 0.0001.
                    again.due = e.due + std::max(e.repeatRate, 1e-4f);
                    // Queued before the call, so the method can cancel its own repeat.
                    Push(std::move(again));
                }
                Guarded(c, Where{"Invoke", e.method}, [&] { c->CallMethod(e.method); });
                break;
            }
            case Kind::Destroy:
                if (Object* o = e.object.get()) {
                    if (auto* go = dynamic_cast<GameObject*>(o)) Destroy(go);
                    else if (auto* comp = dynamic_cast<Component*>(o)) Destroy(comp);
                }
                break;
            case Kind::Resume: Resume(e.routineId); break;
        }
    }
    // Put back without Push, which keeps their original order and frame stamp; the next frame can
    // then run them.
    for (auto& e : deferred_) {
        queue_.push_back(std::move(e));
        std::push_heap(queue_.begin(), queue_.end(), Later{});
    }
    deferred_.clear();
}

void Scheduler::Clear() {
    queue_.clear();
    deferred_.clear();
    std::vector<uint64_t> ids;
    for (auto& [id, slot] : routines_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        // Destroying one routine may have ended another on this list.
        if (it == routines_.end()) continue;
        it->second.running = false;
        DestroySlot(id);
    }
}

void Routine::promise_type::TimedAwaiter::await_suspend(Handle h) const {
    Engine::Get().scheduler().ScheduleResume(h.promise().id, delay, nextFrame);
}

}  // namespace engine
