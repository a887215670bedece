#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/prefs/preference_store.h"
#include "support/game_fixture.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

TEST(ScreenshotOption, NeedsAFileAndAWindow) {
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "rubout");
        return parseCommandLine(static_cast<int>(args.size()), args.data(), "/shipped/settings.json");
    };
    auto ok = parse({"--screenshot", "/tmp/shot.png"});
    ASSERT_TRUE(ok.commandLine) << ok.error;
    EXPECT_EQ(ok.commandLine->screenshotFile, "/tmp/shot.png");
    const std::pair<std::vector<const char*>, const char*> mistakes[] = {
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--screenshot", "--offline"}, "--screenshot needs a file"},
        {{"--headless", "--screenshot", "/tmp/shot.png"}, "cannot go with --headless"},
    };
    for (auto& [args, expected] : mistakes) {
        auto r = parse(args);
        EXPECT_FALSE(r.commandLine) << expected;
        EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
    }
}

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<Uint32> rgb;  // 0xRRGGBB per pixel
};

Picture load(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) p.rgb.push_back(row[x] & 0xFFFFFF);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

int red(Uint32 c) { return static_cast<int>(c >> 16 & 0xFF); }
int green(Uint32 c) { return static_cast<int>(c >> 8 & 0xFF); }
int blue(Uint32 c) { return static_cast<int>(c & 0xFF); }
// The light grey-white of labels and panels, and the dark ink of texts and outlines.
bool light(Uint32 c) {
    int lo = std::min({red(c), green(c), blue(c)}), hi = std::max({red(c), green(c), blue(c)});
    return lo > 220 && hi - lo < 16;
}
bool ink(Uint32 c) { return std::max({red(c), green(c), blue(c)}) < 100; }

// The real binary in a real window on a virtual X display: the bot plays two
// levels with visible strokes, and the last frame is saved.
TEST(Window, AGameInARealWindowDrawsTheGameScreen) {
    ASSERT_EQ(runCommand("command -v xvfb-run").status, 0) << "xvfb-run is missing: run scripts/install-deps";
    TempDir dir;
    std::string shot = (dir.path() / "shot.png").string();
    // The tests run with the dummy video driver; this run needs X.
    std::string command = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                          shellQuoted(RUBOUT_BINARY) + " --data-dir " + shellQuoted(dir.str() + "/data") +
                          " --autoplay 2 --screenshot " + shellQuoted(shot);
    ProcessResult r = runCommand(command);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: 2 levels solved"), std::string::npos) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << r.output;

    Picture p = load(shot);
    ASSERT_GT(p.width, 100);
    ASSERT_GT(p.height, 100);
    EXPECT_GT(p.height, p.width) << "the portrait play area fills the window";

    // A drawn screen, not a blank one: many colours, none covering nearly everything.
    std::map<Uint32, int> counts;
    for (Uint32 c : p.rgb) ++counts[c];
    EXPECT_GT(counts.size(), 500u);
    int most = 0;
    for (auto& [c, n] : counts) most = std::max(most, n);
    EXPECT_LT(most, static_cast<int>(p.rgb.size() * 0.6));

    // The header: the level label's white pill and dark text in the top eighth,
    // the level's picture with its dark outline in the middle.
    int whiteTop = 0, inkTop = 0, inkMiddle = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Uint32 c = p.rgb[static_cast<size_t>(y) * p.width + x];
            if (y < p.height / 8) {
                whiteTop += light(c);
                inkTop += ink(c);
            } else if (y > p.height / 4 && y < p.height * 3 / 4) {
                inkMiddle += ink(c);
            }
        }
    EXPECT_GT(whiteTop, 500) << "no level label at the top";
    EXPECT_GT(inkTop, 100) << "no text at the top";
    EXPECT_GT(inkMiddle, 500) << "no level picture in the middle";
}

// The reward loop in a real window: from the tenth level, whose hint plays a
// video and whose win offers the second gift; the bot claims it through a
// video and opens the gallery. The frames of the video and of the gallery
// with both gifts collected differ from the level screen and from each other.
TEST(Window, AVideoAndTheGalleryWithCollectedGiftsAreDrawn) {
    ASSERT_EQ(runCommand("command -v xvfb-run").status, 0) << "xvfb-run is missing: run scripts/install-deps";
    TempDir dir;
    const std::string data = dir.str() + "/data";
    {
        HeadlessGame seed(1.0 / 60, data);
        seed.rt->prefs().setInt("CurrentLevel", 10);
        seed.rt->prefs().setInt("CurrentLevelPlayed", 9);
        seed.rt->prefs().setString("dataGiftInfo", "2 ");
    }
    // A folder for the frames that is not there yet is made by the game.
    const std::string shots = dir.str() + "/shots/run-1";
    const std::string last = dir.str() + "/level.png";
    std::string command = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                          shellQuoted(RUBOUT_BINARY) + " --data-dir " + shellQuoted(data) + " --autoplay 1 --shots " +
                          shellQuoted(shots) + " --screenshot " + shellQuoted(last);
    ProcessResult r = runCommand(command);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: gift offer: claim"), std::string::npos) << r.output;

    Picture level = load(last), video = load(shots + "/video.png"), gallery = load(shots + "/gallery.png");
    ASSERT_GT(level.width, 100) << r.output;
    ASSERT_EQ(video.width, level.width) << "no frame of the video";
    ASSERT_EQ(gallery.width, level.width) << "no frame of the gallery";
    ASSERT_EQ(video.rgb.size(), level.rgb.size());
    ASSERT_EQ(gallery.rgb.size(), level.rgb.size());
    auto differing = [](const Picture& a, const Picture& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
        return static_cast<double>(n) / static_cast<double>(a.rgb.size());
    };
    EXPECT_GT(differing(video, level), 0.5) << "the video does not cover the level screen";
    EXPECT_GT(differing(gallery, level), 0.5) << "the gallery does not cover the level screen";
    EXPECT_GT(differing(gallery, video), 0.5);

    // The video: a dark screen around its picture. The gallery: its purple ground,
    // and the two collected gifts in colour in the top rows.
    auto dark = [](Uint32 c) { return std::max({red(c), green(c), blue(c)}) < 40; };
    auto purple = [](Uint32 c) { return blue(c) > 150 && red(c) > 60 && red(c) < 150 && green(c) < 110; };
    int darkVideo = 0, purpleGallery = 0;
    for (Uint32 c : video.rgb) darkVideo += dark(c);
    for (Uint32 c : gallery.rgb) purpleGallery += purple(c);
    EXPECT_GT(darkVideo, static_cast<int>(video.rgb.size() / 5));
    EXPECT_GT(purpleGallery, static_cast<int>(gallery.rgb.size() / 5));
    std::map<Uint32, int> topColours;
    for (int y = gallery.height / 7; y < gallery.height / 3; ++y)
        for (int x = 0; x < gallery.width; ++x) ++topColours[gallery.rgb[static_cast<size_t>(y) * gallery.width + x]];
    EXPECT_GT(topColours.size(), 300u) << "the top row holds no collected pictures";
}

// The window is resized once the level is up, with nothing else moving; the saved frame
// must be of the new size, the portrait play area scaled whole into it, the backdrop in the bars.
TEST(Window, AResizedWindowShowsTheWholePlayAreaLetterboxed) {
    ASSERT_EQ(runCommand("command -v xvfb-run && command -v xdotool").status, 0)
        << "xvfb-run or xdotool is missing: run scripts/install-deps";
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& shape : {Shape{"landscape", 960, 540}, Shape{"tall and narrow", 400, 1000}}) {
        SCOPED_TRACE(shape.name);
        TempDir dir;
        const std::string shot = (dir.path() / "shot.png").string();
        const std::string size = std::to_string(shape.width) + " " + std::to_string(shape.height);
        const std::string game = shellQuoted(RUBOUT_BINARY) + " --data-dir " + shellQuoted(dir.str() + "/data") +
                                 " --run-seconds 12 --screenshot " + shellQuoted(shot);
        const std::string script =
            game + " & sleep 10; xdotool search --sync --name '^Rubout$' windowsize " + size + "; wait $!";
        ProcessResult r =
            runCommand("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1280x24' sh -c " +
                       shellQuoted(script));
        ASSERT_EQ(r.status, 0) << r.output;
        Picture p = load(shot);
        ASSERT_EQ(p.width, shape.width) << "the frame after the resize";
        ASSERT_EQ(p.height, shape.height);

        // The play area, scaled whole and centred: the restart button at its top left corner and
        // the hint button near its bottom right one are where the whole area puts them.
        const double scale = std::min(shape.width / 1080.0, shape.height / 1920.0);
        auto at = [&](double worldX, double worldY) {
            const int x = static_cast<int>(shape.width / 2.0 + worldX * scale);
            const int y = static_cast<int>(shape.height / 2.0 - worldY * scale);
            return p.rgb[static_cast<size_t>(std::clamp(y, 0, p.height - 1)) * p.width + std::clamp(x, 0, p.width - 1)];
        };
        auto orange = [](Uint32 c) { return red(c) > 200 && green(c) > 100 && green(c) < 190 && blue(c) < 110; };
        auto sun = [](Uint32 c) { return red(c) > 220 && green(c) > 170 && blue(c) < 130; };
        EXPECT_TRUE(orange(at(-430 - 44, 850))) << "restart button: " << std::hex << at(-430 - 44, 850);
        EXPECT_TRUE(sun(at(380 + 70, -810))) << "hint button: " << std::hex << at(380 + 70, -810);
        // The bars show the backdrop, not a flat colour.
        const bool wide = shape.width > shape.height;
        const int barW = wide ? static_cast<int>((shape.width - 1080 * scale) / 2) : shape.width;
        const int barH = wide ? shape.height : static_cast<int>((shape.height - 1920 * scale) / 2);
        ASSERT_GT(std::min(barW, barH), 10) << "bars " << (wide ? "at the sides" : "above and below");
        const Uint32 flat = 28u << 16 | 24u << 8 | 44u;
        std::map<Uint32, int> barColours;
        int flatPixels = 0;
        for (int y = 0; y < barH; ++y)
            for (int x = 0; x < barW; ++x) {
                const Uint32 c = p.rgb[static_cast<size_t>(y) * p.width + x];
                ++barColours[c];
                flatPixels += c == flat;
            }
        EXPECT_GT(barColours.size(), 20u) << "the bar is one flat colour";
        EXPECT_EQ(flatPixels, 0);
        std::map<Uint32, int> colours;
        for (Uint32 c : p.rgb) ++colours[c];
        EXPECT_GT(colours.size(), 300u) << "the level is drawn in the play area";
    }
}

}  // namespace
