/*
 * Runs one simulated review at a time: opening resets the choice, choosing repaints the stars and
 * the send button, and sending or declining ends the flow. Both endings go through close(), whose
 * counter tells a waiting caller that the flow is over.
 */
#include "platform/review_sheet.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

bool ReviewSheet::isOpen() const { return sheet && sheet->activeSelf(); }

void ReviewSheet::open() {
    if (isOpen()) return;
    chosen_ = 0;
    if (comment) {
        comment->setText("");
        if (const auto* localization = engine::serviceFor<engine::Localization>(*this);
            localization && !commentTerm.empty())
            comment->placeholder = localization->translate(commentTerm);
    }
    showStars();
    if (sheet) sheet->setActive(true);
}

void ReviewSheet::ChooseStars(int count) {
    chosen_ = std::clamp(count, 0, 5);
    showStars();
}

void ReviewSheet::showStars() {
    // Indexes start at 0, so a choice of 3 lights 0, 1 and 2.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < chosen_ ? starOn : starOff;
    if (sendButton) sendButton->interactable = chosen_ > 0;
}

void ReviewSheet::Send() {
    // Once closed, a second press ends here, so one showing counts as one ended flow.
    if (!isOpen() || chosen_ == 0) return;
    // What the player wrote stays with the store; the log only says that it went.
    const bool wrote = comment && !comment->text().empty();
    engine::logInfo("store review (simulated): " + std::to_string(chosen_) + " stars sent" +
                    (wrote ? " with a comment" : ""));
    close();
}

void ReviewSheet::NotNow() {
    if (!isOpen()) return;
    engine::logInfo("store review (simulated): not now");
    close();
}

void ReviewSheet::close() {
    if (sheet) sheet->setActive(false);
    ++flowsEnded_;
}
