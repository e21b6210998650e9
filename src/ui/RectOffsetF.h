// Four float insets of a rectangle: left (low-x edge), right (high-x edge), top and bottom. The
// safe-area code measures the screen's safe area as insets and the layout code applies them.
// FromTo measures top at the high-y edge and bottom at the low-y edge, while Add and Remove offset
// the rectangle's y by top and change its height by both; Remove undoes Add. Equality uses the
// game's relative float tolerance; the hash uses the exact bits, so two insets that compare equal
// may hash differently. Insets not known yet are an empty std::optional<RectOffsetF>: two empty
// ones are equal, an empty one never equals a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace UI {

class RectOffsetF {
public:
    RectOffsetF() = default;
    RectOffsetF(float left, float right, float top, float bottom);

    // ---- Insets
    float left() const { return m_left; }
    void setLeft(float value) { m_left = value; }
    float right() const { return m_right; }
    void setRight(float value) { m_right = value; }
    float top() const { return m_top; }
    void setTop(float value) { m_top = value; }
    float bottom() const { return m_bottom; }
    void setBottom(float value) { m_bottom = value; }
    float horizontal() const { return m_left + m_right; }
    float vertical() const { return m_top + m_bottom; }

    // ---- Applying
    // The rectangle shrunk by the insets.
    engine::Rect Add(engine::Rect rect) const;
    // The rectangle grown by the insets.
    engine::Rect Remove(engine::Rect rect) const;
    // Scales all four insets in place (canvas units to pixels and back).
    void Multiply(float scale);
    // The insets from each edge of source to the matching edge of destination; non-negative for
    // a destination inside the source.
    static RectOffsetF FromTo(engine::Rect source, engine::Rect destination);

    // ---- Comparing
    // Pairwise approximate equality of left, right, top, bottom; an object always equals itself.
    bool Equals(const RectOffsetF& other) const;
    // False for empty insets.
    bool Equals(const std::optional<RectOffsetF>& other) const;
    friend bool operator==(const RectOffsetF& a, const RectOffsetF& b) { return a.Equals(b); }
    // Combines the four exact bit patterns (both zeros alike, every NaN alike).
    std::int32_t Hash() const;

    // "RectOffsetF (l:1 r:2 t:3 b:4)", each inset in the shortest text that reads back exactly.
    std::string ToString() const;

private:
    float m_left = 0;
    float m_right = 0;
    float m_top = 0;
    float m_bottom = 0;
};

// Both empty: equal; one empty: unequal; otherwise Equals.
bool operator==(const std::optional<RectOffsetF>& a, const std::optional<RectOffsetF>& b);
bool operator!=(const std::optional<RectOffsetF>& a, const std::optional<RectOffsetF>& b);

}  // namespace UI

template <>
struct std::hash<UI::RectOffsetF> {
    std::size_t operator()(const UI::RectOffsetF& insets) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(insets.Hash()));
    }
};
