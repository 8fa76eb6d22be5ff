// The one app-wide alert dialog: a title, a message and either an icon (success, error, reward) or a busy
// indicator. It lives in the splash scene's content (UiKit::BuildAlert) and, being a Singleton, survives
// every later scene load; a copy made when the splash scene is entered again destroys itself. There is at
// most one alert: a new ShowAlert while one is open replaces its texts and shows it again. A busy alert
// cannot be closed with Dismiss, only with ForceDismiss or by hiding `modal` directly (callers that show a
// temporary alert close it that way after a delay).
#pragma once

#include "engine/core/Handle.h"
#include "game/core/Singleton.h"
#include "game/ui/AlertIcon.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Label;
class Sprite;
class UiImage;
} // namespace engine

namespace game {

class BasicModal;

class AlertManager : public Singleton<AlertManager> {
public:
    engine::Handle<BasicModal> modal;
    engine::Handle<engine::Label> titleLabel;
    engine::Handle<engine::Label> messageLabel;
    engine::Handle<engine::UiImage> iconImg;
    // Indexed by AlertIcon.
    std::array<std::shared_ptr<engine::Sprite>, 3> icons;
    engine::Handle<engine::GameObject> loadingIcon;
    // The close control; shown only while the alert can be dismissed. May be absent.
    engine::Handle<engine::GameObject> closeButton;
    bool canDismiss = false;

    // A busy alert (`loading`) or a plain text one; an empty title hides the title line.
    void ShowAlert(const std::string& title, const std::string& message, bool loading);
    // An alert with an icon; the title line keeps the visibility it had.
    void ShowAlert(const std::string& title, const std::string& message, AlertIcon icon);
    void Dismiss();
    void ForceDismiss();

private:
    void ShowModal();
};

} // namespace game
