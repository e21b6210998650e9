/*
 * Checks the easing curves against a table of control points and a slow, independent bisection,
 * then checks the helpers that apply those curves to numbers, vectors and rotations. The tests
 * reach a curve through the function pointer stored in the table, while the control points beside
 * it feed only the reference, so an entry that disagrees with its curve shows up as an error.
 * Exact comparisons are kept for the ends of the motion and for the identity of the shared curves;
 * values in between get a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "utility/EasingBezier.h"
#include "utility/EasingExtension.h"

using Utility::EasingBezier;
using Utility::EasingExtension;

namespace {

// The two inner control points of a cubic whose ends are fixed at (0, 0) and (1, 1). The x values
// shape time and the y values shape progress, so y may leave 0 to 1 (the Back presets) while x
// stays inside.
struct Preset {
    const char* name;
    const EasingBezier& (*curve)();
    double x1, y1, x2, y2;
};

const std::vector<Preset>& Presets() {
    // Built once and kept for the whole run, so the references that Named hands out stay valid.
    static const std::vector<Preset> presets = {
        {"Linear", &EasingBezier::Linear, 0, 0, 1, 1},
        {"EaseInSin", &EasingBezier::EaseInSin, 0.12, 0, 0.39, 0},
        {"EaseInCubic", &EasingBezier::EaseInCubic, 0.32, 0, 0.67, 0},
        {"EaseInQuint", &EasingBezier::EaseInQuint, 0.64, 0, 0.78, 0},
        {"EaseInCirc", &EasingBezier::EaseInCirc, 0.55, 0, 1, 0.45},
        {"EaseOutSine", &EasingBezier::EaseOutSine, 0.61, 1, 0.88, 1},
        {"EaseOutCubic", &EasingBezier::EaseOutCubic, 0.33, 1, 0.68, 1},
        {"EaseOutQuint", &EasingBezier::EaseOutQuint, 0.22, 1, 0.36, 1},
        {"EaseOutCirc", &EasingBezier::EaseOutCirc, 0, 0.55, 0.45, 1},
        {"EaseInOutSine", &EasingBezier::EaseInOutSine, 0.37, 0, 0.63, 1},
        {"EaseInOutCubic", &EasingBezier::EaseInOutCubic, 0.65, 0, 0.35, 1},
        {"EaseInOutQuint", &EasingBezier::EaseInOutQuint, 0.83, 0, 0.17, 1},
        {"EaseInOutCirc", &EasingBezier::EaseInOutCirc, 0.85, 0, 0.15, 1},
        {"EaseInQuad", &EasingBezier::EaseInQuad, 0.11, 0, 0.5, 0},
        {"EaseInQuart", &EasingBezier::EaseInQuart, 0.5, 0, 0.75, 0},
        {"EaseInExpo", &EasingBezier::EaseInExpo, 0.7, 0, 0.84, 0},
        {"EaseInBack", &EasingBezier::EaseInBack, 0.36, 0, 0.66, -0.56},
        {"EaseOutQuad", &EasingBezier::EaseOutQuad, 0.5, 1, 0.89, 1},
        {"EaseOutQuart", &EasingBezier::EaseOutQuart, 0.25, 1, 0.5, 1},
        {"EaseOutExpo", &EasingBezier::EaseOutExpo, 0.16, 1, 0.3, 1},
        {"EaseOutBack", &EasingBezier::EaseOutBack, 0.34, 1.56, 0.64, 1},
        {"EaseInOutQuad", &EasingBezier::EaseInOutQuad, 0.45, 0, 0.55, 1},
        {"EaseInOutQuart", &EasingBezier::EaseInOutQuart, 0.76, 0, 0.24, 1},
        {"EaseInOutExpo", &EasingBezier::EaseInOutExpo, 0.87, 0, 0.13, 1},
        {"EaseInOutBack", &EasingBezier::EaseInOutBack, 0.68, -0.6, 0.32, 1.6},
    };
    return presets;
}

const Preset& Named(const char* name) {
    for (const Preset& preset : Presets()) {
        // Compares the characters; comparing the two pointers would depend on how the literals are
        // stored.
        if (std::string_view(preset.name) == name) {
            return preset;
        }
    }
    // This failure does not stop the test, so a valid preset must still be returned; the first
    // entry stands in and the test is already marked as failed.
    ADD_FAILURE() << "no preset named " << name;
    return Presets().front();
}

// The Bézier coordinate at t, in double precision, independent of the class under test.
double Bezier(double p1, double p2, double t) {
    const double u = 1 - t;
    // The end points 0 and 1 remove the first term and leave the last as t cubed. With p1 = 0.11,
    // p2 = 0.5 and t = 0.5 the sum is 0.04125 + 0.1875 + 0.125 = 0.35375.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The curve's y where its x equals `x`, found by double-precision bisection over [lowT, highT],
// in which the curve's x must rise monotonically.
double ReferenceEase(const Preset& preset, double x, double lowT = 0, double highT = 1) {
    // Far more halvings than a double can resolve; once the interval is down to neighbouring
    // values, further rounds change nothing that matters.
    for (int i = 0; i < 200; ++i) {
        // An x still below the target means the answer lies in the upper half, so the low end
        // moves up to mid; otherwise the high end moves down.
        const double mid = (lowT + highT) / 2;
        (Bezier(preset.x1, preset.x2, mid) < x ? lowT : highT) = mid;
    }
    // For EaseInQuad at x = 0.5 the search ends near t = 0.631; both of its y controls are 0, so y
    // is t cubed, about 0.251.
    return Bezier(preset.y1, preset.y2, (lowT + highT) / 2);
}

}  // namespace

// ---- Curve values ---------------------------------------------------------------------------

TEST(EasingBezierTest, EveryPresetFollowsItsBezierCurveAcrossTheWholeMotion) {
    for (const Preset& preset : Presets()) {
        SCOPED_TRACE(preset.name);
        const EasingBezier& curve = preset.curve();
        for (int i = 0; i <= 200; ++i) {
            const float x = static_cast<float>(i) / 200.0f;
            EXPECT_NEAR(curve.Get(x), ReferenceEase(preset, x), 2e-5) << "x = " << x;
        }
    }
}

TEST(EasingBezierTest, EveryPresetStaysWithinATenThousandthOfItsCurveAtEveryProgress) {
    // Dense enough to land inside every interval of the solver's table many times over, and
    // on the progress values just inside both ends, where the steepest curves are hardest
    // (but for the float just below 1, which ends the motion by design, as tested below).
    constexpr int Steps = 20000;
    for (const Preset& preset : Presets()) {
        SCOPED_TRACE(preset.name);
        const EasingBezier& curve = preset.curve();
        double worst = 0;
        float worstAt = 0;
        for (int i = 0; i <= Steps; ++i) {
            // Each step is tried together with the float just below it. At i = 0 both are zero,
            // because nextafter towards 0 stays there.
            for (const float x : {static_cast<float>(i) / Steps,
                                  std::nextafter(static_cast<float>(i) / Steps, 0.0f)}) {
                // EaseInCirc shows why this value is left out: with s = 1 - t, its x near the end
                // is about 1 - 1.35 s squared, so 6e-8 short of 1 already puts the reference y
                // about 3.5e-4 below 1, beyond the limit used here.
                if (x == std::nextafter(1.0f, 0.0f)) {
                    continue;
                }
                const double error = std::fabs(curve.Get(x) - ReferenceEase(preset, x));
                // Only the largest error is kept, so a bad curve gives one message with its worst
                // place, not thousands.
                if (error > worst) {
                    worst = error;
                    worstAt = x;
                }
            }
        }
        EXPECT_LT(worst, 1e-4) << "worst at x = " << worstAt;
    }
}

TEST(EasingBezierTest, EveryPresetStartsAtExactlyZero) {
    for (const Preset& preset : Presets()) {
        EXPECT_EQ(preset.curve().Get(0.0f), 0.0f) << preset.name;
    }
}

TEST(EasingBezierTest, ProgressWithinATenMillionthOfOneEndsAtTheCurvesOwnEndValue) {
    // The float just below 1 solves to t = 1 exactly, as 1 itself does.
    for (const Preset& preset : Presets()) {
        // Compared with the curve's own value at 1 and not with the number 1, which a preset may
        // miss by a rounding step.
        EXPECT_EQ(preset.curve().Get(0.99999994f), preset.curve().Get(1.0f)) << preset.name;
    }
    // t = 1 is not clamped: -1.8 + (8.4 + -5.6) rounds above 1 in single precision.
    EXPECT_EQ(EasingBezier::EaseInOutBack().Get(1.0f), 1.00000012f);
}

TEST(EasingBezierTest, LinearCurveReturnsItsProgressAlthoughItIsSolvedLikeAnyOther) {
    for (const float x : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        EXPECT_NEAR(EasingBezier::Linear().Get(x), x, 1e-5) << "x = " << x;
    }
    EXPECT_NEAR(EasingBezier::Linear().Get(0.5f), 0.5f, 1e-6);
}

TEST(EasingBezierTest, SymmetricInOutPresetsAreHalfwayAtHalfTheMotion) {
    // In each of these the control points mirror each other, x1 + x2 = 1 and y1 + y2 = 1, so t =
    // 0.5 gives x = y = 0.375 + 0.125 = 0.5.
    for (const char* name : {"EaseInOutSine", "EaseInOutCubic", "EaseInOutQuint", "EaseInOutCirc",
                             "EaseInOutQuad", "EaseInOutQuart", "EaseInOutExpo", "EaseInOutBack"}) {
        EXPECT_NEAR(Named(name).curve().Get(0.5f), 0.5f, 1e-6) << name;
    }
}

TEST(EasingBezierTest, PresetsGiveTheirKnownValuesAtHalfTheMotion) {
    // Fixed numbers that do not pass through ReferenceEase, so they also catch a mistake shared by
    // the reference and the table. Mirrored pairs add up to 1: 0.3004 + 0.6996 for the sine
    // curves, -0.0874 + 1.0874 for the Back curves.
    const struct {
        const char* name;
        float value;
    } cases[] = {
        {"EaseInQuad", 0.2513f},   {"EaseOutSine", 0.6996f}, {"EaseInSin", 0.3004f},
        {"EaseOutCubic", 0.8722f}, {"EaseInExpo", 0.0282f},  {"EaseInBack", -0.0874f},
        {"EaseOutBack", 1.0874f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Named(c.name).curve().Get(0.5f), c.value, 5e-5) << c.name;
    }
}

TEST(EasingBezierTest, BackPresetsOvershootInsideTheMotion) {
    const struct {
        const char* name;
        float lowest;
        float highest;
    } cases[] = {
        {"EaseInBack", -0.098f, 1.0f},
        {"EaseOutBack", 0.0f, 1.098f},
        {"EaseInOutBack", -0.105f, 1.105f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EasingBezier& curve = Named(c.name).curve();
        // Zero is a fair seed for both extremes, since the presets start at exactly 0.
        float lowest = 0;
        float highest = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float value = curve.Get(static_cast<float>(i) / 1000.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_NEAR(lowest, c.lowest, 1e-3);
        EXPECT_NEAR(highest, c.highest, 1e-3);
    }
}

TEST(EasingBezierTest, ProgressBeyondEitherEndExtrapolatesTheCurveInsteadOfClamping) {
    // Curves whose x keeps rising past both ends, so the extended curve has one answer.
    for (const char* name : {"EaseInCubic", "EaseOutCubic"}) {
        SCOPED_TRACE(name);
        const Preset& preset = Named(name);
        for (const float x : {-0.1f, -0.05f, 1.05f, 1.1f}) {
            // The reference needs a wider bracket than 0 to 1 here. For EaseInCubic, t from -0.5
            // to 1.5 covers x from about -0.45 to 1.47, which holds all four progress values.
            EXPECT_NEAR(preset.curve().Get(x), ReferenceEase(preset, x, -0.5, 1.5), 1e-4)
                << "x = " << x;
        }
    }
    // These are the steep ends, with a slope of about 3, so a clamped result of 0 or 1 would stand
    // out.
    EXPECT_LT(EasingBezier::EaseOutCubic().Get(-0.1f), 0.0f);
    EXPECT_GT(EasingBezier::EaseInCubic().Get(1.1f), 1.0f);
}

TEST(EasingBezierTest, ReadingAPresetTwiceGivesTheSameSharedCurve) {
    for (const Preset& preset : Presets()) {
        // Compares addresses, so a function that built a new curve on each call would fail even
        // with equal values.
        EXPECT_EQ(&preset.curve(), &preset.curve()) << preset.name;
    }
}

// ---- Eased interpolation --------------------------------------------------------------------

TEST(EasingExtensionTest, InterpolatesNumbersAndVectorsByTheEasedProgress) {
    const EasingBezier& curve = EasingBezier::EaseInQuad();
    // Taking the eased value from the curve itself leaves only the blending under test: start +
    // (end - start) * e, about 12.51 for 10 to 20.
    const float e = curve.Get(0.5f);
    EXPECT_FLOAT_EQ(EasingExtension::Get(curve, 10.0f, 20.0f, 0.5f), 10.0f + 10.0f * e);
    const engine::Vec2 v2 =
        EasingExtension::Get(curve, engine::Vec2{0, 10}, engine::Vec2{100, -10}, 0.5f);
    EXPECT_FLOAT_EQ(v2.x, 100.0f * e);
    EXPECT_FLOAT_EQ(v2.y, 10.0f - 20.0f * e);
    const engine::Vec3 v3 =
        EasingExtension::Get(curve, engine::Vec3{0, 0, 4}, engine::Vec3{0, 0, 8}, 0.5f);
    EXPECT_FLOAT_EQ(v3.z, 4.0f + 4.0f * e);
    const engine::Vec4 v4 =
        EasingExtension::Get(curve, engine::Vec4{1, 1, 1, 0}, engine::Vec4{1, 1, 1, 1}, 0.5f);
    EXPECT_FLOAT_EQ(v4.w, e);
    EXPECT_FLOAT_EQ(v4.x, 1.0f);
}

TEST(EasingExtensionTest, OvershootingCurvesCarryTheValuePastEitherEnd) {
    // The eased progress is about 1.087 here and -0.087 on the next line, giving about 10.87 and
    // -0.87.
    EXPECT_GT(EasingExtension::Get(EasingBezier::EaseOutBack(), 0.0f, 10.0f, 0.5f), 10.0f);
    EXPECT_LT(EasingExtension::Get(EasingBezier::EaseInBack(), 0.0f, 10.0f, 0.5f), 0.0f);
    const engine::Vec2 past = EasingExtension::Get(EasingBezier::EaseOutBack(), engine::Vec2{0, 0},
                                                   engine::Vec2{10, -10}, 0.5f);
    EXPECT_GT(past.x, 10.0f);
    EXPECT_LT(past.y, -10.0f);
}

TEST(EasingExtensionTest, RotationsTurnTheShortWayAndStayRotations) {
    const glm::quat from(1, 0, 0, 0);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat eighthTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    const EasingBezier& linear = EasingBezier::Linear();

    const glm::quat halfway = EasingExtension::Get(linear, from, quarterTurn, 0.5f);
    // Blending the components without normalising would give a length of about 0.924 here.
    EXPECT_NEAR(glm::length(halfway), 1.0f, 1e-6);
    // A quaternion and its negation are the same rotation, so the absolute dot product is what
    // tells whether two rotations match.
    EXPECT_NEAR(std::fabs(glm::dot(halfway, eighthTurn)), 1.0f, 1e-5);

    // The same quarter turn written as its negation still turns the 45 degrees, not 315.
    const glm::quat negated = EasingExtension::Get(linear, from, -quarterTurn, 0.5f);
    EXPECT_NEAR(std::fabs(glm::dot(negated, eighthTurn)), 1.0f, 1e-5);

    // An overshooting curve turns past the end rotation.
    const glm::quat beyond =
        EasingExtension::Get(EasingBezier::EaseOutBack(), from, quarterTurn, 0.5f);
    // The start is the identity, so the result's own angle is the turn made; 1.087 of a quarter
    // turn is about 98 degrees.
    EXPECT_GT(glm::degrees(glm::angle(beyond)), 90.0f);
}
