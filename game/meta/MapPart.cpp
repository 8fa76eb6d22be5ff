/*
 * Changes the look of one country's mesh: a plain tint, a flag material made on first need and
 * kept for later fills, or a delayed colour fade. Without a renderer these calls do nothing.
 */
#include "game/meta/MapPart.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

namespace game {

// Returns a reference into the part or its object, so a caller that outlives them must copy it, as
// MoveChar does through Upper.
const std::string& MapPart::Name() const {
    return displayName.empty() ? Owner().Name() : displayName;
}

void MapPart::FillWithFlag() {
    if (!fillMaterial && meshRenderer && meshRenderer->SharedMaterial() && !flagPath.empty()) {
        // If the picture does not load, fillMaterial stays null and filled stays false, so a later
        // call tries again. The clone keeps the flag off the material it was made from.
        if (auto flag = engine::Texture::Load(flagPath)) {
            fillMaterial = meshRenderer->SharedMaterial()->Clone();
            fillMaterial->SetName(CountryCode + " flag");
            fillMaterial->SetMainTexture(std::move(flag));
            fillMaterial->SetColor(glm::vec4(1.0f));
        }
    }
    if (meshRenderer && fillMaterial) {
        meshRenderer->SetSharedMaterial(fillMaterial);
        filled = true;
    }
}

void MapPart::SetView(const glm::vec4& color) {
    if (meshRenderer) {
        meshRenderer->GetMaterial().SetColor(color);
    }
}

glm::vec4 MapPart::ViewColor() const {
    return meshRenderer && meshRenderer->SharedMaterial() ? meshRenderer->SharedMaterial()->Color()
                                                          : glm::vec4(1.0f);
}

// The fade begins after 2 s and takes 0.5 s. Both lambdas hold a handle, not a reference, because
// the renderer may be destroyed during the wait.
void MapPart::Highlight(const glm::vec4& color) {
    if (!meshRenderer) {
        return;
    }
    engine::Handle<engine::MeshRenderer> at = meshRenderer;
    engine::TweenManager::Current()
        .To<glm::vec4>(
            engine::TweenTarget::Of(*meshRenderer),
            [at] { return at ? at->GetMaterial().Color() : glm::vec4(1.0f); },
            [at](const glm::vec4& value) {
                if (at) {
                    at->GetMaterial().SetColor(value);
                }
            },
            color, 0.5f)
        .SetDelay(2.0f);
}

} // namespace game
