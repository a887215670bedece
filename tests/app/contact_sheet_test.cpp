// rubout --contact-sheet: every level's start and win picture on one image.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/contact_sheet.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

// SDL allocates its surfaces itself, so unique_ptr has to give them back through SDL_FreeSurface
// instead of delete.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Returns null when the file cannot be loaded or converted. The conversion gives four bytes per
// pixel in the order red, green, blue, alpha, whatever the file's format, and pixelAt relies on
// that layout.
Picture loadRgba(const std::string& path) {
    Picture loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which may be more than four times the width because of padding.
    // The coordinates are not checked, so they must lie inside the surface.
    auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// One plain colour filling the whole picture, so a sample taken anywhere inside the drawn sprite
// gives the same answer and scaling does no harm.
std::string square(const char* fill) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill=")") +
           fill + R"("/></svg>)";
}

TEST(ContactSheet, DrawsEachLevelAndItsWinPictureSideBySide) {
    TempDir content;
    content.write("art/green.svg", square("#00ff00"));
    content.write("art/red.svg", square("#ff0000"));
    // The start sprite is green and the win template's sprite red, at the same size, so colour
    // alone tells which picture a cell holds.
    content.write("levels/01-colours.json", R"({"title": "T", "root": {"name": "Level", "components": [
        {"type": "PrefabLevelControllerType1", "deleteThis": ["Green"], "winPrefab": "win"}],
        "children": [{"name": "Green", "sprite": "art/green.svg", "size": [600, 600]}]},
        "templates": {"win": {"name": "Win", "sprite": "art/red.svg", "size": [600, 600]}}})");
    // An unfinished object makes this level faulty. The command must still return 0, count it in
    // its message and keep a place for it on the sheet.
    content.write("levels/02-broken.json", "{");
    const std::string out = content.str() + "/sheet.png";
    std::ostringstream err;
    ASSERT_EQ(runContactSheet(out, content.str(), err), 0) << err.str();
    EXPECT_NE(err.str().find("1 faulty"), std::string::npos) << err.str();

    Picture sheet = loadRgba(out);
    ASSERT_TRUE(sheet) << IMG_GetError();
    ASSERT_GT(sheet->w, sheet->h);
    // Two levels in one row: the first pair's two cells hold the green start and the red win picture.
    const int pairWidth = (sheet->w - 3 * 24) / 2;
    // The row is three margins of 24 around two pairs, and a pair is two cells with a gap of 10. A
    // sheet 1000 wide would give pairs of (1000 - 72) / 2 = 464 and cells of (464 - 10) / 2 = 227.
    const int cellWidth = (pairWidth - 10) / 2;
    const int middle = sheet->h / 2 + 30;
    SDL_Color start = pixelAt(sheet.get(), 24 + cellWidth / 2, middle);
    SDL_Color win = pixelAt(sheet.get(), 24 + cellWidth + 10 + cellWidth / 2, middle);
    // Wide thresholds instead of exact values leave room for small colour shifts in drawing and
    // encoding.
    EXPECT_GT(start.g, 200);
    EXPECT_LT(start.r, 60);
    EXPECT_GT(win.r, 200);
    EXPECT_LT(win.g, 60);
    // The broken level's cell names its fault on a dark red ground, not a picture.
    SDL_Color fault = pixelAt(sheet.get(), 24 + pairWidth + 24 + 6, middle);
    EXPECT_GT(fault.r, 100);
    EXPECT_LT(fault.g, 60);
}

// A pick-one level without a win template finishes in place: the first candidate gone, the others
// replaced by the rule's stand-in, as the game leaves it.
TEST(ContactSheet, APickOneLevelWithoutAWinTemplateIsDrawnAsItsRuleLeavesIt) {
    TempDir content;
    content.write("art/green.svg", square("#00ff00"));
    content.write("art/red.svg", square("#ff0000"));
    // At 300 wide and centred on -250 and 250, the candidates cover -400 to -100 and 100 to 400,
    // so they never overlap and each can be sampled by itself.
    content.write("levels/01-pick.json", R"({"title": "T", "root": {"name": "Level", "components": [
        {"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["Left", "Right"], "go": "stone"}],
        "children": [{"name": "Left", "sprite": "art/green.svg", "size": [300, 300], "position": [-250, 0]},
                     {"name": "Right", "sprite": "art/green.svg", "size": [300, 300], "position": [250, 0]}]},
        "templates": {"stone": {"name": "Stone", "sprite": "art/red.svg", "size": [300, 300]}}})");
    const std::string out = content.str() + "/sheet.png";
    std::ostringstream err;
    ASSERT_EQ(runContactSheet(out, content.str(), err), 0) << err.str();
    Picture sheet = loadRgba(out);
    ASSERT_TRUE(sheet) << IMG_GetError();
    // With a single level there is one pair between two margins, hence two times 24 here.
    const int cellWidth = (sheet->w - 2 * 24 - 10) / 2;
    // A cell shows 1080 world units across, with world x 0 at 540. For a cell 270 wide the scale
    // is 0.25, and x -250 lands at (540 - 250) * 0.25 = 72.5, cut to 72 pixels from the cell's
    // left edge.
    const float scale = cellWidth / 1080.0f;
    const int middle = sheet->h - 24 - static_cast<int>(700 * scale);  // world y 0 in the cell row
    auto at = [&](int cell, float worldX) {
        return pixelAt(sheet.get(), 24 + cell * (cellWidth + 10) + static_cast<int>((540 + worldX) * scale), middle);
    };
    EXPECT_GT(at(0, -250).g, 200);
    EXPECT_GT(at(0, 250).g, 200);
    SDL_Color erased = at(1, -250), stone = at(1, 250);
    // This asks only that the green is gone; what shows through in its place is left open.
    EXPECT_FALSE(erased.g > 200 && erased.r < 60) << "the chosen candidate is gone";
    EXPECT_GT(stone.r, 200);
    EXPECT_LT(stone.g, 60);
}

// Titles then show their terms; the sheet is drawn all the same and says why once per fault.
TEST(ContactSheet, TranslationsThatCannotBeReadAreNamedAndTheSheetIsStillDrawn) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<const char*> named;
    };
    // The first case writes no file, so the folder itself is missing. The third has two faults of
    // different kinds, and its messages are expected in the order of the file names.
    const Case cases[] = {
        {"no translations folder", {}, {"cannot list the translations folder"}},
        {"one broken file", {{"i18n/terms.json", "{"}}, {"terms.json: not a JSON object"}},
        {"two broken files",
         {{"i18n/a.json", R"({"languages": 3, "terms": {}})"}, {"i18n/b.json", "[]"}},
         {"a.json: \"languages\" must be", "b.json: not a JSON object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir content;
        content.write("art/green.svg", square("#00ff00"));
        content.write("levels/01-green.json", R"({"title": "T", "root": {"name": "Level", "components": [
            {"type": "PrefabLevelControllerType1", "deleteThis": ["Green"]}],
            "children": [{"name": "Green", "sprite": "art/green.svg", "size": [600, 600]}]}})");
        for (const auto& [path, text] : c.files) content.write(path, text);
        const std::string out = content.str() + "/sheet.png";
        std::ostringstream err;
        ASSERT_EQ(runContactSheet(out, content.str(), err), 0) << err.str();
        std::vector<std::string> lines;
        std::istringstream read(err.str());
        // The error stream also carries the closing summary, so only lines with this prefix are
        // counted as faults.
        for (std::string line; std::getline(read, line);)
            if (line.starts_with("rubout: --contact-sheet: titles left untranslated: ")) lines.push_back(line);
        // The loop below indexes the expected texts by line number, so unequal counts must stop
        // the test first.
        ASSERT_EQ(lines.size(), c.named.size()) << err.str();
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.named[i]), std::string::npos) << lines[i];
        EXPECT_NE(err.str().find("contact sheet of 1 levels written"), std::string::npos) << err.str();
        EXPECT_TRUE(loadRgba(out)) << IMG_GetError();
    }
}

TEST(ContactSheet, TheCommandWritesTheShippedLevelsSheetAndRefusesAnUnwritablePath) {
    TempDir dir;
    const std::string out = dir.str() + "/levels.png";
    // Taking DISPLAY out of the environment shows that the sheet can be drawn without an X
    // display.
    ProcessResult r = runCommand("env -u DISPLAY " + std::string(RUBOUT_BINARY) + " --contact-sheet '" + out + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    Picture sheet = loadRgba(out);
    ASSERT_TRUE(sheet) << IMG_GetError();
    // A loose lower bound, so that adding levels does not break the test.
    EXPECT_GT(sheet->w, 1000);

    ProcessResult bad =
        runCommand(std::string(RUBOUT_BINARY) + " --contact-sheet '" + dir.str() + "/no/such/dir/x.png'");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("cannot write"), std::string::npos) << bad.output;
}

}  // namespace
