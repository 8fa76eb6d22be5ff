// An atlas that only one scene shows (the splash's own small one): the scene holds it through this component,
// so when the scene goes the world lets go of the atlas and of its picture, GPU copy included
// (SpriteAtlas::Forget), instead of keeping them for the world's life as it keeps the atlases every screen
// draws. The component lives on an object of that scene; a scene shown again reads the atlas again.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {

class SpriteAtlas;

class SceneAtlas : public Component {
public:
    // Reads the atlas (SpriteAtlas::Load) and lets it go with this component's scene.
    std::shared_ptr<SpriteAtlas> Hold(std::string resourcePath);
    void OnDestroy() override;

private:
    std::string path;
};

} // namespace engine
