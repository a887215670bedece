#pragma once

#include <string>

// Hands a link the policy allowed to the system: the desktop's URL handler,
// or a new tab of the browser that runs the page. Returns why it failed, or "".
std::string handLinkToSystem(const std::string& link);
