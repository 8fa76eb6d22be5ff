#include "engine/render/SpriteMaterials.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <map>
#include <mutex>
#include <string>

namespace engine {

std::shared_ptr<Material> SpriteMaterials::For(const std::shared_ptr<Texture>& texture,
                                               std::string_view shaderName) {
    static std::mutex mutex;
    // Weak keys: a material goes when its texture goes. Texture addresses may be reused, so the entry
    // remembers which texture it was made for.
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::shared_ptr<Material> material;
    };
    static std::map<std::pair<const Texture*, std::string>, Entry> cache;
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    std::lock_guard lock(mutex);
    std::pair<const Texture*, std::string> key(tex.get(), std::string(shaderName));
    auto it = cache.find(key);
    if (it != cache.end() && it->second.texture.lock() == tex) {
        return it->second.material;
    }
    if (cache.size() > 256) {
        std::erase_if(cache, [](const auto& entry) { return entry.second.texture.expired(); });
    }
    auto material = Material::Create(shaderName, tex->Name());
    material->SetMainTexture(tex);
    cache[key] = Entry{tex, material};
    return material;
}

} // namespace engine
