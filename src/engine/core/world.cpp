/*
 * Owns the object tree under two hidden roots, one for the current scene and one for objects kept
 * across reloads, and runs the frame over it. runFrame goes through start, update, routines and
 * lateUpdate, then carries out queued removals and last a requested reload. destroy only queues,
 * while destroyImmediate normally tears a tree down at once; both paths end in removeComponentNow,
 * which sends onDisable and onDestroy. Callbacks may remove objects, so the lists walked around
 * them hold Refs.
 */
#include "engine/core/world.h"

#include <cassert>

#include "engine/core/log.h"

namespace engine {

World::World(Clock& clock) : clock_(clock) {
    sceneRoot_ = GameObject::create("<scene>");
    persistentRoot_ = GameObject::create("<kept across reloads>");
    // The isContainer_ flag makes destroy, destroyImmediate and find pass over the roots
    // themselves.
    for (auto* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        root->isContainer_ = true;
        root->world_ = this;
    }
}

World::~World() {
    // Remove everything while the world still exists, so onDestroy sees a whole engine.
    for (auto* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        while (!root->children_.empty()) destroyImmediate(root->children_.back().get());
    }
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    return add(GameObject::create(std::move(name)), parent, false);
}

GameObject* World::add(std::unique_ptr<GameObject> tree, GameObject* parent, bool keepWorldPlacement) {
    GameObject* target = parent ? parent : sceneRoot_.get();
    assert(target->world_ == this && "objects are added under an object of this scene");
    GameObject* raw = tree.get();
    // With keepWorldPlacement and a parent, these local values are taken as the placement in the
    // world and converted to the parent's space below.
    Vec3 pos = raw->localPosition_;
    Vec3 euler = raw->localEuler_;
    Vec3 scale = raw->localScale_;
    raw->parent_ = target;
    target->children_.push_back(std::move(tree));
    if (keepWorldPlacement && parent) {
        raw->setPosition(pos);
        raw->setRotation(Quat::fromEuler(euler));
        Vec3 ps = target->lossyScale();
        // A scale of 2 under a parent scale of 4 becomes 0.5; a parent scale of 0 leaves the value
        // as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        raw->localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    raw->setWorld(this);
    raw->refreshLifecycle();
    return raw;
}

GameObject* World::instantiate(const GameObject& tmpl, GameObject* parent, bool keepWorldPlacement) {
    return add(tmpl.cloneTree(), parent, keepWorldPlacement);
}

void World::destroy(GameObject* object) {
    if (!object || object->pendingDestroy_ || object->isContainer_) return;
    // The flag makes a second destroy do nothing, hides the object from find and stops the frame
    // callbacks of its own components, although it is freed only in flushRemovals.
    object->pendingDestroy_ = true;
    objectRemovals_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // Nothing is marked here, so the component can be queued twice; flushRemovals skips the entry
    // that comes second.
    componentRemovals_.emplace_back(component);
}

namespace {

bool runsRoutineNow(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->runningRoutine()) return true;
    for (const auto& child : object.children())
        if (runsRoutineNow(*child)) return true;
    return false;
}

}  // namespace

void World::destroyImmediate(GameObject* object) {
    if (!object || object->isContainer_) return;
    // A routine removing its own object (or an ancestor) would return into a freed
    // component; such a removal waits for the end of the frame instead.
    if (runsRoutineNow(*object)) {
        destroy(object);
        return;
    }
    Ref<GameObject> ref(object);
    teardown(*object);
    // The callbacks in teardown may have removed the object already, hence the handle. Dropping
    // the pointer that detachChild returns frees the tree.
    if (GameObject* o = ref.get(); o && o->parent_) o->parent_->detachChild(o);
}

void World::teardown(GameObject& object) {
    // Children first, then the object's own components.
    std::vector<Ref<GameObject>> kids;
    // A snapshot, since callbacks may change the child list during the loop; the component list
    // below is copied for the same reason.
    for (auto& k : object.children_) kids.emplace_back(k.get());
    for (auto& k : kids)
        if (GameObject* child = k.get()) teardown(*child);
    // Set before the components go, so that removeComponentNow leaves components_ alone and they
    // are freed together with the object.
    object.pendingDestroy_ = true;
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components_) comps.emplace_back(c.get());
    for (auto& ref : comps)
        if (Component* c = ref.get(); c && !c->destroyed_) removeComponentNow(*c);
}

void World::removeComponentNow(Component& c) {
    Ref<Component> ref(&c);
    // Set before any callback, so that a destroy of this component from its own onDisable or
    // onDestroy is ignored and its InstanceSlot already reads as absent.
    c.destroyed_ = true;
    c.stopAllRoutines();
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
    // Only a component that was awoken gets onDestroy. The handle is checked again after each
    // callback, because the callback may have freed the component.
    if (ref && c.awoken_) c.onDestroy();
    if (!ref) return;
    GameObject* owner = c.owner_;
    if (owner && !owner->pendingDestroy_) {
        std::erase_if(owner->components_, [&](auto& p) { return p.get() == &c; });
    }
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();  // the whole tree goes
    if (object->parent_ == persistentRoot_.get()) return;
    // The tree changes owner without a teardown, so no onDisable or onDestroy is sent.
    std::unique_ptr<GameObject> owned = object->parent_->detachChild(object);
    owned->parent_ = persistentRoot_.get();
    persistentRoot_->children_.push_back(std::move(owned));
}

bool World::survivesReload(const GameObject* object) const {
    return object && object->isDescendantOf(persistentRoot_.get());
}

GameObject* World::find(const std::string& name) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
        // An inactive or pending object hides its whole subtree from the search.
        if (!o.isContainer_ && (!o.active_ || o.pendingDestroy_)) return nullptr;
        if (!o.isContainer_ && o.name_ == name) return &o;
        for (auto& c : o.children_)
            if (auto* f = search(*c)) return f;
        return nullptr;
    };
    // Kept objects are searched first, so one of them wins over a scene object of the same name.
    if (auto* f = search(*persistentRoot_)) return f;
    return search(*sceneRoot_);
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto* root : {persistentRoot_.get(), sceneRoot_.get()})
        for (auto& c : root->children_) out.push_back(c.get());
    return out;
}

void World::loadScene() {
    // The clock and the load count change before the builder runs, so code it calls already sees
    // the new scene's values.
    clock_.restartSceneClock();
    ++sceneLoads_;
    if (builder_) builder_(*this);
}

std::vector<Ref<Component>> World::activeComponents() const {
    std::vector<Ref<Component>> out;
    out.reserve(64);
    persistentRoot_->collectComponents(out, true);
    sceneRoot_->collectComponents(out, true);
    return out;
}

void World::runFrame() {
    // One list serves the whole frame: a component added during it has to wait for the next frame,
    // and one removed is skipped.
    auto comps = activeComponents();
    auto live = [](const Ref<Component>& ref) -> Component* {
        Component* c = ref.get();
        if (!c || c->destroyed_ || c->owner_->pendingDestroy_ || !c->isActiveAndEnabled()) return nullptr;
        return c;
    };
    for (auto& ref : comps) {
        if (Component* c = live(ref); c && !c->started_) {
            c->started_ = true;
            c->start();
        }
    }
    // The started_ check keeps update from coming before start when a component was inactive
    // during the loop above and is active again by now.
    for (auto& ref : comps)
        if (Component* c = live(ref); c && c->started_) c->update();
    for (auto& ref : comps) {
        Component* c = ref.get();
        // Unlike the other steps, this one asks only for an active object, so a disabled component
        // can still have its routines resumed.
        if (c && !c->destroyed_ && !c->owner_->pendingDestroy_ && c->owner_->activeInHierarchy() && c->hasRoutines())
            c->resumeRoutines();
    }
    for (auto& ref : comps)
        if (Component* c = live(ref); c && c->started_) c->lateUpdate();
    flushRemovals();
    if (reloadRequested_) {
        // Cleared first, so that a request made while the new scene is being built is kept for the
        // next frame.
        reloadRequested_ = false;
        reloadNow();
    }
}

void World::flushRemovals() {
    // Removals may queue more removals; run until none are left.
    while (!objectRemovals_.empty() || !componentRemovals_.empty()) {
        // The batch is moved out, so removals requested by callbacks land in the emptied queue and
        // are handled in the next round.
        auto components = std::move(componentRemovals_);
        componentRemovals_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get(); c && !c->destroyed_) removeComponentNow(*c);
        auto objects = std::move(objectRemovals_);
        objectRemovals_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) destroyImmediate(o);
    }
}

void World::reloadNow() {
    while (!sceneRoot_->children_.empty()) destroyImmediate(sceneRoot_->children_.back().get());
    // Removals queued by the old scene's last callbacks are finished before the new scene is
    // built.
    flushRemovals();
    loadScene();
}

void World::sendApplicationPause(bool paused) {
    // Components that have not had start yet receive this too, as started_ is not checked.
    for (auto& ref : activeComponents())
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

}  // namespace engine
