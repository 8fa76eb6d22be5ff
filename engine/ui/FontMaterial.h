// A text style for labels, drawn by the same distance-field shader as plain text (so restyled labels still
// batch): a thicker or thinner face, an outline and a drop shadow. Widths and offsets are in ems, so a style
// looks the same at every font size. Shared between labels (shared_ptr); a label without one draws plain
// text.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct FontMaterial {
    std::string name;
    float faceDilate = 0.0f; // em; > 0 thickens the letters
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // em, outside the face
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{0.04f, -0.06f}; // em, y up
    float shadowSoftness = 0.03f;          // em of blur

    static std::shared_ptr<FontMaterial> Outline(std::string name, glm::vec4 color, float width) {
        auto m = std::make_shared<FontMaterial>();
        m->name = std::move(name);
        m->outlineColor = color;
        m->outlineWidth = width;
        return m;
    }
    static std::shared_ptr<FontMaterial> Shadow(std::string name, glm::vec4 color, glm::vec2 offset,
                                                float softness) {
        auto m = std::make_shared<FontMaterial>();
        m->name = std::move(name);
        m->shadow = true;
        m->shadowColor = color;
        m->shadowOffset = offset;
        m->shadowSoftness = softness;
        return m;
    }
};

} // namespace engine
