// Shorthand for building screens in code: each call makes a named child object with a RectTransform and the
// widget's components, placed at the centre of its parent with the given size (move it with the RectTransform
// afterwards). Scene builders run inside a World::BuildScope, so everything can be set before any hook runs.
//
//   Canvas& canvas = UiFactory::CreateCanvas("HomeCanvas", 10);
//   UiImage& panel = UiFactory::CreateImage(canvas.Owner(), "Panel", UiSprites::Load("Sprites/ui/panel"),
//   {900, 600}); Label& title = UiFactory::CreateLabel(panel.Owner(), "Title", "LEVEL 3", 72, {800, 120});
//   title.GetRectTransform().Place({0.5f, 1.0f}, {800, 120}, {0, -40});
//   Button& play = UiFactory::CreateButton(panel.Owner(), "Play", UiSprites::Load("Sprites/ui/button_green"),
//                                          {420, 150}, "PLAY");
//   play.AddClickListener([this] { HandlePlayClick(); });
#pragma once

#include "engine/ui/TextLayout.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class Button;
class Canvas;
class GameObject;
class UiImage;
class InputField;
class Label;
class RectTransform;
class ScrollRect;
class Slider;
class Sprite;

class UiFactory {
public:
    // A screen-space canvas as a root object of the active scene.
    static Canvas& CreateCanvas(std::string name, int sortOrder = 0, float matchWidthOrHeight = 0.0f);
    // A world-space canvas: `size` in canvas units, shown `unitsPerWorldUnit` canvas units per world unit.
    static Canvas& CreateWorldCanvas(std::string name, glm::vec2 size, float unitsPerWorldUnit,
                                     bool faceCamera, GameObject* parent = nullptr);
    static RectTransform& CreateElement(GameObject& parent, std::string name,
                                        glm::vec2 size = glm::vec2(100.0f));
    // Sliced automatically when the sprite has borders.
    static UiImage& CreateImage(GameObject& parent, std::string name, std::shared_ptr<Sprite> sprite,
                                glm::vec2 size, glm::vec4 color = glm::vec4(1.0f));
    static Label& CreateLabel(GameObject& parent, std::string name, std::string text, float fontSize,
                              glm::vec2 size, TextAlign align = TextAlign::Center,
                              TextVerticalAlign verticalAlign = TextVerticalAlign::Middle);
    // An image with a button, and a centred child label "Label" when `text` is not empty.
    static Button& CreateButton(GameObject& parent, std::string name, std::shared_ptr<Sprite> sprite,
                                glm::vec2 size, std::string text = "", float fontSize = 56.0f);
    // A background image with the field, its text label "Text" and placeholder "Placeholder".
    static InputField& CreateInputField(GameObject& parent, std::string name,
                                        std::shared_ptr<Sprite> background, glm::vec2 size,
                                        std::string placeholder, float fontSize = 52.0f);
    // A track image with a fill child ("Fill") that the slider stretches.
    static Slider& CreateSlider(GameObject& parent, std::string name, std::shared_ptr<Sprite> track,
                                std::shared_ptr<Sprite> fill, glm::vec2 size);
    // A vertical scroll view: a masked viewport ("Viewport") whose content ("Content") is a grid of cells
    // that grows with its rows. Add cells under ScrollRect::Content()'s object.
    static ScrollRect& CreateScrollGrid(GameObject& parent, std::string name, glm::vec2 size,
                                        glm::vec2 cellSize, int columns,
                                        glm::vec2 spacing = glm::vec2(24.0f));
};

} // namespace engine
