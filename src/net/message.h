#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/client_time.h"
#include "net/web_callback.h"

class JsonWriter;

// Raised by record types that have no event name; nothing in the game asks them.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::string GetEvent() const = 0;

protected:
    IMessage() = default;
    IMessage(const IMessage&) = default;
    IMessage(IMessage&&) = default;
    IMessage& operator=(const IMessage&) = default;
    IMessage& operator=(IMessage&&) = default;
};

// Base of every record sent to a server. The JSON body always opens with
// clientTime, then the record's own fields in declared order.
class CSMessage : public IMessage {
public:
    int64_t clientTime;

    // One line of JSON, exactly as the servers receive it.
    std::string toJson() const;
    // Class name for the send log, e.g. "CSLevelLog".
    virtual std::string_view typeName() const = 0;

    // Sends through NetManager: to the logging endpoint, or to url with the
    // access-key header when isRequiredHeader is set.
    void Send() const;
    void Send(const std::string& url, bool isRequiredHeader) const;
    void Send(const std::string& url, bool isRequiredHeader, WebCallback webCallback) const;

protected:
    // Base construction runs first, so the time is taken before any own field is filled.
    explicit CSMessage(WallTime now) : clientTime(clientTimeAt(now)) {}
    CSMessage(const CSMessage&) = default;
    CSMessage(CSMessage&&) = default;
    CSMessage& operator=(const CSMessage&) = default;
    CSMessage& operator=(CSMessage&&) = default;

    virtual void writeFields(JsonWriter& out) const = 0;
};
