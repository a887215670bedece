/*
 * Drives the widgets through direct calls, with no window and no real pointer, and compares what
 * they hold with what their listeners heard. The slider and layer checks need no world. The others
 * use a fixture that owns a headless runtime, and put one widget on an object of its world.
 * Listeners write into local vectors captured by reference, so a vector shows both which calls
 * came and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layers.h"
#include "engine/ui/widgets.h"
#include "support/headless_runtime.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

TEST(Slider, TheValueStaysInsideTheRangeHoweverTheRangeIsSet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float min, max, set;
        bool whole;
        float value, normalized;
    };
    // The normalized value is the distance from min divided by the width: 3 in 0..5 gives 0.6, and
    // 2 in 0.5..2.5 gives 1.5 / 2 = 0.75. With min 5 and max 0, a set of 7 is held at 5, which is
    // the min end, hence 0. An empty range has no width to divide by and must read 0.
    const Case cases[] = {
        {"inside", 0, 5, 3, false, 3, 0.6f},
        {"above", 0, 5, 6, false, 5, 1},
        {"below", 0, 5, -1, false, 0, 0},
        {"bounds given the wrong way round", 5, 0, 7, false, 5, 0},
        {"not a number", 0, 5, nan, false, 0, 0},
        {"empty range", 2, 2, 9, false, 2, 0},
        {"whole numbers round", 0, 5, 2.6f, true, 3, 0.6f},
        {"whole numbers never leave the range", 0.5f, 2.5f, 2.5f, true, 2, 0.75f},
    };
    for (const Case& c : cases) {
        ui::Slider s;
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value) << c.what;
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.what;
    }
    // A range narrowed after the value was set holds the value inside it too.
    ui::Slider s;
    // 8 fits under a maximum of 10. No second setValue follows the narrowing to 5, so the value
    // read back must still respect the new maximum.
    s.maxValue = 10;
    s.setValue(8);
    s.maxValue = 5;
    EXPECT_FLOAT_EQ(s.value(), 5);
}

TEST(Layers, TheNamedLayersHaveTheEngineNumbers) {
    // Checked against both the constant and the literal 5, so changing the constant alone fails
    // here. Names match by exact case, and an unknown name gives -1, since 0 is a real layer.
    EXPECT_EQ(ui::layerNamed("UI"), ui::kUiLayer);
    EXPECT_EQ(ui::layerNamed("UI"), 5);
    EXPECT_EQ(ui::layerNamed("Default"), 0);
    EXPECT_EQ(ui::layerNamed("ui"), -1);
    EXPECT_EQ(ui::layerNamed(""), -1);
}

// rt is borrowed from game and must stay declared after it, because members are initialized in
// order of declaration.
struct WidgetTest : ::testing::Test {
    HeadlessRuntime game;
    engine::Runtime* rt = game.rt.get();
    GameObject* object(const std::string& name, GameObject* parent = nullptr) {
        return rt->world.createObject(name, parent);
    }
};

TEST_F(WidgetTest, ButtonActionsRunInOrderAndRemovedOnesDoNot) {
    auto* b = object("B")->addComponent<ui::Button>();
    std::vector<std::string> ran;
    int first = b->addListener([&] { ran.push_back("first"); });
    // Declared before its listener exists because the middle action captures it by reference. The
    // id is read only during click(), by which time the third addListener has filled it in.
    int second = 0;
    b->addListener([&] {
        ran.push_back("second");
        b->removeListener(second);  // a later action removed while the list runs still runs this time
    });
    second = b->addListener([&] { ran.push_back("third"); });
    b->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    // The removal made during the first click now shows. The middle action removes the same id
    // again, which must do no harm, and it is the one listener left.
    ran.clear();
    b->removeListener(first);
    b->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    EXPECT_EQ(b->listenerCount(), 1u);

    ran.clear();
    // The two ways of being unusable are tried one at a time: interactable is restored before the
    // object is hidden, so the second click tests hiding alone.
    b->interactable = false;
    b->click();
    b->interactable = true;
    b->gameObject()->setActive(false);
    b->click();
    EXPECT_TRUE(ran.empty()) << "a button that cannot be used runs nothing";
    b->gameObject()->setActive(true);
    b->removeAllListeners();
    b->click();
    EXPECT_TRUE(ran.empty());
}

TEST_F(WidgetTest, AToggleFlipsOnClickAndTellsItsListenersOfChangesOnly) {
    GameObject* o = object("T");
    auto* t = o->addComponent<ui::Toggle>();
    GameObject* check = object("Check", o);
    t->checkmark = check;
    // Gives a known start before anyone listens: off, with the checkmark hidden to match.
    t->setIsOnWithoutNotify(false);
    std::vector<bool> heard;
    int id = t->addListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check->activeSelf());
    t->onPointerClick();
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->activeSelf());
    t->setIsOn(true);  // no change, nothing told
    // This click turns it off, which is the false in heard. The silent set then turns it on again
    // and moves the checkmark, but adds nothing to heard.
    t->onPointerClick();
    t->setIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->activeSelf());
    t->removeListener(id);
    t->interactable = false;
    t->onPointerClick();
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WidgetTest, AnInputFieldTakesPrintableTextUpToItsLimitInCharacters) {
    auto* f = object("Name")->addComponent<ui::InputField>();
    // The limit counts characters: "T", "i", a three-byte letter and two two-byte letters make 5
    // characters in 9 bytes.
    f->characterLimit = 5;
    std::vector<std::string> changes, ends;
    f->addValueChangedListener([&](const std::string& s) { changes.push_back(s); });
    f->addEndEditListener([&](const std::string& s) { ends.push_back(s); });
    f->insertText("Ti\n\x01\xE1\xBA\xBF");  // "Ti", a line break, a control code, "ế"
    EXPECT_EQ(f->text(), "Ti\xE1\xBA\xBF");
    f->insertText("\xD8\xA8\xD8\xA8\xD8\xA8");  // three Arabic letters, only two fit
    EXPECT_EQ(f->text(), "Ti\xE1\xBA\xBF\xD8\xA8\xD8\xA8");
    f->insertText("x");   // full: no change, no notice
    f->deleteBackward();  // takes one whole letter, not one byte
    EXPECT_EQ(f->text(), "Ti\xE1\xBA\xBF\xD8\xA8");
    f->submit();
    // The three notices are the two inserts that added text and the one deletion. Submitting
    // reports to the end-edit listener only.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(ends, (std::vector<std::string>{"Ti\xE1\xBA\xBF\xD8\xA8"}));
    f->setText("abcdefgh\x7F");  // set by code: limited too, nobody told
    EXPECT_EQ(f->text(), "abcde");
    EXPECT_EQ(changes.size(), 3u);
    // Deleting from an empty text must neither fail nor count as a change.
    f->setText("");
    f->deleteBackward();
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(changes.size(), 3u);
}

}  // namespace
