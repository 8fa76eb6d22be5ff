// The home scene's controller. On creation it puts up the screen for the current level: the title ("LEVEL n"
// for levels named like "Level 3", else the name in capitals; levels repeat after the last), the tournament
// markers, the player's character with its hat at the stage's spot, the theme's environment, the level-up
// celebration once per level no other screen acknowledged ("old_level"), and the rating prompt once per
// installation after the third match started ("review"). The builder sets every field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class FeedbackManager;
class HomeOldCanvas;
class OldMapController;
class ReviewService;
struct Level;

class HomeController : public engine::Component {
public:
    static constexpr const char* OLD_LEVEL_KEY = "old_level";
    static constexpr const char* REVIEW_KEY = "review";
    static constexpr int PROMPT_AFTER_MATCHES = 2; // offered once more than this many matches started

    engine::Handle<HomeOldCanvas> _homeOldCanvas;
    engine::Handle<engine::GameObject> levelUpCelebration;
    engine::Handle<ReviewService> reviewService;
    engine::Handle<FeedbackManager> _feedbackManager;
    engine::Handle<OldMapController> _oldMapController;

    // The title of level `levelIndex` (not wrapped) named `name`.
    static std::string LevelTitle(const std::string& name, int levelIndex);

    void OnCreate() override;
};

} // namespace game
