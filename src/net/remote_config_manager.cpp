/*
 * Holds one shared configuration record and mirrors it in the preference store. Config() returns
 * the record in memory or loads it on first use, and setConfig() swaps the pointer and writes the
 * new record out as JSON. A change made directly in a shared record is not stored until
 * setConfig() is called.
 */
#include "net/remote_config_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime.h"

std::shared_ptr<RemoteConfigData> RemoteConfigManager::_remoteConfigData;

namespace {

engine::PreferenceStore* store() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt ? &rt->prefs() : nullptr;
}

// Null stands for both nothing stored and unreadable text; Config() answers either by storing
// defaults.
std::shared_ptr<RemoteConfigData> loadStored(engine::PreferenceStore& prefs) {
    const char* key = RemoteConfigManager::REMOTE_CONFIG_KEY;
    if (!prefs.hasKey(key)) return nullptr;
    const std::string stored = prefs.getString(key, "");
    RemoteConfigReadResult read = readRemoteConfigData(stored);
    if (read) return std::make_shared<RemoteConfigData>(std::move(read).value());
    // Kept aside, not lost, before the defaults take its place.
    prefs.setString(RemoteConfigManager::UNREADABLE_COPY_KEY, stored);
    engine::logWarning(std::string("stored remote config under \"") + key + "\" is unusable (" + read.error() +
                       "); starting from the defaults, the old text is kept under \"" +
                       RemoteConfigManager::UNREADABLE_COPY_KEY + "\"");
    return nullptr;
}

}  // namespace

std::shared_ptr<RemoteConfigData> RemoteConfigManager::Config() {
    if (_remoteConfigData) return _remoteConfigData;
    engine::PreferenceStore* prefs = store();
    // This record is not kept in _remoteConfigData, so the first call with an engine still loads
    // the store.
    if (!prefs) return std::make_shared<RemoteConfigData>();  // no run yet: nothing to load or keep
    if (auto stored = loadStored(*prefs)) {
        _remoteConfigData = std::move(stored);
    } else {
        setConfig(std::make_shared<RemoteConfigData>());
    }
    return _remoteConfigData;
}

void RemoteConfigManager::setConfig(std::shared_ptr<RemoteConfigData> config) {
    // Keeps Config() from handing out null and the toJson() call below from dereferencing it.
    if (!config) config = std::make_shared<RemoteConfigData>();
    _remoteConfigData = std::move(config);
    if (engine::PreferenceStore* prefs = store()) prefs->setString(REMOTE_CONFIG_KEY, _remoteConfigData->toJson());
}

void RemoteConfigManager::forgetForNewRun() { _remoteConfigData.reset(); }
