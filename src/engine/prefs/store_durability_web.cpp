#include <emscripten.h>

#include "engine/prefs/store_durability.h"

// The data folder is IndexedDB's copy in memory (mounted and loaded before
// main, see web_prerun.js); a write is kept for good only once copied back.
// A copy asked for while one runs starts again when it ends, so none is missed.
EM_JS(void, rubout_copy_store_to_browser, (), {
    var sync = Module.ruboutStoreSync || (Module.ruboutStoreSync = {running : false, again : false});
    function run() {
        sync.running = true;
        sync.again = false;
        FS.syncfs(
            false, function(err) {
                if (err) console.error("preference store: the browser storage did not take the write (" + err + ")");
                if (sync.again) run();
                else sync.running = false;
            });
    }
    if (sync.running) sync.again = true;
    else run();
});

EM_JS(int, rubout_store_copy_running, (), {
    var sync = Module.ruboutStoreSync;
    return sync && sync.running ? 1 : 0;
});

namespace engine {

PreferenceStore::AfterCommit storeDurability() {
    return [] { rubout_copy_store_to_browser(); };
}

bool storeWriteOnItsWay() { return rubout_store_copy_running() != 0; }

}  // namespace engine
