#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/notification.h"
#include "engine/core/result.h"
#include "net/web_callback.h"

class CSMessage;

// Process-wide values every record is stamped with, the logging address, and
// the send operations. Until the transport starts, records carry the initial
// values and telemetry goes nowhere.
class NetManager {
public:
    static NetManager& Instance();

    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    std::string uri;
    std::string platform = "PC";
    std::string version = "1.0";
    std::string country = "EN";

    // Raised each time a fresh remote configuration has been installed.
    static engine::Notification OnCallback;

    // Stores the logging address, stamps the app's values, then posts the
    // user notice and starts the one remote-configuration query of the run.
    void Start(const std::string& address);

    // Posts the record to the logging endpoint, without the access key.
    void Send(const CSMessage& message);
    // Posts the record to url; isRequired adds the access-key header.
    void Send(const std::string& url, bool isRequired, const CSMessage& message);
    // As above; callbackSuccess runs when the request completes on the success path.
    void Send(const std::string& url, bool isRequired, const CSMessage& message, WebCallback callbackSuccess);

    void SendNotifyUser();

    void LoadRemoteConfig(const std::string& keyValue);
    // Installs the answer of the query; fails with the read error for an answer that cannot be read.
    static engine::Result<void> CallbackSuccess(const WebResponse& www);
    static void CallbackFail(const WebResponse& www);

private:
    NetManager() = default;
};
