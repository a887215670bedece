/*
 * Turns typed text into a level number and restarts the game scene on it. LoadLevel reads the
 * field on its own object, has parseLevelNumber check the text, and stores the level before it
 * asks for the reload. Text that is no number, and numbers under 1, end in a log line with nothing
 * stored.
 */
#include "devtools/enter_level_inputfield.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "game/data_manager.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<int> parseLevelNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the one sign taken off, so "+-5", a lone "-" and blanks alone give none.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read unsigned so that the one negative number without a positive twin still fits.
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Stopping short of the end means other characters follow, so "12a" and "1 2" give none, as
    // does a number past 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // 2147483648 passes here for the sake of its negative; without a minus sign the check on the
    // signed value turns it away.
    if (magnitude > static_cast<std::uint64_t>(INT32_MAX) + 1) return std::nullopt;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

void EnterLevelInputfield::LoadLevel() {
    // Without a field the text is empty, which parses to none and ends at the log line.
    auto* field = gameObject()->getComponent<engine::ui::InputField>();
    const std::string text = field ? field->text() : std::string();
    const std::optional<int> level = parseLevelNumber(text);
    if (!level) {
        engine::logInfo("level jump: \"" + text + "\" is not a whole number of levels; nothing changed");
        return;
    }
    // Levels count from 1; anything lower would leave the catalogue without a level to show.
    if (*level < 1) {
        engine::logWarning("level jump: level " + std::to_string(*level) + " refused, levels start at 1");
        return;
    }
    DataManager::setCurrentLevel(*level);
    engine::logInfo("level jump: to level " + std::to_string(*level));
    world()->requestReload();
}
