// Builders of the framework's own dialogs, in the game's style, for the scene builders: the app-wide alert
// (made once, in the splash scene) and the language picker (made by the screens that offer it). Each returns
// the component that drives what it built; every reference the component needs is set before its hooks run
// (call them inside the scene builder's build scope).
//
//   AlertCanvas                    canvas, sort order ALERT_SORT_ORDER, AlertManager
//     Alert                        BasicModal (inactive until shown)
//       Backdrop                   full-screen dim, taps dismiss
//       Panel                      the sliding panel: Icon, Loading, Title, Message, Close
//
//   <parent>/LanguageModal         LanguageModal (inactive until opened), full-screen
//     Backdrop                     dim, taps close
//     Panel                        scales in: Title, Tiles/EN ... Tiles/NL (flag, name, outline, check),
//     Close
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Scene;
}

namespace game {

class AlertManager;
class LanguageModal;

class UiKit {
public:
    static constexpr int ALERT_SORT_ORDER = 900;

    static AlertManager& BuildAlert(engine::Scene& scene);
    // The picker as the last child of `canvasRoot` (a screen canvas's object), so it draws over the screen.
    static LanguageModal& BuildLanguagePicker(engine::GameObject& canvasRoot);
};

} // namespace game
