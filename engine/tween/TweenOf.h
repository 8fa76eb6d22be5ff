// The handle of a tween of one value type: a Tween that also knows the from-values. Its settings return
// TweenOf<T>& so that From can come anywhere in a chain. Converts to a plain Tween for storing.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T> class TweenOf : public Tween {
public:
    TweenOf() = default;
    explicit TweenOf(const std::shared_ptr<ValueTween<T>>& tween) : Tween(std::weak_ptr<TweenCore>(tween)) {}

    // Writes `value` at once and runs from it to the end value.
    TweenOf& From(const T& value) {
        if (auto typed = Typed()) {
            typed->From(value);
        }
        return *this;
    }
    // A scalar for a vector tween: From(0.0f) on a scale tween starts at (0, 0, 0).
    template <class U>
    requires(!std::is_same_v<std::decay_t<U>, T> && std::is_constructible_v<T, U>) TweenOf& From(U value) {
        return From(T(value));
    }
    // Writes the end value at once and runs back to the value the target has now.
    TweenOf& From() {
        if (auto typed = Typed()) {
            typed->FromEnd();
        }
        return *this;
    }

    TweenOf& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    TweenOf& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    TweenOf& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    TweenOf& SetRealTime(bool realTime = true) { return Chain(Tween::SetRealTime(realTime)); }
    TweenOf& SetLink(Object& owner) { return Chain(Tween::SetLink(owner)); }
    TweenOf& OnStart(std::function<void()> call) { return Chain(Tween::OnStart(std::move(call))); }
    TweenOf& OnUpdate(std::function<void()> call) { return Chain(Tween::OnUpdate(std::move(call))); }
    TweenOf& OnComplete(std::function<void()> call) { return Chain(Tween::OnComplete(std::move(call))); }

private:
    std::shared_ptr<ValueTween<T>> Typed() const { return std::static_pointer_cast<ValueTween<T>>(Lock()); }
    TweenOf& Chain(Tween&) { return *this; }
};

} // namespace engine
