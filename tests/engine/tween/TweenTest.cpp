// Tweens in a running world: timing, loops, from-values, kill and complete, time scale, delays, targets that
// die, and callbacks that start new tweens.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// A component with a value of its own, like a camera's field of view or an image's colour.
struct Lens : Component {
    float fov = 60.0f;
    glm::vec4 color{1.0f, 0.5f, 0.25f, 1.0f};
    float FieldOfView() const { return fov; }
    void SetFieldOfView(float value) { fov = value; }
};

class TweenTest : public ::testing::Test {
protected:
    TestWorld world{"tween"};
    TweenManager& tweens = TweenManager::Current();
    GameObject& box = GameObject::Create("Box");
    Transform& t = box.GetTransform();
};

} // namespace

TEST_F(TweenTest, RunsItsDurationOnGameTimeAndCompletesOnce) {
    int completed = 0;
    int updates = 0;
    Tween tween = tweens.MoveLocal(t, {6.0f, 0.0f, 0.0f}, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completed; });
    EXPECT_TRUE(tween.IsActive());
    world.Step(30);
    EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-4f);
    world.Step(29);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tween.IsPlaying());
    world.Step(1); // the 60th frame at 60 frames per second ends a 1 s tween
    EXPECT_EQ(t.LocalPosition().x, 6.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(tween.IsActive());
    world.Step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingFromThatFrame) {
    struct Mover : Component {
        int done = 0;
        void OnStart() override {
            TweenManager::Current()
                .MoveLocalX(GetTransform(), 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([this] { ++done; });
        }
    };
    auto& mover = box.AddComponent<Mover>();
    world.Step(1); // made in OnStart, shown at its start in the same frame
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_TRUE(tweens.IsTweening(&t));
    world.Step(59);
    EXPECT_EQ(mover.done, 0);
    world.Step(1);
    EXPECT_EQ(mover.done, 1);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, DefaultCurveIsOutQuad) {
    tweens.MoveLocalX(t, 1.0f, 1.0f);
    world.Step(30);
    EXPECT_NEAR(t.LocalPosition().x, 0.75f, 1e-4f);
}

TEST_F(TweenTest, YoyoLoopsEndAtTheStart) {
    // A counter's bump: to 1.2 and back, once (two loops, yoyo).
    int completed = 0;
    tweens.Scale(t, 1.2f, 0.15f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    world.Step(9); // 0.15 s: the top of the bump
    EXPECT_NEAR(t.LocalScale().x, 1.2f, 1e-4f);
    world.Step(4);
    EXPECT_GT(t.LocalScale().x, 1.0f);
    EXPECT_EQ(completed, 0);
    world.Step(5);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completed, 1);

    // A pulse: grow, shrink, grow, shrink.
    std::vector<float> ys;
    tweens.ScaleY(t, 1.1f, 0.3f).SetEase(Ease::OutSine).SetLoops(4, LoopType::Yoyo).OnUpdate([&] {
        ys.push_back(t.LocalScale().y);
    });
    world.Step(72);
    ASSERT_EQ(ys.size(), 72u);
    EXPECT_NEAR(ys[17], 1.1f, 1e-4f); // 0.3 s
    EXPECT_NEAR(ys[35], 1.0f, 1e-4f); // 0.6 s
    EXPECT_NEAR(ys[53], 1.1f, 1e-4f); // 0.9 s
    EXPECT_EQ(ys[71], 1.0f);          // 1.2 s: done, back at the start
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStartAndEndAtTheEnd) {
    std::vector<float> xs;
    tweens.MoveLocalX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnUpdate([&] {
        xs.push_back(t.LocalPosition().x);
    });
    world.Step(90);
    ASSERT_EQ(xs.size(), 90u);
    EXPECT_NEAR(xs[14], 0.5f, 1e-4f);
    EXPECT_NEAR(xs[30], 1.0f / 30.0f, 1e-4f); // second loop, one frame in
    EXPECT_EQ(xs[89], 1.0f);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompletedOrKilled) {
    int completed = 0;
    Tween pulse = tweens.Scale(t, 0.8f, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    world.Step(600);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(completed, 0);
    world.Step(9); // mid-way down
    EXPECT_LT(t.LocalScale().x, 1.0f);
    pulse.Complete(); // ends where whole loops leave it: the start, for a yoyo
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, FromValuesApplyAtOnceEvenWithADelay) {
    t.SetLocalScale(glm::vec3(1.0f));
    Tween pop = tweens.Scale(t, 1.0f, 0.4f).From(0.0f).SetEase(Ease::OutBack).SetDelay(2.0f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.0f)); // before any frame
    world.Step(119);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.0f)); // still waiting out the delay
    world.Step(12);
    EXPECT_GT(t.LocalScale().x, 0.0f);
    world.Step(20);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));

    // From() without a value: the end value at once, then back to where the target was.
    t.SetLocalPosition({0.0f, 5.0f, 0.0f});
    tweens.MoveLocalY(t, 385.0f, 1.5f).From();
    EXPECT_EQ(t.LocalPosition().y, 385.0f);
    world.Step(90);
    EXPECT_EQ(t.LocalPosition().y, 5.0f);
}

TEST_F(TweenTest, KillStopsSilentlyAndCompleteFinishesWithCallbacks) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        bool atEnd;
        int completions;
    };
    const Case cases[] = {
        {"Kill()", [](Tween& tw) { tw.Kill(); }, false, 0},
        {"Kill(true)", [](Tween& tw) { tw.Kill(true); }, true, 1},
        {"Complete()", [](Tween& tw) { tw.Complete(); }, true, 1},
        {"KillAll", [this](Tween&) { EXPECT_EQ(tweens.KillAll(&t), 1); }, false, 0},
        {"CompleteAll", [this](Tween&) { EXPECT_EQ(tweens.CompleteAll(&t), 1); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalPosition(glm::vec3(0.0f));
        int completed = 0;
        Tween tween =
            tweens.MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        world.Step(30);
        c.stop(tween);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completed, c.completions);
        float x = t.LocalPosition().x;
        EXPECT_EQ(x, c.atEnd ? 10.0f : 5.0f);
        world.Step(60);
        EXPECT_EQ(t.LocalPosition().x, x); // nothing moves it any more
        EXPECT_EQ(completed, c.completions);
        tween.Kill(true); // a handle to an ended tween is harmless
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TweenTest, CompletingBeforeTheStartStartsAndEndsIt) {
    // The picture zoom: complete what runs, start a grow whose completion sets a flag, complete again.
    bool isZoomed = false;
    bool started = false;
    tweens.CompleteAll(&t);
    tweens.ScaleX(t, 4.0f, 0.4f).SetDelay(1.0f).OnStart([&] { started = true; }).OnComplete([&] {
        isZoomed = true;
    });
    EXPECT_EQ(tweens.CompleteAll(&t), 1);
    EXPECT_TRUE(started);
    EXPECT_TRUE(isZoomed);
    EXPECT_EQ(t.LocalScale().x, 4.0f);
    EXPECT_FALSE(tweens.IsTweening(&t));
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    GameObject& popup = GameObject::Create("Popup");
    Transform& p = popup.GetTransform();
    bool gameCall = false;
    bool realCall = false;
    Time::SetTimeScale(0.0f);
    tweens.MoveLocalX(t, 1.0f, 0.5f);
    tweens.MoveLocalX(p, 1.0f, 0.5f).SetRealTime();
    tweens.DelayedCall(0.5f, [&] { gameCall = true; });
    tweens.DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    world.Step(30);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_EQ(p.LocalPosition().x, 1.0f);
    EXPECT_FALSE(gameCall);
    EXPECT_TRUE(realCall);

    Time::SetTimeScale(2.0f); // twice as fast once the game runs again
    world.Step(15);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    int starts = 0;
    tweens.MoveLocalX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(1.0f).OnStart([&] { ++starts; });
    world.Step(30);
    t.SetLocalPosition({4.0f, 0.0f, 0.0f}); // moved by something else while the tween waits
    world.Step(29);
    EXPECT_EQ(t.LocalPosition().x, 4.0f);
    EXPECT_EQ(starts, 0);
    world.Step(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(t.LocalPosition().x, 4.0f); // starts from where the target stood at the end of the delay
    world.Step(15);
    EXPECT_NEAR(t.LocalPosition().x, 7.0f, 1e-4f);
    world.Step(15);
    EXPECT_EQ(t.LocalPosition().x, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, TargetDestroyedMidTweenEndsItSilently) {
    auto& lens = box.AddComponent<Lens>();
    int calls = 0;
    Tween move = tweens.MoveLocalX(t, 1.0f, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween zoom =
        tweens.To(lens, &Lens::FieldOfView, &Lens::SetFieldOfView, 52.5f, 0.75f).OnComplete([&] { ++calls; });
    GameObject& other = GameObject::Create("Other");
    auto& otherLens = other.AddComponent<Lens>();
    Tween linked = tweens.DelayedCall(0.5f, [&] { ++calls; }).SetLink(otherLens);
    world.Step(10);
    calls = 0;

    Object::Destroy(&box);
    Object::Destroy(&otherLens);
    world.Step(1); // deleted at the end of this frame
    int before = calls;
    world.Step(120);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(zoom.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    move.Complete(); // handles of dead tweens do nothing
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, CompletionCanStartTheNextTweenOnTheSameTarget) {
    // The attention pulse: each pulse, when done, starts the next after a pause.
    int pulses = 0;
    std::function<void()> pulse = [&] {
        ++pulses;
        tweens.Scale(t, 1.1f, 0.25f)
            .SetEase(Ease::OutSine)
            .SetLoops(4, LoopType::Yoyo)
            .SetDelay(2.0f)
            .OnComplete([&] { pulse(); });
    };
    tweens.Scale(t, 1.1f, 0.3f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { pulse(); });
    world.Step(72); // 1.2 s: the first pulse ends and the next is made
    EXPECT_EQ(pulses, 1);
    EXPECT_TRUE(tweens.IsTweening(&t));
    world.Step(120); // the 2 s pause
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    world.Step(15);
    EXPECT_NEAR(t.LocalScale().x, 1.1f, 1e-4f);
    world.Step(45);
    EXPECT_EQ(pulses, 2);

    // Completing from inside a completion: the new tween is not swept up by the CompleteAll that ran the
    // callback.
    int second = 0;
    tweens.KillAll(&t);
    tweens.MoveLocalX(t, 1.0f, 1.0f).OnComplete([&] {
        tweens.MoveLocalX(t, 2.0f, 1.0f).OnComplete([&] { ++second; });
    });
    tweens.CompleteAll(&t);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&t));
    world.Step(60);
    EXPECT_EQ(t.LocalPosition().x, 2.0f);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, TransformAndComponentTweensAreToldApart) {
    auto& lens = box.AddComponent<Lens>();
    tweens.Alpha(
        TweenTarget::Of(lens), [&] { return lens.color; }, [&](const glm::vec4& c) { lens.color = c; }, 0.0f,
        1.0f);
    tweens.Scale(t, 2.0f, 1.0f);
    EXPECT_EQ(tweens.KillAll(&lens), 1);
    EXPECT_TRUE(tweens.IsTweening(&t));
    EXPECT_FALSE(tweens.IsTweening(&lens));

    tweens
        .Alpha(
            TweenTarget::Of(lens), [&] { return lens.color; }, [&](const glm::vec4& c) { lens.color = c; },
            0.0f, 1.0f)
        .SetEase(Ease::Linear);
    world.Step(30);
    EXPECT_NEAR(lens.color.w, 0.5f, 1e-4f);
    EXPECT_EQ(lens.color.x, 1.0f); // the colour itself is left alone
    EXPECT_EQ(lens.color.y, 0.5f);
}

TEST_F(TweenTest, ValueTypesBlendTheirOwnWay) {
    // A gem counter: whole numbers, written each frame from the start value.
    std::vector<int> shown;
    tweens.Value<int>({}, 100, 250, 1.0f, [&](const int& v) { shown.push_back(v); }).SetEase(Ease::Linear);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 100); // the start is shown at once
    world.Step(60);
    EXPECT_EQ(shown[30], 175);
    EXPECT_EQ(shown.back(), 250);

    // A rotation turns about the short way at a steady rate.
    tweens.Rotate(t, glm::vec3(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    world.Step(30);
    EXPECT_NEAR(t.EulerAngles().y, 45.0f, 0.05f);
    world.Step(30);
    EXPECT_NEAR(t.EulerAngles().y, 90.0f, 0.05f);

    // A single axis leaves the others to whoever else moves them.
    t.SetLocalPosition(glm::vec3(0.0f));
    tweens.MoveLocalY(t, 2.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.1f, 0.0f, 0.0f));
        world.Step(1);
    }
    EXPECT_NEAR(t.LocalPosition().x, 6.0f, 1e-3f);
    EXPECT_EQ(t.LocalPosition().y, 2.0f);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
    Tween tween = tweens.MoveLocalX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(30);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    world.Step(60);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    tween.Play();
    world.Step(30);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
}

TEST(TweenLifetime, HandlesOutliveTheWorld) {
    Tween tween;
    {
        TestWorld world{"tween"};
        GameObject& box = GameObject::Create("Box");
        tween = TweenManager::Current().Scale(box.GetTransform(), 2.0f, 1.0f);
        world.Step(5);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);
    tween.SetDelay(1.0f).OnComplete([] {});
}
