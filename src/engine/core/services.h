#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>

namespace engine {

// What the scene's components use from the engine that runs it (pointer, camera,
// store, sound...), found by type. The runtime provides them; a scene built in
// a test holds only what the test gives it, and a service nobody provided reads as null.
class Services {
public:
    template <class T>
    void provide(T& service) {
        getters_[typeid(T)] = [&service]() -> void* { return &service; };
    }
    // For a service made at its first use, or one that may be replaced.
    template <class T>
    void provide(std::function<T&()> getter) {
        getters_[typeid(T)] = [getter = std::move(getter)]() -> void* { return &getter(); };
    }
    template <class T>
    void withdraw() {
        getters_.erase(typeid(T));
    }
    template <class T>
    T* find() const {
        auto found = getters_.find(typeid(T));
        return found == getters_.end() ? nullptr : static_cast<T*>(found->second());
    }

private:
    std::unordered_map<std::type_index, std::function<void*()>> getters_;
};

// Provides a service for its own lifetime, and then again the one it stood in for.
template <class T>
class ServiceInstallation {
public:
    ServiceInstallation(Services& services, T& service) : services_(services), previous_(services.find<T>()) {
        services_.provide(service);
    }
    ~ServiceInstallation() {
        if (previous_) services_.provide(*previous_);
        else services_.template withdraw<T>();
    }
    ServiceInstallation(const ServiceInstallation&) = delete;
    ServiceInstallation& operator=(const ServiceInstallation&) = delete;

private:
    Services& services_;
    T* previous_;
};

}  // namespace engine
