// A shader plus the values of its named properties: colours ("_Color", "_OtlColor"), floats ("_OtlWidth") and
// textures ("_MainTex"). Materials are shared through shared_ptr: every renderer of a model that uses the
// same material shows a change at once. A renderer that needs its own values either takes its own instance
// (Renderable::GetMaterial, a copy made on first use) or keeps the shared material and lays a
// MaterialPropertyBlock over it (Renderable::SetPropertyBlock).
//
// A property that was never set reads as the shader's default (white "_Color", no outline ...).
#pragma once

#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperty.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // A material on a built-in or registered shader ("Toon", "Sprite" ...).
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    // A copy with the same shader and values (what a per-renderer instance starts from).
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    void SetShader(std::shared_ptr<Shader> value);

    // The shader's queue unless set; >= RenderQueue::TRANSPARENT sorts back to front.
    int GetRenderQueue() const { return renderQueue >= 0 ? renderQueue : shader->RenderQueueValue(); }
    void SetRenderQueue(int value) { renderQueue = value; }

    void SetColor(std::string_view property, const glm::vec4& value) {
        SetColor(ShaderProperty::Id(property), value);
    }
    void SetColor(int id, const glm::vec4& value) { values.SetColor(id, value); }
    glm::vec4 GetColor(std::string_view property) const { return GetColor(ShaderProperty::Id(property)); }
    glm::vec4 GetColor(int id) const;
    // The main colour, "_Color".
    glm::vec4 Color() const { return GetColor(ShaderProperty::Color()); }
    void SetColor(const glm::vec4& value) { SetColor(ShaderProperty::Color(), value); }

    void SetFloat(std::string_view property, float value) { SetFloat(ShaderProperty::Id(property), value); }
    void SetFloat(int id, float value) { values.SetFloat(id, value); }
    float GetFloat(std::string_view property) const { return GetFloat(ShaderProperty::Id(property)); }
    float GetFloat(int id) const;

    void SetTexture(std::string_view property, std::shared_ptr<Texture> value) {
        SetTexture(ShaderProperty::Id(property), std::move(value));
    }
    void SetTexture(int id, std::shared_ptr<Texture> value) { values.SetTexture(id, std::move(value)); }
    std::shared_ptr<Texture> GetTexture(std::string_view property) const {
        return GetTexture(ShaderProperty::Id(property));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;
    // "_MainTex".
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(ShaderProperty::MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture> value) {
        SetTexture(ShaderProperty::MainTex(), std::move(value));
    }

    // Set on this material or a default of its shader.
    bool HasProperty(std::string_view property) const;
    const MaterialProperties& Values() const { return values; }

private:
    std::shared_ptr<Shader> shader;
    std::string name;
    int renderQueue = -1;
    MaterialProperties values;
};

} // namespace engine
