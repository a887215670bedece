/*
 * Defines a repeatable sequence of store operations and carries each out in two ways: perform() on
 * the real store through DataManager, apply() on a Progress in memory. Both derive the operation
 * and its values from the index alone, with the same helpers, so one process can predict what
 * another wrote. readProgress() loads the stored side for comparison. A change to one switch needs
 * the same change in the other.
 */
#include "progress_model.h"

#include <climits>

#include "engine/prefs/preference_store.h"
#include "game/data_manager.h"

namespace killharness {

namespace {

// A pure function that scatters neighbouring indexes; unsigned arithmetic wraps, so no index
// overflows.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::string languageFor(long index) { return "language-" + std::to_string(index); }

// Long enough to span pages now and then, so a commit is several writes.
std::string giftsFor(long index) {
    // The length runs from 200 to 5199 characters, fixed by the index.
    std::string out(200 + mix(static_cast<uint64_t>(index) * 7) % 5000, '0');
    for (size_t i = 0; i < out.size(); ++i) out[i] = "0123"[mix(static_cast<uint64_t>(index) + i) % 4];
    return out;
}

// Every other jump goes back to the level the solved count names, as a player
// who jumped away might, so the pair of counters agrees again for a while.
bool jumpsBack(long index) { return mix(static_cast<uint64_t>(index) * 13) % 2 == 0; }
// The level is 1 to 120, never 0.
int jumpFor(long index) { return 1 + static_cast<int>(mix(static_cast<uint64_t>(index) * 17) % 120); }

// Stops at INT_MAX, since signed overflow is undefined.
int plusOne(int v) { return v == INT_MAX ? v : v + 1; }

}  // namespace

Op opAt(long index) {
    // Of the 16 remainders, 2 give Sound, 1 Language, 2 Gifts, 1 LevelJump and the other 10 Win.
    switch (mix(static_cast<uint64_t>(index)) % 16) {
        case 0:
        case 1: return Op::Sound;
        case 2: return Op::Language;
        case 3:
        case 4: return Op::Gifts;
        case 5: return Op::LevelJump;
        default: return Op::Win;
    }
}

Progress apply(Progress p, long index) {
    switch (opAt(index)) {
        case Op::Win:
            // Both counters move together, so level 5 with 4 played becomes 6 with 5 and the
            // difference of one survives.
            p.level = plusOne(p.level);
            p.played = plusOne(p.played);
            break;
        case Op::Sound: p.sound = index % 2 == 0; break;
        case Op::Language: p.language = languageFor(index); break;
        case Op::Gifts: p.gifts = giftsFor(index); break;
        case Op::LevelJump: p.level = jumpsBack(index) ? plusOne(p.played) : jumpFor(index); break;
    }
    return p;
}

void perform(long index) {
    switch (opAt(index)) {
        case Op::Win: DataManager::advanceLevelCounters(); break;
        case Op::Sound: DataManager::setSoundStatus(index % 2 == 0); break;
        case Op::Language: DataManager::setLanguageStatus(languageFor(index)); break;
        case Op::Gifts: DataManager::setDataGiftInfo(giftsFor(index)); break;
        case Op::LevelJump:
            // The played count comes from the store here and from the model in apply(); the
            // results match only while those two agree.
            DataManager::setCurrentLevel(jumpsBack(index) ? plusOne(DataManager::levelPlayed()) : jumpFor(index));
            break;
    }
}

// The defaults stand in for keys never written: an empty store reads as level 1, none played,
// sound on.
Progress readProgress(const engine::PreferenceStore& store) {
    Progress p;
    p.level = store.getInt("CurrentLevel", 1);
    p.played = store.getInt("CurrentLevelPlayed", 0);
    p.sound = store.getInt("Sound", 1) == 1;
    p.language = store.getString("Language", "");
    p.gifts = store.getString("dataGiftInfo", "");
    return p;
}

std::string describe(const Progress& p) {
    return "level " + std::to_string(p.level) + ", played " + std::to_string(p.played) + ", sound " +
           (p.sound ? "on" : "off") + ", language \"" + p.language + "\", gifts of " + std::to_string(p.gifts.size()) +
           " characters";
}

}  // namespace killharness
