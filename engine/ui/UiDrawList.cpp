/*
 * Merges the texture runs of successive canvases into as few draws as their order allows. Add
 * copies a mesh's vertices, then walks its batches, either extending the last draw or opening a
 * new one, and writes the chosen texture slot into each vertex it indexes. Earlier draws are never
 * reopened, since that would change what covers what. Clear starts the next pass.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The upper bound keeps slots inside Draw::textures; the lower one matches the single texture that
// every new draw starts with.
UiDrawList::UiDrawList(int maxTextures) : maxTextures(std::clamp(maxTextures, 1, MAX_TEXTURES)) {}

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
}

void UiDrawList::Add(const UiMesh& mesh, const std::vector<uint32_t>& canvasIndices,
                     const std::vector<UiMesh::Batch>& batches, int group) {
    // Canvas indices count from the mesh's own first vertex, so they are shifted past the vertices
    // already stored.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), mesh.Vertices().begin(), mesh.Vertices().end());
    for (const auto& batch : batches) {
        if (batch.indexCount == 0) {
            continue;
        }
        Texture* texture = batch.texture != nullptr ? batch.texture : Texture::White().get();
        // The last draw may come from an earlier Add call, which is how canvases of one group get
        // merged.
        Draw* draw = draws.empty() || draws.back().group != group ? nullptr : &draws.back();
        int slot = -1;
        // With a limit of 2, runs A, B, A, C give one draw with slots 0, 1, 0 and a second draw
        // starting at C.
        if (draw != nullptr) {
            auto end = draw->textures.begin() + draw->textureCount;
            auto found = std::find(draw->textures.begin(), end, texture);
            if (found != end) {
                slot = static_cast<int>(found - draw->textures.begin());
            } else if (draw->textureCount < maxTextures) {
                slot = draw->textureCount++;
                draw->textures[static_cast<size_t>(slot)] = texture;
            } else {
                draw = nullptr; // full: the run starts the next draw
            }
        }
        if (draw == nullptr) {
            draws.emplace_back();
            draw = &draws.back();
            draw->firstIndex = static_cast<uint32_t>(indices.size());
            draw->group = group;
            draw->textures[0] = texture;
            draw->textureCount = 1;
            slot = 0;
        }
        const float code = static_cast<float>(4 * slot);
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            const uint32_t vertex = base + canvasIndices[i];
            indices.push_back(vertex);
            UiVertex& v = vertices[vertex];
            // Mode strips any slot already packed, so a vertex indexed by several triangles is not
            // shifted twice: mode 1 in slot 1 gives 5 each time.
            v.params.x = static_cast<float>(Mode(v)) + code;
        }
        draw->indexCount += batch.indexCount;
    }
}

int UiDrawList::MostTextures() const {
    int most = 0;
    for (const auto& draw : draws) {
        most = std::max(most, draw.textureCount);
    }
    return most;
}

int UiDrawList::Slot(const UiVertex& vertex) {
    // Rounding comes before the integer division, so a value slightly under 4 still reads as slot
    // 1.
    return static_cast<int>(std::lround(vertex.params.x)) / 4;
}

UiShadeMode UiDrawList::Mode(const UiVertex& vertex) {
    return static_cast<UiShadeMode>(static_cast<int>(std::lround(vertex.params.x)) % 4);
}

} // namespace engine
