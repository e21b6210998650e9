/*
 * Holds the arithmetic, comparison, hash and text form of four edge insets. FromTo builds insets
 * from two rectangles, Multiply changes their unit in place, and Add and Remove return a changed
 * copy of the rectangle they are given. The comparisons, those of optional insets included, come
 * down to one tolerant test of the four pairs, whereas the hash reads exact bits.
 */
#include "ui/RectOffsetF.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace UI {

RectOffsetF::RectOffsetF(float left, float right, float top, float bottom)
    : m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}

// ---- Applying -------------------------------------------------------------------------------

engine::Rect RectOffsetF::Add(engine::Rect rect) const {
    // Insets l:10 r:20 t:5 b:15 turn the rectangle (0, 0, 100, 50) into (10, 5, 70, 30).
    return {rect.x + m_left, rect.y + m_top, rect.width - (m_left + m_right),
            rect.height - (m_top + m_bottom)};
}

engine::Rect RectOffsetF::Remove(engine::Rect rect) const {
    return {rect.x - m_left, rect.y - m_top, rect.width + (m_left + m_right),
            rect.height + (m_top + m_bottom)};
}

void RectOffsetF::Multiply(float scale) {
    m_left *= scale;
    m_right *= scale;
    m_top *= scale;
    m_bottom *= scale;
}

// For a source (0, 0, 100, 200) and a destination (0, 10, 100, 160), top is 200 - 170 = 30 and
// bottom is 10. A destination reaching past an edge gives a negative inset there.
RectOffsetF RectOffsetF::FromTo(engine::Rect source, engine::Rect destination) {
    return {destination.x - source.x, source.xMax() - destination.xMax(),
            source.yMax() - destination.yMax(), destination.y - source.y};
}

// ---- Comparing ------------------------------------------------------------------------------

bool RectOffsetF::Equals(const RectOffsetF& other) const {
    if (&other == this) {
        return true;
    }
    return engine::Approximately(m_left, other.m_left) &&
           engine::Approximately(m_right, other.m_right) &&
           engine::Approximately(m_top, other.m_top) &&
           engine::Approximately(m_bottom, other.m_bottom);
}

bool RectOffsetF::Equals(const std::optional<RectOffsetF>& other) const {
    return other.has_value() && Equals(*other);
}

namespace {

// The float's bit pattern, with both zeros folded to 0 and every NaN to positive infinity, so
// that values the hardware treats alike hash alike.
std::uint32_t FloatHash(float value) {
    // NaN has many bit patterns, so they are folded into one; a NaN therefore hashes like positive
    // infinity.
    if (std::isnan(value)) {
        value = std::numeric_limits<float>::infinity();
    }
    // Negative zero equals 0.0f but has its sign bit set, so its raw bits would differ.
    return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
}

}  // namespace

std::int32_t RectOffsetF::Hash() const {
    // Unsigned arithmetic wraps like the 32-bit signed combination it stands for.
    std::uint32_t h = FloatHash(m_left);
    // Multiplying before each combination makes the order count, so the same numbers on other
    // edges usually hash differently.
    h = (h * 397u) ^ FloatHash(m_right);
    h = (h * 397u) ^ FloatHash(m_top);
    h = (h * 397u) ^ FloatHash(m_bottom);
    return std::bit_cast<std::int32_t>(h);
}

std::string RectOffsetF::ToString() const {
    auto text = [](float value) {
        std::array<char, 32> buffer{};
        // The shortest form of a float fits well within 32 characters, so the result carries no
        // error to handle. to_chars writes no terminator, which is why the string is built up to
        // result.ptr.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    };
    return "RectOffsetF (l:" + text(m_left) + " r:" + text(m_right) + " t:" + text(m_top) +
           " b:" + text(m_bottom) + ")";
}

bool operator==(const std::optional<RectOffsetF>& a, const std::optional<RectOffsetF>& b) {
    if (!a.has_value() || !b.has_value()) {
        // At least one side is empty here, so the flags match only when both are.
        return a.has_value() == b.has_value();
    }
    return a->Equals(*b);
}

bool operator!=(const std::optional<RectOffsetF>& a, const std::optional<RectOffsetF>& b) {
    return !(a == b);
}

}  // namespace UI
