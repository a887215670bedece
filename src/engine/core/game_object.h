#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class World;

// A scene object: shown or hidden, ordered children, a transform and components.
// Objects created with create() are detached templates; an object belongs to
// the scene once it is added to a World, and only then do its components live.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    static std::unique_ptr<GameObject> create(std::string name) {
        return std::make_unique<GameObject>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    World* world() const { return world_; }
    bool inScene() const { return world_ != nullptr; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Hierarchy. parent() is null for a root object.
    GameObject* parent() const;
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int siblingIndex() const;
    GameObject* createChild(std::string name);
    // Takes a detached tree as last child, keeping its local placement.
    GameObject* adoptChild(std::unique_ptr<GameObject> child);
    // Moves this object under newParent (null: to the scene root), keeping its world placement when asked.
    void setParent(GameObject* newParent, bool keepWorldPlacement = true);
    GameObject* findChild(const std::string& name) const;  // direct children only
    GameObject* findInTree(const std::string& name);       // this object or any descendant
    bool isDescendantOf(const GameObject* ancestor) const;

    // Transform: local position, Euler rotation in degrees and scale.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Quat localRotation() const { return Quat::fromEuler(localEuler_); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::fromEuler(e)); }
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A deep copy of this tree, detached; references inside it point into the copy.
    std::unique_ptr<GameObject> cloneTree() const;
    // Drops the components of this tree, for a template outside any world that is thrown
    // away: a component may hold the template it stands in, which would keep it alive.
    void dropTemplateComponents();

private:
    friend class World;
    friend class Component;

    void copyTreeInto(GameObject& target, CloneMap& map) const;
    void remapTree(const CloneMap& map);
    void setWorld(World* world);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void refreshLifecycle();  // sends awake/onEnable/onDisable as the active state requires
    void collectComponents(std::vector<Ref<Component>>& out, bool activeOnly) const;

    std::string name_;
    int layer_ = 0;
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool isContainer_ = false;  // the World's invisible roots
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
