#pragma once

#include "engine/prefs/preference_store.h"

namespace engine {

// Where a committed write is not yet durable by itself (a browser keeps the
// file in memory until it is copied to its own storage), the step that makes
// it so; empty where the commit is enough. Linked per platform.
PreferenceStore::AfterCommit storeDurability();

// True while a write handed to durable storage has not arrived there yet:
// the game does not go on until it has.
bool storeWriteOnItsWay();

}  // namespace engine
