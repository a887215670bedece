/*
 * Checks how FixResolutionCanvas chooses a screen template by aspect and hands its match value to
 * the CanvasScaler, and how the camera's scale follows from such a match. The Canvas helper sets
 * the screen size, builds a canvas with the given templates and adds it to the world, where the
 * first selection is made. Tests then read the match from the scaler and count the selections in
 * the log. The last test repeats this on the shipped screen, across a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/ui/canvas_scaler.h"
#include "settings/fix_resolution_canvas.h"
#include "support/game_fixture.h"

namespace {

// A canvas with the three templates of aspect 0.5 (match 0), 0.6 (0.5) and 0.75 (1),
// given in the order asked, on a screen of the given size.
struct Canvas {
    // The screen size is set before the canvas joins the world, because the first selection is
    // made at that point. The start match of 0.25 belongs to none of the usual templates, so
    // finding it later proves that no template was applied.
    Canvas(std::vector<ScreenTemplate> templates, int width, int height, float startMatch = 0.25f) {
        game.rt->camera.setScreenSize(width, height);
        auto tree = engine::GameObject::create("Canvas");
        tree->addComponent<engine::ui::CanvasScaler>()->setMatchWidthOrHeight(startMatch);
        // Filled in while the tree is still outside the world, so the first selection already sees
        // the templates.
        tree->addComponent<FixResolutionCanvas>()->screenTemplates = std::move(templates);
        fit = game.rt->world.add(std::move(tree))->getComponent<FixResolutionCanvas>();
    }
    float match() const { return fit->canvasScaler->matchWidthOrHeight(); }
    // Counts all selections since the game was created. Each line that contains the text adds one.
    int selections() const {
        int n = 0;
        for (auto& l : game.logLines()) n += l.find("ResolutionFactor selected: ") != std::string::npos;
        return n;
    }
    HeadlessGame game;
    // Points into the world held by game, so it is valid only as long as this helper lives.
    FixResolutionCanvas* fit = nullptr;
};

// Aspect is width over height: 0.5, 0.6 and 0.75. The three match values differ, so a match also
// tells which template was used.
const ScreenTemplate kNarrow{500, 1000, 0}, kMiddle{600, 1000, 0.5f}, kWide{750, 1000, 1};

}  // namespace

// Whole sizes are written without decimals and a fraction is kept, as in 1125.5.
TEST(ScreenTemplate, NamesItselfAndDerivesItsAspect) {
    EXPECT_EQ(ScreenTemplate(1080, 1920, 0.5f).Name(), "Screen 1080/1920");
    EXPECT_EQ(ScreenTemplate(1125.5f, 2436, 0).Name(), "Screen 1125.5/2436");
    EXPECT_FLOAT_EQ(ScreenTemplate(600, 1000, 0.5f).ScreenAspect(), 0.6f);
    EXPECT_FLOAT_EQ(ScreenTemplate(600, 1000, 0.5f).MatchWidthOrHeight(), 0.5f);
}

TEST(FixResolutionCanvas, SortsItsTemplatesByAspectWhateverTheirOrderAndKeepsTiesInOrder) {
    std::vector<ScreenTemplate> given = {kNarrow, kMiddle, kWide};
    // next_permutation stops after the last order in sequence, so the list must start sorted for
    // all six orders to be tried. It uses the same comparison for the same reason.
    std::sort(given.begin(), given.end(), [](auto& a, auto& b) { return a.ScreenAspect() < b.ScreenAspect(); });
    do {
        Canvas c(given, 600, 1000);
        ASSERT_EQ(c.fit->screenTemplates.size(), 3u);
        EXPECT_EQ(c.fit->screenTemplates[0].canvasScalerMatch, 0);
        EXPECT_EQ(c.fit->screenTemplates[1].canvasScalerMatch, 0.5f);
        EXPECT_EQ(c.fit->screenTemplates[2].canvasScalerMatch, 1);
    } while (std::next_permutation(given.begin(), given.end(),
                                   [](auto& a, auto& b) { return a.ScreenAspect() < b.ScreenAspect(); }));
    // 1200/2000 and 600/1000 are both 0.6. The one with match 0.9 was given first and must stay
    // first, behind the narrow template at 0.5, which moves to the front.
    Canvas ties({{1200, 2000, 0.9f}, kNarrow, {600, 1000, 0.1f}}, 600, 1000);
    EXPECT_EQ(ties.fit->screenTemplates[1].canvasScalerMatch, 0.9f) << "equal aspects keep their order";
    EXPECT_EQ(ties.fit->screenTemplates[2].canvasScalerMatch, 0.1f);
}

TEST(FixResolutionCanvas, PicksTheNearestTemplateTheWiderOnATieAndFallsBackBeyondTheWidest) {
    struct Case {
        int width, height;
        int index;
        float match;
    };
    // The index refers to the sorted list, with 0 as the narrowest, although the canvas below is
    // given the widest first. An index of -1 means no template. For 640x1000 the aspect 0.64 is
    // 0.04 from the middle one and 0.11 from the wide one, so the middle one wins.
    const Case cases[] = {
        {600, 1000, 1, 0.5f},                          // exactly the middle one
        {450, 1000, 0, 0},                             // narrower than all
        {500, 1000, 0, 0},                             // exactly the narrowest
        {700, 1000, 2, 1},                             // 0.1 from 0.6, 0.05 from 0.75
        {550, 1000, 1, 0.5f},                          // halfway between 0.5 and 0.6: the wider
        {640, 1000, 1, 0.5f}, {800, 1000, -1, 0.25f},  // wider than all: the scaler keeps its match
        {600, 0, -1, 0.25f},                           // no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Canvas canvas({kWide, kNarrow, kMiddle}, c.width, c.height);
        EXPECT_EQ(canvas.fit->FindTemplateIndex(), c.index);
        EXPECT_FLOAT_EQ(canvas.match(), c.match);
        // Without a template the log names the screen itself, for example Screen 800/1000, and
        // otherwise the chosen template.
        const std::string expected =
            "ResolutionFactor selected: " +
            (c.index >= 0 ? canvas.fit->screenTemplates[static_cast<size_t>(c.index)].Name()
                          : ScreenTemplate(static_cast<float>(c.width), static_cast<float>(c.height), 0).Name());
        EXPECT_TRUE(canvas.game.logContains(expected)) << expected;
    }
    {
        Canvas none({}, 600, 1000);  // one engine at a time
        EXPECT_EQ(none.fit->FindTemplateIndex(), -1);
    }
    Canvas quiet({kNarrow}, 500, 1000);
    quiet.fit->isDebug = false;
    // Without the switch this change of size would log a second selection, which is what the count
    // of 1 below rules out.
    quiet.game.rt->camera.setScreenSize(400, 1000);
    quiet.game.frame();
    EXPECT_EQ(quiet.selections(), 1) << "the one at creation, before the log was switched off";
}

TEST(FixResolutionCanvas, AppliesAgainOnlyWhenTheSizeChangesWithinTheFrame) {
    Canvas c({kNarrow, kMiddle, kWide}, 500, 1000);
    // Frames at an unchanged size must add nothing to the one selection made at creation.
    c.game.frames(3);
    EXPECT_EQ(c.selections(), 1);
    // Rotated to a tablet shape: the next frame scales by height.
    c.game.rt->camera.setScreenSize(750, 1000);
    c.game.frame();
    EXPECT_EQ(c.selections(), 2);
    // 750/1000 is exactly the wide template's 0.75, and its match of 1 has to reach the scaler.
    EXPECT_FLOAT_EQ(c.match(), 1);
    c.game.frames(3);
    EXPECT_EQ(c.selections(), 2);
}

// The scaling that follows from the match: a tall phone fills its width, a tablet its
// height, and no match ever cuts the reference area.
TEST(CanvasScaling, TallPhonesScaleByWidthTabletsByHeightAndNothingIsCut) {
    HeadlessGame game;
    engine::Camera& cam = game.rt->camera;
    cam.setWidthOrHeightMatch(0);
    cam.setScreenSize(540, 1170);
    EXPECT_FLOAT_EQ(cam.scale(), 540 / engine::Camera::kReferenceWidth);
    cam.setWidthOrHeightMatch(1);
    cam.setScreenSize(1536, 2048);
    EXPECT_FLOAT_EQ(cam.scale(), 2048 / engine::Camera::kReferenceHeight);
    // Twelve combinations of match and screen, from landscape to very tall. The scaled reference
    // area must fit in both directions each time, whichever side the match prefers; the 0.01
    // allows for float rounding.
    for (float match : {0.0f, 0.5f, 1.0f})
        for (auto [w, h] : {std::pair{1920, 1080}, {600, 1000}, {300, 1400}, {1080, 1920}}) {
            cam.setWidthOrHeightMatch(match);
            cam.setScreenSize(w, h);
            EXPECT_LE(cam.scale() * engine::Camera::kReferenceWidth, w + 0.01f) << match << " " << w << "x" << h;
            EXPECT_LE(cam.scale() * engine::Camera::kReferenceHeight, h + 0.01f) << match << " " << w << "x" << h;
        }
}

// The shipped screen has its templates at the creation step: a tall phone gets the tall
// template at the start and again after a restart, never the screen's own fallback.
TEST(FixResolutionCanvas, TheShippedScreenSelectsItsTemplateAtEveryStartAndRestart) {
    HeadlessGame game;
    game.rt->camera.setScreenSize(540, 1170);
    game.startGameScene({makePictureLevel("Level A", "TITLE_A")});
    game.frames(2);
    // The log is not cleared by a restart, so the counts add up: one after the start, two after
    // the restart.
    auto selections = [&](const std::string& name) {
        int n = 0;
        for (auto& line : game.logLines()) n += line.find("ResolutionFactor selected: " + name) != std::string::npos;
        return n;
    };
    // 540/1170 and 1080/2340 are the same aspect, about 0.46, so the tall template fits this
    // screen exactly.
    EXPECT_EQ(selections("Screen 1080/2340"), 1);
    auto* scaler = game.rt->world.findComponent<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0) << "the tall template scales by width";
    // The reload is only requested here; the frames after it carry it out and let the new screen
    // select.
    game.rt->world.requestReload();
    game.frames(3);
    EXPECT_EQ(selections("Screen 1080/2340"), 2);
    // The fallback would log the screen's own size, so zero shows that neither start went without
    // its templates.
    EXPECT_EQ(selections("Screen 540/1170"), 0);
}
