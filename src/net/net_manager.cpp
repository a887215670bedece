/*
 * Stamps the process-wide values, turns records into JSON and hands them to the NetMonobehavior
 * transport. Start fills the address and app values first, because the user notice it then sends
 * copies them, and afterwards asks for the remote configuration. The Send overloads end in the one
 * that takes a callback, which logs the record and starts its request. The answer to the
 * configuration query comes back later through CallbackSuccess or CallbackFail.
 */
#include "net/net_manager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/region_timezone.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "net/client_time.h"
#include "net/cs_remote_config.h"
#include "net/message.h"
#include "net/net_monobehavior.h"
#include "net/running_engine.h"
#include "net/telemetry_records.h"

namespace {

constexpr std::string_view kColour = "<color=#0092cc>";
constexpr std::string_view kColourEnd = "</color>";

std::string coloured(std::string_view text) {
    return std::string(kColour) + std::string(text) + std::string(kColourEnd);
}

// The device's local date and time in the system's default text form.
std::string localDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64] = {};
    // strftime returns 0 when the text does not fit the buffer, whose contents are then
    // unspecified, so an empty text is returned instead.
    if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%c", &local) == 0) return "";
    return text;
}

}  // namespace

engine::Notification NetManager::OnCallback;

NetManager& NetManager::Instance() {
    static NetManager instance;
    return instance;
}

void NetManager::Start(const std::string& address) {
    uri = address;
    platform = "android";
    // Without an engine there is no app to describe; the sends below then log why they fail.
    if (const engine::Runtime* rt = engine::StaticEntrySeam::runtime()) {
        version = rt->settings().appVersion;
        country = rt->device().region;
    }
    SendNotifyUser();
    LoadRemoteConfig("");
}

void NetManager::Send(const CSMessage& message) { Send(uri, false, message, nullptr); }

void NetManager::Send(const std::string& url, bool isRequired, const CSMessage& message) {
    Send(url, isRequired, message, nullptr);
}

void NetManager::Send(const std::string& url, bool isRequired, const CSMessage& message, WebCallback callbackSuccess) {
    try {
        // Instance() throws when no engine is running, so it stays inside the try: a send then
        // ends in a log line and the caller sees no error.
        NetMonobehavior* transport = NetMonobehavior::Instance();
        const std::string json = message.toJson();
        transport->logWarning(coloured(localDateTimeText()));
        transport->logWarning(coloured(message.typeName()));
        transport->logWarning(coloured(json));
        // IESend has already started the request by the time it returns; the routine only waits
        // for the answer and finishes it.
        transport->startRoutine(transport->IESend(url, json, isRequired, std::move(callbackSuccess), nullptr));
    } catch (const std::exception& e) {
        engine::logInfo(NetMonobehavior::redactForLog(coloured(std::string("Send --- Exception: ") + e.what())));
    }
}

void NetManager::SendNotifyUser() {
    std::string host;
    std::string deviceId;
    try {
        host = NetMonobehavior::Instance()->remoteApiHost;
        deviceId = runningEngine().device().deviceId;
    } catch (const std::exception& e) {
        engine::logInfo(NetMonobehavior::redactForLog(coloured(std::string("Send --- Exception: ") + e.what())));
        return;
    }
    // The count is taken just before the record, which takes its own time.
    const int64_t count = clientTimeNow();
    // The first argument joins both texts: a count of 1700 and device id "ab" give "1700ab".
    const CSNotifyUser notice(std::to_string(count) + deviceId, deviceId, deviceId, version, platform, country,
                              engine::standardTimeZoneName());
    Send(host + "/api/user.jsp", true, notice);
}

void NetManager::LoadRemoteConfig(const std::string& keyValue) {
    try {
        // LoadEvent catches its own standard exceptions, so the catch below mainly serves a
        // failing Instance().
        NetMonobehavior::Instance()->LoadEvent(keyValue, &NetManager::CallbackSuccess, &NetManager::CallbackFail);
    } catch (const std::exception& e) {
        std::cout << engine::escapeForLog(NetMonobehavior::redactForLog(e.what())) << std::endl;
    }
}

engine::Result<void> NetManager::CallbackSuccess(const WebResponse& www) {
    const std::string& text = www.text;
    // An answer without the text "data" anywhere counts as handled: nothing is installed and
    // OnCallback is not raised.
    if (text.empty() || text.find("data") == std::string::npos) return {};
    CSRemoteConfig record;
    engine::logInfo("---------------callback true");
    // A read error goes back to the transport, which logs it; listeners are told only after a
    // successful install.
    if (engine::Result<void> installed = record.OnData(text); !installed) return installed;
    OnCallback.raise();
    return {};
}

void NetManager::CallbackFail(const WebResponse& www) {
    engine::logInfo(NetMonobehavior::redactForLog("failed remote callback: " + www.text));
}
