#include "net/remote_config_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "net/net_monobehavior.h"

std::shared_ptr<RemoteConfigData> RemoteConfigManager::_remoteConfigData;

namespace {

engine::PreferenceStore* store() {
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    return rt ? &rt->prefs() : nullptr;
}

std::shared_ptr<RemoteConfigData> loadStored(engine::PreferenceStore& prefs) {
    using Kind = engine::PreferenceStore::TextRead::Kind;
    const char* key = RemoteConfigManager::REMOTE_CONFIG_KEY;
    // No larger than an answer could have been: a longer one would cost its size many times over to parse.
    const engine::PreferenceStore::TextRead stored = prefs.readText(key, NetMonobehavior::kMaxResponseBytes);
    std::string why;
    switch (stored.kind) {
        case Kind::Absent: return nullptr;
        case Kind::Text: {
            RemoteConfigReadResult read = readRemoteConfigData(stored.text);
            if (read) return std::make_shared<RemoteConfigData>(std::move(read).value());
            why = "is unusable (" + read.error() + ")";
            break;
        }
        case Kind::TooLong:
            why = "is unusable (" + std::to_string(stored.bytes) + " bytes, beyond the " +
                  std::to_string(NetMonobehavior::kMaxResponseBytes) + " of an answer)";
            break;
        case Kind::OtherType: why = "is unusable (it holds " + stored.heldType + ", not text)"; break;
    }
    // Kept aside as it is, not lost, before the defaults take its place.
    const bool kept = prefs.copyValue(key, RemoteConfigManager::UNREADABLE_COPY_KEY);
    engine::logWarning(
        std::string("stored remote config under \"") + key + "\" " + why + "; starting from the defaults, " +
        (kept ? std::string("the old value is kept under \"") + RemoteConfigManager::UNREADABLE_COPY_KEY + "\""
              : std::string("the old value stays where it is until it can be kept aside")));
    // Unkept, it is not overwritten: the defaults are in force for this run only.
    return kept ? nullptr : std::make_shared<RemoteConfigData>();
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
