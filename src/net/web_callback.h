#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/result.h"

// What a finished request tells its notifications.
struct WebResponse {
    std::string url;
    std::string text;   // the response body; empty after a network failure
    std::string error;  // why it failed; empty when the server answered with a success status
    long status = 0;    // HTTP status; 0 after a network failure
};

// Receives the finished request. A receiver may answer whether it could use the
// answer; a failure, or an error it raises, ends the handling of that answer and
// the transport logs it. Receivers that answer nothing always succeed.
class WebCallback {
public:
    WebCallback() = default;
    WebCallback(std::nullptr_t) {}
    template <class F>
    requires std::invocable<F&, const WebResponse&> &&
        (!std::same_as<std::decay_t<F>, WebCallback>)WebCallback(F receiver) {
        if constexpr (std::is_pointer_v<F>)
            if (!receiver) return;
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const WebResponse&>>) {
            call_ = [receiver = std::move(receiver)](const WebResponse& response) mutable -> engine::Result<void> {
                receiver(response);
                return {};
            };
        } else {
            call_ = std::move(receiver);
        }
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    engine::Result<void> operator()(const WebResponse& response) const { return call_(response); }

private:
    std::function<engine::Result<void>(const WebResponse&)> call_;
};
