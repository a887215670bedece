/*
 * Answers a request for a pulse by handing its pattern to logPulse.
 */
#include "platform/desktop_haptics.h"

void DesktopHaptics::play(Pattern pattern) { logPulse(pattern); }
