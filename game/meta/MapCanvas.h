// The world map's screen: the "DISCOVERED n%" banner, the play button with the next country's name and the
// black fade over the scene. Found through UIManager. The scene builder makes the widgets and sets the
// handles.
#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/ui/CanvasController.h"

#include <string>

namespace engine {
class GameObject;
class Label;
class UiImage;
} // namespace engine

namespace game {

class MapCanvas : public CanvasController {
public:
    engine::Handle<engine::GameObject> percentageRibbon;
    engine::Handle<engine::Label> percentageTitle;
    engine::Handle<engine::GameObject> continueButton;
    engine::Handle<engine::Label> levelLabel;
    engine::Handle<engine::UiImage> blackoutImg;

    // "DISCOVERED {0}%", at least 1.
    static std::string PercentageText(int percentage);

    void ShowPercentage(int percentage);
    void SetLevelLabel(const std::string& text);
    void ShowButton();
    engine::Tween FadeIn();
    engine::Tween FadeOut();

    void OnCreate() override;
    void OnStart() override;
};

} // namespace game
