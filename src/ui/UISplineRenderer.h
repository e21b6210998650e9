// A thick line of one colour through a list of points, smoothed: each stretch between two
// points becomes a cubic Bézier curve whose tangents follow the neighbouring points (`power` is
// how far the control points lie from their point, as a fraction of the neighbours' distance),
// sampled into pointsPerSegment − 1 short straight pieces with mitred corners. `progress`
// counts stretches between the points: progress k ends the line exactly at point k, so the map
// grows its walked path from level to level by animating it. The map draws its whole path and,
// on top, the walked stretch with two of these sharing one point array: the graphic holds the
// caller's array itself, not a copy.
//
// The smoothed points are cached: built by the first fill after `positions` is assigned and
// reused by every later fill, so animating progress only re-emits vertices, and neither the
// cache nor the mesh builder gives back its storage. A change of the array's contents, of
// `power` or of `pointsPerSegment` reaches the smoothing with the next assignment of
// `positions`; width, colour and pointsPerSegment (for the progress scale) are read at every
// fill. A pointsPerSegment below 2 counts as 2: straight pieces between the points, the line
// UILineRenderer draws. Fewer than two points draw the graphic's default fill (its rectangle
// in the tint colour); progress 0 or less, or not a number, draws nothing; progress beyond the
// last point draws the whole line. Repeated points and lines that turn straight back stay well
// formed (see LineMesh).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/Graphic.h"

namespace UI {

class UISplineRenderer : public engine::Graphic {
public:
    using Positions = std::shared_ptr<std::vector<engine::Vec2>>;

    // ---- Look (the screens' assembly sets these)
    // Full width of the line, in local units.
    float width() const { return m_width; }
    void setWidth(float value);
    // Tangent strength; the two control points next to the line's ends use it clamped to 0..1.
    float power() const { return m_power; }
    void setPower(float value) { m_power = value; }
    // Samples per stretch, counting the stretch's start.
    std::int32_t pointsPerSegment() const { return m_pointsPerSegment; }
    void setPointsPerSegment(std::int32_t value);

    // ---- Line
    // The array held; assigning empties the cache and marks the mesh out of date, even when it
    // is the same array.
    const Positions& positions() const { return m_positions; }
    void setPositions(Positions value);
    // How many stretches are drawn; a value approximately equal to the current one is ignored.
    float progress() const { return m_progress; }
    void setProgress(float value);

protected:
    void OnPopulateMesh(engine::MeshBuilder& vh) override;

private:
    std::int32_t segmentPoints() const;
    // Run by the first fill after the positions are assigned.
    void BuildCache();
    static engine::Vec2 CalcBezier(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                   engine::Vec2 p4, float t);

    float m_width = 10;
    float m_power = 0.25f;
    Positions m_positions;
    std::int32_t m_pointsPerSegment = 10;
    float m_progress = 0;
    // The smoothed points; empty until the first fill after positions were assigned.
    std::vector<engine::Vec2> m_realPositions;
};

}  // namespace UI
