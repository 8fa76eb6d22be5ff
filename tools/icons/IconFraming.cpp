#include "tools/icons/IconFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace icons {
namespace {

// The picture's horizontal (or vertical) coordinates of the outermost points, -1..1 at the field's edges,
// seen from `offset` along that axis at depth `depth`.
struct Extremes {
    float low;
    float high;
};

Extremes Spread(const std::vector<glm::vec2>& axisDepth, float offset, float depth, float k) {
    Extremes e{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const glm::vec2& p : axisDepth) {
        float ndc = (p.x - offset) / (k * (p.y - depth));
        e.low = std::min(e.low, ndc);
        e.high = std::max(e.high, ndc);
    }
    return e;
}

// Moves the camera along one axis until the outermost points sit equally far from both edges. Every point's
// screen coordinate falls as the camera moves its way, so low + high does too, and halving finds the zero;
// it lies between the points' own extremes on that axis (all on one side of the middle beyond them).
float Centre(const std::vector<glm::vec2>& axisDepth, float depth, float k) {
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    for (const glm::vec2& p : axisDepth) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    for (int i = 0; i < 48; ++i) {
        float mid = (lo + hi) * 0.5f;
        Extremes e = Spread(axisDepth, mid, depth, k);
        (e.low + e.high > 0.0f ? lo : hi) = mid;
    }
    return (lo + hi) * 0.5f;
}

} // namespace

// In the camera's own axes a point (x, y, z) is inside the horizontal field when |x - cx| <= k (z - cz), k
// the tangent of the half-angle (less the margin). That is two families of planes: cx + k cz <= x + k z and
// cx - k cz >= x - k z for every point. Making both tight for the extreme points gives cz (and cx); the
// vertical field gives its own cz, and the camera takes the farther of the two. The axis that did not decide
// the distance then has room to spare; both are then centred on screen, which in perspective the plane
// solution only nearly is for the looser axis.
std::optional<IconShot> IconFraming::Fit(std::span<const glm::vec3> points, const glm::quat& rotation,
                                         float fovDegrees, float aspect, float margin) {
    float fill = 1.0f - 2.0f * margin;
    if (points.empty() || fill <= 0.0f || aspect <= 0.0f || fovDegrees <= 0.0f || fovDegrees >= 180.0f) {
        return std::nullopt;
    }
    float kv = std::tan(glm::radians(fovDegrees) * 0.5f) * fill;
    float kh = kv * aspect;
    glm::quat inverse = glm::inverse(glm::normalize(rotation));

    constexpr float BIG = std::numeric_limits<float>::max();
    float leftMin = BIG, rightMax = -BIG, bottomMin = BIG, topMax = -BIG;
    for (const glm::vec3& world : points) {
        glm::vec3 p = inverse * world;
        leftMin = std::min(leftMin, p.x + kh * p.z);
        rightMax = std::max(rightMax, p.x - kh * p.z);
        bottomMin = std::min(bottomMin, p.y + kv * p.z);
        topMax = std::max(topMax, p.y - kv * p.z);
    }
    glm::vec3 camera;
    camera.z = std::min((leftMin - rightMax) / (2.0f * kh), (bottomMin - topMax) / (2.0f * kv));

    float nearest = BIG, farthest = -BIG;
    for (const glm::vec3& world : points) {
        float depth = (inverse * world).z - camera.z;
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    if (!(nearest > 1e-5f)) {
        return std::nullopt; // all the points on one line through the camera: nothing with a size to frame
    }

    std::vector<glm::vec2> horizontal;
    std::vector<glm::vec2> vertical;
    horizontal.reserve(points.size());
    vertical.reserve(points.size());
    for (const glm::vec3& world : points) {
        glm::vec3 p = inverse * world;
        horizontal.emplace_back(p.x, p.z);
        vertical.emplace_back(p.y, p.z);
    }
    camera.x = Centre(horizontal, camera.z, kh);
    camera.y = Centre(vertical, camera.z, kv);

    IconShot shot;
    shot.position = glm::normalize(rotation) * camera;
    // Generous planes: depth precision is no concern for one small model.
    shot.nearClip = std::max(0.01f, nearest * 0.5f);
    shot.farClip = farthest * 2.0f + 1.0f;
    return shot;
}

} // namespace icons
