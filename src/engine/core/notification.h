#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A call with no arguments that any number of subscribers receive. Subscribing or
// leaving during a raise takes effect from the next raise.
class Notification {
public:
    using Id = int;

    Id subscribe(std::function<void()> subscriber) {
        subscribers_.push_back({++lastId_, std::move(subscriber)});
        return lastId_;
    }
    void unsubscribe(Id id) {
        std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
    }
    void raise() const {
        const std::vector<Entry> now = subscribers_;
        for (const Entry& e : now)
            if (e.call) e.call();
    }
    size_t size() const { return subscribers_.size(); }

private:
    struct Entry {
        Id id;
        std::function<void()> call;
    };
    std::vector<Entry> subscribers_;
    Id lastId_ = 0;
};

}  // namespace engine
