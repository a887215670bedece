#pragma once

#include <concepts>
#include <memory>
#include <unordered_map>

namespace engine {

// Base of everything a handle can point at. The life token dies with the
// object, so handles read as absent afterwards. A copy is a new object.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) : life_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<char> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// A handle to an object that may be removed: reads as absent once it is. T may also be
// an interface of the object that is no Object itself (for a lower layer that must not
// know the object's class); such a handle is filled from the object's own class.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class Target>
    Ref(Target* target) requires std::convertible_to<Target*, T*> : target_(target) {
        if (target) life_ = target->lifeToken();
    }
    // The object's life token goes along, so U may be an interface as well.
    template <class U>
    Ref(const Ref<U>& other) : target_(static_cast<T*>(other.get())) {
        if (target_) life_ = other.life_;
    }

    T* get() const { return target_ && !life_.expired() ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class>
    friend class Ref;

    T* target_ = nullptr;
    std::weak_ptr<char> life_;
};

// Original-to-copy table of one clone: references into the cloned tree are
// redirected to the copies, references outside it stay as they are.
class CloneMap {
public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }

    template <class T>
    void remap(Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return;
        auto it = map_.find(target);
        if (it != map_.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }

    template <class Container>
    void remapAll(Container& refs) const {
        for (auto& r : refs) remap(r);
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
