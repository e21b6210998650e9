#include "utility/EasingBezier.h"

#include <algorithm>
#include <cmath>

// Every product and sum below is rounded to single precision on its own, in the written order;
// a fused multiply-add would round differently and make curves ease differently per device.
// Clang contracts by default and obeys this pragma; GCC ignores it, so a GCC build for a target
// with fused multiply-add needs -ffp-contract=off.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace Utility {

EasingBezier::EasingBezier(float x1, float y1, float x2, float y2)
    : _ax(A(x1, x2)), _bx(B(x1, x2)), _cx(C(x1)), _ay(A(y1, y2)), _by(B(y1, y2)), _cy(C(y1)) {
    CalcSampleValues();
    CalcTable();
}

float EasingBezier::Get(float x) const {
    // No shortcut for the linear curve nor for x = 0: every call solves, so all curves share
    // one rounding behaviour.
    return CalcBezierY(GetTForX(x));
}

// ---- Solver ---------------------------------------------------------------------------------

float EasingBezier::A(float u, float w) {
    return 3.0f * u + (1.0f - 3.0f * w);
}

float EasingBezier::B(float u, float w) {
    return 3.0f * w - 6.0f * u;
}

float EasingBezier::C(float u) {
    return 3.0f * u;
}

bool EasingBezier::Approximately(float a, float b) {
    return std::fabs(b - a) < _subdivisionPrecision;
}

void EasingBezier::CalcSampleValues() {
    for (int i = 0; i < _kSplineTableSize; ++i) {
        _mSampleValues[i] = CalcBezierX(static_cast<float>(i) * _kSampleStepSize);
    }
}

float EasingBezier::CalcBezierX(float t) const {
    return ((_ax * t + _bx) * t + _cx) * t;
}

float EasingBezier::CalcBezierY(float t) const {
    return ((_ay * t + _by) * t + _cy) * t;
}

float EasingBezier::GetSlope(float t) const {
    return _cx + (3.0f * _ax * t * t + 2.0f * _bx * t);
}

void EasingBezier::CalcTable() {
    // Bisection to the float the curve's x reaches each progress at; the ends are exact.
    for (int i = 0; i < _tableSize; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(_tableSize - 1);
        float low = 0.0f;
        float high = 1.0f;
        for (int step = 0; step < _tableBisections; ++step) {
            const float mid = low + (high - low) * 0.5f;
            (CalcBezierX(mid) < x ? low : high) = mid;
        }
        _tForX[i] = i == 0 ? 0.0f : i == _tableSize - 1 ? 1.0f : low + (high - low) * 0.5f;
    }
    // Flat: slower at the end than half the pace across the end interval.
    const float step = 1.0f / static_cast<float>(_tableSize - 1);
    _flatStart = GetSlope(0.0f) * _tForX[1] < 0.5f * step;
    _flatEnd = GetSlope(1.0f) * (1.0f - _tForX[_tableSize - 2]) < 0.5f * step;
}

float EasingBezier::GetTForXInTable(float x) const {
    const float scaled = x * static_cast<float>(_tableSize - 1);
    const int i = static_cast<int>(scaled);
    const float first = _tForX[i];
    const float next = _tForX[i + 1];
    const float f = scaled - static_cast<float>(i);
    float t = first + (next - first) * f;
    int steps = _tableNewtonSteps;
    // Where the curve's x starts or ends flat (a control point on the x axis's end), x grows
    // with the square of the distance from that end, so the guess follows a square root there,
    // and the steps, slower on so flat a curve, are more.
    if (i == 0 && _flatStart) {
        t = next * std::sqrt(f);
        steps = _flatEndNewtonSteps;
    } else if (i == _tableSize - 2 && _flatEnd) {
        t = 1.0f - (1.0f - first) * std::sqrt(1.0f - f);
        steps = _flatEndNewtonSteps;
    }
    // The answer lies between the interval's ends, so a step that a flat stretch of the curve
    // throws far is brought back inside. (A curve whose x turns back may have its table fall.)
    const float low = std::min(first, next);
    const float high = std::max(first, next);
    for (int step = 0; step < steps; ++step) {
        const float slope = GetSlope(t);
        if (!(std::fabs(slope) > _subdivisionPrecision)) {
            break;
        }
        t = std::clamp(t - (CalcBezierX(t) - x) / slope, low, high);
    }
    return t;
}

float EasingBezier::GetTForX(float x) const {
    if (Approximately(x, 1.0f)) {
        return 1.0f;
    }
    if (x >= 0.0f && x < 1.0f) {
        return GetTForXInTable(x);
    }

    // Progress at or past the last sample stays in the last interval (and below the first in the
    // first one), so values outside 0..1 extrapolate the cubic instead of clamping.
    int i = 0;
    float intervalStart = 0.0f;
    while (i < _kSplineTableSize - 2 && _mSampleValues[i + 1] <= x) {
        ++i;
        intervalStart += _kSampleStepSize;
    }

    const float guessT =
        intervalStart +
        ((x - _mSampleValues[i]) / (_mSampleValues[i + 1] - _mSampleValues[i])) * _kSampleStepSize;
    const float slope = GetSlope(guessT);
    if (slope >= _newtonMinSlope) {
        return NewtonRaphsonIterate(x, guessT);
    }
    if (Approximately(slope, 0.0f)) {
        return guessT;
    }
    return BinarySubdivide(x, intervalStart, intervalStart + _kSampleStepSize);
}

float EasingBezier::NewtonRaphsonIterate(float x, float guessT) const {
    // A fixed number of steps with no convergence test: the cost per call stays bounded.
    for (int i = 0; i < _newtonIterations; ++i) {
        const float slope = GetSlope(guessT);
        if (Approximately(slope, 0.0f)) {
            break;
        }
        guessT = guessT - (CalcBezierX(guessT) - x) / slope;
    }
    return guessT;
}

float EasingBezier::BinarySubdivide(float x, float start, float end) const {
    float mid = start;
    for (int i = 0; i < _subdivisionMaxIterations; ++i) {
        mid = start + (end - start) * 0.5f;
        const float error = CalcBezierX(mid) - x;
        if (error > 0.0f) {
            end = mid;
        } else {
            start = mid;
        }
        // The midpoint just tested is the answer, not the narrowed interval.
        if (std::fabs(error) <= _subdivisionPrecision) {
            break;
        }
    }
    return mid;
}

// ---- Presets --------------------------------------------------------------------------------

std::optional<EasingBezier> EasingBezier::_linear;
std::optional<EasingBezier> EasingBezier::_easeInSin;
std::optional<EasingBezier> EasingBezier::_easeInCubic;
std::optional<EasingBezier> EasingBezier::_easeInQuint;
std::optional<EasingBezier> EasingBezier::_easeInCirc;
std::optional<EasingBezier> EasingBezier::_easeOutSine;
std::optional<EasingBezier> EasingBezier::_easeOutCubic;
std::optional<EasingBezier> EasingBezier::_easeOutQuint;
std::optional<EasingBezier> EasingBezier::_easeOutCirc;
std::optional<EasingBezier> EasingBezier::_easeInOutSine;
std::optional<EasingBezier> EasingBezier::_easeInOutCubic;
std::optional<EasingBezier> EasingBezier::_easeInOutQuint;
std::optional<EasingBezier> EasingBezier::_easeInOutCirc;
std::optional<EasingBezier> EasingBezier::_easeInQuad;
std::optional<EasingBezier> EasingBezier::_easeInQuart;
std::optional<EasingBezier> EasingBezier::_easeInExpo;
std::optional<EasingBezier> EasingBezier::_easeInBack;
std::optional<EasingBezier> EasingBezier::_easeOutQuad;
std::optional<EasingBezier> EasingBezier::_easeOutQuart;
std::optional<EasingBezier> EasingBezier::_easeOutExpo;
std::optional<EasingBezier> EasingBezier::_easeOutBack;
std::optional<EasingBezier> EasingBezier::_easeInOutQuad;
std::optional<EasingBezier> EasingBezier::_easeInOutQuart;
std::optional<EasingBezier> EasingBezier::_easeInOutExpo;
std::optional<EasingBezier> EasingBezier::_easeInOutBack;

const EasingBezier& EasingBezier::Preset(std::optional<EasingBezier>& slot, float x1, float y1,
                                         float x2, float y2) {
    if (!slot) {
        slot.emplace(x1, y1, x2, y2);
    }
    return *slot;
}

const EasingBezier& EasingBezier::Linear() {
    return Preset(_linear, 0.0f, 0.0f, 1.0f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInSin() {
    return Preset(_easeInSin, 0.12f, 0.0f, 0.39f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInCubic() {
    return Preset(_easeInCubic, 0.32f, 0.0f, 0.67f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInQuint() {
    return Preset(_easeInQuint, 0.64f, 0.0f, 0.78f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInCirc() {
    return Preset(_easeInCirc, 0.55f, 0.0f, 1.0f, 0.45f);
}
const EasingBezier& EasingBezier::EaseOutSine() {
    return Preset(_easeOutSine, 0.61f, 1.0f, 0.88f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutCubic() {
    return Preset(_easeOutCubic, 0.33f, 1.0f, 0.68f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutQuint() {
    return Preset(_easeOutQuint, 0.22f, 1.0f, 0.36f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutCirc() {
    return Preset(_easeOutCirc, 0.0f, 0.55f, 0.45f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutSine() {
    return Preset(_easeInOutSine, 0.37f, 0.0f, 0.63f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutCubic() {
    return Preset(_easeInOutCubic, 0.65f, 0.0f, 0.35f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutQuint() {
    return Preset(_easeInOutQuint, 0.83f, 0.0f, 0.17f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutCirc() {
    return Preset(_easeInOutCirc, 0.85f, 0.0f, 0.15f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInQuad() {
    return Preset(_easeInQuad, 0.11f, 0.0f, 0.5f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInQuart() {
    return Preset(_easeInQuart, 0.5f, 0.0f, 0.75f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInExpo() {
    return Preset(_easeInExpo, 0.7f, 0.0f, 0.84f, 0.0f);
}
const EasingBezier& EasingBezier::EaseInBack() {
    return Preset(_easeInBack, 0.36f, 0.0f, 0.66f, -0.56f);
}
const EasingBezier& EasingBezier::EaseOutQuad() {
    return Preset(_easeOutQuad, 0.5f, 1.0f, 0.89f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutQuart() {
    return Preset(_easeOutQuart, 0.25f, 1.0f, 0.5f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutExpo() {
    return Preset(_easeOutExpo, 0.16f, 1.0f, 0.3f, 1.0f);
}
const EasingBezier& EasingBezier::EaseOutBack() {
    return Preset(_easeOutBack, 0.34f, 1.56f, 0.64f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutQuad() {
    return Preset(_easeInOutQuad, 0.45f, 0.0f, 0.55f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutQuart() {
    return Preset(_easeInOutQuart, 0.76f, 0.0f, 0.24f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutExpo() {
    return Preset(_easeInOutExpo, 0.87f, 0.0f, 0.13f, 1.0f);
}
const EasingBezier& EasingBezier::EaseInOutBack() {
    return Preset(_easeInOutBack, 0.68f, -0.6f, 0.32f, 1.6f);
}

}  // namespace Utility
