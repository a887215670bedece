/*
 * Native builds get the adapter that logs each pulse instead of vibrating.
 */
#include "platform/desktop_haptics.h"
#include "platform/device_haptics.h"

std::unique_ptr<Haptics> makeDeviceHaptics() { return std::make_unique<DesktopHaptics>(); }
