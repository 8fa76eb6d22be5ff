// Base of the newer screens: a screen is a canvas switched on and off as a whole. It registers with the
// UIManager when it is created, so other code finds it with UIManager::Instance().GetCanvas<T>(), and leaves
// it when its scene goes away (but not while the app quits, when the order of destruction is arbitrary).
// Subclasses that override OnCreate, OnDestroy or OnQuit call these versions too.
//
// `canvas` is the Canvas on the same object; a builder may set it, else it is found on creation.
// Note: Enabled() here is whether the screen's canvas is on; Component::Enabled() is the component's own
// state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine {
class Canvas;
}

namespace game {

class CanvasController : public engine::Component {
public:
    engine::Handle<engine::Canvas> canvas;
    // Told true when the screen was hidden and false when it was shown; may be empty.
    std::function<void(bool)> OnToggle;
    bool isQuitting = false;

    virtual void Show();
    virtual void Hide();
    // Whether the canvas is on.
    bool Enabled() const;

    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;

protected:
    // `canvas`, found on this object when no builder set it.
    engine::Canvas* OwnCanvas();
};

} // namespace game
