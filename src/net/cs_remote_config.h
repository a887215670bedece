#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "net/message.h"
#include "net/remote_config_data.h"

// Record that receives the remote API host's configuration answer; never sent.
class CSRemoteConfig final : public CSMessage {
public:
    explicit CSRemoteConfig(WallTime now = std::chrono::system_clock::now());

    // Has no event name; throws NotImplementedError.
    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSRemoteConfig"; }

    // Reads json as a fresh configuration, keeps it and installs it as the
    // one in force (which stores it). Text that cannot be read fails with
    // the read error and changes nothing.
    engine::Result<void> OnData(std::string_view json);

    RemoteConfigData remoteConfigData;

private:
    void writeFields(JsonWriter& out) const override;
};
