#pragma once

#include <string>
#include <string_view>

#include "net/message.h"
#include "net/remote_config_data.h"

// Record that receives the remote API host's configuration answer; never sent.
class CSRemoteConfig final : public CSMessage {
public:
    explicit CSRemoteConfig(WallTime now = std::chrono::system_clock::now());

    // Has no event name; throws NotImplementedError.
    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSRemoteConfig"; }

    RemoteConfigData remoteConfigData;

private:
    void writeFields(JsonWriter& out) const override;
};
