#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A call that any number of subscribers receive, in the order they subscribed.
// During a raise, one that leaves is not called after it left, and one that joins is first called by the next raise.
template <class... Args>
class BasicNotification {
public:
    using Id = std::uint64_t;
    using Subscriber = std::function<void(Args...)>;

    Id subscribe(Subscriber subscriber) {
        entries_.push_back({++lastId_, std::make_shared<const Subscriber>(std::move(subscriber))});
        return lastId_;
    }

    void unsubscribe(Id id) {
        for (Entry& e : entries_)
            if (e.id == id) e.call.reset();
        if (raising_ == 0) dropLeavers();
    }

    void raise(const Args&... args) {
        // Entries keep their places until the outermost raise ends, so the walk stays valid
        // whatever the subscribers do.
        struct Depth {
            BasicNotification& n;
            explicit Depth(BasicNotification& owner) : n(owner) { ++n.raising_; }
            ~Depth() {
                if (--n.raising_ == 0) n.dropLeavers();
            }
            Depth(const Depth&) = delete;
            Depth& operator=(const Depth&) = delete;
        } depth(*this);
        const Id newest = lastId_;
        for (std::size_t i = 0; i < entries_.size() && entries_[i].id <= newest; ++i) {
            // Held here: a subscriber that leaves while it runs stays alive to its end.
            const std::shared_ptr<const Subscriber> call = entries_[i].call;
            if (call && *call) (*call)(args...);
        }
    }

    std::size_t size() const {
        std::size_t live = 0;
        for (const Entry& e : entries_)
            if (e.call) ++live;
        return live;
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        Id id;
        std::shared_ptr<const Subscriber> call;  // empty once it left
    };

    void dropLeavers() {
        std::erase_if(entries_, [](const Entry& e) { return !e.call; });
    }

    std::vector<Entry> entries_;
    Id lastId_ = 0;
    int raising_ = 0;
};

using Notification = BasicNotification<>;

}  // namespace engine
