/*
 * Turns calls on UI components into tweens of the current tween manager. Where a component has a
 * matching getter and setter, their member pointers are handed over directly; single coordinates
 * and graphic colours go through small lambdas that read and write the component by pointer. Every
 * call passes the component itself as the tween's target and returns the tween for the caller to
 * set up further.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

namespace engine {

TweenOf<glm::vec2> UiTweens::Size(RectTransform& rect, glm::vec2 end, float duration) {
    return TweenManager::Current().To(rect, &RectTransform::Size, &RectTransform::SetSize, end, duration);
}

TweenOf<glm::vec2> UiTweens::AnchoredPosition(RectTransform& rect, glm::vec2 end, float duration) {
    return TweenManager::Current().To(rect, &RectTransform::AnchoredPosition,
                                      &RectTransform::SetAnchoredPosition, end, duration);
}

TweenOf<float> UiTweens::AnchoredPositionX(RectTransform& rect, float end, float duration) {
    RectTransform* at = &rect;
    // The setter reads y anew at each step, so a tween of y can run alongside. With the element at
    // (10, 50), a step to x = 40 writes (40, 50), or (40, 60) if y has moved to 60 meanwhile.
    return TweenManager::Current().To<float>(
        TweenTarget::Of(rect), [at] { return at->AnchoredPosition().x; },
        [at](const float& x) { at->SetAnchoredPosition(glm::vec2(x, at->AnchoredPosition().y)); }, end,
        duration);
}

TweenOf<float> UiTweens::AnchoredPositionY(RectTransform& rect, float end, float duration) {
    RectTransform* at = &rect;
    return TweenManager::Current().To<float>(
        TweenTarget::Of(rect), [at] { return at->AnchoredPosition().y; },
        [at](const float& y) { at->SetAnchoredPosition(glm::vec2(at->AnchoredPosition().x, y)); }, end,
        duration);
}

TweenOf<glm::vec4> UiTweens::Color(Graphic& graphic, const glm::vec4& end, float duration) {
    Graphic* at = &graphic;
    return TweenManager::Current().To<glm::vec4>(
        TweenTarget::Of(graphic), [at] { return at->Color(); }, [at](const glm::vec4& c) { at->SetColor(c); },
        end, duration);
}

// The manager gets the whole colour to read and write, though only a single float is animated.
TweenOf<float> UiTweens::Alpha(Graphic& graphic, float end, float duration) {
    Graphic* at = &graphic;
    return TweenManager::Current().Alpha(
        TweenTarget::Of(graphic), [at] { return at->Color(); }, [at](const glm::vec4& c) { at->SetColor(c); },
        end, duration);
}

// Animates the group's own alpha and leaves the colours of the graphics alone.
TweenOf<float> UiTweens::Alpha(CanvasGroup& group, float end, float duration) {
    return TweenManager::Current().To(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, end, duration);
}

TweenOf<float> UiTweens::Fill(UiImage& image, float end, float duration) {
    return TweenManager::Current().To(image, &UiImage::FillAmount, &UiImage::SetFillAmount, end, duration);
}

TweenOf<float> UiTweens::Value(Slider& slider, float end, float duration) {
    return TweenManager::Current().To(slider, &Slider::Value, &Slider::SetValue, end, duration);
}

} // namespace engine
