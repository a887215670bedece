// Level files against the shipped data folder (so that pictures can be named), read as the
// catalogue reads them: any text gives a level or one error naming the file, never both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_runtime.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::runtime("level-file");
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerGameComponents(r);
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelReadResult read = readLevelText(text, "fuzz.json", RUBOUT_FUZZ_DATA, registry);
    if (read.ok() == !read.error().empty()) __builtin_trap();
    if (!read && read.error().rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    if (!read) return 0;
    // The rule check of the catalogue: a level it refuses is named as a read fault is.
    const engine::Result<void> rules = checkLevelRules(read.value());
    if (!rules && rules.error().rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    releaseLevel(read.value());  // as the catalogue does for a level it throws away
    return 0;
}
