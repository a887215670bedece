#include <emscripten.h>

#include "platform/system_link.h"

// A new tab that cannot reach back into the game's page.
EM_JS(int, rubout_open_tab, (const char* link), {
    window.open(UTF8ToString(link), "_blank", "noopener,noreferrer");
    // With noopener the browser answers null even when the tab opened; only a throw is a failure.
    return 1;
});

std::string handLinkToSystem(const std::string& link) {
    try {
        rubout_open_tab(link.c_str());
    } catch (...) {
        return "the browser refused to open a tab";
    }
    return {};
}
