#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

// Whether an Accept-Encoding header lets the answer go gzipped.
bool acceptsGzip(std::string_view acceptEncoding);

// Text-like files shrink well; pictures, sounds and wasm are sent as they are.
bool isWorthPacking(std::string_view contentType);

// Gzipped copies of served files, made once per version of a file: packing
// the browser build's script on every request cost a quarter of a second.
class PackedFiles {
public:
    // The gzipped content of a file whose bytes are given, reused while its
    // modification time and size stay the same; nothing when packing fails.
    std::shared_ptr<const std::string> packed(const std::filesystem::path& file,
                                              std::filesystem::file_time_type changed, const std::string& content);

    // The copy kept for this version of the file, if any.
    std::shared_ptr<const std::string> kept(const std::filesystem::path& file, std::filesystem::file_time_type changed,
                                            std::uintmax_t size) const;

private:
    struct Entry {
        std::filesystem::file_time_type changed;
        std::uintmax_t size = 0;
        std::shared_ptr<const std::string> packed;
    };

    mutable std::mutex mutex_;  // requests come on several workers
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace backend
