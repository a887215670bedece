/*
 * Checks the language panel: which entry carries the chosen frame, and what a tap on an entry
 * changes. The fixture starts a runtime with a small translation table, and build then assembles
 * the panel by hand and runs the first frame. A test that needs a stored language therefore sets
 * it before calling build. Taps go through the runtime's pointer and the event system to
 * LanguageButton, and the tests read back the frame sprites, the stored language, the level label
 * and the number of gallery redraws.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/i18n/bidi.h"
#include "engine/i18n/localized_text.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "settings/language_button.h"
#include "support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// One term in four languages is enough, because the level label is the only text the tests read.
const char* kTable = R"({"languages": ["English", "Vietnamese", "Arabic", "French"], "terms": {
    "Level": {"English": "Level", "Vietnamese": "Màn", "Arabic": "المستوى", "French": "Niveau"}}})";
const char* kPlain = "art/ui/frame.svg";
const char* kChosen = "art/ui/frame_chosen.svg";
// The entries from top to bottom, and also the order in which framed reports them.
const std::vector<std::string> kLanguages = {"English", "Vietnamese", "Arabic", "French"};

// Turns an offset from the centre with y upwards into a screen point with y downwards. An entry at
// (0, 300) is pressed at (540, 660).
Vec2 screenOf(float x, float y) { return {540 + x, 960 - y}; }

// The panel as the scene lays it out: component object → pane → (title, scroll → list → entries).
struct LanguagePanelTest : ::testing::Test {
    // Declared before the runtime so that it is destroyed after it, since the runtime keeps its
    // data in this folder.
    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    // This and the pointers below refer to objects in the runtime's world and are not owned. They
    // stay null until build has run.
    LanguageButton* panel = nullptr;
    UIManager* screen = nullptr;
    ui::Text* label = nullptr;
    std::map<std::string, GameObject*> entry;
    int galleryRedraws = 0;

    // Prepares the runtime but leaves the panel out, so a test can store a language before the
    // panel first looks for one.
    void SetUp() override {
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60;
        o.device.systemLanguage = "English";
        rt = std::make_unique<engine::Runtime>(o);
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        // Two tests search the captured lines for a message.
        rt->log.setCapture(true);
        ASSERT_TRUE(rt->localization.loadText(kTable));
    }

    void build() {
        engine::World& w = rt->world;
        w.createObject("EventSystem")->addComponent<ui::EventSystem>();
        GameObject* screenObject = w.createObject("UIManager");
        screen = screenObject->addComponent<UIManager>();
        GameObject* labelObject = w.createObject("LevelText", screenObject);
        label = labelObject->addComponent<ui::Text>();
        screen->textLevel = label;
        screen->textLevelLocalizeComp = labelObject->addComponent<engine::LocalizedText>();

        GameObject* root = w.createObject("Language");
        GameObject* pane = w.createObject("Pane", root);
        w.createObject("Title", pane);
        GameObject* scroll = w.createObject("Scroll", pane);
        GameObject* list = w.createObject("List", scroll);
        // The entries stand at 300, 100, -100 and -300. With a height of 150 they leave gaps of
        // 50, so a tap on a centre hits one entry only.
        float y = 300;
        for (const std::string& name : kLanguages) {
            GameObject* e = w.createObject(name, list);
            e->setLocalPosition({0, y, 0});
            y -= 200;
            auto* b = e->addComponent<ui::Button>();
            b->size = {400, 150};
            // Has to be the first child of its entry, because framed looks for it at child(0).
            GameObject* frame = w.createObject("Frame", e);
            auto* img = frame->addComponent<ui::Image>();
            img->sprite = kPlain;
            // The frame must not take the press that is meant for the button it surrounds.
            img->raycastTarget = false;
            entry[name] = e;
        }
        // Added once all entries exist, and its fields are set before the first frame, in which
        // the panel frames the stored language.
        panel = root->addComponent<LanguageButton>();
        panel->objLanguagePane = pane;
        panel->uiManager = screen;
        panel->khung1 = kPlain;
        panel->khungChon = kChosen;
        panel->galleryPopup = [this] { ++galleryRedraws; };
        // The same call is registered for all entries and carries no name. The panel learns which
        // language was meant from the object selected in the event system.
        for (auto& [name, e] : entry)
            e->getComponent<ui::Button>()->addListener([this] { panel->LanguageButtonOnClick(); });
        rt->frame();
    }

    // Returns all entries that show the chosen sprite. A frame left behind on the previous
    // language would therefore appear as a second name.
    std::vector<std::string> framed() {
        std::vector<std::string> out;
        for (const std::string& name : kLanguages)
            if (entry[name]->child(0)->getComponent<ui::Image>()->sprite == kChosen) out.push_back(name);
        return out;
    }
    // Press and release come in separate frames, so the event system sees both. The pane has to be
    // visible for the tap to count.
    void tapEntry(const std::string& name) {
        Vec2 at = screenOf(0, entry[name]->position().y);
        rt->pointer.pushDown(at);
        rt->frame();
        rt->pointer.pushUp(at);
        rt->frame();
    }
};

TEST_F(LanguagePanelTest, AtTheFirstFrameTheStoredLanguageIsFramed) {
    DataManager::setLanguageStatus("Vietnamese");
    build();
    EXPECT_EQ(framed(), (std::vector<std::string>{"Vietnamese"}));
}

TEST_F(LanguagePanelTest, AStoredLanguageThatNoEntryCarriesFramesNothing) {
    // Neither the table nor the list knows this language, so no entry may be framed in its place.
    DataManager::setLanguageStatus("Japanese");
    build();
    EXPECT_TRUE(framed().empty());
}

TEST_F(LanguagePanelTest, ChoosingALanguageMovesTheFrameHidesThePanelAndRenewsTheTexts) {
    build();
    // The pane starts visible, so the first call hides it and the second shows it again.
    panel->LanguageButtonOnOff();
    ASSERT_FALSE(panel->objLanguagePane->activeSelf());
    panel->LanguageButtonOnOff();
    ASSERT_TRUE(panel->objLanguagePane->activeSelf());
    // Nothing has been stored in this test and the device language is English.
    EXPECT_EQ(framed(), (std::vector<std::string>{"English"}));

    tapEntry("Arabic");
    EXPECT_EQ(framed(), (std::vector<std::string>{"Arabic"}));
    EXPECT_EQ(DataManager::languageStatus(), "Arabic");
    EXPECT_EQ(rt->localization.currentLanguage(), "Arabic");
    EXPECT_FALSE(panel->objLanguagePane->activeSelf());
    EXPECT_EQ(galleryRedraws, 1);
    // The level number comes before the word in Arabic.
    EXPECT_EQ(label->text, "1 " + engine::prepareRightToLeft("المستوى"));

    // The choice before has hidden the pane, so it must be opened again before the next tap.
    panel->LanguageButtonOnOff();
    tapEntry("French");
    EXPECT_EQ(framed(), (std::vector<std::string>{"French"}));
    // Back in a left-to-right language the word comes first again.
    EXPECT_EQ(label->text, "Niveau 1");
}

TEST_F(LanguagePanelTest, ChoosingTheChosenLanguageKeepsTheFrameAndStillRenewsTheTexts) {
    DataManager::setLanguageStatus("French");
    build();
    // A text that no language produces. Only a real renewal can replace it, even though the
    // language stays the same.
    label->text = "stale";
    tapEntry("French");
    EXPECT_EQ(framed(), (std::vector<std::string>{"French"}));
    EXPECT_EQ(label->text, "Niveau 1");
    EXPECT_EQ(galleryRedraws, 1);
}

TEST_F(LanguagePanelTest, ASelectionThatIsNoEntryOfTheListChangesNothing) {
    build();
    // The pane contains the entries but is not one itself, so it must not be taken for a language.
    // The second click below covers the case of no selection at all.
    ui::EventSystem::current->setSelected(panel->objLanguagePane.get());
    panel->LanguageButtonOnClick();
    ui::EventSystem::current->setSelected(nullptr);
    panel->LanguageButtonOnClick();
    EXPECT_EQ(DataManager::languageStatus(), "English");
    EXPECT_EQ(framed(), (std::vector<std::string>{"English"}));
    EXPECT_EQ(galleryRedraws, 0);
    bool logged = false;
    for (auto& line : rt->log.captured()) logged = logged || line.find("language choice ignored") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(LanguagePanelTest, APanelWithoutTheExpectedLayoutIsLoggedAndLeftAlone) {
    GameObject* bare = rt->world.createObject("Bare");
    auto* broken = bare->addComponent<LanguageButton>();
    // Gives the click a current event system, so the missing list is the only thing out of order.
    rt->world.createObject("EventSystem")->addComponent<ui::EventSystem>();
    rt->frame();
    // The object has neither children nor a pane. Both calls must return without touching
    // anything, and the missing list is reported in the log.
    broken->LanguageButtonOnClick();
    broken->LanguageButtonOnOff();  // no pane: nothing to show
    EXPECT_TRUE(broken->entries().empty());
    bool logged = false;
    for (auto& line : rt->log.captured()) logged = logged || line.find("no language list") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
