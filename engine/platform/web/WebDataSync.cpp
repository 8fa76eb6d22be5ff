#include "engine/platform/web/WebDataSync.h"

#include "engine/io/Files.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// FS.syncfs(false) writes the mounted folders to IndexedDB. Module.brelloSync keeps the state between copies:
// busy while one runs, again when a change arrived meanwhile. Errors are logged by the page, never thrown.
// The formatter reads the JavaScript bodies below as C++ and breaks them ("!==" into "!= ="): hands off.
// clang-format off
EM_JS(void, StartDataCopy, (), {
    var sync = Module.brelloSync || (Module.brelloSync = {busy : false, again : false});
    if (sync.busy) {
        sync.again = true;
        return;
    }
    sync.busy = true;
    var run = function() {
        FS.syncfs(false, function(error) {
            if (error) {
                console.error("Failed to save the data folder to the browser's storage: " + error + ".");
            }
            if (sync.again) {
                sync.again = false;
                run();
            } else {
                sync.busy = false;
            }
        });
    };
    run();
});
// clang-format on

} // namespace

void WebDataSync::Tick() {
    uint64_t now = Files::Changes();
    if (now == copiedChanges) {
        return;
    }
    copiedChanges = now;
    StartDataCopy();
}

} // namespace engine
