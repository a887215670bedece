/*
 * Finds the drawer for a component by asking each in turn; the first that handles it wins, so the
 * array's order settles any overlap.
 */
#include "engine/render/drawers.h"

namespace engine {

const Drawer* drawerFor(const Component& c) {
    static const Drawer* const all[] = {&erasableSurfaceDrawer(), &frozenPictureDrawer(), &spriteDrawer(),
                                        &imageDrawer(),           &textDrawer(),          &sliderDrawer(),
                                        &inputFieldDrawer()};
    for (const Drawer* d : all)
        if (d->handles(c)) return d;
    return nullptr;
}

}  // namespace engine
