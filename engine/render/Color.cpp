/*
 * Converts colours between hex text, floats and packed bytes. Bad hex text yields an empty
 * optional, while out-of-range floats are clamped.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<glm::vec4> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 255, so six digits give an opaque colour.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int high = HexDigit(hex[2 * i]);
        int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "8c" gives 8 * 16 + 12 = 140.
        bytes[i] = high * 16 + low;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

float Color::LinearToDisplay(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    // The sRGB curve: a straight line near black, a power above it.
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

glm::vec4 Color::LinearToDisplay(const glm::vec4& linear) {
    // Alpha is coverage, not light, so it passes through unchanged.
    return glm::vec4(LinearToDisplay(linear.x), LinearToDisplay(linear.y), LinearToDisplay(linear.z),
                     linear.w);
}

uint32_t Color::ToRgba8(const glm::vec4& color) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Red lands in the lowest byte: "#ff8c00" read by FromHex packs to 0xff008cff.
    return byte(color.x) | (byte(color.y) << 8) | (byte(color.z) << 16) | (byte(color.w) << 24);
}

} // namespace engine
