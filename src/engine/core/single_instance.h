#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

// What a second component of a single-instance type does at its creation.
enum class Newcomer {
    removesItsObject,        // the first stays; the newcomer's object goes at the end of the frame
    removesItsObjectAtOnce,  // the first stays; the newcomer's object goes before its awake()
    stays,                   // the first stays; the newcomer lives on without the slot
    replaces,                // the newcomer takes the slot
};

// Whether the object of the component in the slot outlives scene reloads.
enum class AcrossReloads { dropped, kept };

template <class T, Newcomer rule, AcrossReloads reloads, class Base, class... Published>
class SingleInstance;

// The live component of a single-instance type. It reads as absent from the
// moment that component is removed, so nothing has to clear it. Reads like a
// pointer: `slot->f()`, `if (slot)`, `slot == this`, `T* p = slot`.
template <class T>
class InstanceSlot {
public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    T* get() const {
        T* held = held_.get();
        return held && !static_cast<const Component*>(held)->destroyed_ ? held : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // For a reader that adopts a component it found in the scene.
    InstanceSlot& operator=(T* component) {
        held_ = component;
        return *this;
    }

private:
    template <class, Newcomer, AcrossReloads, class, class...>
    friend class SingleInstance;

    // True when the newcomer took the slot. When it did not, it may be gone
    // already: nothing may touch it after a false.
    bool claim(T& newcomer, Newcomer rule, AcrossReloads reloads) {
        Component& c = newcomer;
        if (rule != Newcomer::replaces && get()) {
            if (rule == Newcomer::removesItsObject) c.world()->destroy(c.gameObject());
            if (rule == Newcomer::removesItsObjectAtOnce) c.world()->destroyImmediate(c.gameObject());
            return false;
        }
        held_ = &newcomer;
        if (reloads == AcrossReloads::kept) c.world()->dontDestroyOnLoad(c.gameObject());
        return true;
    }

    Ref<T> held_;
};

// Base of a component type that exists once. The slot is claimed by the
// engine at creation, before awake(), by the given rule; T publishes it under
// its own name, e.g. `static constexpr engine::InstanceSlot<T>& instance = slot;`.
// Published are interfaces through which lower folders reach the live one: each
// has a `static engine::Ref<I> current`, filled whenever T takes the slot.
template <class T, Newcomer rule, AcrossReloads reloads = AcrossReloads::dropped, class Base = Component,
          class... Published>
class SingleInstance : public ComponentOf<T, Base> {
public:
    using ComponentOf<T, Base>::ComponentOf;

    bool holdsInstance() const { return slot.get() == static_cast<const T*>(this); }

protected:
    static inline InstanceSlot<T> slot;

private:
    void claimInstance() override {
        T& self = static_cast<T&>(*this);
        if (slot.claim(self, rule, reloads)) ((Published::current = Ref<Published>(&self)), ...);
    }
};

}  // namespace engine
