#pragma once

#include "engine/core/object.h"

struct DataRemote;

// Whoever holds the remote configuration in force (the platform facade) is
// published here while it is the live one; the game screen and the progress store read it.
class RemoteConfigHolder {
public:
    static inline engine::Ref<RemoteConfigHolder> current;

    // None before the holder has taken a configuration.
    virtual const DataRemote* configInForce() const = 0;

protected:
    ~RemoteConfigHolder() = default;
};

// The configuration in force, or a fresh one (all zero) before there is one.
const DataRemote& remoteConfigInForce();
