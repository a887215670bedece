// Hostile level files: each fault is refused when the file is read, with one message
// naming the file and the field, and the catalogue skips the level with one log line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/erase/picture_check.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_limits.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kVisible =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='red'/></svg>";

// Builds just the start of a PNG, with no pixel data, so a picture of 20000x20000 can be declared
// in a few dozen bytes. The size check has to work from this header alone.
std::string pngDeclaring(unsigned width, unsigned height) {
    // The explicit length of 16 is needed because the literal holds NUL bytes, at which a plain C
    // string would end.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // PNG stores its sizes with the high byte first: 20000 is 0x4E20 and is written as 00 00 4E
    // 20.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    // Lengths are given here too, to keep the NUL bytes. The last four zeros fill the place of the
    // chunk's checksum.
    return png + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

struct LevelLimitsTest : ::testing::Test {
    TempDir data;
    // Stands for the world beyond the data folder; the links made in SetUp point into it.
    TempDir outside;
    ComponentRegistry registry;
    void SetUp() override {
        data.write("art/ok.svg", kVisible);
        data.write("art/clear.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' "
                   "fill='red' fill-opacity='0'/></svg>");
        data.write("art/nothing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
        data.write("art/broken.png", "not a picture at all");
        data.write("art/huge.png", pngDeclaring(20000, 20000));
        // The loop ends at the first size above kMaxSvgBytes, so the file is over the limit even
        // before its closing tag is added.
        std::string big = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
        while (big.size() <= engine::kMaxSvgBytes) big += "<rect width='10' height='10' fill='red'/>";
        data.write("art/big.svg", big + "</svg>");
        std::string busy = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
        // The <= writes one group more than the limit, 4001 for a limit of 4000, so the outcome
        // does not depend on whether the svg and rect elements are counted.
        for (int i = 0; i <= engine::kMaxSvgElements; ++i) busy += "<g/>";
        data.write("art/busy.svg", busy + "<rect width='10' height='10'/></svg>");
        const std::string secret = outside.write("secret.svg", kVisible);
        // The link's own path lies inside the data folder and holds no "..", so only resolving it
        // shows that it leads out. The art folder must already exist, because creating a link does
        // not create its parent folder.
        std::filesystem::create_symlink(secret, data.path() / "art" / "link.svg");
        // The same escape through a folder: art/away/secret.svg looks like an ordinary path, but
        // one of its middle parts is the link.
        std::filesystem::create_directory_symlink(outside.path(), data.path() / "art" / "away");
        registerGameComponents(registry);
    }
    LevelReadResult read(const std::string& text) {
        return readLevelText(text, "09-hostile.json", data.str(), registry);
    }
};

// A level whose root holds one node with the given fields; the rule makes it erasable.
std::string withPart(const std::string& fields) {
    // The fields are pasted in unchanged after the name, so the argument must be one or more
    // complete fields joined by commas, with no comma at the end. Since deleteThis names P, its
    // picture and size must also pass the checks for erasable parts.
    return R"({"title": "T", "root": {"name": "R", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["P"]}],
        "children": [{"name": "P", )" +
           fields + "}]}}";
}

// Wraps a leaf in the given number of nodes, so nested(2) is n0 > n1 > leaf, three nodes deep. A
// wrapper adds an object and a list to the JSON, which therefore nests 2 * depth + 2 levels: 66
// for nested(32), below the JSON limit of 128, so the node limit answers first. nested(9000)
// reaches 18002 levels and is stopped by the JSON limit instead.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
        close += "]}";
    }
    return R"({"title": "T", "root": )" + open + R"({"name": "leaf"})" + close + "}";
}

TEST_F(LevelLimitsTest, HostileFieldsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Valid on its own, so a row that appends a field to it fails because of that field.
    const std::string sprite = R"("sprite": "art/ok.svg", "size": [100, 100])";
    const Case cases[] = {
        // Nesting.
        {nested(level_limits::kMaxNodeDepth), "children: objects nest deeper than 32 levels"},
        {R"({"title": "T", "comment": )" + std::string(200, '[') + std::string(200, ']') +
             R"(, "root": {"name": "R"}})",
         "09-hostile.json: lists and objects nest deeper than 128 levels"},
        {nested(9000), "09-hostile.json: lists and objects nest deeper than 128 levels"},
        // Numbers out of range or beyond a float.
        {withPart(sprite + R"(, "order": 1e300)"), "root/R/P.order: must be a whole number from -10000 to 10000"},
        {withPart(sprite + R"(, "order": 2.5)"), "root/R/P.order: must be a whole number"},
        {withPart(sprite + R"(, "order": -2147483649)"), "root/R/P.order: must be a whole number"},
        {withPart(sprite + R"(, "layer": 40)"), "root/R/P.layer: must be a whole number from 0 to 31"},
        {withPart(sprite + R"(, "position": [1e300, 0])"), "root/R/P.position: must hold numbers from -20000 to 20000"},
        {withPart(sprite + R"(, "position": [0, 1e39])"), "root/R/P.position: must hold numbers"},
        {withPart(sprite + R"(, "color": [1, 2, 1])"), "root/R/P.color: must hold numbers from 0 to 1"},
        {withPart(R"("sprite": "art/ok.svg", "size": [1e30, 100])"), "root/R/P.size: must hold numbers from 0 to 8192"},
        {withPart(R"("sprite": "art/ok.svg", "size": [-5, 100])"), "root/R/P.size: must hold numbers from 0 to 8192"},
        // Scales and rotations.
        {withPart(sprite + R"(, "scale": [0, 1])"), "root/R/P.scale: each factor must be from 0.01 to 100"},
        {withPart(sprite + R"(, "scale": [1, 1, 0])"), "root/R/P.scale: each factor"},
        {withPart(sprite + R"(, "scale": [1e6, 1])"), "root/R/P.scale: must hold numbers from -100 to 100"},
        {withPart(sprite + R"(, "rotation": [1e9])"), "root/R/P.rotation: must hold numbers from -360 to 360"},
        {withPart(sprite + R"(, "rotation": [0, 720, 0])"), "root/R/P.rotation: must hold numbers from -360 to 360"},
        // Erasable pictures that show nothing.
        {withPart(R"("sprite": "art/clear.svg", "size": [100, 100])"),
         "root:R.components[0].deleteThis: \"P\" has a picture with no visible pixels"},
        {withPart(R"("sprite": "art/nothing.svg", "size": [100, 100])"), "deleteThis: \"P\" has a picture"},
        {withPart(R"("sprite": "art/ok.svg", "size": [0, 100])"), "deleteThis: \"P\" has an unusable size"},
        // Pictures refused by their header, before any decoding.
        {withPart(R"("sprite": "art/broken.png", "size": [100, 100])"),
         "root/R/P.sprite: picture \"art/broken.png\": not a readable picture"},
        {withPart(R"("sprite": "art/huge.png", "size": [100, 100])"),
         "declares 20000x20000 pixels, more than the limit"},
        {withPart(R"("sprite": "art/big.svg", "size": [100, 100])"), "bytes, more than the limit of 262144"},
        {withPart(R"("sprite": "art/busy.svg", "size": [100, 100])"), "elements, more than the limit of 4000"},
        // Paths that leave the data folder or hide a NUL byte.
        {withPart(R"("sprite": "art/link.svg", "size": [100, 100])"),
         "root/R/P.sprite: picture \"art/link.svg\" leads outside the data folder"},
        {withPart(R"("sprite": "art/away/secret.svg", "size": [100, 100])"), "leads outside the data folder"},
        {withPart(R"("sprite": "art/ok.svg\u0000.png", "size": [100, 100])"),
         "root/R/P.sprite: picture path holds a NUL byte"},
        {withPart(R"("sprite": "/etc/passwd.svg", "size": [100, 100])"), "must be a path inside the data folder"},
        {withPart(R"("sprite": "", "size": [100, 100])"), "must be a path inside the data folder"},
        // Component numbers too.
        {R"({"title": "T", "root": {"name": "R", "components": [{"type": "Text", "text": "x", "size": [1e39, 5]}]}})",
         "root:R.components[0].size: must hold numbers"},
        {R"({"title": "T", "root": {"name": "R", "components": [{"type": "Text", "text": "x", "fontSize": 1e300}]}})",
         "fontSize: must be between 0 and 512"},
    };
    for (const Case& c : cases) {
        auto r = read(c.text);
        // Cut to 200 characters because the nested(9000) text is hundreds of thousands of
        // characters long.
        EXPECT_FALSE(r) << c.text.substr(0, 200);
        // rfind with position 0 tests for a prefix: the file name must open the message, not
        // merely occur in it.
        EXPECT_EQ(r.error().rfind("09-hostile.json: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << "got: " << r.error();
        // The catalogue puts this message into its log line, so a line break would split one fault
        // over two lines.
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << r.error();
    }
}

TEST_F(LevelLimitsTest, FieldsWithinTheBoundsAreKept) {
    // These values sit mostly on the edges of their ranges, so a bound that became exclusive would
    // fail here. The scale factor -1 is accepted although the message speaks of 0.01 to 100, so
    // that limit applies to the factor without its sign.
    auto r = read(withPart(R"("sprite": "art/ok.svg", "size": [100, 100], "order": -10000, "layer": 31,
        "scale": [-1, 0.01, 100], "rotation": [-360], "position": [-20000, 20000], "color": [0, 0.5, 1])"));
    ASSERT_TRUE(r) << r.error();
    // 31 wrappers and the leaf make 32 nodes, the deepest tree allowed; one wrapper more is the
    // first row of the table above.
    r = read(nested(level_limits::kMaxNodeDepth - 1));
    EXPECT_TRUE(r) << r.error();
    // A link that stays inside the folder is fine.
    std::filesystem::create_symlink(data.path() / "art" / "ok.svg", data.path() / "art" / "same.svg");
    r = read(withPart(R"("sprite": "art/same.svg", "size": [100, 100])"));
    EXPECT_TRUE(r) << r.error();
}

TEST_F(LevelLimitsTest, TheCatalogueSkipsAHostileFileWithOneLineAndKeepsTheRest) {
    HeadlessGame game;  // for the log
    data.write("levels/01-good.json", R"({"title": "A", "root": {"name": "A"}})");
    data.write("levels/02-deep.json", nested(9000));
    // One byte over the limit and made of blanks, so it is not valid JSON either. The message
    // expected below is about size, which shows that the size is checked before the text is
    // parsed.
    data.write("levels/03-big.json", std::string(level_limits::kMaxFileBytes + 1, ' '));
    auto levels = loadLevelCatalogue(data.str() + "/levels", data.str(), registry);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].file, "01-good.json");
    int skipped = 0;
    // The comparison adds 0 or 1, so this counts the skip lines. A total of two means that neither
    // faulty file is reported twice.
    for (const auto& line : game.logLines()) skipped += line.find("level file skipped: ") != std::string::npos;
    EXPECT_EQ(skipped, 2);
    EXPECT_TRUE(game.logContains("level file skipped: 02-deep.json: lists and objects nest deeper than 128 levels"));
    EXPECT_TRUE(game.logContains("level file skipped: 03-big.json: the file is larger than 1048576 bytes"));
}

// No shipped level may ever be skipped: a skip renumbers every level after it.
TEST(ShippedLevelFiles, EveryFileIsReadWithoutAFault) {
    HeadlessGame game;
    ComponentRegistry registry;
    registerGameComponents(registry);
    // Counted so that a folder without level files fails the test instead of passing with nothing
    // checked.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shippedDataDir() + "/levels")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Reads the file directly instead of through the catalogue, so a failure prints the fault
        // of that very file.
        LevelReadResult r = readLevelFile(entry.path().string(), shippedDataDir(), registry);
        EXPECT_TRUE(r) << r.error();
    }
    EXPECT_GT(files, 0);
}

}  // namespace

// A template whose rule names that very template holds itself alive; a level thrown away
// is released so that its trees are freed.
TEST_F(LevelLimitsTest, AThrownAwayLevelWhoseTemplateNamesItselfIsFreed) {
    // Used in both the root and the template. Inside the template "win", its winPrefab leads back
    // to that template, which closes a cycle of shared ownership.
    const std::string rule = R"({"type": "PrefabLevelControllerType1", "deleteThis": ["P"], "winPrefab": "win"})";
    auto r = read(R"({"title": "T", "root": {"name": "R", "components": [)" + rule +
                  R"(], "children": [{"name": "P", "sprite": "art/ok.svg", "size": [10, 10]}]},
        "templates": {"win": {"name": "W", "components": [)" +
                  rule + R"(], "children": [{"name": "P", "sprite": "art/ok.svg", "size": [10, 10]}]}}})");
    ASSERT_TRUE(r) << r.error();
    // A weak pointer watches the template without adding an owner, so expired() reports whether
    // the last owner has gone.
    std::weak_ptr<engine::GameObject> win = r->templates.at("win");
    // Must run while r still holds the level, because it needs the trees to break the cycle.
    // Dropping r alone would leave the template owned by its own rule.
    releaseLevel(r.value());
    // Replaces the stored level with a failure, which destroys the result's own references to the
    // trees.
    r = engine::Failure{};
    EXPECT_TRUE(win.expired());
}

namespace {

// Drawing a picture to see that it shows something is the level check's and a
// single file's read; the game's start reads the headers only, and each
// picture of the catalogue once, with the same verdict every time.
TEST_F(LevelLimitsTest, TheStartChecksHeadersOnlyWhileASingleFilesReadAlsoDrawsThePictures) {
    struct Case {
        std::string sprite;
        bool startKeeps;  // the start's catalogue keeps the level
        bool fileKeeps;   // a single file's read keeps it
    };
    const std::vector<Case> cases = {
        {"art/ok.svg", true, true},
        {"art/clear.svg", true, false},  // shows nothing: only a drawing tells
        {"art/nothing.svg", true, false},
        {"art/broken.png", false, false},  // the header tells
        {"art/huge.png", false, false},
        {"art/link.svg", false, false},  // the path tells
        {"art/away/secret.svg", false, false},
        {"art/missing.svg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        std::filesystem::remove_all(data.path() / "levels");
        // Two levels naming the same picture: the second gets the verdict the first did.
        const std::string level = withPart(R"("sprite": ")" + c.sprite + R"(", "size": [100, 100])");
        data.write("levels/01-a.json", level);
        data.write("levels/02-b.json", level);
        HeadlessGame game;  // for the log
        EXPECT_EQ(loadLevelCatalogue(data.str() + "/levels", data.str(), registry).size(), c.startKeeps ? 2u : 0u);
        EXPECT_EQ(static_cast<bool>(readLevelFile(data.str() + "/levels/01-a.json", data.str(), registry)),
                  c.fileKeeps);
    }
}

// Picture paths are walked as text: a folder beside the data folder whose name
// starts with the data folder's is still outside it, spellings the file system
// reads as one path are one, and only a file with a picture's extension counts.
TEST_F(LevelLimitsTest, PicturePathsAreJudgedAsTheFileSystemReadsThem) {
    const std::filesystem::path dataDir = outside.path() / "data";
    const std::string twin = outside.write("data-twin/pic.svg", kVisible);
    std::filesystem::create_directories(dataDir / "art" / "dir.png");
    const std::string inside = outside.write("data/art/ok.svg", kVisible);
    std::filesystem::create_symlink(twin, dataDir / "art" / "twin.svg");
    std::filesystem::create_symlink(inside, dataDir / "art" / "inner.svg");
    std::filesystem::create_directory_symlink(dataDir / "art" / "dir.png", dataDir / "art" / "dir-link.png");
    ASSERT_EQ(mkfifo((dataDir / "art" / "pipe.svg").c_str(), 0600), 0);
    struct Case {
        std::string sprite;
        std::string dataDir;
        std::string expected;  // empty: kept
    };
    const std::string plain = dataDir.string(), slashed = dataDir.string() + "/";
    const Case cases[] = {
        {"art/ok.svg", plain, ""},
        {"art/ok.svg", slashed, ""},
        {"./art//ok.svg", plain, ""},
        {"art/inner.svg", plain, ""},
        {"art/twin.svg", plain, "picture \"art/twin.svg\" leads outside the data folder"},
        {"art/.png", plain, "picture \"art/.png\" must be an SVG or PNG file"},
        {"art/ok.svg/", plain, "must be an SVG or PNG file"},
        {"art/dir.png", plain, "picture \"art/dir.png\" does not exist"},
        {"art/dir-link.png", plain, "picture \"art/dir-link.png\" does not exist"},
        {"art/pipe.svg", plain, "picture \"art/pipe.svg\" does not exist"},  // and no wait for a writer
        {"art/ok.svg/x.png", plain, "picture \"art/ok.svg/x.png\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite + " in " + c.dataDir);
        auto r = readLevelText(withPart(R"("sprite": ")" + c.sprite + R"(", "size": [100, 100])"), "09-hostile.json",
                               c.dataDir, registry);
        if (c.expected.empty()) {
            EXPECT_TRUE(r) << r.error();
        } else {
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().find(c.expected), std::string::npos) << "got: " << r.error();
        }
    }
}

}  // namespace
