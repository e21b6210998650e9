/*
 * Turns simple shapes into coloured triangles appended to a shared mesh builder. Ellipses and
 * rounded rectangles are first sampled into a ring of points, which one routine fans from the
 * centre and surrounds with a fading rim; a band is built column by column instead. Every vertex
 * goes through one helper that applies the tint and returns the index the triangles refer to.
 */
#include "ui/ScenePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace UI {

namespace {

constexpr float Turn = 6.2831853f;

// Keeps the colour channels so that the rim fades in opacity alone; fading towards transparent
// black would darken the edge.
engine::Color Clear(engine::Color color) {
    return {color.r, color.g, color.b, 0};
}

}  // namespace

// The count before adding is the new vertex's index, which stays right when the builder already
// holds other shapes. Tint multiplies alpha too, so a transparent rim vertex stays transparent
// under any tint.
int ScenePainter::Vertex(engine::Vec2 position, engine::Color color) {
    const int index = m_builder.vertexCount();
    const engine::Color tinted{color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b,
                               color.a * m_tint.a};
    m_builder.AddVert({position, 0}, engine::ToColor32(tinted), {0, 0, 0, 0});
    return index;
}

void ScenePainter::Outline(std::span<const engine::Vec2> outline, engine::Color color,
                           float width) {
    const std::size_t count = outline.size();
    if (count < 3) {
        return;
    }
    engine::Vec2 center{0, 0};
    for (const engine::Vec2& point : outline) {
        center += point;
    }
    center /= static_cast<float>(count);
    const int points = static_cast<int>(count);
    // Totals include what the builder already holds. Four points add 9 vertices (the centre and
    // two per point) and 12 triangles.
    m_builder.Reserve(m_builder.vertexCount() + 1 + 2 * points,
                      m_builder.triangleCount() + 3 * points);
    // A feather wider than the shape fades from its very centre: a soft blob.
    const int middle = Vertex(center, color);
    const int first = m_builder.vertexCount();
    for (const engine::Vec2& point : outline) {
        const engine::Vec2 out = point - center;
        const float length = std::sqrt(out.x * out.x + out.y * out.y);
        // The feather straddles the outline, measured along the ray from the centre. Width 2 on a
        // point 50 away puts the solid vertex at 49 and the clear one at 51; width 10 on a point 3
        // away stops the solid one at the centre and puts the clear one at 10.
        const float inset = std::min(width * 0.5f, length);
        // A point lying on the centre has no direction; zero avoids dividing by its length.
        const engine::Vec2 direction = length > 0 ? out / length : engine::Vec2{0, 0};
        // Solid first, then clear: the triangle loop relies on this pairing, finding point i's
        // solid vertex at first + 2i and its clear one just after.
        Vertex(point - direction * inset, color);
        Vertex(point + direction * (width - inset), Clear(color));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int inner = first + static_cast<int>(2 * i);
        // The remainder closes the ring: with four points, i = 3 joins back to point 0.
        const int nextInner = first + static_cast<int>(2 * ((i + 1) % count));
        m_builder.AddTriangle(middle, inner, nextInner);
        m_builder.AddTriangle(inner, inner + 1, nextInner + 1);
        m_builder.AddTriangle(inner, nextInner + 1, nextInner);
    }
}

void ScenePainter::Convex(std::span<const engine::Vec2> points, engine::Color color,
                          float feather) {
    Outline(points, color, feather);
}

void ScenePainter::Ellipse(engine::Vec2 center, engine::Vec2 radii, engine::Color color,
                           float feather) {
    // On the stack: scenery is repainted whenever its screen is shown again.
    constexpr int MostSegments = 64;
    // A larger radius of 90 gives 30 segments, 30 is raised to 16, and 300 is held at 64, the size
    // of the array below.
    const int segments =
        std::clamp(static_cast<int>(std::max(radii.x, radii.y) / 3), 16, MostSegments);
    std::array<engine::Vec2, MostSegments> points;
    for (int i = 0; i < segments; ++i) {
        const float angle = Turn * static_cast<float>(i) / static_cast<float>(segments);
        points[static_cast<std::size_t>(i)] =
            center + engine::Vec2{std::cos(angle) * radii.x, std::sin(angle) * radii.y};
    }
    Outline(std::span(points).first(static_cast<std::size_t>(segments)), color, feather);
}

void ScenePainter::RoundedRect(const engine::Rect& rect, float radius, engine::Color color,
                               float feather) {
    // Half the shorter side is the limit at which corner centres meet: a 100 by 40 rectangle gets
    // at most 20.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    constexpr int Quarter = 6;
    std::array<engine::Vec2, 4 * (Quarter + 1)> points;
    std::size_t count = 0;
    // Listed in the order the angle sweeps, from top right through top left and bottom left to
    // bottom right. Another order would make the outline cross itself.
    const engine::Vec2 corners[] = {{rect.xMax() - radius, rect.yMax() - radius},
                                    {rect.xMin() + radius, rect.yMax() - radius},
                                    {rect.xMin() + radius, rect.yMin() + radius},
                                    {rect.xMax() - radius, rect.yMin() + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= Quarter; ++i) {
            // Corner 1 at i = 3 gives 1.5 quarter turns, or 135 degrees. Both ends of a quarter
            // are sampled, so the straight sides appear between one corner's last point and the
            // next one's first.
            const float angle =
                Turn * 0.25f * (static_cast<float>(corner) + static_cast<float>(i) / Quarter);
            points[count++] =
                corners[corner] + engine::Vec2{std::cos(angle), std::sin(angle)} * radius;
        }
    }
    Outline(points, color, feather);
}

void ScenePainter::Band(float left, float right, float bottom, const Edge& top, engine::Color color,
                        float feather, int steps) {
    // One step is the least that forms a strip, and it keeps the division below from being by
    // zero.
    steps = std::max(steps, 1);
    int previousBottom = -1;
    int previousTop = -1;
    int previousRim = -1;
    for (int i = 0; i <= steps; ++i) {
        const float x = left + (right - left) * static_cast<float>(i) / static_cast<float>(steps);
        const float y = top(x);
        const int low = Vertex({x, bottom}, color);
        const int high = Vertex({x, y - feather * 0.5f}, color);
        // Only the top gets a clear vertex, so the band's bottom and sides end hard.
        const int rim = Vertex({x, y + feather * 0.5f}, Clear(color));
        // The first column has nothing to its left to join; -1 marks that. Later columns add two
        // triangles for the body and two for the feather.
        if (previousBottom >= 0) {
            m_builder.AddTriangle(previousBottom, low, high);
            m_builder.AddTriangle(previousBottom, high, previousTop);
            m_builder.AddTriangle(previousTop, high, rim);
            m_builder.AddTriangle(previousTop, rim, previousRim);
        }
        previousBottom = low;
        previousTop = high;
        previousRim = rim;
    }
}

void ScenePainter::Well(const engine::Rect& rect, float radius, engine::Color rim,
                        engine::Color floor) {
    RoundedRect(rect, radius, rim, 2.0f);
    // The floor sits a little low in the hollow, so the top rim shows as the well's shaded lip.
    const float lip = std::min(rect.height, rect.width) * 0.06f;
    // For a 100 by 100 well the lip is 6: the floor is inset 3.6 at each side, 2.4 at the bottom
    // and 7.2 at the top.
    const engine::Rect inner{rect.x + lip * 0.6f, rect.y + lip * 0.4f, rect.width - lip * 1.2f,
                             rect.height - lip * 1.6f};
    RoundedRect(inner, std::max(0.0f, radius - lip), floor, lip);
}

}  // namespace UI
