#pragma once
// The loaded scene: it owns every object, runs the engine steps of their
// components in execution-priority order and destroys at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/types.h"
#include "engine/scene/game_object.h"

namespace engine {

class Template;

class Scene {
public:
    Scene(std::string name = "Untitled", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // The scene file's data; systems read their own sections ("navigation", ...).
    void SetDocument(const nlohmann::json& document);
    const nlohmann::json* Section(std::string_view key) const;

    // A new active, empty object at the root (or under `parent`).
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    // While building (a scene load, an instantiation), objects and components
    // are created without their creation steps; EndBuild brings the built trees
    // to life: every creation step (and enable step) runs inside it, in
    // execution-priority order, and the start steps are queued.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild(const std::vector<GameObject*>& roots);
    bool building() const { return buildDepth_ > 0; }

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t behaviourCount() const { return behaviours_.size() + newBehaviours_.size(); }

    // First active object of that name in hierarchy order; a name with "/" is a
    // path ("/a/b" from the roots, "a/b" too) which also reaches inactive objects.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Visits every object in hierarchy order; stop by returning false.
    template <class F>
    void ForEachObject(F&& f, bool includeInactive = true) const;

    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Engine steps, called by the frame driver.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void SendApplicationPause(bool paused);
    void FlushDestroyed();
    // Destroys everything (scene unload).
    void Clear();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    // Recomputes active-in-hierarchy below `root` and runs the creation, enable
    // and disable steps that the change calls for.
    void RefreshActive(GameObject* root);
    void ComponentAdded(Component* c);
    // Creation and enable steps in priority order, and the start steps queued.
    void BringToLife(std::vector<Component*> components);
    void RootAdded(Transform* t, int index = -1);
    void RootRemoved(Transform* t);
    void SortBehaviours();
    void DestroyTree(GameObject* go);
    // Destroyed by a call of its own (not only as part of a destroyed tree).
    bool DestroyQueued(const GameObject* object) const;
    bool DestroyQueued(const Component* component) const;
    template <class Step>
    void RunStep(const char* name, Step step);

    std::string name_;
    int buildIndex_;
    std::string path_;
    int buildDepth_ = 0;
    std::shared_ptr<const nlohmann::json> document_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // owns every object; index kept in the object
    std::vector<Transform*> roots_;
    std::vector<Component*> behaviours_;  // awoken components, by execution order then seniority
    std::vector<Component*> newBehaviours_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    uint64_t seniority_ = 0;
    bool clearing_ = false;
};

// The scene being played.
Scene& CurrentScene();

// Instantiation and destruction, in the current scene.
GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);

// --- templates -----------------------------------------------------------------

template <class F>
void Scene::ForEachObject(F&& f, bool includeInactive) const {
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (!f(go)) return;
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace engine
