#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace engine {

// How much a decoder may spend on one downloaded picture: CPU time of the decoding thread,
// and whether anyone still wants the result. Decoders ask between rows, scans and reads.
class DecodeBudget {
public:
    explicit DecodeBudget(std::chrono::milliseconds cpu, std::shared_ptr<const std::atomic<bool>> abandoned = {});

    // True once the time is spent or the picture is no longer wanted; reason() then says which.
    bool spent() const;
    std::string reason() const;

private:
    std::chrono::nanoseconds cpuUsed() const;

    std::chrono::milliseconds cpu_;
    std::chrono::nanoseconds start_;
    std::shared_ptr<const std::atomic<bool>> abandoned_;
};

}  // namespace engine
