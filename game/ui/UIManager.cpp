/*
 * Keeps the screen list by pointer identity and names the wanted class when a lookup fails.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "game/ui/CanvasController.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

void UIManager::RegisterCanvas(CanvasController* canvas) {
    canvases.emplace_back(canvas);
}

void UIManager::UnregisterCanvas(CanvasController* canvas) {
    if (canvas == nullptr) {
        engine::Log::Info("Is null, skipping");
        return;
    }
    // One match is erased per call, so a screen registered twice needs two calls to leave the
    // list.
    auto it = std::find_if(
        canvases.begin(), canvases.end(),
        [canvas](const engine::Handle<CanvasController>& entry) { return entry.Get() == canvas; });
    if (it == canvases.end()) {
        engine::Log::Info("Does not include, skipping");
        return;
    }
    canvases.erase(it);
}

void UIManager::LogMissing(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the raw type name is logged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    engine::Log::Error(std::string("No screen of class '") +
                       (status == 0 && name ? name.get() : type.name()) + "' is registered.");
}

} // namespace game
