#include "tools/icons/NoHatPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace icons {
namespace {

// The UI's colour pairs (body, edge).
constexpr glm::vec3 RED{255 / 255.0f, 59 / 255.0f, 78 / 255.0f};
constexpr glm::vec3 RED_EDGE{192 / 255.0f, 26 / 255.0f, 44 / 255.0f};
constexpr glm::vec3 GREY{181 / 255.0f, 191 / 255.0f, 204 / 255.0f};
constexpr glm::vec3 GREY_EDGE{125 / 255.0f, 136 / 255.0f, 152 / 255.0f};

// Signed distances in units of the picture's size (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

struct Canvas {
    int size;
    std::vector<glm::vec4> pixels; // straight colour, coverage

    // Lays `colour` over the picture wherever `distance` (of the pixel centre, in picture units) is inside.
    void Fill(const std::function<float(glm::vec2)>& distance, const glm::vec3& colour,
              glm::vec2 offset = {}) {
        float pixel = 1.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel);
                float cover = std::clamp(0.5f - distance(p - offset) / pixel, 0.0f, 1.0f);
                if (cover <= 0.0f) {
                    continue;
                }
                glm::vec4& under = pixels[static_cast<size_t>(y) * size + x];
                float alpha = cover + under.w * (1.0f - cover);
                glm::vec3 mixed = (colour * cover + glm::vec3(under) * under.w * (1.0f - cover)) / alpha;
                under = glm::vec4(mixed, alpha);
            }
        }
    }
};

} // namespace

engine::Image NoHatPicture::Draw(int size) {
    Canvas canvas{size, std::vector<glm::vec4>(static_cast<size_t>(size) * size, glm::vec4(0.0f))};
    const glm::vec2 center(0.5f, 0.5f);
    const float edge = 0.022f;         // the darker rim round every shape
    const glm::vec2 lip(0.0f, 0.014f); // and how much more of it shows below

    // The hat: a crown on a brim, with a band.
    auto hat = [&](glm::vec2 p) {
        float crown = RoundedBox(p, center + glm::vec2(0.0f, -0.04f), glm::vec2(0.13f, 0.14f), 0.03f);
        float brim = RoundedBox(p, center + glm::vec2(0.0f, 0.115f), glm::vec2(0.225f, 0.032f), 0.032f);
        return std::min(crown, brim);
    };
    auto band = [&](glm::vec2 p) {
        return RoundedBox(p, center + glm::vec2(0.0f, 0.035f), glm::vec2(0.13f, 0.03f), 0.0f);
    };
    canvas.Fill([&](glm::vec2 p) { return hat(p) - edge; }, GREY_EDGE, lip);
    canvas.Fill(hat, GREY);
    canvas.Fill(band, GREY_EDGE);

    // The sign: a ring and a slash from its top left to its bottom right.
    const float radius = 0.36f;
    const float width = 0.085f;
    const glm::vec2 corner = glm::vec2(radius * 0.7071f);
    auto sign = [&](glm::vec2 p) {
        float ring = std::abs(glm::length(p - center) - radius) - width * 0.5f;
        float slash = Segment(p, center - corner, center + corner) - width * 0.5f;
        return std::min(ring, slash);
    };
    canvas.Fill([&](glm::vec2 p) { return sign(p) - edge; }, RED_EDGE, lip);
    canvas.Fill(sign, RED);

    engine::Image image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        const glm::vec4& p = canvas.pixels[i];
        for (int c = 0; c < 4; ++c) {
            image.rgba[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

} // namespace icons
