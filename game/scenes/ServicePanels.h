// Builders of the panels of the services and settings, in the game's style:
//
//   ConnectionCanvas      canvas over everything but ads (CONNECTION_SORT_ORDER), survives scene loads
//     Popup               ConnectionPopup (inactive while connected): Backdrop, Panel/Waiting,
//     Panel/Connected
//   ConnectionManager     the watchdog, probing the setting "connectivityProbe"
//
//   SettingsCanvas        canvas over the home screen
//     Settings            SettingsController (inactive while closed)
//       Backdrop          full-screen dim; a tap closes the panel
//       Panel             Title, Sound, Music, Vibration (each a button with its Icon), Privacy, Credits,
//       Close CreditsPanel      the credits text in a scroll view, and its Close
//
//   RateCanvas            canvas over the home screen
//     Prompt              FeedbackManager (inactive until shown)
//       Backdrop, Panel   Title, Message, Stars/Star1..Star5 (each with its Fill), Rate
//
// Call them inside a scene builder.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class ConnectionManager;
class FeedbackManager;
class SettingsController;

class ServicePanels {
public:
    static constexpr int CONNECTION_SORT_ORDER = 950;
    static constexpr int SETTINGS_SORT_ORDER = 300;
    static constexpr int RATE_SORT_ORDER = 400;

    static ConnectionManager& BuildConnection(engine::Scene& scene);
    static SettingsController& BuildSettings();
    static FeedbackManager& BuildRatingPrompt();
};

} // namespace game
