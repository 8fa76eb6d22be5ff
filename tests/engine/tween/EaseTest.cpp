// Easing curves: exact ends for every curve, and known values inside (worked out by hand from the curve
// formulas).
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;

namespace {

// Checks the easing curves by value and by name. A Point pairs a curve and a progress with the
// result expected there, and the table test also counts rows per curve, so a curve added without a
// row fails. The loops cast 0 to EASE_COUNT - 1 to Ease, so the enumerators have to fill that
// range without gaps.
struct Point {
    Ease ease;
    float t;
    // Not confined to 0..1, since back and elastic curves leave that range. InOutCubic at 0.25,
    // for example, is 4 * 0.25^3 = 0.0625.
    float expected;
};

// The 0.5 column of the in-out curves is 0.5 by symmetry, so those get a quarter point as well.
const Point POINTS[] = {
    {Ease::Linear, 0.5f, 0.5f},           {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.5f, 0.5f},        {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},     {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.5f, 0.5f},      {Ease::InOutBounce, 0.25f, 0.1171875f},
};

} // namespace

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // Compared exactly, unlike the table's 1e-5 tolerance: a curve that stops at 0.99999 fails
        // here.
        EXPECT_EQ(engine::ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.0f), 1.0f);
        // Progress outside the tween is clamped.
        EXPECT_EQ(engine::ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, CurvesPassThroughTheirKnownPoints) {
    // Rows per curve, indexed by enumerator value; InOutExpo, with three points, ends at 3.
    int covered[engine::EASE_COUNT] = {};
    for (const Point& p : POINTS) {
        SCOPED_TRACE(std::string(engine::EaseName(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(engine::ApplyEase(p.ease, p.t), p.expected, 1e-5f);
        ++covered[static_cast<int>(p.ease)];
    }
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        EXPECT_GT(covered[i], 0) << engine::EaseName(static_cast<Ease>(i)) << " has no point in the table";
    }
}

TEST(EaseTest, BackCurvesOvershootAndComeBack) {
    float peak = 0.0f;
    // Steps of 0.01 are needed because the table misses the top: the curve is at 1.0877 for t =
    // 0.5 and peaks near t = 0.58.
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, engine::ApplyEase(Ease::OutBack, i / 100.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f); // the usual ~10 % overshoot of a pop-in
}

TEST(EaseTest, NamesRoundTripAndReadTheWaysContentWritesThem) {
    // Two curves sharing a name would fail here, as the parser could return only one of them.
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    // Hyphens, underscores and letter case make no difference to the parser; an unknown name gives
    // nullopt rather than the default curve.
    EXPECT_EQ(engine::ParseEase("out-back"), Ease::OutBack);
    EXPECT_EQ(engine::ParseEase("inOutExpo"), Ease::InOutExpo);
    EXPECT_EQ(engine::ParseEase("OUT_QUART"), Ease::OutQuart);
    EXPECT_EQ(engine::ParseEase("wobbly"), std::nullopt);
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}
