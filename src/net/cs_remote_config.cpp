#include "net/cs_remote_config.h"

#include "net/json_writer.h"

CSRemoteConfig::CSRemoteConfig(WallTime now) : CSMessage(now) {}

std::string CSRemoteConfig::GetEvent() const {
    throw NotImplementedError("CSRemoteConfig has no event name");
}

void CSRemoteConfig::writeFields(JsonWriter& out) const {
    out.beginObject("remoteConfigData");
    remoteConfigData.writeMembers(out);
    out.endObject();
}
