#include "engine/ui/GridLayout.h"

#include <algorithm>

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
    for (const SceneObject* up = object().parent(); up != nullptr; up = up->parent()) {
        if (const auto* view = up->GetComponent<ScrollView>()) {
            return view->content() == &object();
        }
    }
    return false;
}

float GridLayout::PreferredHeight() const {
    const int count = ActiveChildCount();
    const int rows = (count + m_columns - 1) / m_columns;
    const float cells = rows * m_cellSize.y + std::max(rows - 1, 0) * m_spacing.y;
    return m_padding.top + cells + m_padding.bottom;
}

void GridLayout::LayoutNow() {
    ElementRect& grid = rect();
    if (m_fitHeight || IsScrollContent()) {
        const float parentHeight =
            object().parent() != nullptr ? object().parent()->rect().size().y : 0.0f;
        const float stretch = (grid.anchorMax().y - grid.anchorMin().y) * parentHeight;
        const Vec2 sizeDelta = grid.sizeDelta();
        grid.setSizeDelta({sizeDelta.x, PreferredHeight() - stretch});
    }
    const int count = ActiveChildCount();
    const int used = std::min(count, m_columns);
    const float rowWidth = used * m_cellSize.x + std::max(used - 1, 0) * m_spacing.x;
    const float freeWidth = grid.size().x - m_padding.left - m_padding.right - rowWidth;
    float left = m_padding.left;
    if (m_alignment == Alignment::CENTER) {
        left += freeWidth * 0.5f;
    } else if (m_alignment == Alignment::RIGHT) {
        left += freeWidth;
    }
    int index = 0;
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf()) {
            continue;
        }
        const int column = index % m_columns;
        const int row = index / m_columns;
        ++index;
        const float x = left + column * (m_cellSize.x + m_spacing.x);
        const float top = m_padding.top + row * (m_cellSize.y + m_spacing.y);
        ElementRect& cell = child->rect();
        const Vec2 pivot = cell.pivot();
        cell.setAnchors({0, 1}, {0, 1});
        cell.setSizeDelta(m_cellSize);
        cell.setAnchoredPosition({x + m_cellSize.x * pivot.x, -top - m_cellSize.y * (1 - pivot.y)});
    }
}

}  // namespace engine
