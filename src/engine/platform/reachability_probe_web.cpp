#include <emscripten.h>

#include "engine/platform/reachability.h"

// The browser's own idea of being online; it cannot tell a carrier from a LAN.
EM_JS(int, rubout_browser_online, (), { return typeof navigator == "undefined" || navigator.onLine ? 1 : 0; });

namespace engine {

NetworkReachability probeSystemReachability() {
    return rubout_browser_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                   : NetworkReachability::NotReachable;
}

}  // namespace engine
