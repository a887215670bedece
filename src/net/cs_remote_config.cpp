/*
 * Turns a JSON configuration answer into a RemoteConfigData, keeps one copy in the record and
 * hands another to RemoteConfigManager.
 */
#include "net/cs_remote_config.h"

#include <memory>

#include "net/json_writer.h"
#include "net/remote_config_manager.h"

CSRemoteConfig::CSRemoteConfig(WallTime now) : CSMessage(now) {}

std::string CSRemoteConfig::GetEvent() const { throw NotImplementedError("CSRemoteConfig has no event name"); }

void CSRemoteConfig::writeFields(JsonWriter& out) const {
    out.beginObject("remoteConfigData");
    remoteConfigData.writeMembers(out);
    out.endObject();
}

engine::Result<void> CSRemoteConfig::OnData(std::string_view json) {
    RemoteConfigReadResult read = readRemoteConfigData(json);
    if (!read) return read.failure();
    // Copy before the next line moves the value out of read; in the other order the record would
    // keep a moved-from configuration.
    remoteConfigData = read.value();
    RemoteConfigManager::setConfig(std::make_shared<RemoteConfigData>(std::move(read).value()));
    return {};
}
