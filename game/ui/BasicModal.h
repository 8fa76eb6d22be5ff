// A dialog that slides up over a dimmed backdrop. The component sits on the dialog's root object, which is
// inactive while the dialog is closed. Show activates it, fades the backdrop in and slides the panel up from
// below the screen; Hide fades and slides out and deactivates the root when the slide ends. While a hide runs
// (`willDismiss`) both Show and Hide are ignored, so a dialog that is closing always finishes closing.
// The builder sets `backdrop` (a full-screen image under the panel) and `modal` (the panel; may be absent).
// The tweens run on game time, except the closing wait of a dialog without a panel, which also runs while the
// game is frozen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine {
class Graphic;
class RectTransform;
} // namespace engine

namespace game {

class BasicModal : public engine::Component {
public:
    static constexpr float HIDDEN_Y = -1280.0f;
    static constexpr float SLIDE_DURATION = 0.5f;
    static constexpr float FADE_DURATION = 0.4f;

    // Told true when the dialog starts hiding and false when it is shown; may be empty.
    std::function<void(bool)> OnToggle;
    engine::Handle<engine::Graphic> backdrop;
    engine::Handle<engine::RectTransform> modal;
    float backdropAlpha = 0.5f;
    bool willDismiss = false;

    void Show();
    virtual void Hide();
    // Whether the dialog's root object is active.
    bool IsActive() const;

private:
    void FinishHiding();
};

} // namespace game
