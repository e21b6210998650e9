/*
 * Recomputes an element's stretch whenever the reported insets change. The engine callbacks all
 * lead to one check, which compares the scaler's insets with the remembered ones and rewrites the
 * rectangle only when they differ.
 */
#include "ui/SafeAreaFitter.h"

#include "engine/core/SceneObject.h"
#include "ui/CanvasSafeAreaExtender.h"

namespace UI {

void SafeAreaFitter::OnEnable() {
    CheckAndUpdateRect();
    engine::Component::OnEnable();
}

void SafeAreaFitter::OnUpdate() {
    CheckAndUpdateRect();
}

void SafeAreaFitter::OnRectSizeChanged() {
    CheckAndUpdateRect();
}

CanvasSafeAreaExtender* SafeAreaFitter::canvasSafeArea() {
    if (!m_canvasSafeArea) {
        m_canvasSafeArea = object().GetComponentInParent<CanvasSafeAreaExtender>();
    }
    return m_canvasSafeArea.get();
}

void SafeAreaFitter::CheckAndUpdateRect() {
    const CanvasSafeAreaExtender* scaler = canvasSafeArea();
    if (scaler == nullptr) {
        return;
    }
    const RectOffsetF insets = scaler->safeArea();
    // Our own size change after a fit comes back here next frame; equal insets end it.
    if (insets.Equals(m_safeAreaOffset)) {
        return;
    }
    // UpdateRect reads this optional without testing it, so it must be filled first.
    m_safeAreaOffset = insets;
    UpdateRect();
}

void SafeAreaFitter::UpdateRect() {
    const RectOffsetF& insets = *m_safeAreaOffset;
    engine::ElementRect& element = rect();
    element.setAnchors({0, 0}, {1, 1});
    element.setSizeDelta({-(insets.right() + insets.left()), -(insets.top() + insets.bottom())});
    // Moves the centre by half the difference of opposite insets: left 40 and right 0 narrow the
    // element by 40 and shift it 20 rightwards, leaving the right edge in place.
    element.setAnchoredPosition(
        {(insets.left() - insets.right()) * 0.5f, (insets.bottom() - insets.top()) * 0.5f});
}

}  // namespace UI
