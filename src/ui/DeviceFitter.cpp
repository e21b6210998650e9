#include "ui/DeviceFitter.h"

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace UI {

// ---- Settings -------------------------------------------------------------------------------

void DeviceFitter::Setter(engine::Vec2& field, engine::Vec2 value) {
    if (engine::VectorEquals(field, value)) {
        return;
    }
    field = value;
    SetDirty();
}

void DeviceFitter::setRatio(float value) {
    if (std::fabs(value - m_ratio) < std::numeric_limits<float>::denorm_min()) {
        return;
    }
    m_ratio = value;
    SetDirty();
}

void DeviceFitter::SetDirty() {
    UpdateRect();
}

// ---- Parent ---------------------------------------------------------------------------------

engine::Vec2 DeviceFitter::GetParentSize() {
    // The parent-changed step reaches only an active fitter, so a move made while it was
    // disabled shows here as a cached parent that is no longer the object's.
    if (m_parent.get() != object().parent()) {
        m_parent = object().parent();
    }
    const engine::SceneObject* parent = m_parent.get();
    return parent != nullptr ? parent->rect().size() : engine::Vec2{0, 0};
}

// ---- Steps ----------------------------------------------------------------------------------

void DeviceFitter::OnEnable() {
    engine::Component::OnEnable();
    UpdateRect();
}

void DeviceFitter::OnDisable() {
    // The element keeps the values of its last fit; our layout pass needs no rebuild request,
    // since it notices size changes on its own every frame.
    engine::Component::OnDisable();
}

void DeviceFitter::OnRectSizeChanged() {
    UpdateRect();
}

void DeviceFitter::OnParentChanged() {
    engine::Component::OnParentChanged();
    m_parent.reset();
}

void DeviceFitter::UpdateRect() {
    if (!isActiveAndEnabled()) {
        return;
    }
    const engine::Vec2 parentSize = GetParentSize();
    if (engine::VectorEquals(parentSize, {0, 0})) {
        return;
    }
    engine::ElementRect& element = rect();
    element.setAnchors({0, 0}, {1, 1});
    // A parent of no height but some width divides to infinity and counts as a phone.
    if (m_ratio > parentSize.x / parentSize.y) {
        element.setSizeDelta(m_tabSize - parentSize);
        element.setAnchoredPosition(m_tabPosition);
    } else {
        element.setSizeDelta(m_phoneSize - parentSize);
        element.setAnchoredPosition(m_phonePosition);
    }
}

}  // namespace UI
