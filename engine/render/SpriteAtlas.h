// A sheet of named sprites: a picture plus a JSON of rectangles, as the content tools write them under
// assets/Sprites ({"image": "ui.png", "sprites": {"name": {"x", "y", "w", "h", "border": [l, t, r, b]}},
// "spriteSets": {"set": ["name", ...]}}). SpriteAtlas::Load("Sprites/reactions") reads both once per world
// and shares them (SpriteAtlasCache). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;
class Texture;

class SpriteAtlas {
public:
    // Cached by path in the current world (read afresh without one); null (and logged) when the JSON or its
    // picture cannot be read.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath);
    // The current world lets go of the atlas read from `resourcePath` and of its picture (an atlas only one
    // scene shows, once that scene goes: SceneAtlas): sprites still held keep the picture until they go, and
    // a later Load reads both again.
    static void Forget(std::string_view resourcePath);
    // From JSON text and its picture; null with `error` set when the JSON is not an atlas.
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& json, std::shared_ptr<Texture> texture,
                                              std::string& error, float pixelsPerUnit = 100.0f);

    std::shared_ptr<Sprite> Get(std::string_view name) const;
    // The sprites of a named set, in order (names that the atlas lacks are left out).
    std::vector<std::shared_ptr<Sprite>> Set(std::string_view name) const;
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    size_t Count() const { return sprites.size(); }
    // The picture's file name as the JSON gives it ("ui.png").
    const std::string& ImageName() const { return imageName; }

private:
    std::shared_ptr<Texture> texture;
    std::string imageName;
    std::string picturePath; // the picture's resource path, when read by Load
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::vector<std::string>, std::less<>> sets;
};

} // namespace engine
