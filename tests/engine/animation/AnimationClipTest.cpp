// Sampling of clip channels: the three glTF interpolations, clamping outside the keys, rotations.
#include "engine/animation/AnimationClip.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::AnimationChannel;
using engine::AnimationClip;
using engine::AnimationPath;
using engine::Interpolation;

AnimationChannel Track(Interpolation interpolation, std::vector<float> times, std::vector<glm::vec4> values) {
    AnimationChannel channel;
    channel.path = AnimationPath::Translation;
    channel.interpolation = interpolation;
    channel.times = std::move(times);
    channel.values = std::move(values);
    return channel;
}

TEST(AnimationClipSample, InterpolationsBetweenAndBeyondKeys) {
    AnimationChannel step =
        Track(Interpolation::Step, {0.0f, 1.0f, 2.0f}, {{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}});
    AnimationChannel linear = step;
    linear.interpolation = Interpolation::Linear;
    // Cubic spline keys are (in-tangent, value, out-tangent); with tangents of 1 unit/s on both sides of a
    // 0 -> 1 segment the Hermite curve is the straight line, with zero tangents it eases (0.5 at the middle
    // too, but 0.15625 at a quarter).
    AnimationChannel straight =
        Track(Interpolation::CubicSpline, {0.0f, 1.0f},
              {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    AnimationChannel eased =
        Track(Interpolation::CubicSpline, {0.0f, 1.0f},
              {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}});
    struct Case {
        const AnimationChannel* channel;
        float time;
        float expected;
    } cases[] = {
        {&step, -1.0f, 0.0f},      {&step, 0.99f, 0.0f},    {&step, 1.0f, 10.0f},      {&step, 1.5f, 10.0f},
        {&step, 5.0f, 20.0f},      {&linear, 0.25f, 2.5f},  {&linear, 1.5f, 15.0f},    {&linear, 9.0f, 20.0f},
        {&straight, 0.25f, 0.25f}, {&straight, 0.5f, 0.5f}, {&eased, 0.25f, 0.15625f}, {&eased, 0.5f, 0.5f},
        {&eased, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AnimationClip::Sample(*c.channel, c.time).x, c.expected, 1e-5f) << "at " << c.time;
    }
}

TEST(AnimationClipSample, RotationsTurnTheShortWayAndStayUnitLength) {
    AnimationChannel turn;
    turn.path = AnimationPath::Rotation;
    glm::quat from = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    turn.times = {0.0f, 1.0f};
    // The second key is stored negated (the same rotation): the blend must still go 10 -> 90 degrees.
    turn.values = {AnimationClip::FromQuat(from), AnimationClip::FromQuat(-to)};
    glm::quat middle = AnimationClip::ToQuat(AnimationClip::Sample(turn, 0.5f));
    EXPECT_NEAR(glm::length(glm::vec4(middle.x, middle.y, middle.z, middle.w)), 1.0f, 1e-5f);
    glm::vec3 forward = middle * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 50.0f, 0.01f);
}

TEST(AnimationClipSample, DurationCoversKeysAndEvents) {
    AnimationClip clip;
    clip.channels.push_back(Track(Interpolation::Linear, {0.0f, 0.8f}, {{0, 0, 0, 0}, {1, 0, 0, 0}}));
    clip.events.push_back({1.2f, "GoBack"});
    clip.events.push_back({0.3f, "PlayAudio"});
    clip.RecalculateDuration();
    clip.SortEvents();
    EXPECT_FLOAT_EQ(clip.duration, 1.2f);
    EXPECT_EQ(clip.events.front().function, "PlayAudio");
}

} // namespace
