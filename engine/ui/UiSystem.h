// The world's UI: every canvas (weakly), the layout pass that runs after OnLateUpdate (layout groups arrange
// their children, every RectTransform writes its pivot into its Transform, world-space canvases turn to their
// camera), and the canvases in drawing order for the renderer and the event system.
// Owned by the World (World::Service<UiSystem>()).
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldService.h"

namespace engine {

class Canvas;
class GameObject;

class UiSystem final : public WorldService {
public:
    static UiSystem& Current();

    // Returns the canvas's creation index (its place among canvases of equal sort order).
    unsigned long long Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // Root canvases that exist, in drawing order: ascending sort order, then creation order.
    std::vector<Canvas*> RootCanvases() const;

    void Tick(FramePhase phase) override;
    // Arranges and syncs every canvas now (also run by the renderer and the event system before they look).
    void Layout();
    // Arranges one canvas's tree (or any subtree of UI elements).
    static void LayoutTree(GameObject& root);

private:
    std::vector<Handle<Canvas>> canvases;
    unsigned long long nextIndex = 1;
};

} // namespace engine
