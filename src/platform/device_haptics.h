#pragma once

#include <memory>

#include "engine/adapters/haptics.h"

// The haptics of the device the game runs on: none on the desktop (each pulse
// is a log line), the browser's vibrate call in a web page where it has one.
std::unique_ptr<Haptics> makeDeviceHaptics();
