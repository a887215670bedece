// The stored configuration: whatever the store holds under the key, the first get of a
// run gives a configuration, and text it cannot use is kept aside byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/preference_store.h"
#include "fuzz_runtime.h"
#include "net/remote_config_data.h"
#include "net/remote_config_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime& rt = fuzz::runtime("stored-config");
    const std::string stored(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore& prefs = rt.prefs();
    prefs.setString(RemoteConfigManager::UNREADABLE_COPY_KEY, "");
    prefs.setString(RemoteConfigManager::REMOTE_CONFIG_KEY, stored);
    RemoteConfigManager::forgetForNewRun();
    const bool readable = readRemoteConfigData(stored).ok();
    if (!RemoteConfigManager::Config()) __builtin_trap();
    if (!readable && prefs.getString(RemoteConfigManager::UNREADABLE_COPY_KEY, "") != stored) __builtin_trap();
    return 0;
}
