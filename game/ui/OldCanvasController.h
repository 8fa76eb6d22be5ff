// Base of the older screens (match HUD, finish, game over, home, map overlay): a canvas switched on and off,
// without registration. Subclasses give Show and Hide their animations and call these versions to switch the
// canvas; HideInstantly stays immediate.
// `canvas` is the Canvas on the same object; a builder may set it, else it is found on creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Canvas;
}

namespace game {

class OldCanvasController : public engine::Component {
public:
    engine::Handle<engine::Canvas> canvas;

    virtual void Show();
    virtual void Hide();
    virtual void HideInstantly();

    void OnCreate() override;

protected:
    void SetCanvasEnabled(bool enabled);
};

} // namespace game
