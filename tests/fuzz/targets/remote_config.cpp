// The remote configuration reader: any text either gives a record or an error, and once a
// record has been stored, reading the stored JSON back gives the same record again (the
// first store may turn "no text" into "" and -0 into 0).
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
    if (!read) {
        if (read.error().empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    RemoteConfigReadResult stored = readRemoteConfigData(read->toJson());
    if (!stored) __builtin_trap();
    RemoteConfigReadResult again = readRemoteConfigData(stored->toJson());
    if (!again || !(again.value() == stored.value())) __builtin_trap();
    return 0;
}
