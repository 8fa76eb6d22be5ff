// The world's UI: every canvas (weakly), the layout pass that runs after OnLateUpdate (layout groups arrange
// their children, every RectTransform writes its pivot into its Transform, world-space canvases turn to their
// camera), and the canvases in drawing order for the renderer and the event system.
// Owned by the World (World::Service<UiSystem>()).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/WorldService.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class GameObject;

class UiSystem final : public WorldService {
public:
    static UiSystem& Current();

    // Returns the canvas's creation index (its place among canvases of equal sort order).
    unsigned long long Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // Root canvases that exist, in drawing order: ascending sort order, then creation order. Kept between
    // calls and made again only when canvases, their order or the hierarchy changed; valid until the next
    // call.
    const std::vector<Canvas*>& RootCanvases();

    void Tick(FramePhase phase) override;
    // Arranges and syncs every canvas, unless nothing it reads changed since the last time (the world's
    // change stamp, the screen's size and safe area): the renderer and the event system call it before they
    // look, and it only does the work once per change.
    void Layout();
    // How many times Layout did the work (for tests and benchmarks).
    unsigned long long LayoutPasses() const { return layoutPasses; }
    // Arranges one canvas's tree (or any subtree of UI elements).
    static void LayoutTree(GameObject& root);

private:
    std::vector<Handle<Canvas>> canvases;
    unsigned long long nextIndex = 1;

    std::vector<Canvas*> roots;
    unsigned long long rootsStamp = 0; // the structure stamp `roots` was made at; 0 after a (un)registration

    unsigned long long laidOutStamp = 0; // the change stamp after the last pass
    glm::vec2 laidOutScreen{0.0f};
    glm::vec4 laidOutInsets{0.0f};
    unsigned long long layoutPasses = 0;
};

} // namespace engine
