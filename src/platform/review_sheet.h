#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"

// The desktop's stand-in for the store's own review screen: five stars, a
// comment, and send or not now. It sits on an object that is always active,
// so the store service finds it while the sheet itself is hidden.
class ReviewSheet : public engine::SingleInstance<ReviewSheet, engine::Newcomer::replaces> {
public:
    static constexpr engine::InstanceSlot<ReviewSheet>& current = slot;

    engine::Ref<engine::GameObject> sheet;              // hidden while no review flow runs
    std::vector<engine::Ref<engine::ui::Image>> stars;  // 1 to 5, in order
    engine::Ref<engine::ui::InputField> comment;
    std::string commentTerm;                     // the comment's placeholder, in the language of the moment
    engine::Ref<engine::ui::Button> sendButton;  // pressable once a star is chosen
    engine::Color starOn{1.0f, 0.79f, 0.24f, 1};
    engine::Color starOff{0.84f, 0.82f, 0.9f, 1};

    // Shows the sheet, cleared, for a review flow (it stays as it is when already up).
    void open();
    bool isOpen() const;
    // How many times a flow ended on it; a flow is over once this moves on.
    std::uint64_t flowsEnded() const { return flowsEnded_; }
    int chosenStars() const { return chosen_; }

    void ChooseStars(int count);
    void Send();
    void NotNow();

private:
    void close();
    void showStars();
    int chosen_ = 0;
    std::uint64_t flowsEnded_ = 0;
};
