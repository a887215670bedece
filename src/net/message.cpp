/*
 * Serialises records and passes them to NetManager. toJson writes the outer braces itself, so a
 * writeFields override must add members only and close any object it opens.
 */
#include "net/message.h"

#include "net/json_writer.h"
#include "net/net_manager.h"

#include <utility>

std::string CSMessage::toJson() const {
    JsonWriter out;
    out.beginObject();
    out.intMember("clientTime", clientTime);
    writeFields(out);
    out.endObject();
    return out.take();
}

void CSMessage::Send() const { NetManager::Instance().Send(*this); }

void CSMessage::Send(const std::string& url, bool isRequiredHeader) const {
    NetManager::Instance().Send(url, isRequiredHeader, *this);
}

void CSMessage::Send(const std::string& url, bool isRequiredHeader, WebCallback webCallback) const {
    NetManager::Instance().Send(url, isRequiredHeader, *this, std::move(webCallback));
}
