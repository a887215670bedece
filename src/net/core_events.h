/*
 * Holds the telemetry event names as compile-time string views, which need no allocation and no
 * separate definition in a source file.
 */
#pragma once

#include <string_view>

// Event names of the telemetry record types.
struct CoreEvents {
    static constexpr std::string_view CS_LEVEL_LOG = "cs_level_log";
    static constexpr std::string_view CS_AD_LOG = "cs_ad_log";
    static constexpr std::string_view CS_RESOURCE_LOG = "cs_resource_log";
    static constexpr std::string_view CS_LOAD_GAME_LOG = "cs_load_game_log";
    static constexpr std::string_view CS_UPDATE_AD_LOG = "cs_update_ad_log";
};
