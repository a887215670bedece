// The remote configuration reader: any text either gives a record or an error, and the
// JSON a record is stored as reads back to the same JSON (no text is stored as "").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_runtime.h"
#include "net/remote_config_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::runtime("remote-config");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfigReadResult read = readRemoteConfigData(text);
    if (!read.config) {
        if (read.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::string stored = read.config->toJson();
    RemoteConfigReadResult again = readRemoteConfigData(stored);
    if (!again.config || again.config->toJson() != stored) __builtin_trap();
    return 0;
}
