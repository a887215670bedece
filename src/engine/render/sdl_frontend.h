#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

class World;

// A real window: SDL events become pointer input, and each frame draws the
// scene fitted into the window (portrait reference area, letterboxed).
class SdlFrontend {
public:
    // A failure with the reason when no window can be opened (no display).
    static Result<std::unique_ptr<SdlFrontend>> open(const std::string& title, const std::string& contentDir);
    ~SdlFrontend();
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // Feeds input to the scene's pointer and camera (its world's services); false once
    // the player closed the window.
    bool pumpEvents(World& scene);
    // Draws what changed since the last frame (all of it after a resize or an exposure);
    // true when a frame went to the screen.
    bool draw(World& scene);
    // Whether presenting a frame waits for the display (vsync); otherwise the caller paces.
    bool pacedByDisplay() const;
    // Frames are drawn off screen first so that the last one can be saved; only when asked,
    // as it costs a copy of the whole frame each time.
    void keepFramesForScreenshots();
    // Saves the last drawn frame as PNG.
    bool saveScreenshot(const std::string& path);
    // Pictures are read again from disk when next drawn (they were changed by hand).
    void reloadPictures();

    struct Impl;

private:
    explicit SdlFrontend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
