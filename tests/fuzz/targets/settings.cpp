// The settings file: any text gives settings or an error, never both and never neither.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/build_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SettingsResult result = engine::parseBuildSettings(text);
    if (result.ok() == !result.error().empty()) __builtin_trap();
    return 0;
}
