#pragma once

#include <string>

// Hands a link to whatever handles it and returns at once; the game never
// learns whether it opened. Links the policy refuses are logged and dropped.
// A window hands the link to the desktop (the runtime's openLink hook when a
// frontend set one, else SDL's URL opener, which starts the handler without
// a shell; in a browser a new tab); a headless run writes "open-link: " and
// the link to the log.
void openLink(const std::string& link);
