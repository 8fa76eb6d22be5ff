#include "engine/render/SpriteOpacity.h"

#include <algorithm>
#include <vector>

namespace engine {

glm::ivec4 SpriteOpacity::LargestOpaqueRect(const uint8_t* rgba, int width, int height, glm::ivec4 rect) {
    const int x0 = std::clamp(rect.x, 0, width);
    const int y0 = std::clamp(rect.y, 0, height);
    const int x1 = std::clamp(rect.x + rect.z, x0, width);
    const int y1 = std::clamp(rect.y + rect.w, y0, height);
    const int columns = x1 - x0;
    glm::ivec4 best(x0, y0, 0, 0);
    if (rgba == nullptr || columns <= 0 || y1 <= y0) {
        return best;
    }
    // Row by row: each column's run of opaque pixels ending on this row, and the largest rectangle under
    // that skyline (a stack of rising runs: each run popped is as wide as the rise it started).
    std::vector<int> runs(static_cast<size_t>(columns) + 1, 0); // a zero past the end empties the stack
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(columns) + 1);
    long long bestArea = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + x0) * 4 + 3;
        for (int i = 0; i < columns; ++i) {
            runs[static_cast<size_t>(i)] =
                row[static_cast<size_t>(i) * 4] == 255 ? runs[static_cast<size_t>(i)] + 1 : 0;
        }
        stack.clear();
        for (int i = 0; i <= columns; ++i) {
            const int run = runs[static_cast<size_t>(i)];
            while (!stack.empty() && runs[static_cast<size_t>(stack.back())] >= run) {
                const int tall = runs[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(tall) * (i - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = glm::ivec4(x0 + left, y - tall + 1, i - left, tall);
                }
            }
            stack.push_back(i);
        }
    }
    return best;
}

} // namespace engine
