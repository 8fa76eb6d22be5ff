/*
 * Hold remembers the path it loads, so OnDestroy can forget that atlas; without a path it does
 * nothing.
 */
#include "engine/render/SceneAtlas.h"

#include "engine/render/SpriteAtlas.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SceneAtlas::Hold(std::string resourcePath) {
    path = std::move(resourcePath);
    return SpriteAtlas::Load(path);
}

void SceneAtlas::OnDestroy() {
    if (!path.empty()) {
        SpriteAtlas::Forget(path);
    }
}

} // namespace engine
