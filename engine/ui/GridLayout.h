// Lays out the active children of its element in a grid, row by row from the top-left corner
// inside the padding: every child gets the cell size, keeps its own pivot (so it can be scaled
// about it) and is anchored at the top-left corner. The number of columns is fixed, or, with
// flexibleColumns, as many as fit the padded width (at least 1), so a list follows the shape of
// the screen. Sections group the children: the active child with a section start's index (0
// for the first) begins a new row, sectionSpacing below the row above. The
// grid's own height follows its rows when fitHeight is set, and always when the element is
// the content of a scroll view, so that the view scrolls exactly over the cells.
//
// The layout runs when the grid is enabled, in every update step (moving a child that is
// already in place costs nothing), and at once through LayoutNow, which a scroll view calls
// before it reads its content's size. A child made or shown after the grid's update step is
// placed in the next frame's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class GridLayout : public Component {
public:
    // Space kept free inside the element's edges, in canvas units.
    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    };
    // Where a row narrower than the padded width sits.
    enum class Alignment { LEFT, CENTER, RIGHT };

    Vec2 cellSize() const { return m_cellSize; }
    void setCellSize(Vec2 size) { m_cellSize = size; }
    Vec2 spacing() const { return m_spacing; }
    void setSpacing(Vec2 spacing) { m_spacing = spacing; }
    // The fixed count; see ColumnCount for the count in use.
    int columns() const { return m_columns; }
    // At least 1.
    void setColumns(int columns) { m_columns = columns > 0 ? columns : 1; }
    bool flexibleColumns() const { return m_flexibleColumns; }
    void setFlexibleColumns(bool value) { m_flexibleColumns = value; }
    // The columns laid out now: the fixed count, or as many as fit the padded width.
    int ColumnCount() const;
    // Indices among the active children, in any order; indices past the last child are unused.
    const std::vector<int>& sectionStarts() const { return m_sectionStarts; }
    void setSectionStarts(std::vector<int> starts) { m_sectionStarts = std::move(starts); }
    // Extra space above a section's first row, added to the row spacing.
    float sectionSpacing() const { return m_sectionSpacing; }
    void setSectionSpacing(float spacing) { m_sectionSpacing = spacing; }
    Padding padding() const { return m_padding; }
    void setPadding(Padding padding) { m_padding = padding; }
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }
    bool fitHeight() const { return m_fitHeight; }
    void setFitHeight(bool value) { m_fitHeight = value; }

    // The height the rows of the active children need, padding included.
    float PreferredHeight() const;
    void LayoutNow();

protected:
    void OnEnable() override { LayoutNow(); }
    void OnUpdate() override { LayoutNow(); }

private:
    int ActiveChildCount() const;
    bool IsScrollContent() const;
    bool StartsSection(int index) const;
    // Walks the active children's cells in order: visit(child, column, top) with top the cell's
    // distance below the padding's top edge; returns the height of the rows.
    template <class Visit>
    float Walk(Visit&& visit) const;

    Vec2 m_cellSize{100, 100};
    Vec2 m_spacing{0, 0};
    int m_columns = 1;
    bool m_flexibleColumns = false;
    std::vector<int> m_sectionStarts;
    float m_sectionSpacing = 0;
    Padding m_padding;
    Alignment m_alignment = Alignment::LEFT;
    bool m_fitHeight = false;
};

}  // namespace engine
