// A tween of one value of type T, read and written through a getter and a setter (a transform's position, a
// label's number, a camera's field of view ...). The start value is read when the tween starts, after its
// delay, unless a from-value was given: then that value is written at once and the tween runs from it.
#pragma once

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenLerp.h"

#include <functional>
#include <utility>

namespace engine {

template <class T> class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(double gameNow, double realNow, Getter get, Setter set, T endValue, float duration)
        : TweenCore(gameNow, realNow, duration), getter(std::move(get)), setter(std::move(set)),
          end(std::move(endValue)) {}

    // Runs from `value` (written at once) to the end value.
    void From(const T& value) {
        start = value;
        haveStart = true;
        if (TargetsExist()) {
            setter(start);
        }
    }
    // Runs from the end value (written at once) back to the value the target has now.
    void FromEnd() {
        if (!TargetsExist()) {
            return;
        }
        T current = getter ? getter() : start;
        start = end;
        end = current;
        haveStart = true;
        setter(start);
    }
    const T& EndValue() const { return end; }

protected:
    void CaptureStart() override {
        if (!haveStart) {
            start = getter ? getter() : end;
            haveStart = true;
        }
    }
    void ApplyProgress(float eased) override { setter(TweenLerp<T>::Blend(start, end, eased)); }
    void ApplyExact(bool atStart) override { setter(atStart ? start : end); }

private:
    Getter getter;
    Setter setter;
    T start{};
    T end;
    bool haveStart = false;
};

} // namespace engine
