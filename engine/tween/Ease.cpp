/*
 * Turns linear tween progress into eased progress and translates between curves and their names.
 * ApplyEase clamps its input, returns the two ends directly and evaluates one formula per curve
 * for what lies between, leaning on small helpers for the power and bounce families. The names sit
 * in a table indexed by the enumerator's value, which EaseName reads forwards and ParseEase
 * searches. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The classic overshoot of the back curves: about 10 % past the end.
constexpr float BACK = 1.70158f;
// InOutBack squeezes each half to half height, so its dip must be deeper to look the same: this
// factor dips about 20 % of a half, which is again about 10 % of the whole.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas that meet at height 1. Since n = d * d, the first reaches n * (1/d)^2 = 1 at t =
// 1/d. Each later one is centred on its own interval and lifted so that its edges touch 1 too: the
// second is 0.5/d wide on either side, giving 0.25 + 0.75. Changing one constant alone breaks the
// joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The polynomial family: In = t^p, Out mirrors it, InOut joins both halves.
float InPow(float t, int p) {
    return std::pow(t, static_cast<float>(p));
}
float OutPow(float t, int p) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(p));
}
// The factor 2^(p-1) makes the halves meet at 0.5: for p = 2, t = 0.25 gives 2 * 0.0625 = 0.125,
// and t = 0.5 gives 1 - 1/2 = 0.5.
float InOutPow(float t, int p) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(p - 1)) * std::pow(t, static_cast<float>(p))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(p)) / 2.0f;
}

// Must stay in the order of the Ease enumerators, because position is the only link between a name
// and its curve.
constexpr std::array<std::string_view, EASE_COUNT> NAMES = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c != '-' && c != '_' && c != ' ') {
            // tolower is undefined for negative values, which a plain char may hold for non-ASCII
            // bytes, hence the cast to unsigned char.
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return folded;
}

} // namespace

float ApplyEase(Ease ease, float t) {
    // The clamp also keeps the square roots of the circ curves from going negative.
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact for every curve, so a finished tween lands on its value bit for bit.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        // Starts near 2^-10, about 0.001, rather than 0; the early return above supplies the exact
        // zero.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        // u runs from -1 to 0, measured back from the end: t = 0.5 gives 1 - 0.338 + 0.425, about
        // 1.088, already past the target.
        float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2.0f * t;
            return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) / 2.0f;
        }
        float u = 2.0f * t - 2.0f;
        return (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        // A sine with a period of 0.3 in t under a growing exponential. The phase offset puts the
        // sine at -1 when t = 1, so the curve arrives at 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * PI / 4.5f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                   : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative value becomes a huge index here, so the single bounds check covers both sides.
    auto index = static_cast<size_t>(ease);
    return index < NAMES.size() ? NAMES[index] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    std::string wanted = Folded(name);
    for (size_t i = 0; i < NAMES.size(); ++i) {
        // Both sides are folded, so "out-back" and "OutBack" meet as "outback".
        if (Folded(NAMES[i]) == wanted) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
