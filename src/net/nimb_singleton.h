#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/runtime.h"

namespace nimb_detail {

// A type may name the object Instance makes for it with a static kObjectName.
template <class T>
std::string objectNameFor() {
    if constexpr (requires { T::kObjectName; }) {
        return std::string(T::kObjectName);
    } else {
        return "Singleton";
    }
}

// The shared Instance read: the live one, else the first active T in the
// scene, else a new T on a new object (its awake runs inside this call).
template <class T>
T* findOrCreate(engine::Ref<T>& slot) {
    if (T* live = slot.get()) return live;
    engine::Runtime* runtime = engine::Runtime::current();
    if (!runtime) throw std::logic_error("no engine running to hold " + objectNameFor<T>());
    if (T* found = runtime->world.findComponent<T>(); found && !found->gameObject()->pendingDestroy()) {
        slot = found;
        return found;
    }
    T* made = runtime->world.createObject(objectNameFor<T>())->template addComponent<T>();
    // The creation step normally claims the slot; claim it here if it could not.
    if (!slot) slot = made;
    return slot.get();
}

}  // namespace nimb_detail

// One live T that survives scene reloads; a later T removes its own object at
// the end of the frame and the first stays. Derived types that override
// awake() call this one first and go on only if isInstance().
template <class T>
class NIMB_PersistentSingleton : public engine::ComponentOf<T> {
public:
    static T* Instance() { return nimb_detail::findOrCreate<T>(_instance); }

    void awake() override {
        if (!_instance) {
            _instance = self();
            this->world()->dontDestroyOnLoad(this->gameObject());
        } else if (_instance.get() != self()) {
            this->world()->destroy(this->gameObject());
        }
    }

    bool isInstance() const { return _instance.get() == static_cast<const T*>(this); }

protected:
    static inline engine::Ref<T> _instance;

private:
    T* self() { return static_cast<T*>(this); }
};

// The same read, but the newest T always takes over and nothing is kept
// across reloads.
template <class T>
class NIMB_Singleton : public engine::ComponentOf<T> {
public:
    static T* Instance() { return nimb_detail::findOrCreate<T>(_instance); }

    void awake() override { _instance = static_cast<T*>(this); }

    bool isInstance() const { return _instance.get() == static_cast<const T*>(this); }

protected:
    static inline engine::Ref<T> _instance;
};
