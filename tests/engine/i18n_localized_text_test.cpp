/*
 * Checks that a LocalizedText binding keeps a Text component in step with the current language.
 * The fixture starts a runtime on a temporary directory and loads a small table; the tests then
 * set terms, switch languages and read the text back. They cover a binding on the label's own
 * object, one that targets a child's text and is cloned with it, and one whose object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/i18n/localized_text.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

namespace {

// "Play" has no Arabic entry on purpose: the first test uses it to see what a missing translation
// writes.
const char* kTable = R"({"languages": ["English", "French", "Arabic"], "terms": {
    "Level": {"English": "Level", "French": "Niveau", "Arabic": "باب"},
    "Play": {"English": "Play", "French": "Jouer"}}})";

engine::Runtime::Options headless(const TempDir& dir) {
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.fixedStep = 1.0 / 60;
    return o;
}

struct LocalizedTextTest : ::testing::Test {
    // Declared before rt because members are built in this order and destroyed in reverse: the
    // directory must exist when the runtime gets its path and outlast it.
    TempDir dir;
    engine::Runtime rt{headless(dir)};
    engine::Localization& loc() { return rt.localization; }
    void SetUp() override {
        rt.log.setEchoToStderr(false);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // empty table.
        ASSERT_TRUE(loc().loadText(kTable));
    }
    // Returns the text and hands the binding out through the pointer. No target is set, so the
    // binding has to write to the Text on its own object.
    engine::ui::Text* makeLabel(const std::string& name, engine::LocalizedText** binding) {
        engine::GameObject* o = rt.world.createObject(name);
        auto* text = o->addComponent<engine::ui::Text>();
        *binding = o->addComponent<engine::LocalizedText>();
        return text;
    }
};

TEST_F(LocalizedTextTest, SettingATermWritesAtOnceAndLanguageChangesFollow) {
    engine::LocalizedText* binding = nullptr;
    engine::ui::Text* text = makeLabel("Label", &binding);
    binding->setTerm("Level");
    EXPECT_EQ(text->text, "Level");
    // Other code may compose on top of the translation; it stays until the next change.
    text->text += " 12";
    // A frame passes with the composed text in place, which would show a binding that rewrites its
    // text on each frame.
    rt.frame();
    loc().setCurrentLanguage("English");  // the language in force: no change, nothing rewritten
    EXPECT_EQ(text->text, "Level 12");
    // A real change replaces the whole text: "Level 12" becomes "Niveau", and the added " 12" is
    // gone.
    loc().setCurrentLanguage("French");
    EXPECT_EQ(text->text, "Niveau");
    binding->setTerm("Play");
    EXPECT_EQ(text->text, "Jouer");
    loc().setCurrentLanguage("Arabic");
    EXPECT_EQ(text->text, "");  // no Arabic text for the term: empty, as asked
    EXPECT_EQ(binding->term(), "Play");
}

TEST_F(LocalizedTextTest, ABindingCanWriteAnotherObjectsTextAndItsClonesFollowOnTheirOwn) {
    auto tmpl = engine::GameObject::create("Panel");
    auto* caption = tmpl->createChild("Caption")->addComponent<engine::ui::Text>();
    auto* binding = tmpl->addComponent<engine::LocalizedText>();
    binding->target = caption;
    binding->setTerm("Play");
    EXPECT_EQ(caption->text, "") << "outside a scene, a binding has no translations unless it is given them";
    binding->useTranslations(loc());
    // The term is set again now that the binding has translations; this call is the one expected
    // to fill the caption.
    binding->setTerm("Play");
    EXPECT_EQ(caption->text, "Play");

    engine::GameObject* copy = rt.world.instantiate(*tmpl);
    auto* copiedCaption = copy->findChild("Caption")->getComponent<engine::ui::Text>();
    auto* copiedBinding = copy->getComponent<engine::LocalizedText>();
    // Fatal on purpose: if the cloned binding still pointed at the template's caption, the checks
    // below would say nothing about the clone.
    ASSERT_EQ(copiedBinding->target.get(), copiedCaption) << "the clone must write its own caption";
    loc().setCurrentLanguage("French");
    EXPECT_EQ(copiedCaption->text, "Jouer");
    copiedBinding->setTerm("Level");
    EXPECT_EQ(copiedCaption->text, "Niveau");
    // The template followed the switch to French as well, but the clone's new term must not reach
    // it, so it shows "Jouer" and not "Niveau".
    EXPECT_EQ(caption->text, "Jouer");
}

TEST_F(LocalizedTextTest, ARemovedBindingIsNoLongerCalled) {
    engine::LocalizedText* binding = nullptr;
    makeLabel("Label", &binding);
    binding->setTerm("Level");
    // The binding pointer must not be used from here on. The frame that follows gives the world a
    // chance to finish the removal before the language changes.
    rt.world.destroy(binding->gameObject());
    rt.frame();
    loc().setCurrentLanguage("French");  // would touch a gone component if still subscribed
    // A label made afterwards still gets its French text, so the removal has not disturbed the
    // table or later bindings.
    engine::LocalizedText* other = nullptr;
    engine::ui::Text* text = makeLabel("Other", &other);
    other->setTerm("Level");
    EXPECT_EQ(text->text, "Niveau");
}

}  // namespace
