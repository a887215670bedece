/*
 * Runs a small runtime of its own, with one line of text on a plain canvas, until the time is up
 * or the window is closed. Its store and log go to a temporary folder that is removed afterwards.
 * If that folder or the window cannot be had, it returns false before a runtime exists.
 */
#include "screens/busy_folder_notice.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/render/sdl_frontend.h"
#include "engine/runtime/runtime.h"
#include "screens/scene_widgets.h"

namespace fs = std::filesystem;

namespace {

// The notice's runtime keeps its store here, away from the folder it is about.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string templ = (fs::temp_directory_path(ec) / "rubout-notice-XXXXXX").string();
        // mkdtemp writes the final name over the X's in templ. On failure path_ stays empty, which
        // the caller checks.
        if (mkdtemp(templ.data())) path_ = templ;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

bool showBusyFolderNotice(const std::string& line, const std::string& contentDir, double seconds,
                          const std::string& screenshotFile) {
    // Declared before the runtime, so it is destroyed after it and the folder outlasts the store
    // and log.
    ScratchFolder scratch;
    if (scratch.path().empty()) return false;
    engine::Result<std::unique_ptr<engine::SdlFrontend>> opened = engine::SdlFrontend::open("Rubout", contentDir);
    if (!opened) return false;
    const std::unique_ptr<engine::SdlFrontend> window = std::move(opened).value();
    if (!screenshotFile.empty()) window->keepFramesForScreenshots();
    engine::Runtime::Options options;
    options.dataDir = scratch.path();
    options.logFile = scratch.path() + "/log";
    options.headless = false;
    engine::Runtime rt(std::move(options));
    rt.log.setEchoToStderr(false);

    engine::GameObject* canvas = scene::uiObject(rt.world, nullptr, "Canvas", {0, 0, 0});
    scene::addImage(canvas, "", {1080, 1920}, scene::palette::ink, 0);
    engine::ui::Text* text = scene::addText(scene::uiObject(rt.world, canvas, "Notice", {0, 0, 0}), line, 48,
                                            {940, 700}, scene::palette::white, 1);
    text->wrap = true;

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto last = Clock::now();
    while (Clock::now() < end && window->pumpEvents(rt.world)) {
        const auto now = Clock::now();
        rt.frame(std::chrono::duration<double>(now - last).count());
        last = now;
        // Without a drawn frame paced by the display, the loop would spin; 16 ms holds it to about
        // 60 rounds a second.
        if (!(window->draw(rt.world) && window->pacedByDisplay()))
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (!screenshotFile.empty()) window->saveScreenshot(screenshotFile);
    return true;
}
