// One thing to draw for one camera: a sub-mesh with its material, or a piece of streamed geometry that its
// renderable writes when the renderer gets to it (in sorted order, so neighbours with one material merge).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Renderable;

struct DrawItem {
    Renderable* source = nullptr;
    Material* material = nullptr;
    Mesh* mesh = nullptr; // null: streamed, written by source->WriteStream(..., part)
    uint32_t subMesh = 0;
    uint32_t part = 0;
    const glm::mat4* model = nullptr;
    const glm::vec4* jointRows = nullptr;  // three rows per joint, world space; null when not skinned
    const glm::vec4* jointTints = nullptr; // one per joint, multiplied into its vertices; null: white
    int jointCount = 0;
    int queue = 0;
    int sortingOrder = 0;
    float depth = 0.0f; // distance along the camera's forward axis
    // Filled by the renderer for streamed items: where the geometry landed in the frame's stream.
    uint32_t streamStart = 0;
    uint32_t streamCount = 0;
};

using DrawList = std::vector<DrawItem>;

} // namespace engine
