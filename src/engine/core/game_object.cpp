/*
 * Keeps the scene tree: each object owns its children and components, and the parent pointer is a
 * plain back link. World placement is not stored but computed up the parent chain from local
 * position, Euler angles and scale. setActive, setParent, adoptChild and attachComponent end in
 * refreshLifecycle(), which brings the callbacks of the subtree in line with the new state.
 * parent() hides the containers above root objects, so transform chains stop below them.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::dropTemplateComponents() {
    // Taken out first: a component's destructor may end the last hold on this very tree.
    std::vector<std::unique_ptr<Component>> dropped = std::move(components_);
    components_.clear();
    for (auto& child : children_) child->dropTemplateComponents();
    dropped.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o && !o->isContainer_; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshLifecycle();
}

GameObject* GameObject::parent() const { return parent_ && !parent_->isContainer_ ? parent_ : nullptr; }

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

GameObject* GameObject::createChild(std::string name) { return adoptChild(create(std::move(name))); }

GameObject* GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // The world is set before the refresh, since refreshLifecycle() does nothing without one; a
    // tree adopted by a detached parent stays asleep.
    if (world_ != raw->world_) raw->setWorld(world_);
    raw->refreshLifecycle();
    return raw;
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
    assert(parent_ && "setParent needs an object that already has a place (a root or a child)");
    GameObject* target = newParent;
    if (!target) {
        // Up to the root of the tree this object lives in.
        target = parent_;
        while (target->parent_) target = target->parent_;
        if (!target->isContainer_) return;  // a detached template root has nowhere to go
    }
    assert(!target->isDescendantOf(this) && "an object cannot become its own descendant");
    // World placement is read while the old parent is still linked; after the move the same calls
    // would answer relative to the new one.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    std::unique_ptr<GameObject> self = parent_->detachChild(this);
    // The object becomes the last child, even when target already was its parent.
    target->children_.push_back(std::move(self));
    parent_ = target;
    if (keepWorldPlacement) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = target->isContainer_ ? Vec3{1, 1, 1} : target->lossyScale();
        // Local scale is world scale over the parent's: 2 under a parent of 4 becomes 0.5. On a
        // zero parent axis the world value is kept instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    if (world_ != target->world_) setWorld(target->world_);
    refreshLifecycle();
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::findInTree(const std::string& name) {
    if (name_ == name && !isContainer_) return this;
    for (auto& c : children_)
        if (auto* f = c->findInTree(name)) return f;
    return nullptr;
}

// The object counts as its own descendant, so the assert in setParent() refuses self-parenting
// too.
bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Vec3 GameObject::position() const { return parent() ? parent_->transformPoint(localPosition_) : localPosition_; }

void GameObject::setPosition(Vec3 world) { localPosition_ = parent() ? parent_->inverseTransformPoint(world) : world; }

Quat GameObject::rotation() const { return parent() ? parent_->rotation() * localRotation() : localRotation(); }

void GameObject::setRotation(Quat world) {
    Quat local = parent() ? parent_->rotation().inverse() * world : world;
    localEuler_ = local.toEuler();
}

// Rotation is left out, so under a rotated, unevenly scaled parent this is an approximation.
Vec3 GameObject::lossyScale() const { return parent() ? parent_->lossyScale().scaled(localScale_) : localScale_; }

// Scales, rotates, moves, then repeats in the parent's space; inverseTransformPoint() undoes these
// steps in reverse, from the outermost parent inwards.
Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation().rotate(local.scaled(localScale_));
    return parent() ? parent_->transformPoint(p) : p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent() ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation().inverse().rotate(p - localPosition_);
    // An axis scaled to zero cannot be inverted, so it gives 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(unrotated.x, localScale_.x), div(unrotated.y, localScale_.y), div(unrotated.z, localScale_.z)};
}

Component* GameObject::attachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    refreshLifecycle();
    return raw;
}

// Copies first and remaps second, because a component may refer to an object that is copied later
// in the walk. The copy has no world, so its components do not wake until it is adopted into one.
std::unique_ptr<GameObject> GameObject::cloneTree() const {
    CloneMap map;
    auto copy = create(name_);
    copyTreeInto(*copy, map);
    copy->remapTree(map);
    return copy;
}

void GameObject::copyTreeInto(GameObject& target, CloneMap& map) const {
    map.add(this, &target);
    target.layer_ = layer_;
    target.active_ = active_;
    target.localPosition_ = localPosition_;
    target.localEuler_ = localEuler_;
    target.localScale_ = localScale_;
    for (auto& c : components_) {
        // A component already marked as removed gets neither a copy nor an entry in the map.
        if (c->destroyed_) continue;
        auto copy = c->clone();
        copy->owner_ = &target;
        map.add(c.get(), copy.get());
        target.components_.push_back(std::move(copy));
    }
    for (auto& child : children_) {
        auto copy = create(child->name_);
        copy->parent_ = &target;
        child->copyTreeInto(*copy, map);
        target.children_.push_back(std::move(copy));
    }
}

void GameObject::remapTree(const CloneMap& map) {
    for (auto& c : components_) c->remapReferences(map);
    for (auto& child : children_) child->remapTree(map);
}

void GameObject::setWorld(World* world) {
    world_ = world;
    for (auto& c : children_) c->setWorld(world);
}

void GameObject::refreshLifecycle() {
    if (!world_) return;
    // Callbacks may remove this object or its components, so both are held by references that read
    // as null once the target is gone.
    Ref<GameObject> self(this);
    bool active = activeInHierarchy() && !pendingDestroy_;
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->destroyed_) continue;
        // Waking depends on the object alone: a disabled component still gets awake(), but no
        // onEnable().
        if (active && !c->awoken_) {
            // Set before the calls: a callback that changes the active state re-enters this method
            // and must not be woken twice.
            c->awoken_ = true;
            c->claimInstance();
            if (!self) return;  // a newcomer that removed its own object at once
            if (!(c = ref.get())) continue;
            c->awake();
            if (!self) return;  // it removed its own object
            if (!(c = ref.get())) continue;
        }
        // Worked out after awake(), which may have disabled the component.
        bool shouldRun = active && c->enabled_ && !c->destroyed_;
        if (shouldRun && !c->enableSent_) {
            c->enableSent_ = true;
            c->onEnable();
        } else if (!shouldRun && c->enableSent_) {
            c->enableSent_ = false;
            c->onDisable();
        }
        if (!self) return;
        // Routines are stopped here for an inactive object; disabling one component leaves its
        // routines in place.
        if (!active && (c = ref.get())) c->stopAllRoutines();
    }
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children_.size());
    // A child's callbacks may remove its siblings, so the walk does not iterate children_ itself.
    for (auto& k : children_) kids.emplace_back(k.get());
    for (auto& k : kids)
        if (GameObject* child = k.get()) child->refreshLifecycle();
}

void GameObject::collectComponents(std::vector<Ref<Component>>& out, bool activeOnly) const {
    // An inactive object hides its whole subtree from an active-only collection, so the children
    // need not check their ancestors.
    if (activeOnly && !isContainer_ && (!active_ || pendingDestroy_)) return;
    for (auto& c : components_)
        if (!c->destroyed_) out.emplace_back(c.get());
    for (auto& k : children_) k->collectComponents(out, activeOnly);
}

}  // namespace engine
