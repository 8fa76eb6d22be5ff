// The theme buttons of the home screen: button k stores theme k through the map controller, which reloads the
// scene. The image of the stored theme (GameData.CurrentTheme) shows `currentThemeSprite`, the others
// `lockedThemeSprite`. The builder sets every field and wires button k to SetCurrentTheme(k).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
class UiImage;
} // namespace engine

namespace game {

class OldMapController;

class ThemeSelector : public engine::Component {
public:
    std::vector<engine::Handle<engine::UiImage>> images;
    std::shared_ptr<engine::Sprite> currentThemeSprite;
    std::shared_ptr<engine::Sprite> lockedThemeSprite;
    engine::Handle<OldMapController> _oldMapController;

    void SetCurrentTheme(int theme);

    void OnCreate() override;
};

} // namespace game
