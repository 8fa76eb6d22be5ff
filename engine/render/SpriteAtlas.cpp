/*
 * Reads sprite sheets from JSON and keeps them per world. Load looks in the current world's cache
 * first; on a miss it parses the text once without a picture to check it and learn the image name,
 * loads the texture, then parses again to build the sprites on it. Get and Set look up the
 * finished maps, and Set resolves its names through Get at each call. Forget undoes a cached Load
 * by unloading the picture and dropping the cache entry.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlasCache.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, std::shared_ptr<Texture> tex,
                                                std::string& error, float ppu) {
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // turns into an error.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("sprites") ||
        !json["sprites"].is_object()) {
        error = "not a sprite atlas (no \"sprites\" object)";
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture = tex;
    atlas->imageName = json.value("image", std::string());
    for (const auto& [name, entry] : json["sprites"].items()) {
        if (!entry.is_object()) {
            continue;
        }
        // Clang 14 cannot capture a structured binding: capture through a named reference.
        auto number = [&e = entry](const char* key) {
            const auto it = e.find(key);
            // A missing or non-numeric field counts as 0, so an incomplete entry still gives a
            // sprite, if need be with an empty rectangle.
            return it != e.end() && it->is_number() ? it->get<float>() : 0.0f;
        };
        glm::vec4 rect(number("x"), number("y"), number("w"), number("h"));
        glm::vec4 border(0.0f);
        // A border without exactly four elements is ignored as a whole, while a non-number among
        // four becomes 0 on its own.
        if (auto it = entry.find("border"); it != entry.end() && it->is_array() && it->size() == 4) {
            for (int i = 0; i < 4; ++i) {
                border[i] = (*it)[static_cast<size_t>(i)].is_number()
                                ? (*it)[static_cast<size_t>(i)].get<float>()
                                : 0.0f;
            }
        }
        auto sprite = std::make_shared<Sprite>(tex, rect, glm::vec2(0.5f), ppu, border);
        sprite->SetName(name);
        atlas->sprites.emplace(name, std::move(sprite));
    }
    if (auto it = json.find("spriteSets"); it != json.end() && it->is_object()) {
        for (const auto& [name, list] : it->items()) {
            std::vector<std::string> names;
            if (list.is_array()) {
                for (const auto& item : list) {
                    if (item.is_string()) {
                        names.push_back(item.get<std::string>());
                    }
                }
            }
            // Names are stored without checking that the sprites exist; Set leaves out the unknown
            // ones. A set whose value is not an array is kept as an empty one.
            atlas->sets.emplace(name, std::move(names));
        }
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath) {
    // The world's atlases; without a world the atlas is read for this caller alone.
    SpriteAtlasCache* cache = World::HasCurrent() ? &World::Current().Service<SpriteAtlasCache>() : nullptr;
    if (cache != nullptr) {
        // A hit returns the shared atlas without touching the files again, so edits on disk show
        // only after Forget.
        if (auto it = cache->atlases.find(resourcePath); it != cache->atlases.end()) {
            return it->second;
        }
    }
    std::string path(resourcePath);
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("Failed to load sprite atlas '" + path + "': no such file.");
        return nullptr;
    }
    std::string error;
    auto probe = Parse(*text, nullptr, error);
    if (!probe) {
        Log::Error("Failed to load sprite atlas '" + path + "': " + error + ".");
        return nullptr;
    }
    // The picture sits next to the JSON.
    std::string folder = path.find('/') != std::string::npos ? path.substr(0, path.rfind('/') + 1) : "";
    std::string image = probe->ImageName();
    // Cuts the extension, as Texture::Load takes a resource path: "ui.png" becomes "ui". A name
    // without a dot stays whole, since rfind then returns npos.
    std::string stem = image.substr(0, image.rfind('.'));
    // For the path "Sprites/reactions", the image "ui.png" gives "Sprites/ui". With no image name,
    // the atlas's own name is used, giving "Sprites/reactions".
    const std::string picture = folder + (stem.empty() ? path.substr(folder.size()) : stem);
    auto texture = Texture::Load(picture);
    if (!texture) {
        Log::Error("Failed to load sprite atlas '" + path + "': its picture '" + image + "' cannot be read.");
        return nullptr;
    }
    // Parsed a second time because a sprite takes its texture at construction, and those of the
    // first pass have none.
    auto atlas = Parse(*text, texture, error);
    if (atlas) {
        // Kept for Forget, which needs this path to unload the picture. Atlases made by Parse
        // alone leave it empty.
        atlas->picturePath = picture;
    }
    if (cache != nullptr) {
        // Failures return before this point and are not cached, so a later Load tries the files
        // again.
        cache->atlases.emplace(path, atlas);
    }
    return atlas;
}

void SpriteAtlas::Forget(std::string_view resourcePath) {
    if (!World::HasCurrent()) {
        return;
    }
    auto& atlases = World::Current().Service<SpriteAtlasCache>().atlases;
    auto it = atlases.find(resourcePath);
    if (it == atlases.end()) {
        return;
    }
    // Has to come before the erase, which destroys the entry that leads to the path.
    if (!it->second->picturePath.empty()) {
        Resources::Unload<Texture>(it->second->picturePath);
    }
    atlases.erase(it);
}

std::shared_ptr<Sprite> SpriteAtlas::Get(std::string_view name) const {
    auto it = sprites.find(name);
    return it != sprites.end() ? it->second : nullptr;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::Set(std::string_view name) const {
    std::vector<std::shared_ptr<Sprite>> out;
    auto it = sets.find(name);
    if (it == sets.end()) {
        return out;
    }
    // Keeps the order of the JSON list, and a name listed twice appears twice.
    for (const std::string& spriteName : it->second) {
        if (auto sprite = Get(spriteName)) {
            out.push_back(sprite);
        }
    }
    return out;
}

} // namespace engine
