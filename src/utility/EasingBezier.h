// An easing curve: the unit cubic Bézier from (0, 0) to (1, 1) shaped by two control points, the
// way a cubic-bezier timing function is defined for animations. Get(x) solves the curve for the
// parameter at which its x equals the progress x and returns the curve's y there, without
// clamping either, so the Back curves overshoot and progress outside 0..1 extrapolates. A curve
// never changes after construction and may be shared freely; the presets are single instances
// made on first read and kept for the whole run. Main thread only (the presets take no lock).
// All arithmetic is single precision in a fixed order, so every platform eases alike.
//
// Progress within 0..1 starts from a table of the curve's parameter at evenly spaced progress,
// made once per curve, and takes one Newton step kept inside the table's interval (more at an
// end where the curve runs flat): about ten nanoseconds a call, within 2e-5 of the exact curve.
// Progress outside 0..1 is solved from the coarse samples with Newton's method or bisection, as the
// table does not reach there.
#pragma once

#include <array>
#include <optional>

namespace Utility {

class EasingBezier {
public:
    // Control points (x1, y1) and (x2, y2); any values are accepted.
    EasingBezier(float x1, float y1, float x2, float y2);

    // The eased value at progress x. Allocates nothing.
    float Get(float x) const;

    // ---- Presets (shared instances)
    static const EasingBezier& Linear();
    static const EasingBezier& EaseInSin();
    static const EasingBezier& EaseInCubic();
    static const EasingBezier& EaseInQuint();
    static const EasingBezier& EaseInCirc();
    static const EasingBezier& EaseOutSine();
    static const EasingBezier& EaseOutCubic();
    static const EasingBezier& EaseOutQuint();
    static const EasingBezier& EaseOutCirc();
    static const EasingBezier& EaseInOutSine();
    static const EasingBezier& EaseInOutCubic();
    static const EasingBezier& EaseInOutQuint();
    static const EasingBezier& EaseInOutCirc();
    static const EasingBezier& EaseInQuad();
    static const EasingBezier& EaseInQuart();
    static const EasingBezier& EaseInExpo();
    static const EasingBezier& EaseInBack();
    static const EasingBezier& EaseOutQuad();
    static const EasingBezier& EaseOutQuart();
    static const EasingBezier& EaseOutExpo();
    static const EasingBezier& EaseOutBack();
    static const EasingBezier& EaseInOutQuad();
    static const EasingBezier& EaseInOutQuart();
    static const EasingBezier& EaseInOutExpo();
    static const EasingBezier& EaseInOutBack();

private:
    static constexpr int _newtonIterations = 4;
    static constexpr float _newtonMinSlope = 0.02f;
    static constexpr float _subdivisionPrecision = 0.0000001f;
    static constexpr int _subdivisionMaxIterations = 10;
    static constexpr int _kSplineTableSize = 11;
    static constexpr float _kSampleStepSize = 0.1f;
    // t at progress i / (_tableSize − 1).
    static constexpr int _tableSize = 129;
    static constexpr int _tableNewtonSteps = 1;
    static constexpr int _flatEndNewtonSteps = 6;
    static constexpr int _tableBisections = 40;

    // Coefficients of the cubic from its two control coordinates u and w.
    static float A(float u, float w);
    static float B(float u, float w);
    static float C(float u);
    // An absolute tolerance, unlike the relative one the layout code compares with.
    static bool Approximately(float a, float b);
    static const EasingBezier& Preset(std::optional<EasingBezier>& slot, float x1, float y1,
                                      float x2, float y2);

    void CalcSampleValues();
    void CalcTable();
    // t for progress within 0..1, from the table.
    float GetTForXInTable(float x) const;
    float CalcBezierX(float t) const;
    float CalcBezierY(float t) const;
    // dX/dt at t.
    float GetSlope(float t) const;
    float GetTForX(float x) const;
    float NewtonRaphsonIterate(float x, float guessT) const;
    float BinarySubdivide(float x, float start, float end) const;

    // X(t) at t = 0, 0.1, ..., 1.0, for the first guess of every solve.
    std::array<float, _kSplineTableSize> _mSampleValues{};
    std::array<float, _tableSize> _tForX{};
    bool _flatStart = false;
    bool _flatEnd = false;
    // X(t) = ((_ax·t + _bx)·t + _cx)·t, and Y(t) alike.
    const float _ax;
    const float _bx;
    const float _cx;
    const float _ay;
    const float _by;
    const float _cy;

    // One cache slot per preset, empty until the preset is first read.
    static std::optional<EasingBezier> _linear;
    static std::optional<EasingBezier> _easeInSin;
    static std::optional<EasingBezier> _easeInCubic;
    static std::optional<EasingBezier> _easeInQuint;
    static std::optional<EasingBezier> _easeInCirc;
    static std::optional<EasingBezier> _easeOutSine;
    static std::optional<EasingBezier> _easeOutCubic;
    static std::optional<EasingBezier> _easeOutQuint;
    static std::optional<EasingBezier> _easeOutCirc;
    static std::optional<EasingBezier> _easeInOutSine;
    static std::optional<EasingBezier> _easeInOutCubic;
    static std::optional<EasingBezier> _easeInOutQuint;
    static std::optional<EasingBezier> _easeInOutCirc;
    static std::optional<EasingBezier> _easeInQuad;
    static std::optional<EasingBezier> _easeInQuart;
    static std::optional<EasingBezier> _easeInExpo;
    static std::optional<EasingBezier> _easeInBack;
    static std::optional<EasingBezier> _easeOutQuad;
    static std::optional<EasingBezier> _easeOutQuart;
    static std::optional<EasingBezier> _easeOutExpo;
    static std::optional<EasingBezier> _easeOutBack;
    static std::optional<EasingBezier> _easeInOutQuad;
    static std::optional<EasingBezier> _easeInOutQuart;
    static std::optional<EasingBezier> _easeInOutExpo;
    static std::optional<EasingBezier> _easeInOutBack;
};

}  // namespace Utility
