#pragma once

#include <atomic>
#include <memory>

#include "engine/core/single_instance.h"

// Brings the analytics library up once per run and records whether it is usable.
class Firebase_Analytics : public engine::SingleInstance<Firebase_Analytics, engine::Newcomer::removesItsObjectAtOnce> {
public:
    static constexpr engine::InstanceSlot<Firebase_Analytics>& current = slot;

    Firebase_Analytics() = default;
    // A copy checks afresh.
    Firebase_Analytics(const Firebase_Analytics& other) : SingleInstance(other) {}

    // True once the library reported itself available and collection was switched on.
    bool isInit_firebase() const { return isInit_firebase_->load(); }

    void start() override;

private:
    // Shared with the library's completion, which may outlive this component.
    std::shared_ptr<std::atomic<bool>> isInit_firebase_ = std::make_shared<std::atomic<bool>>(false);
};
