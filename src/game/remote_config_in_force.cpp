/*
 * Returns a valid reference in either case, since the fallback is static and outlives the call.
 */
#include "game/remote_config_in_force.h"

#include "net/remote_config_data.h"

const DataRemote& remoteConfigInForce() {
    static const DataRemote fresh{};
    const DataRemote* held = RemoteConfigHolder::current ? RemoteConfigHolder::current->configInForce() : nullptr;
    return held ? *held : fresh;
}
