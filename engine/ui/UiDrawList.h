// The draws of one UI pass (the world-space canvases, or the screen's), packed across canvases: the texture
// runs of each canvas (UiMesh::BuildBatches) follow each other in drawing order, and consecutive runs share
// one draw call as long as the draw samples at most a given number of textures (DEFAULT_TEXTURES), each bound
// to a unit of its own. Each vertex learns its texture's unit (the slot, kept in params.x above the shade
// mode: mode + 4 x slot), so the order of the triangles, and with it what is drawn over what, stays exactly
// that of the runs. Canvases of different groups (world canvases seen by another camera) never share a draw.
// Holds copies of the canvases' vertices and indices (no GL); UiRenderer uploads and draws them.
#pragma once

#include "engine/ui/UiMesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Texture;

class UiDrawList {
public:
    // Units a draw may sample at most (GLES 3.0 and WebGL 2 guarantee 16 to the fragment shader).
    static constexpr int MAX_TEXTURES = 8;
    // What the UI packs with. The shader reads every unit of its draw for each pixel (one read, then a pick:
    // a CPU rasteriser pays for both sides of a branch), so each unit adds a texture read to all of the
    // draw's pixels. Two keep the match's frame where it was at one texture a draw (the old shader read
    // twice, once per shading branch) and halve the shop's draws; four made the match's CPU frame a fifth
    // dearer on llvmpipe for 2 draws fewer.
    static constexpr int DEFAULT_TEXTURES = 2;

    struct Draw {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        std::array<Texture*, MAX_TEXTURES> textures{}; // slot -> texture (never null: plain runs use White)
        int textureCount = 0;
        int group = 0;
    };

    explicit UiDrawList(int maxTextures = DEFAULT_TEXTURES);

    void Clear();
    // Appends a canvas's geometry after what is there (drawn over it).
    void Add(const UiMesh& mesh, const std::vector<uint32_t>& indices,
             const std::vector<UiMesh::Batch>& batches, int group);

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<Draw>& Draws() const { return draws; }
    // The most textures any draw samples (picks the shader variant).
    int MostTextures() const;

    // A vertex's texture slot and shade mode, as packed into params.x.
    static int Slot(const UiVertex& vertex);
    static UiShadeMode Mode(const UiVertex& vertex);

private:
    int maxTextures;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Draw> draws;
};

} // namespace engine
