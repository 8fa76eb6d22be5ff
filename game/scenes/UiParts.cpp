/*
 * Wraps the engine's UI factory so that screens get widgets with the game's look already applied.
 * Outlined is the base for text and Localized builds on it or on a plain label, then attaches the
 * component that ties the label to its key. SpriteButton and Icon take a bare sprite name and add
 * the folder themselves. The widgets come back as references, unplaced, for the caller to
 * position.
 */
#include "game/scenes/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/ui/ButtonTweener.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/TextFit.h"

namespace game {

engine::RectTransform& UiParts::Rect(engine::Button& button) {
    // Dereferenced without a check: the button's object must carry a RectTransform.
    return *button.Owner().GetComponent<engine::RectTransform>();
}

std::shared_ptr<engine::FontMaterial> UiParts::OutlineStyle() {
    // Made on the first call and shared by every outlined label, so a change to this material
    // shows on all of them.
    static auto style = engine::FontMaterial::Outline("match outline", OUTLINE, 0.12f);
    return style;
}

engine::Label& UiParts::Outlined(engine::GameObject& parent, const std::string& name, const std::string& text,
                                 float size, glm::vec2 box, bool display) {
    engine::Label& label = engine::UiFactory::CreateLabel(parent, name, text, size, box);
    if (display) {
        label.SetFont(engine::Font::Named("display"));
    }
    label.SetColor(WHITE);
    label.SetMaterial(OutlineStyle());
    label.SetRaycastTarget(false);
    label.SetWrap(false); // one line that shrinks to fit; texts that may wrap say so
    return label;
}

engine::Label& UiParts::Localized(engine::GameObject& parent, const std::string& name, const std::string& key,
                                  float size, glm::vec2 box, bool outlined, bool display) {
    // The key serves as the label's first text. The outlined branch already sets colour, font,
    // raycast and wrapping, which is why the block below handles only the plain label.
    engine::Label& label = outlined ? Outlined(parent, name, key, size, box, display)
                                    : engine::UiFactory::CreateLabel(parent, name, key, size, box);
    if (!outlined) {
        label.SetColor(INK);
        label.SetRaycastTarget(false);
        if (display) {
            label.SetFont(engine::Font::Named("display"));
        }
    }
    auto& localized = label.Owner().AddComponent<LocalizedLabel>();
    localized.label = &label;
    localized.key = key;
    return label;
}

engine::Button& UiParts::SpriteButton(engine::GameObject& parent, const std::string& name,
                                      const std::string& sprite, glm::vec2 size) {
    engine::Button& button =
        engine::UiFactory::CreateButton(parent, name, engine::UiSprites::Load("Sprites/ui/" + sprite), size);
    button.Owner().AddComponent<ButtonTweener>();
    return button;
}

engine::UiImage& UiParts::Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               glm::vec2 size) {
    engine::UiImage& image =
        engine::UiFactory::CreateImage(parent, name, engine::UiSprites::Load("Sprites/ui/" + sprite), size);
    // A sprite that is not in the proportions of the box is fitted without being stretched.
    image.SetPreserveAspect(true);
    // Icons usually lie on buttons; the tap has to pass through to them.
    image.SetRaycastTarget(false);
    return image;
}

} // namespace game
