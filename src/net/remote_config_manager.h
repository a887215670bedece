#pragma once

#include <memory>

#include "net/remote_config_data.h"

// The remote configuration in force, and its copy in the preference store.
// Readers that keep the record (the platform facade) share it, so it stays
// valid for them when a fresh answer takes its place.
class RemoteConfigManager {
public:
    static constexpr const char* REMOTE_CONFIG_KEY = "sc_remote_config";
    // Where an unreadable stored copy is kept before the defaults replace it.
    static constexpr const char* UNREADABLE_COPY_KEY = "sc_remote_config.unreadable";

    // The first get of a run loads the stored copy, or stores and returns
    // fresh defaults when there is none or it cannot be read. Never null.
    static std::shared_ptr<RemoteConfigData> Config();
    // Makes config the one in force and stores it at once.
    static void setConfig(std::shared_ptr<RemoteConfigData> config);

    // Forgets the configuration in force, so that the next get reads the
    // store again as at the start of a run (a new engine in the same process).
    static void forgetForNewRun();

private:
    static std::shared_ptr<RemoteConfigData> _remoteConfigData;
};
