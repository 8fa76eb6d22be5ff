#include "engine/render/EarlyFlush.h"

#include <array>

namespace engine {
namespace {

// Mesa's software drivers and Google's, as their renderer strings name them.
constexpr std::array<std::string_view, 4> SOFTWARE = {"llvmpipe", "softpipe", "swrast", "SwiftShader"};

} // namespace

bool EarlyFlush::IsSoftwareRasterizer(std::string_view renderer) {
    for (std::string_view name : SOFTWARE) {
        if (renderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void EarlyFlush::BeginFrame(int lastSceneTriangles) {
    threshold = static_cast<int>(static_cast<float>(lastSceneTriangles) * PART);
    // A frame too small to split is left whole: the flush's tile store and reload would cost more.
    done = !enabled || threshold < MIN_TRIANGLES;
}

bool EarlyFlush::Due(int trianglesSoFar) {
    if (done || trianglesSoFar < threshold) {
        return false;
    }
    done = true;
    return true;
}

} // namespace engine
