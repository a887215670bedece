#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "endpoints.h"
#include "engine/core/result.h"
#include "packed_files.h"

namespace backend {

// The Content-Type a browser needs for a file of this name.
std::string contentTypeFor(const std::filesystem::path& file);

// The browser build's files, served from one folder and never from outside
// it: a path with "..", a hidden name or a symlink leading out is not found.
class WebFiles {
public:
    // A failure with the reason when the folder cannot be served.
    static engine::Result<WebFiles> open(const std::string& folder);

    // The file for a decoded request path, "/" being index.html; 404 when
    // there is none inside the folder. Text goes gzipped to a browser that
    // takes it, packed once per version of the file.
    Answer answer(const std::string& path, bool acceptsGzip) const;

    // The file a request path names, or nothing when it would leave the folder.
    std::optional<std::filesystem::path> resolve(const std::string& path) const;

private:
    explicit WebFiles(std::filesystem::path root) : root_(std::move(root)), packed_(std::make_unique<PackedFiles>()) {}

    std::filesystem::path root_;  // canonical
    std::unique_ptr<PackedFiles> packed_;
};

}  // namespace backend
