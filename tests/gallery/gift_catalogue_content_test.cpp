/*
 * Checks the shipped gift list against its picture files, and the gallery's finger scrolling
 * against its tile buttons. The first test reads each SVG as text for its declared size and then
 * rasterises it to count colours. The second feeds pointer events to a built scene frame by frame
 * and compares the list's offset with the finger's path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/erase/picture_raster.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/scroll_view.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "screens/gallery_screen.h"
#include "support/game_fixture.h"
#include "support/reward_scene.h"

namespace {

// A file that cannot be opened gives an empty string and no error, which is why the caller takes
// empty text for a missing picture.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GiftCatalogue, TwelveOrMoreFinishedPicturesOnePerFiveSolvedLevels) {
    HeadlessGame game;  // the picture reader logs through a running engine
    const std::vector<Gift>& gifts = shippedGifts();
    ASSERT_GE(gifts.size(), 12u);
    std::set<std::string> pictures;
    for (size_t i = 0; i < gifts.size(); ++i) {
        const Gift& g = gifts[i];
        SCOPED_TRACE(g.imageSprite.path);
        EXPECT_EQ(g.levelUnlock, static_cast<int>(5 * (i + 1)));
        EXPECT_EQ(g.giftStatus, GiftStatus::locked);
        EXPECT_TRUE(pictures.insert(g.imageSprite.path).second) << "each gift its own picture";
        const std::string file = shippedDataDir() + "/" + g.imageSprite.path;
        const std::string svg = readFile(file);
        ASSERT_FALSE(svg.empty()) << "missing";
        std::smatch m;
        // Width must come before height inside the svg tag, both as plain whole numbers in double
        // quotes; a value such as "300px" or "12.5" does not match and fails the test.
        ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"re(<svg[^>]*width="(\d+)"[^>]*height="(\d+)")re")));
        EXPECT_EQ(std::stof(m[1]), g.imageSprite.nativeSize.x) << "the native size the full-screen view uses";
        EXPECT_EQ(std::stof(m[2]), g.imageSprite.nativeSize.y);
        engine::PictureResult picture = engine::rasterisePicture(file, 90, 90);
        ASSERT_TRUE(picture) << picture.error();
        // A finished picture: many colours, not a blank or a placeholder.
        std::set<uint32_t> colours;
        const auto& px = picture.value().rgba;
        // Steps over four bytes per pixel and leaves alpha out; red, green and blue are packed
        // into one number, so 255, 128, 0 becomes 0xFF8000. The p + 3 bound keeps the reads inside
        // the buffer.
        for (size_t p = 0; p + 3 < px.size(); p += 4)
            colours.insert(uint32_t(px[p]) << 16 | uint32_t(px[p + 1]) << 8 | uint32_t(px[p + 2]));
        EXPECT_GT(colours.size(), 40u);
    }
}

TEST(GalleryScroll, AFingerScrollsTheTilesWithoutPressingTheOneItStartedOn) {
    RewardScene s;
    DataManager::setDataGiftInfo("2 1 ");
    GalleryInformation::instance->LoadData();
    s.gallery()->setActive(true);
    s.seconds(0.3);
    auto* scroll = s.gallery()->getComponentInChildren<engine::ui::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->content.get(), s.ui->galleryContent.get());
    ASSERT_GT(scroll->scrollRange(), 0) << "twelve tiles do not fit on one screen";
    auto& pointer = s.game.rt->pointer;
    auto& camera = s.game.rt->camera;
    // A drag upwards that starts on the waiting gift's button.
    engine::GameObject* button = s.tile(1)->buttonImage->gameObject();
    // Taken once, before the list moves: the button travels with the content, so its later
    // position would no longer give the finger's path.
    const engine::Vec3 from = button->position();
    pointer.pushDown(camera.worldToScreen(from));
    s.game.frame();
    for (int i = 1; i <= 10; ++i) {
        pointer.pushMove(camera.worldToScreen(from + engine::Vec3{0, 60.f * static_cast<float>(i), 0}));
        s.game.frame();
    }
    pointer.pushUp(camera.worldToScreen(from + engine::Vec3{0, 600, 0}));
    s.game.frame();
    EXPECT_NEAR(scroll->offset(), 600, 1);
    // The list has followed the finger by 600, so the release lands on the same button that was
    // pressed. Only the drag in between tells it from a tap.
    EXPECT_EQ(s.count("gift 1 asks for a rewarded video"), 0) << "a scroll presses nothing";
    // Far past the end: it stops where the last row is in view.
    scroll->setOffset(100000);
    EXPECT_EQ(scroll->offset(), scroll->scrollRange());
    engine::GameObject* last = s.tile(GalleryInformation::instance->giftList.size() - 1)->gameObject();
    EXPECT_GT(last->position().y, -960 + 200) << "the last tile shows above the bottom edge";
    scroll->setOffset(-5);
    EXPECT_EQ(scroll->offset(), 0);
    // A drag in the gap between two tiles scrolls too; one on the header over the list does not.
    scroll->setOffset(0);
    // Both drags go up by 100, and an offset above 50 counts as scrolled. The offset is set back
    // to 0 inside the loop, so that the first drag cannot pass for the second.
    for (auto [from, scrolls] : {std::pair{engine::Vec3{0, 200, 0}, true}, std::pair{engine::Vec3{0, 820, 0}, false}}) {
        scroll->setOffset(0);
        pointer.pushDown(camera.worldToScreen(from));
        s.game.frame();
        pointer.pushMove(camera.worldToScreen(from + engine::Vec3{0, 100, 0}));
        s.game.frame();
        pointer.pushUp(camera.worldToScreen(from + engine::Vec3{0, 100, 0}));
        s.game.frame();
        EXPECT_EQ(scroll->offset() > 50, scrolls) << "drag from y " << from.y;
    }
    scroll->setOffset(0);
    // A plain tap still presses.
    s.tap(button);
    // The count runs over the whole test, so 1 also shows that the drags before this tap pressed
    // nothing.
    EXPECT_EQ(s.count("gift 1 asks for a rewarded video"), 1);
}

}  // namespace
