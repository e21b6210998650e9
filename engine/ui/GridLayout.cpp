/*
 * Places the active children with one walk that both measures and lays out: PreferredHeight runs
 * it with an empty visitor, LayoutNow with one that sets each cell's rectangle, so the height and
 * the positions follow the same rows. LayoutNow sets the grid's own height first, then places the
 * cells.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace engine {

int GridLayout::ActiveChildCount() const {
    int count = 0;
    for (const SceneObject* child : object().children()) {
        if (child->activeSelf()) {
            ++count;
        }
    }
    return count;
}

bool GridLayout::IsScrollContent() const {
    // The nearest scroll view above decides, even when the grid is not its content; views further
    // out are not asked.
    for (const SceneObject* up = object().parent(); up != nullptr; up = up->parent()) {
        if (const auto* view = up->GetComponent<ScrollView>()) {
            return view->content() == &object();
        }
    }
    return false;
}

int GridLayout::ColumnCount() const {
    if (!m_flexibleColumns) {
        return m_columns;
    }
    const float width = rect().size().x - m_padding.left - m_padding.right;
    const float step = m_cellSize.x + m_spacing.x;
    if (step <= 0) {
        return 1;
    }
    // n columns need n cells and n - 1 gaps, hence the added spacing: width 320, cell 100 and
    // spacing 10 give 330 / 110 = 3. The small term keeps a quotient rounded just below 3 from
    // losing a column.
    return std::max(1, static_cast<int>(std::floor((width + m_spacing.x) / step + 1e-4f)));
}

bool GridLayout::StartsSection(int index) const {
    return index > 0 && std::find(m_sectionStarts.begin(), m_sectionStarts.end(), index) !=
                            m_sectionStarts.end();
}

template <class Visit>
float GridLayout::Walk(Visit&& visit) const {
    const int columns = ColumnCount();
    int index = 0;
    int column = 0;
    float top = 0;
    bool any = false;
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf()) {
            continue;
        }
        if (any && (column == columns || StartsSection(index))) {
            top += m_cellSize.y + m_spacing.y + (StartsSection(index) ? m_sectionSpacing : 0.0f);
            column = 0;
        }
        visit(*child, column, top);
        any = true;
        ++column;
        ++index;
    }
    return any ? top + m_cellSize.y : 0.0f;
}

float GridLayout::PreferredHeight() const {
    const float cells = Walk([](SceneObject&, int, float) {});
    return m_padding.top + cells + m_padding.bottom;
}

void GridLayout::LayoutNow() {
    ElementRect& grid = rect();
    if (m_fitHeight || IsScrollContent()) {
        const float parentHeight =
            object().parent() != nullptr ? object().parent()->rect().size().y : 0.0f;
        // The height that stretched anchors already give is taken off, since the size delta adds
        // to it.
        const float stretch = (grid.anchorMax().y - grid.anchorMin().y) * parentHeight;
        const Vec2 sizeDelta = grid.sizeDelta();
        grid.setSizeDelta({sizeDelta.x, PreferredHeight() - stretch});
    }
    const int count = ActiveChildCount();
    // Counting at most one full row gives all rows the same left edge, so a short last row is not
    // aligned by itself.
    const int used = std::min(count, ColumnCount());
    const float rowWidth = used * m_cellSize.x + std::max(used - 1, 0) * m_spacing.x;
    const float freeWidth = grid.size().x - m_padding.left - m_padding.right - rowWidth;
    float left = m_padding.left;
    if (m_alignment == Alignment::CENTER) {
        left += freeWidth * 0.5f;
    } else if (m_alignment == Alignment::RIGHT) {
        left += freeWidth;
    }
    Walk([&](SceneObject& child, int column, float rowTop) {
        const float x = left + column * (m_cellSize.x + m_spacing.x);
        const float top = m_padding.top + rowTop;
        ElementRect& cell = child.rect();
        const Vec2 pivot = cell.pivot();
        cell.setAnchors({0, 1}, {0, 1});
        cell.setSizeDelta(m_cellSize);
        // y runs up from the top-left anchor, so going down is negative: top 10, height 100 and
        // pivot 0.5 give -60.
        cell.setAnchoredPosition({x + m_cellSize.x * pivot.x, -top - m_cellSize.y * (1 - pivot.y)});
    });
}

}  // namespace engine
