// The easing curves of tweens. Each maps the linear progress t of a tween (0 at the start, 1 at the end) to
// the eased progress, with Ease(0) = 0 and Ease(1) = 1. The back and elastic curves leave [0, 1] in between:
// a pop-in with OutBack overshoots its end value a little and settles back. Tweens use DEFAULT_EASE when no
// curve is named: OutQuad, fast at first and settling gently, the usual default of tweening libraries, so
// motion authored without a curve looks the way its author expects. Names for content files ("OutBack",
// "out-back", "outBack" ...) are read with ParseEase.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease DEFAULT_EASE = Ease::OutQuad;
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for t in [0, 1]; t outside is clamped.
float ApplyEase(Ease ease, float t);
// "OutBack" and so on: the enumerator's name.
std::string_view EaseName(Ease ease);
// Reads a curve name case-insensitively, ignoring '-', '_' and spaces: "OutBack", "out-back", "outBack".
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
