#include "platform/cc_interface.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

CC_Interface* CC_Interface::current = nullptr;

void CC_Interface::awake() {
    if (current) {
        world()->destroyImmediate(gameObject());
        return;
    }
    current = this;
}

void CC_Interface::onDestroy() {
    if (current == this) current = nullptr;
}
