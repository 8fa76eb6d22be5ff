// Colours are glm::vec4 (r, g, b, a in 0..1) everywhere in the engine, stored and shaded as the display shows
// them (no linear-light conversion: artists pick "#ff8c00" and the lit side of a model shows about that).
// These helpers turn the 8-bit and hex forms that content uses into that form.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Color {
public:
    static glm::vec4 FromBytes(int r, int g, int b, int a = 255) {
        return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    // "#rrggbb" or "#rrggbbaa" (the '#' is optional); empty when malformed.
    static std::optional<glm::vec4> FromHex(std::string_view hex);
    // glTF stores base colours in linear light; our shading works on display values.
    static float LinearToDisplay(float linear);
    static glm::vec4 LinearToDisplay(const glm::vec4& linear);
    // 0..255 per channel, rounded.
    static uint32_t ToRgba8(const glm::vec4& color);
};

} // namespace engine
