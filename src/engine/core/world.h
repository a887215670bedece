#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/services.h"

namespace engine {

// The one scene and the objects kept across its reloads. A frame runs, in order:
// start() of components new to the frame, update(), timed routines, lateUpdate(),
// then the removals queued during the frame, then a requested scene reload.
class World {
public:
    explicit World(Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Clock& clock() const { return clock_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Adds a detached tree to the scene under parent (null: scene root); its
    // world placement is its own local one when keepWorldPlacement is set.
    GameObject* add(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr, bool keepWorldPlacement = true);
    // Clones a template into the scene.
    GameObject* instantiate(const GameObject& tmpl, GameObject* parent = nullptr, bool keepWorldPlacement = true);

    void destroy(GameObject* object);    // at the end of the frame
    void destroy(Component* component);  // at the end of the frame
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    bool survivesReload(const GameObject* object) const;

    GameObject* find(const std::string& name) const;  // active objects only
    template <class T>
    T* findComponent() const {
        for (auto* root : {persistentRoot_.get(), sceneRoot_.get()})
            if (auto* t = findIn<T>(*root)) return t;
        return nullptr;
    }
    std::vector<GameObject*> rootObjects() const;

    // The scene's assembly code; run by loadScene() and by every reload.
    void setSceneBuilder(std::function<void(World&)> builder) { builder_ = std::move(builder); }
    void loadScene();
    void requestReload() { reloadRequested_ = true; }
    int sceneLoads() const { return sceneLoads_; }

    void runFrame();
    void sendApplicationPause(bool paused);

private:
    template <class T>
    static T* findIn(const GameObject& o) {
        if (!o.isContainer_ && !o.activeInHierarchy()) return nullptr;
        if (auto* t = o.getComponent<T>(); t && !o.isContainer_) return t;
        for (auto& c : o.children_)
            if (auto* t = findIn<T>(*c)) return t;
        return nullptr;
    }
    std::vector<Ref<Component>> activeComponents() const;
    void flushRemovals();
    void teardown(GameObject& object);
    void removeComponentNow(Component& component);
    void reloadNow();

    Clock& clock_;
    Services services_;  // before the objects: their onDestroy may still use a service
    std::unique_ptr<GameObject> sceneRoot_;
    std::unique_ptr<GameObject> persistentRoot_;
    std::vector<Ref<GameObject>> objectRemovals_;
    std::vector<Ref<Component>> componentRemovals_;
    std::function<void(World&)> builder_;
    bool reloadRequested_ = false;
    int sceneLoads_ = 0;
};

// A service of the world the component lives in; null outside a scene or where none was provided.
template <class T>
T* serviceFor(const Component& component) {
    const World* world = component.world();
    return world ? world->services().find<T>() : nullptr;
}

}  // namespace engine
