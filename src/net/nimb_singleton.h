#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"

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
T* findOrCreate(engine::InstanceSlot<T>& slot) {
    if (T* live = slot.get()) return live;
    engine::Runtime* runtime = engine::StaticEntrySeam::runtime();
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
// the end of the frame and the first stays. Derived types whose awake() must
// do nothing for such a later T go on only if isInstance().
template <class T>
class NIMB_PersistentSingleton
    : public engine::SingleInstance<T, engine::Newcomer::removesItsObject, engine::AcrossReloads::kept> {
    using Base = engine::SingleInstance<T, engine::Newcomer::removesItsObject, engine::AcrossReloads::kept>;

public:
    static T* Instance() { return nimb_detail::findOrCreate<T>(_instance); }

    bool isInstance() const { return this->holdsInstance(); }

protected:
    static constexpr engine::InstanceSlot<T>& _instance = Base::slot;
};

// The same read, but the newest T always takes over and nothing is kept
// across reloads.
template <class T>
class NIMB_Singleton : public engine::SingleInstance<T, engine::Newcomer::replaces> {
    using Base = engine::SingleInstance<T, engine::Newcomer::replaces>;

public:
    static T* Instance() { return nimb_detail::findOrCreate<T>(_instance); }

    bool isInstance() const { return this->holdsInstance(); }

protected:
    static constexpr engine::InstanceSlot<T>& _instance = Base::slot;
};
