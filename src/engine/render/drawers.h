#pragma once

#include "engine/render/drawer.h"

namespace engine {

// The drawer of a component, or null for one that draws nothing.
const Drawer* drawerFor(const Component& c);

// Each kind of drawable, one file each.
const Drawer& erasableSurfaceDrawer();
const Drawer& frozenPictureDrawer();
const Drawer& spriteDrawer();
const Drawer& imageDrawer();
const Drawer& textDrawer();
const Drawer& sliderDrawer();
const Drawer& inputFieldDrawer();

}  // namespace engine
