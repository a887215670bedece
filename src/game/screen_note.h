#pragma once

#include <string>

#include "engine/core/notification.h"
#include "engine/core/single_instance.h"
#include "engine/i18n/localized_text.h"

// A short line over the game screen that goes away by itself: "Almost!" after a near
// miss, "No hint on this level" for a hint that cannot be had.
class ScreenNote : public engine::SingleInstance<ScreenNote, engine::Newcomer::removesItsObject> {
public:
    static constexpr engine::InstanceSlot<ScreenNote>& instance = slot;

    engine::Ref<engine::GameObject> panel;       // shown while the note is up
    engine::Ref<engine::LocalizedText> caption;  // the note's text, by term
    float seconds = 1.8f;

    // Shows the term's translation now, on the live note; nothing without one.
    static void Say(const std::string& term);
    void Show(const std::string& term);
    bool showing() const { return panel && panel->activeSelf(); }
    const std::string& term() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    engine::Notification::Id failures_ = 0;
    float shownFor_ = 0;
};
