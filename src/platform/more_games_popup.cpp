#include "platform/more_games_popup.h"

#include "platform/cc_push.h"

void MorgamePopupLink::awake() {
    // The icon download is not in the game yet: the popup keeps its own picture.
    if (gameName && CC_Push::instance) gameName->text = CC_Push::instance->adr_NameGamePush;
}

void MorgamePopupLink::DownloadGame() {
    if (CC_Push::instance) CC_Push::instance->DownloadGame();
}
