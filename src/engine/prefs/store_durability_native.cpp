#include "engine/prefs/store_durability.h"

namespace engine {

// SQLite's commit already reached the disk.
PreferenceStore::AfterCommit storeDurability() { return {}; }

bool storeWriteOnItsWay() { return false; }

}  // namespace engine
