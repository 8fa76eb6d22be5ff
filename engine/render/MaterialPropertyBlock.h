// Per-renderer property values laid over a shared material at draw time: the material itself stays shared
// (and batches with its other users), only this renderer draws with the overriding colour or float. A
// renderer keeps its own copy of the block it was given (Renderable::SetPropertyBlock); change it and hand it
// over again.
#pragma once

#include "engine/render/MaterialProperties.h"
#include "engine/render/ShaderProperty.h"

#include <memory>
#include <string_view>

namespace engine {

class Texture;

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const glm::vec4& value) {
        values.SetColor(ShaderProperty::Id(property), value);
    }
    void SetColor(int id, const glm::vec4& value) { values.SetColor(id, value); }
    void SetFloat(std::string_view property, float value) {
        values.SetFloat(ShaderProperty::Id(property), value);
    }
    void SetFloat(int id, float value) { values.SetFloat(id, value); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> value) {
        values.SetTexture(ShaderProperty::Id(property), std::move(value));
    }

    // The block's own value, or `fallback` when it does not set this property.
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback = glm::vec4(0.0f)) const {
        const glm::vec4* found = values.FindColor(ShaderProperty::Id(property));
        return found != nullptr ? *found : fallback;
    }
    float GetFloat(std::string_view property, float fallback = 0.0f) const {
        const float* found = values.FindFloat(ShaderProperty::Id(property));
        return found != nullptr ? *found : fallback;
    }

    bool IsEmpty() const { return values.Empty(); }
    void Clear() { values.Clear(); }
    const MaterialProperties& Values() const { return values; }

private:
    MaterialProperties values;
};

} // namespace engine
