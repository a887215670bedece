#pragma once

#include <memory>

namespace engine {

// A handle to an object through one of its interfaces, for a lower layer that
// must not know the object's class: filled with the object, it reads as absent
// once the object is removed, as Ref does.
template <class Interface>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class Target>
    InterfaceRef(Target* target) : target_(target) {
        if (target) life_ = target->lifeToken();
    }

    Interface* get() const { return target_ && !life_.expired() ? target_ : nullptr; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface* target_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
