// The geometry of one canvas for one frame, and its batching. Graphics add quads and triangles in their local
// space; the mesh moves them to the world (pixels on a screen canvas) with the current state (matrices,
// colour multiplier of canvas groups, clip rectangle of masks) and records which texture each item samples.
//
// Batching: items are drawn in hierarchy order, but an item may move ahead of earlier items it does not
// overlap, so that everything of one texture (an atlas, a font page) at the same depth goes out in one draw
// call. Untextured items (plain colour) adopt the texture of the item before them and never break a batch.
#pragma once

#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Texture;

// How a fragment is shaded: a picture times colour, a signed-distance glyph (face, outline, softness), or
// plain colour (the texture is not sampled).
enum class UiShadeMode { Texture = 0, Sdf = 1, Solid = 2 };

struct UiShade {
    UiShadeMode mode = UiShadeMode::Texture;
    float dilate = 0.0f;   // SDF: moves the glyph edge outwards (bold), in distance-field units (0..0.5)
    float outline = 0.0f;  // SDF: outline width outside the face, in distance-field units
    float softness = 0.0f; // SDF: extra edge blur (shadows), in distance-field units
    glm::vec4 outlineColor{0.0f};
};

struct UiVertex {
    glm::vec3 position; // world: pixels on a screen canvas, world units on a world canvas
    glm::vec2 uv;
    uint32_t color;        // RGBA8
    uint32_t outlineColor; // RGBA8
    glm::vec2 canvas;      // position in the canvas root's space, for clipping
    glm::vec4 clip;        // min x, min y, max x, max y in canvas space
    glm::vec4 params;      // shade mode, dilate, outline, softness
};

class UiMesh {
public:
    static constexpr float NO_CLIP = 1.0e9f;

    struct State {
        glm::mat4 toWorld{1.0f};
        glm::mat4 toCanvas{1.0f};
        glm::vec4 colorMultiplier{1.0f};
        glm::vec4 clip{-NO_CLIP, -NO_CLIP, NO_CLIP, NO_CLIP};
        // The element's rectangle in its local space, as the drawing walk worked it out (valid when hasRect).
        Rect rect;
        bool hasRect = false;
    };

    struct Batch {
        Texture* texture = nullptr; // null: only untextured items
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();
    void SetState(const State& value) { state = value; }
    const State& GetState() const { return state; }

    // Starts an item: what follows samples `texture` (null for plain colour).
    void BeginItem(Texture* texture);
    // Corners and UVs in the order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                 const UiShade& shade);
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                 const UiShade& shade);
    void AddTriangle(const glm::vec2 corners[3], const glm::vec2 uvs[3], const glm::vec4& color,
                     const UiShade& shade);

    // A rectangle of the current element (local space) that its graphic paints in alpha 1 on every pixel,
    // whatever lay below: moved to the world (pixels on a screen canvas) and cut to the clip box. An element
    // turned or sheared is left out (its box would reach past what it paints); a scale is fine.
    void AddOccluder(glm::vec2 min, glm::vec2 max);
    // The occluders so far, as min x, min y, max x, max y in world space, in drawing order.
    const std::vector<glm::vec4>& Occluders() const { return occluders; }
    // How many world-space units one local unit is along x and y (the element's scale on screen).
    glm::vec2 WorldScale() const;

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    size_t ItemCount() const { return items.size(); }
    size_t TriangleCount() const;
    // Reorders the indices into batches (see the top) and returns them in drawing order.
    std::vector<Batch> BuildBatches(std::vector<uint32_t>& indicesOut) const;

private:
    struct Item {
        Texture* texture = nullptr;
        bool solid = true; // only untextured primitives so far
        std::vector<uint32_t> indices;
        glm::vec2 boundsMin{NO_CLIP};
        glm::vec2 boundsMax{-NO_CLIP};
    };
    uint32_t AddVertex(glm::vec2 local, glm::vec2 uv, uint32_t color, uint32_t outline,
                       const glm::vec4& params);
    Item& CurrentItem();

    State state;
    std::vector<UiVertex> vertices;
    std::vector<Item> items;
    std::vector<glm::vec4> occluders;
};

} // namespace engine
