// A set of named colour, float and texture values, keyed by ShaderProperty id. Materials keep their values in
// one; per-renderer overrides (MaterialPropertyBlock) keep theirs in another that the renderer lays over the
// material at draw time. Small flat vectors: a material has a handful of properties.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Texture;

class MaterialProperties {
public:
    void SetColor(int id, const glm::vec4& value) { Put(colors, id, value); }
    void SetFloat(int id, float value) { Put(floats, id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { Put(textures, id, std::move(value)); }

    const glm::vec4* FindColor(int id) const { return Find(colors, id); }
    const float* FindFloat(int id) const { return Find(floats, id); }
    const std::shared_ptr<Texture>* FindTexture(int id) const { return Find(textures, id); }

    bool Empty() const { return colors.empty() && floats.empty() && textures.empty(); }
    void Clear() {
        colors.clear();
        floats.clear();
        textures.clear();
    }

    const std::vector<std::pair<int, glm::vec4>>& Colors() const { return colors; }
    const std::vector<std::pair<int, float>>& Floats() const { return floats; }
    const std::vector<std::pair<int, std::shared_ptr<Texture>>>& Textures() const { return textures; }

private:
    template <class T> static void Put(std::vector<std::pair<int, T>>& list, int id, T value) {
        for (auto& entry : list) {
            if (entry.first == id) {
                entry.second = std::move(value);
                return;
            }
        }
        list.emplace_back(id, std::move(value));
    }
    template <class T> static const T* Find(const std::vector<std::pair<int, T>>& list, int id) {
        for (const auto& entry : list) {
            if (entry.first == id) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<int, glm::vec4>> colors;
    std::vector<std::pair<int, float>> floats;
    std::vector<std::pair<int, std::shared_ptr<Texture>>> textures;
};

} // namespace engine
