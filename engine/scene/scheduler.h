#pragma once
// Delayed calls by name, delayed destruction and routine resumptions share one
// queue ordered by due game time, ties by the order scheduled. Nothing that is
// scheduled runs in the frame it was scheduled in.
#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/name.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {

class Scheduler {
public:
    Scheduler();

    void ScheduleInvoke(Component* target, Name method, float delay, float repeatRate = -1.0f);
    void ScheduleDestroy(Object* target, float delay);
    void CancelInvokes(Component* target, Name method);
    bool IsInvoking(const Component* target, Name method) const;  // invalid name: any
    bool IsInvoking(const Component* target) const { return IsInvoking(target, Name()); }

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    void StopRoutinesOfObject(const GameObject* object);  // of every component on it
    std::size_t routineCount() const { return routines_.size(); }
    std::size_t pendingCount() const { return queue_.size(); }

    // Runs every entry due now; called once per frame by the driver.
    void RunDue();
    void Clear();

    // Used by the routine awaiter.
    void ScheduleResume(uint64_t routineId, double delay, bool nextFrame);

private:
    enum class Kind : uint8_t { Invoke, Destroy, Resume };
    struct Entry {
        double due;
        uint64_t seq;
        int64_t frame;  // frame in which it was scheduled
        Kind kind;
        uint32_t epoch;
        Name method;
        float repeatRate;
        uint64_t routineId;
        Ref<Component> component;
        Ref<Object> object;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    struct RoutineSlot {
        std::coroutine_handle<Routine::promise_type> handle;
        Ref<Component> owner;
        bool running = false;
        bool stopRequested = false;
    };

    void Push(Entry e);
    void Resume(uint64_t id);
    void DestroySlot(uint64_t id);

    std::vector<Entry> queue_;  // binary heap
    std::vector<Entry> deferred_;
    std::unordered_map<uint64_t, RoutineSlot> routines_;
    uint64_t nextSeq_ = 0;
    uint64_t nextRoutine_ = 0;
};

}  // namespace engine
