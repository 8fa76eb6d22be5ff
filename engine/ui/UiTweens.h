// Tweens of UI properties on top of the tween manager's generic API. Each tween lives as long as the
// component it animates and is keyed by it, so TweenManager::KillAll(&image) stops an image's colour and fill
// tweens and leaves its object's scale tweens (keyed by the Transform) alone.
//
//   UiTweens::Size(rect, {400, 400}, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { isZoomed = true; });
//   UiTweens::Alpha(timerImage, 1.0f, 0.35f).SetEase(Ease::OutBack);
//   UiTweens::Fill(bar, 0.75f, 1.0f);
#pragma once

#include "engine/tween/TweenManager.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class UiImage;
class RectTransform;
class Slider;

class UiTweens {
public:
    static TweenOf<glm::vec2> Size(RectTransform& rect, glm::vec2 end, float duration);
    static TweenOf<glm::vec2> AnchoredPosition(RectTransform& rect, glm::vec2 end, float duration);
    static TweenOf<float> AnchoredPositionX(RectTransform& rect, float end, float duration);
    static TweenOf<float> AnchoredPositionY(RectTransform& rect, float end, float duration);
    static TweenOf<glm::vec4> Color(Graphic& graphic, const glm::vec4& end, float duration);
    static TweenOf<float> Alpha(Graphic& graphic, float end, float duration);
    static TweenOf<float> Alpha(CanvasGroup& group, float end, float duration);
    static TweenOf<float> Fill(UiImage& image, float end, float duration);
    static TweenOf<float> Value(Slider& slider, float end, float duration);
};

} // namespace engine
