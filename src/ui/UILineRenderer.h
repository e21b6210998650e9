// A thick line of one colour through a list of points, with straight stretches and mitred
// corners, drawn up to `progress` stretches: progress k ends the line exactly at point k, and
// the line is whole at progress (points − 1). The unsmoothed sibling of UISplineRenderer, with
// the same vertex layout, joins, colour and cut (LineMesh); screens set it up in their assembly.
// It holds the caller's point array itself, not a copy, so several graphics can share one;
// after changing the array's contents, assign it again to redraw. Points are in the element's
// local space. Fewer than two points draw the graphic's default fill (its rectangle in the tint
// colour); progress 0 or less, or not a number, draws nothing; progress beyond the last point
// draws the whole line. A repeated point keeps the direction of the stretch before it, and a
// line that turns straight back is cut square at the turning point (see LineMesh). Filling
// allocates nothing beyond the mesh builder's own storage.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/Graphic.h"

namespace UI {

class UILineRenderer : public engine::Graphic {
public:
    using Positions = std::shared_ptr<std::vector<engine::Vec2>>;

    // Full width of the line, in local units.
    float width() const { return m_width; }
    void setWidth(float value);
    // The array held; assigning marks the mesh out of date, even when it is the same array.
    const Positions& positions() const { return m_positions; }
    void setPositions(Positions value);
    // How many stretches are drawn; a value approximately equal to the current one is ignored.
    float progress() const { return m_progress; }
    void setProgress(float value);

protected:
    void OnPopulateMesh(engine::MeshBuilder& vh) override;

private:
    float m_width = 10;
    Positions m_positions;
    float m_progress = 0;
};

}  // namespace UI
