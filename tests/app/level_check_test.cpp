// The designer's check of level files, in process over the shipped levels and as `rubout --check-levels`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/i18n/localization.h"
#include "game/level_catalogue.h"
#include "game/level_check.h"
#include "game/level_components.h"
#include "support/game_fixture.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An opaque square: a picture that loads and has visible pixels, for the parts that must pass the
// check.
const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#3a7"/></svg>)";
// Well-formed SVG that draws nothing, so a fault about it has to come from looking at its pixels
// and not from a failed load.
const char* kNothing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"></svg>)";

// A content folder laid out like data/: levels/, art/ and i18n/.
struct ContentFolder {
    TempDir dir;
    ContentFolder() {
        dir.write("art/square.svg", kSquare);
        dir.write("art/nothing.svg", kNothing);
        dir.write("art/broken.svg", "this is no picture");
        // T_GOOD has a text in both listed languages, while T_HALF lacks the Arabic one. A level
        // therefore gets a translation fault just by its choice of title term.
        dir.write("i18n/terms.json", R"({"languages": ["English", "Arabic"], "terms": {
            "T_GOOD": {"English": "Good", "Arabic": "جيد"},
            "T_HALF": {"English": "Half translated"}}})");
    }
    std::string levels() const { return dir.str() + "/levels"; }
    void level(const std::string& name, const std::string& json) const { dir.write("levels/" + name, json); }
};

// A level that passes the check when its title is T_GOOD. The title is spliced in unescaped, so it
// must be plain text. The design warning test searches this JSON for exact pieces of text, spaces
// included, so a change of layout here has to be made there too.
std::string goodLevel(const std::string& title = "T_GOOD") {
    return R"({"title": ")" + title + R"(", "root": {"name": "Level", "components": [
        {"type": "PrefabLevelControllerType1", "deleteThis": ["Spot"], "winPrefab": "win"}],
        "children": [{"name": "Spot", "sprite": "art/square.svg", "size": [200, 200]}]},
        "templates": {"win": {"name": "Win", "sprite": "art/square.svg", "size": [300, 300]}}})";
}

// Runs the real program on one folder. The single quotes keep a path with spaces as one argument,
// so the path itself must not contain a single quote.
ProcessResult checkLevels(const std::string& dir) {
    return runCommand(std::string(RUBOUT_BINARY) + " --check-levels '" + dir + "'");
}

// Splits at newlines without adding an empty line for a final one: "a\nb\n" gives "a" and "b", and
// "a\n\nb" keeps the empty line in the middle. Empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(LevelCheck, EveryShippedLevelPassesTheCheck) {
    const std::string data = shippedDataDir();
    ComponentRegistry registry;
    registerGameComponents(registry);
    engine::Localization translations;
    ASSERT_TRUE(translations.loadFolder(data + "/i18n"));
    engine::Result<std::vector<std::string>> listed = levelFilesIn(data + "/levels");
    ASSERT_TRUE(listed) << listed.error();
    const std::vector<std::string>& files = listed.value();
    // With no files the loop below would check nothing and still pass.
    ASSERT_FALSE(files.empty());
    // Comparing with an empty list, instead of asking whether the result is empty, makes a failure
    // print the faults themselves.
    for (const std::string& file : files)
        EXPECT_EQ(checkLevelFile(file, data, registry, translations), std::vector<std::string>{}) << file;
}

TEST(LevelCheck, TheCommandPassesTheShippedLevelsWithoutOpeningAWindow) {
    // No display at all: the check must not need one.
    ProcessResult r =
        runCommand("env -u DISPLAY SDL_VIDEODRIVER=none " + std::string(RUBOUT_BINARY) + " --check-levels 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no faults"), std::string::npos) << r.output;
    // The shipped levels have to be free of design warnings as well. The exit status can't show
    // this, since warnings leave it at 0.
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
}

TEST(LevelCheck, DesignWarningsAreOneLineEachAndKeepTheExitStatus) {
    ContentFolder content;
    // The first three levels teach the gesture on a picture with nothing to keep.
    for (const char* tutorial : {"01-a.json", "02-b.json", "03-c.json"}) content.level(tutorial, goodLevel());
    // The same content as the three levels before it, so only its place as the fourth can make it
    // earn warnings.
    content.level("04-rub-all.json", goodLevel());
    std::string kept = goodLevel();
    // Both searches must find their text: on a miss, find gives npos and replace throws
    // std::out_of_range.
    kept.replace(kept.find(R"("deleteThis": ["Spot"])"), std::string(R"("deleteThis": ["Spot"])").size(),
                 R"("deleteThis": ["Spot"], "dontDeleteThis": ["Keep"])");
    // Matches the size of Spot, as the win picture is 300 by 300. The closing brace is part of the
    // match, so Keep lands after Spot in the same children list.
    kept.replace(
        kept.find(R"("size": [200, 200]})"), std::string(R"("size": [200, 200]})").size(),
        R"("size": [200, 200]}, {"name": "Keep", "sprite": "art/square.svg", "size": [100, 100], "position": [300, 0]})");
    content.level("05-kept.json", kept);

    ProcessResult r = checkLevels(content.levels());
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> lines = linesOf(r.output);
    std::vector<std::string> warnings;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(warnings),
                 [](const std::string& l) { return l.rfind("warning: ", 0) == 0; });
    // Compares the whole list, so it also proves the order of the two warnings and that levels 01
    // to 03 and 05 give none.
    EXPECT_EQ(warnings, (std::vector<std::string>{"warning: 04-rub-all.json: solved by rubbing everything",
                                                  "warning: 04-rub-all.json: no part must stay"}))
        << r.output;
    // The summary counts warnings, not levels: both come from 04-rub-all.json.
    EXPECT_NE(r.output.find("2 design warnings"), std::string::npos) << r.output;
}

TEST(LevelCheck, ListsEachFaultByFileAndFieldAndExitsOne) {
    ContentFolder content;
    content.level("01-good.json", goodLevel());
    struct Case {
        const char* file;
        std::string json;
        const char* expected;  // the start of the fault's line
    };
    // Each case is built around one kind of fault. A path with slashes, as in
    // root/Level/Sign.sprite, leads to an object's picture, while
    // root:Level.components[0].deleteThis points at a field of a component. In the last case the
    // template "again" names itself as its next phase, which is the shortest possible loop.
    const Case cases[] = {
        {"02-not-json.json", "{\"title\": ", "02-not-json.json: not well-formed JSON"},
        {"03-missing-picture.json", R"({"title": "T_GOOD", "root": {"name": "Level", "sprite": "art/gone.svg"}})",
         "03-missing-picture.json: root/Level.sprite: picture \"art/gone.svg\" does not exist"},
        {"04-broken-picture.json",
         R"({"title": "T_GOOD", "root": {"name": "Level", "children": [{"name": "Sign", "sprite": "art/broken.svg"}]}})",
         "04-broken-picture.json: root/Level/Sign.sprite: picture \"art/broken.svg\""},
        {"05-invisible-part.json",
         R"({"title": "T_GOOD", "root": {"name": "Level", "components": [
             {"type": "PrefabLevelControllerType1", "deleteThis": ["Ghost"]}],
             "children": [{"name": "Ghost", "sprite": "art/nothing.svg"}]}})",
         "05-invisible-part.json: root:Level.components[0].deleteThis: \"Ghost\" has a picture with no visible pixels"},
        {"06-broken-win.json",
         R"({"title": "T_GOOD", "root": {"name": "Level", "sprite": "art/square.svg"},
             "templates": {"win": {"name": "Win", "children": [{"name": "Flag", "sprite": "art/broken.svg"}]}}})",
         "06-broken-win.json: templates.win/Win/Flag.sprite: picture \"art/broken.svg\""},
        {"07-unknown-term.json", goodLevel("T_NOWHERE"),
         "07-unknown-term.json: title: the term \"T_NOWHERE\" has no translations"},
        {"08-half-translated.json", goodLevel("T_HALF"),
         "08-half-translated.json: title: the term \"T_HALF\" is not translated into Arabic"},
        {"09-unknown-object.json",
         R"({"title": "T_GOOD", "root": {"name": "Level", "components": [
             {"type": "PrefabLevelControllerType1", "deleteThis": ["Lion"]}]}})",
         "09-unknown-object.json: root:Level.components[0].deleteThis: names no object \"Lion\""},
        {"10-phase-loop.json",
         R"({"title": "T_GOOD", "root": {"name": "Level", "sprite": "art/square.svg", "components": [
             {"type": "PrefabLevelControllerType3", "deleteThis": [], "nextPhasePrefab": "again"}]},
             "templates": {"again": {"name": "Again", "components": [
             {"type": "PrefabLevelControllerType3", "deleteThis": [], "nextPhasePrefab": "again"}]}}})",
         "10-phase-loop.json: again: nextPhasePrefab: the phases loop"},
    };
    // All the broken files go into one folder and get a single run, so the test also shows that a
    // fault in one file doesn't stop the check of the next.
    for (const Case& c : cases) content.level(c.file, c.json);

    ProcessResult r = checkLevels(content.levels());
    EXPECT_EQ(r.status, 1) << r.output;
    std::vector<std::string> lines = linesOf(r.output);
    for (const Case& c : cases) {
        // A match at position 0 means the line starts with the expected text. What follows is left
        // open, and so are extra lines and the order of the faults.
        auto found =
            std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(c.expected, 0) == 0; });
        EXPECT_NE(found, lines.end()) << "no line starting with: " << c.expected << "\nin:\n" << r.output;
    }
    // The sound level must not be named on any line, which shows that faults aren't pinned on a
    // neighbouring file.
    for (const std::string& line : lines) EXPECT_EQ(line.find("01-good.json"), std::string::npos) << line;
}

TEST(LevelCheck, ExitsZeroOnSoundLevelsAndTwoOnAFolderThatIsNot) {
    ContentFolder content;
    content.level("01-good.json", goodLevel());
    content.level("02-good.json", goodLevel());
    ProcessResult sound = checkLevels(content.levels());
    EXPECT_EQ(sound.status, 0) << sound.output;
    EXPECT_NE(sound.output.find("no faults"), std::string::npos) << sound.output;
    // No file name at all may appear, so design warnings are ruled out too. Two levels stay within
    // the first three, which may be solved by rubbing everything.
    EXPECT_EQ(sound.output.find(".json"), std::string::npos) << sound.output;

    // A folder that doesn't exist gives status 2, apart from the 1 that means the check ran and
    // found faults. The empty folder below belongs to the second kind.
    ProcessResult missing = checkLevels(content.dir.str() + "/no-such-folder");
    EXPECT_EQ(missing.status, 2) << missing.output;

    // A folder without a level is a catalogue the game could not play.
    fs::create_directories(content.dir.path() / "empty");
    ProcessResult empty = checkLevels(content.dir.str() + "/empty");
    EXPECT_EQ(empty.status, 1) << empty.output;
    EXPECT_NE(empty.output.find("no level files"), std::string::npos) << empty.output;
}

TEST(LevelCheck, DesignerToolsAreOptionsOfTheCommandLine) {
    // Takes the arguments by value, because the program name has to be put in front, where argv[0]
    // is expected.
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "rubout");
        return parseCommandLine(static_cast<int>(args.size()), args.data(), "/shipped/settings.json");
    };
    // The folder may be left out: the option alone still parses and is recorded as given.
    auto shipped = parse({"--check-levels"});
    ASSERT_TRUE(shipped.commandLine) << shipped.error;
    EXPECT_EQ(shipped.commandLine->checkLevels, std::optional<std::string>(""));
    // The option takes just one value, so --log after the folder is read as an option of its own.
    auto folder = parse({"--check-levels", "/tmp/levels", "--log", "/l"});
    ASSERT_TRUE(folder.commandLine) << folder.error;
    EXPECT_EQ(folder.commandLine->checkLevels, std::optional<std::string>("/tmp/levels"));
    auto level = parse({"--level", "data/levels/01-sunny-day.json"});
    ASSERT_TRUE(level.commandLine) << level.error;
    EXPECT_EQ(level.commandLine->levelFile, "data/levels/01-sunny-day.json");
    auto sheet = parse({"--contact-sheet", "sheet.png"});
    ASSERT_TRUE(sheet.commandLine) << sheet.error;
    EXPECT_EQ(sheet.commandLine->contactSheetFile, "sheet.png");
    // The first two lack the value they need, and the third asks for the check and for a single
    // level at once. Each must give no command line.
    for (auto args :
         {std::vector<const char*>{"--level"}, {"--contact-sheet"}, {"--check-levels", "d", "--level", "f.json"}})
        EXPECT_FALSE(parse(args).commandLine) << args.front();
    // An option that parses but is missing from the usage text fails here.
    for (const char* flag : {"--check-levels", "--level", "--contact-sheet"})
        EXPECT_NE(usageText().find(flag), std::string::npos) << flag;
}

}  // namespace
