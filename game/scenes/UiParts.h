// Small builders the match screens share, so the HUD and the end screens read as one game: labels in the
// game's type with an outline, localised labels (the text follows the player's language), sprite buttons with
// a label and the press effect, and the game's colours.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Button;
struct FontMaterial;
class GameObject;
class Label;
class RectTransform;
class UiImage;
} // namespace engine

namespace game {

class UiParts {
public:
    static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 INK{0.16f, 0.20f, 0.33f, 1.0f};
    static constexpr glm::vec4 OUTLINE{0.13f, 0.10f, 0.25f, 1.0f};
    static constexpr glm::vec4 GOLD{1.0f, 0.84f, 0.25f, 1.0f};

    // A white label with a dark outline, readable over the arena; one line unless told to wrap.
    static engine::Label& Outlined(engine::GameObject& parent, const std::string& name,
                                   const std::string& text, float size, glm::vec2 box, bool display = true);
    // A label whose text is a key of the localisation table.
    static engine::Label& Localized(engine::GameObject& parent, const std::string& name,
                                    const std::string& key, float size, glm::vec2 box, bool outlined,
                                    bool display = true);
    // A button from a sprite of the ui atlas, with the press effect.
    static engine::Button& SpriteButton(engine::GameObject& parent, const std::string& name,
                                        const std::string& sprite, glm::vec2 size);
    static engine::UiImage& Icon(engine::GameObject& parent, const std::string& name,
                                 const std::string& sprite, glm::vec2 size);
    static std::shared_ptr<engine::FontMaterial> OutlineStyle();
    // The rectangle of a widget's object (a button's, for placing it).
    static engine::RectTransform& Rect(engine::Button& button);
};

} // namespace game
