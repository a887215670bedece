/*
 * Caches the setting and reads it again when the store is another one or its change count has
 * moved; without a runtime it reads every time.
 */
#include "settings/followed_setting.h"

#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"

bool FollowedSetting::get() {
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    if (!rt) return read_();
    const engine::PreferenceStore& store = rt->prefs();
    if (&store != store_ || store.changes() != seenChanges_) {
        value_ = read_();
        store_ = &store;
        seenChanges_ = store.changes();
    }
    return value_;
}
