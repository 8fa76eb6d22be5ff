// How the UI reads sprites (engine/render/Sprite): by one path for atlas entries and single pictures, and the
// geometry helpers the widgets need. Sprite pixels are canvas units: an image at its native size shows the
// sprite pixel for pixel on the 1080 x 1920 reference canvas.
//
//   UiSprites::Load("Sprites/ui/button_orange")  entry "button_orange" of the atlas <assets>/Sprites/ui.json
//   UiSprites::Load("Shop/Characters/Bean")      the picture <assets>/Shop/Characters/Bean.png
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

namespace engine {

class Sprite;

class UiSprites {
public:
    // An atlas entry "<atlas path>/<name>" or a picture by resource path; null and logged when neither
    // exists.
    static std::shared_ptr<Sprite> Load(std::string_view path);

    static glm::vec2 Size(const Sprite& sprite);
    static float Aspect(const Sprite& sprite);
    // The texture coordinate of a point of the sprite given as fractions from its bottom-left corner (the
    // UI's y runs up; texture rows run down).
    static glm::vec2 Uv(const Sprite& sprite, glm::vec2 fraction);
    // Nine-slice borders in sprite pixels.
    static float BorderLeft(const Sprite& sprite);
    static float BorderRight(const Sprite& sprite);
    static float BorderTop(const Sprite& sprite);
    static float BorderBottom(const Sprite& sprite);
    static bool HasBorder(const Sprite& sprite);
};

} // namespace engine
