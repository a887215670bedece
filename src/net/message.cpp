#include "net/message.h"

#include "net/json_writer.h"

std::string CSMessage::toJson() const {
    JsonWriter out;
    out.beginObject();
    out.intMember("clientTime", clientTime);
    writeFields(out);
    out.endObject();
    return out.take();
}
