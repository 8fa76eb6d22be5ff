#include "tools/icons/IconMatte.h"

#include <algorithm>
#include <cmath>

namespace icons {

engine::Image IconMatte::Extract(const engine::Image& overBlack, const engine::Image& overWhite, int factor) {
    engine::Image out;
    if (factor < 1 || overBlack.width != overWhite.width || overBlack.height != overWhite.height ||
        overBlack.width == 0 || overBlack.height == 0 || overBlack.width % factor != 0 ||
        overBlack.height % factor != 0 || overBlack.rgba.size() != overWhite.rgba.size()) {
        return out;
    }
    out.width = overBlack.width / factor;
    out.height = overBlack.height / factor;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    float samples = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Premultiplied colour and coverage, averaged over the block: that is the right way to shrink.
            float premultiplied[3] = {0.0f, 0.0f, 0.0f};
            float alpha = 0.0f;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const uint8_t* b = overBlack.At(x * factor + sx, y * factor + sy);
                    const uint8_t* w = overWhite.At(x * factor + sx, y * factor + sy);
                    // The largest channel difference: a channel that saturated in the white render
                    // understates the background it let through, never overstates it.
                    int through = std::max({w[0] - b[0], w[1] - b[1], w[2] - b[2], 0});
                    float a = 1.0f - static_cast<float>(std::min(through, 255)) / 255.0f;
                    alpha += a;
                    for (int c = 0; c < 3; ++c) {
                        premultiplied[c] += std::min(static_cast<float>(b[c]) / 255.0f, a);
                    }
                }
            }
            alpha /= samples;
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            if (alpha <= 0.5f / 255.0f) {
                continue; // clear stays (0, 0, 0, 0): the dark outlines round every subject hide any fringe
            }
            for (int c = 0; c < 3; ++c) {
                float straight = premultiplied[c] / samples / alpha;
                o[c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

} // namespace icons
