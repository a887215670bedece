#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

// A sound file by path, with its length read from the file's header (the
// samples themselves are the output's business).
struct AudioClip {
    std::string path;       // absolute, or relative to the working folder
    std::string name;       // the file name, for logs and tests
    double length = 0;      // seconds; 0 when the header could not be read
    bool streamed = false;  // long enough to be streamed from the file instead of held in memory

    // Null, with one log line naming the file and what was wrong, when the file is not a usable sound.
    static std::shared_ptr<const AudioClip> load(const std::string& path);
};

using ClipRef = std::shared_ptr<const AudioClip>;

// Lengths of WAV (PCM) and Ogg Vorbis files from their headers; a failure naming what
// is wrong when the bytes are not such a file.
Result<double> soundFileLength(const std::string& path);

}  // namespace engine
