// A rectangle of a texture drawn as a picture: the reaction pictures, rings, UI images. Pixel rectangles are
// measured from the texture's top-left corner; the pivot (0..1, from the rectangle's bottom-left) is the
// point that sits at the object's position; PixelsPerUnit sets the size in the world. Border is the
// nine-slice border in pixels, [left, top, right, bottom], for UI images that stretch.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, const glm::vec4& rect, glm::vec2 pivot = glm::vec2(0.5f),
           float pixelsPerUnit = 100.0f, const glm::vec4& border = glm::vec4(0.0f));

    // The whole picture of a texture resource ("Sprites/ring" = <assets>/Sprites/ring.png), or null.
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath, float pixelsPerUnit = 100.0f);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100.0f);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    // x, y, width, height in pixels, from the top-left corner.
    const glm::vec4& Rect() const { return rect; }
    glm::vec2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const glm::vec4& Border() const { return border; }
    // The largest rectangle of the sprite's pixels that is fully opaque (alpha 255), as x, y, width, height
    // in pixels from the sprite's top-left corner; zero size when none is, or before its texture's pixels
    // were first uploaded (they are read then, SpriteOpacity: the UI covers the 3D only where it knows).
    glm::vec4 OpaqueRect() const { return *opaque; }
    // Counts every time any sprite learnt where it is opaque: what was built from OpaqueRect before is
    // built again when this moved (the UI's kept canvases).
    static unsigned long long OpacityGeneration();
    // The size in world units.
    glm::vec2 WorldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    // Texture coordinates of the rectangle's corners: (u0, v0) top-left, (u1, v1) bottom-right.
    glm::vec4 UvRect() const;

private:
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect;
    glm::vec2 pivot;
    float pixelsPerUnit;
    glm::vec4 border;
    std::shared_ptr<glm::vec4> opaque = std::make_shared<glm::vec4>(0.0f); // filled by the texture's reader
};

} // namespace engine
