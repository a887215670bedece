/*
 * Swaps two icons to act out a connection check; nothing here tests the network. The waiting
 * icon's active state doubles as the flag that a check is running, so showIdle also makes the
 * button respond again.
 */
#include "platform/internet_popup.h"

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void InternetPopup::OkInternetPopupOnclick() {
    if (loadNetIcon && loadNetIcon->activeSelf()) return;  // a check is already running
    startRoutine(Stayfor3Seconds());
}

engine::Routine InternetPopup::Stayfor3Seconds() {
    show(noNetIcon, false);
    show(loadNetIcon, true);
    co_await engine::WaitSeconds{kCheckSeconds};
    showIdle();
}

void InternetPopup::onEnable() { showIdle(); }

void InternetPopup::showIdle() {
    show(noNetIcon, true);
    show(loadNetIcon, false);
}

void InternetPopup::remapReferences(const engine::CloneMap& map) {
    map.remap(noNetIcon);
    map.remap(loadNetIcon);
}
