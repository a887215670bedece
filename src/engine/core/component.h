#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class World;
class Clock;

// A behaviour attached to a scene object. Lifecycle, in this order:
//   awake()       once, when the object is first active in the scene;
//   onEnable()    each time it becomes active and enabled;
//   start()       once, at the start of the first frame it is active in;
//   update()      each frame while active and enabled;
//   onDisable()   when it stops being active and enabled;
//   onDestroy()   when it is removed.
// Its timed routines stop when its object is deactivated or it is removed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    World* world() const;
    const Clock& clock() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    bool hasRoutines() const { return !routines_.empty(); }
    bool runningRoutine() const { return routinesRunning_ > 0; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Cloning: a copy of the fields; references into the cloned tree are then
    // redirected by remapReferences.
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void remapReferences(const CloneMap&) {}

private:
    friend class GameObject;
    friend class World;
    template <class>
    friend class InstanceSlot;
    void resumeRoutines();
    // Run just before awake(): a single-instance component takes its slot here.
    virtual void claimInstance() {}

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;
    bool destroyed_ = false;
    std::vector<Routine> routines_;
    uint64_t stopGeneration_ = 0;
    int routinesRunning_ = 0;  // >0 while one of its routines runs: its removal must wait
};

// Gives a component its clone() by copy construction.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
