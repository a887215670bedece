/*
 * Chooses the height anew each frame; without a panel, the resting one.
 */
#include "screens/clear_of_panel.h"

void ClearOfPanel::lateUpdate() {
    engine::Vec3 p = gameObject()->localPosition();
    p.y = panel && panel->activeInHierarchy() ? raisedY : restY_;
    gameObject()->setLocalPosition(p);
}
