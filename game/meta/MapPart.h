// One country of the world map: its code (matched against a level's countryCode), its name (the object's
// name, which the map builder sets from the model's "name" extra, so the play label names the country), the
// country mesh's renderer and the flag material that fills it. The renderer and the materials belong to the
// map model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

class MapPart : public engine::Component {
public:
    std::string CountryCode;
    // The country's name from the map model; the object itself is named by code.
    std::string displayName;
    engine::Handle<engine::MeshRenderer> meshRenderer;
    // Made on the first fill from the country's own material and this flag picture, when not set.
    std::shared_ptr<engine::Material> fillMaterial;
    std::string flagPath;

    // The country's name (the object's name when the model gave none).
    const std::string& Name() const;
    void FillWithFlag();
    void SetView(const glm::vec4& color);
    void Highlight(const glm::vec4& color);
    // The colour of the renderer's own material.
    glm::vec4 ViewColor() const;
    bool Filled() const { return filled; }

private:
    bool filled = false;
};

} // namespace game
