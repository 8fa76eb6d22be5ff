/*
 * Resolves material properties in two layers: the material's own values first, then the shader's
 * defaults, then zero or null. The getters rely on `shader` being set, which the constructor's
 * fallback and SetShader's null check look after.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shaderIn, std::string materialName)
    : shader(shaderIn ? std::move(shaderIn) : Shader::Find("Unlit")), name(std::move(materialName)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string materialName) {
    return std::make_shared<Material>(Shader::Find(shaderName), std::move(materialName));
}

// The raw queue is copied, so an unset -1 keeps following the shader's queue in the copy. Textures
// are shared with the original, not duplicated.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader, name);
    copy->renderQueue = renderQueue;
    copy->values = values;
    return copy;
}

// Null is ignored and the present shader stays.
void Material::SetShader(std::shared_ptr<Shader> value) {
    if (value) {
        shader = std::move(value);
    }
}

glm::vec4 Material::GetColor(int id) const {
    // The test is on the pointer, not the value, so a colour set to all zeros still wins over the
    // default.
    if (const glm::vec4* value = values.FindColor(id)) {
        return *value;
    }
    if (const glm::vec4* value = shader->Defaults().FindColor(id)) {
        return *value;
    }
    return glm::vec4(0.0f);
}

float Material::GetFloat(int id) const {
    if (const float* value = values.FindFloat(id)) {
        return *value;
    }
    if (const float* value = shader->Defaults().FindFloat(id)) {
        return *value;
    }
    return 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    if (const std::shared_ptr<Texture>* value = values.FindTexture(id)) {
        return *value;
    }
    if (const std::shared_ptr<Texture>* value = shader->Defaults().FindTexture(id)) {
        return *value;
    }
    return nullptr;
}

bool Material::HasProperty(std::string_view property) const {
    // The id carries no type, so each kind is looked up in both layers.
    int id = ShaderProperty::Id(property);
    const MaterialProperties& defaults = shader->Defaults();
    return values.FindColor(id) || values.FindFloat(id) || values.FindTexture(id) || defaults.FindColor(id) ||
           defaults.FindFloat(id) || defaults.FindTexture(id);
}

} // namespace engine
