#include "platform/morgame_popup_link.h"

#include "platform/cc_push.h"

void MorgamePopupLink::awake() {
    // Set the first time the popup shows; later showings reuse them.
    if (!CC_Push::instance) return;
    if (icon) CC_Push::instance->CreateIconPush(icon.get());
    if (gameName) gameName->text = CC_Push::instance->adr_NameGamePush;
}

void MorgamePopupLink::DownloadGame() {
    if (CC_Push::instance) CC_Push::instance->DownloadGame();
}
