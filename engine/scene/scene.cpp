/*
 * Owns the objects of a scene and takes their components from creation through the frame steps to
 * destruction. Components of new or newly activated objects go through BringToLife, which runs
 * Awake and OnEnable and queues them for Start; RunPendingStarts marks them started, and RunStep
 * calls only started ones. Destroy just marks and queues, and FlushDestroyed later runs the
 * closing steps and frees memory, which keeps the raw pointers in the lists valid until then.
 * While a build is open nothing is woken; the outermost EndBuild does it for the whole tree.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/engine.h"
#include "engine/scene/guard.h"
#include "engine/scene/scheduler.h"

namespace engine {
namespace {

// Lists the root and everything below it, parents before children, without recursion. Callers that
// work out a child's state from its parent's rely on that order.
void CollectTree(GameObject* root, std::vector<GameObject*>& out) {
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t->gameObject());
        const auto& ch = t->children();
        // Pushed in reverse so that siblings come off the stack in order: A with children B and C,
        // and D under B, gives A, B, D, C.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

bool ByOrder(const Component* a, const Component* b) {
    return a->GetType().executionOrder() < b->GetType().executionOrder();
}

}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Clear(); }

void Scene::SetDocument(const nlohmann::json& document) {
    document_ = std::make_shared<const nlohmann::json>(document);
}

const nlohmann::json* Scene::Section(std::string_view key) const {
    if (!document_ || !document_->is_object()) return nullptr;
    auto it = document_->find(key);
    return it == document_->end() ? nullptr : &*it;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    go->scene_ = this;
    // The slot in objects_; FlushDestroyed must update it whenever it moves an object to another
    // slot.
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    Transform* t = go->transform();
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
    } else {
        roots_.push_back(t);
    }
    // During a build the flags are left to EndBuild, which sees the finished hierarchy.
    if (!building()) RefreshActive(go);
    return go;
}

void Scene::EndBuild(const std::vector<GameObject*>& roots) {
    if (buildDepth_ > 0) --buildDepth_;
    // An inner build ends here with nothing woken. Only the call that brings the depth to 0 goes
    // on, with the roots given to that call.
    if (building()) return;
    // All creation steps of everything built, in priority order, before any start step.
    std::vector<GameObject*> tree;
    for (GameObject* root : roots)
        if (Alive(root)) CollectTree(root, tree);
    std::vector<Component*> awaken;
    for (GameObject* go : tree) {
        Transform* parent = go->transform()->parent();
        // The parent's flag is already up to date here, since CollectTree lists parents first.
        go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
        if (!go->activeInHierarchy_) continue;
        for (const auto& c : go->components_)
            if (c.get() != go->transform_ && !c->awoken_) awaken.push_back(c.get());
    }
    BringToLife(std::move(awaken));
}

void Scene::RefreshActive(GameObject* root) {
    if (building() || clearing_) return;
    Transform* parent = root->transform()->parent();
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<GameObject*> activated, deactivated;
    for (GameObject* go : tree) {
        Transform* p = go->transform()->parent();
        // Destruction takes the hierarchy as it is at the end of the frame: an
        // object that leaves a destroyed parent lives on, one that joins it goes.
        const bool doomed = (p && p->gameObject()->destroying_) || (go->destroying_ && DestroyQueued(go));
        if (doomed != go->destroying_) {
            go->destroying_ = doomed;
            // A component queued for destruction on its own stays marked even when its object is
            // spared.
            for (const auto& c : go->components_)
                if (doomed || !DestroyQueued(c.get())) c->destroying_ = doomed;
            // Steps skipped while it was doomed are due now.
            if (!doomed && go->activeInHierarchy_) activated.push_back(go);
        }
        // For the root the parent lies outside the tree and may be null, so the value read above
        // is used. Below it the parent's flag was settled earlier in this loop: switching off A
        // turns off its child B in the same pass.
        bool pa = go == root ? parentActive : p->gameObject()->activeInHierarchy_;
        bool now = go->activeSelf_ && pa;
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        (now ? activated : deactivated).push_back(go);
    }
    // Callbacks start only after the flags of the whole tree are settled, so an OnDisable sees the
    // final state of its neighbours.
    for (GameObject* go : deactivated) {
        Engine::Get().scheduler().StopRoutinesOfObject(go);
        for (const auto& c : go->components_)
            if (c->enableCalled_) {
                // Cleared before the call, so that a nested deactivation from inside OnDisable
                // does not run the step again.
                c->enableCalled_ = false;
                GuardedStep(c.get(), &Component::OnDisable, "OnDisable");
            }
    }
    if (activated.empty()) return;
    std::vector<Component*> steps;
    // Components that woke earlier are passed on too; BringToLife skips the steps they have had.
    for (GameObject* go : activated)
        for (const auto& c : go->components_)
            if (c.get() != go->transform_) steps.push_back(c.get());
    BringToLife(std::move(steps));
}

void Scene::BringToLife(std::vector<Component*> components) {
    std::stable_sort(components.begin(), components.end(), ByOrder);
    // Handles: a creation step may destroy or deactivate what comes after it.
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (!c || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call: an Awake that throws is not run again, and the component joins
            // newBehaviours_ once.
            c->awoken_ = true;
            newBehaviours_.push_back(c);
            GuardedStep(c, &Component::Awake, "Awake");
        }
        // Awake is game code and may have switched the object off. The handle is tested first
        // because `c` may be read only while it is alive.
        if (!ref || !c->gameObject_->activeInHierarchy_) continue;
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            GuardedStep(c, &Component::OnEnable, "OnEnable");
        }
        // A disabled component is queued as well; RunPendingStarts drops it, and it can be queued
        // again later. The flag keeps it from standing in the queue twice.
        if (ref && !c->started_ && !c->inStartQueue_) {
            c->inStartQueue_ = true;
            startQueue_.emplace_back(c);
        }
    }
}

void Scene::ComponentAdded(Component* c) {
    if (building() || clearing_ || !c->gameObject_->activeInHierarchy_) return;
    BringToLife({c});
}

void Scene::RootAdded(Transform* t, int index) {
    // With three roots, index 1 inserts before the second, while 3 or -1 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(t);
    else roots_.insert(roots_.begin() + index, t);
}

void Scene::RootRemoved(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        GameObject* found = nullptr;
        ForEachObject(
            [&](GameObject* go) {
                if (go->name() == nameOrPath) found = go;
                // Returning false ends the walk, so the first match wins.
                return found == nullptr;
            },
            false);
        return found;
    }
    // A path names a root and then children; it reaches inactive objects.
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/Level/Door/Knob" gives the root name "Level" and the rest "Door/Knob"; a path with no
    // further slash has an empty rest and yields the root itself.
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Transform* root : roots_) {
        // Roots may share a name, so when the rest is not found under one of them the search goes
        // on with the next.
        if (root->gameObject()->name() != rootName) continue;
        if (Transform* t = rest.empty() ? root : root->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject* go) {
            if (go->CompareTag(tag)) found = go;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject* go) {
            if (go->CompareTag(tag)) out.push_back(go);
            return true;
        },
        false);
    return out;
}

// Asks whether Destroy was called on this very object. The destroying_ flag can't tell, as it is
// also set on everything below a destroyed object.
bool Scene::DestroyQueued(const GameObject* object) const {
    return std::any_of(destroyObjects_.begin(), destroyObjects_.end(),
                       [&](const Ref<GameObject>& r) { return r.get() == object; });
}

bool Scene::DestroyQueued(const Component* component) const {
    return std::any_of(destroyComponents_.begin(), destroyComponents_.end(),
                       [&](const Ref<Component>& r) { return r.get() == component; });
}

void Scene::Destroy(GameObject* object) {
    if (!Alive(object) || object->destroying_) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // The whole tree is marked, but only its top is queued: DestroyTree collects the tree again,
    // as it stands by then. The mark also makes a second Destroy of any of these objects return
    // early.
    for (GameObject* go : tree) {
        go->destroying_ = true;
        for (const auto& c : go->components_) c->destroying_ = true;
    }
    destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!Alive(component) || component->destroying_) return;
    KV_FAIL_IF(dynamic_cast<Transform*>(component), , "the transform of {} can't be destroyed; destroy the object",
               component->gameObject()->name());
    component->destroying_ = true;
    destroyComponents_.emplace_back(component);
}

void Scene::SortBehaviours() {
    if (newBehaviours_.empty()) return;
    behaviours_.insert(behaviours_.end(), newBehaviours_.begin(), newBehaviours_.end());
    newBehaviours_.clear();
    // Stable: equal priorities keep the order in which they woke.
    std::stable_sort(behaviours_.begin(), behaviours_.end(), ByOrder);
}

template <class Step>
void Scene::RunStep(const char* name, Step step) {
    SortBehaviours();
    // New components wait in newBehaviours_ so this list does not move under us;
    // destroyed ones leave it only at the end of the frame.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        // Tested right before each call, so a component switched off by an earlier one misses this
        // step. One queued for destruction is not filtered out here and goes on until the flush.
        if (c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) Guarded(c, Where{name}, [&] { step(c); });
    }
}

void Scene::RunPendingStarts() {
    if (startQueue_.empty()) return;
    // The queue is taken out first, so components that a Start brings to life land in a fresh one
    // and wait for the next call.
    std::vector<Ref<Component>> queue = std::move(startQueue_);
    startQueue_.clear();
    // Dead handles must go before the sort, because ByOrder dereferences both sides.
    std::erase_if(queue, [](const Ref<Component>& c) { return !c; });
    std::stable_sort(queue.begin(), queue.end(),
                     [](const Ref<Component>& a, const Ref<Component>& b) { return ByOrder(a.get(), b.get()); });
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even when Start is not run below, or BringToLife could not queue the component
        // again.
        c->inStartQueue_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        // Set before the call: a Start that throws is not repeated, and the component still gets
        // the frame steps.
        c->started_ = true;
        GuardedStep(c, &Component::Start, "Start");
    }
}

void Scene::RunFixedUpdate() {
    RunStep("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunStep("Update", [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
    RunStep("LateUpdate", [](Component* c) { c->LateUpdate(); });
}
void Scene::RunOnGUI() {
    RunStep("OnGUI", [](Component* c) { c->OnGUI(); });
}
void Scene::SendApplicationPause(bool paused) {
    // Goes through the same filter as the frame steps, so a component that has not started yet is
    // not told.
    RunStep("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::DestroyTree(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // OnDisable runs across the whole tree before the first OnDestroy, so no component is torn
    // down while another still counts as enabled.
    for (GameObject* go : tree) {
        for (const auto& c : go->components_)
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                GuardedStep(c.get(), &Component::OnDisable, "OnDisable");
            }
    }
    // A component destroyed on its own earlier this frame has had its step.
    for (GameObject* go : tree)
        for (const auto& c : go->components_)
            if (c->awoken_ && c->IsAlive()) GuardedStep(c.get(), &Component::OnDestroy, "OnDestroy");
    // Comes after the closing steps, so routines they started on these objects are stopped as
    // well.
    for (GameObject* go : tree) Engine::Get().scheduler().StopRoutinesOfObject(go);
    // Detach the root; the rest of the tree goes with it.
    Transform* t = root->transform();
    // The parent may live on, and would otherwise keep a pointer to a transform that is about to
    // be freed.
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        RootRemoved(t);
    }
    // Marked dead last: up to here handles into the tree still work, which the closing steps may
    // need. From now on they read none, though the memory stays until FlushDestroyed sweeps.
    for (GameObject* go : tree) {
        go->activeInHierarchy_ = false;
        for (const auto& c : go->components_) c->MarkDead();
        go->MarkDead();
    }
}

void Scene::FlushDestroyed() {
    bool any = false;
    // Closing steps may destroy more, which fills the queues again, so this repeats until both are
    // empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        any = true;
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        // Single components go before objects. One that is queued along with its object is dead by
        // the time DestroyTree runs and gets no second OnDestroy.
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                GuardedStep(c, &Component::OnDisable, "OnDisable");
            }
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) GuardedStep(c, &Component::OnDestroy, "OnDestroy");
            Engine::Get().scheduler().StopRoutinesOf(c);
            c->MarkDead();
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* go = ref.get()) DestroyTree(go);
    }
    if (!any) return;
    // Everything marked dead leaves the lists, then memory.
    auto dead = [](const Component* c) { return !c->IsAlive(); };
    // These lists hold raw pointers and the test reads the component, so they must be cleaned
    // before the memory goes. The start queue holds handles and needs no such pass.
    std::erase_if(behaviours_, dead);
    std::erase_if(newBehaviours_, dead);
    for (std::size_t i = 0; i < objects_.size();) {
        GameObject* go = objects_[i].get();
        if (!go->IsAlive()) {
            // The last object fills the gap, and `i` stays put so that it is checked too. With
            // four objects and slot 1 dead, the one from slot 3 moves to slot 1, takes index 1,
            // and slot 1 is looked at again.
            objects_[i] = std::move(objects_.back());
            objects_[i]->sceneIndex_ = i;
            objects_.pop_back();
            continue;
        }
        if (std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }))
            ++go->componentsVersion_;
        ++i;
    }
}

void Scene::Clear() {
    // While this is set, RefreshActive and ComponentAdded return at once, so objects created by
    // closing steps are not woken.
    clearing_ = true;
    for (Transform* root : std::vector<Transform*>(roots_)) Destroy(root->gameObject());
    FlushDestroyed();
    roots_.clear();
    // Also frees objects that closing steps created during the flush; they go without any steps.
    objects_.clear();
    behaviours_.clear();
    newBehaviours_.clear();
    startQueue_.clear();
    clearing_ = false;
}

Scene& CurrentScene() { return Engine::Get().scene(); }

void Destroy(GameObject* object, float delay) {
    if (!Alive(object)) return;
    // A delay of zero or less queues the object at once, yet it still lives until the next flush.
    // Without a scene nothing happens.
    if (delay > 0) Engine::Get().scheduler().ScheduleDestroy(object, delay);
    else if (object->scene()) object->scene()->Destroy(object);
}

void Destroy(Component* component, float delay) {
    if (!Alive(component)) return;
    if (delay > 0) Engine::Get().scheduler().ScheduleDestroy(component, delay);
    else if (component->gameObject()->scene()) component->gameObject()->scene()->Destroy(component);
}

}  // namespace engine
