// Geometry written fresh every frame (sprites, particles, trails) goes into one shared stream of vertices and
// indices; the renderer uploads it once per camera and draws runs of the same material as one call.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct StreamVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
};

class StreamWriter {
public:
    // Four corners in order round the quad; two triangles (0, 1, 2) and (0, 2, 3).
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], glm::u8vec4 color) {
        auto base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            vertices.push_back(StreamVertex{corners[i], uvs[i], color});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    uint32_t AddVertex(const glm::vec3& position, const glm::vec2& uv, glm::u8vec4 color) {
        vertices.push_back(StreamVertex{position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    static glm::u8vec4 Pack(const glm::vec4& color) {
        glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
        return glm::u8vec4(c);
    }

    size_t IndexCount() const { return indices.size(); }
    size_t VertexCount() const { return vertices.size(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    const std::vector<StreamVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

private:
    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;
};

} // namespace engine
