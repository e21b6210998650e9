/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Every
 * change of value goes through Set, which clamps, stores, redraws and then notifies. Presses and
 * drags become a fraction of the track's width in UpdateDrag, and OnMove adds a step to the value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

Slider::Slider() {
    // The handle is what the player holds: it is tinted, but the bar keeps its size.
    setPressedScale(1.0f);
}

// ---- Value ----------------------------------------------------------------------------------

void Slider::setMinValue(float value) {
    m_minValue = value;
    Set(m_value, true);
    // Needed even though Set redraws, because Set returns early when the value stays the same. A
    // value of 5 in 0 to 10 sits at 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::setMaxValue(float value) {
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::ClampValue(float value) const {
    // The limits may be given in reverse, while std::clamp requires the lower one first.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    float clamped = std::clamp(value, low, high);
    if (m_wholeNumbers) {
        clamped = std::round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == m_value) {
        return;
    }
    // The value is stored before listeners are called, so a listener that sets the same value
    // again ends at the equality check instead of recursing.
    m_value = clamped;
    UpdateVisuals();
    if (notify) {
        m_onValueChanged.Invoke(m_value);
    }
}

float Slider::normalizedValue() const {
    if (m_maxValue == m_minValue) {
        return 0;
    }
    // Also works for a reversed range: from 10 down to 0, a value of 2.5 gives -7.5 / -10, or
    // 0.75.
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float value) {
    setValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(value, 0.0f, 1.0f));
}

// ---- Parts ----------------------------------------------------------------------------------

void Slider::setFillRect(SceneObject& fill) {
    m_fillRect = fill;
    UpdateVisuals();
}

void Slider::setHandleRect(SceneObject& handle) {
    m_handleRect = handle;
    if (Graphic* graphic = handle.GetComponent<Graphic>()) {
        setTargetGraphic(*graphic);
    }
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (SceneObject* fill = m_fillRect.get()) {
        fill->rect().setAnchors({0, 0}, {n, 1});
    }
    if (SceneObject* handle = m_handleRect.get()) {
        handle->rect().setAnchors({n, 0}, {n, 1});
    }
}

// The anchors of the handle and fill are fractions of their parent, so the pointer is measured
// against that same parent.
SceneObject& Slider::Track() const {
    if (SceneObject* handle = m_handleRect.get(); handle != nullptr && handle->parent()) {
        return *handle->parent();
    }
    if (SceneObject* fill = m_fillRect.get(); fill != nullptr && fill->parent()) {
        return *fill->parent();
    }
    return object();
}

// ---- Pointer --------------------------------------------------------------------------------

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    // Cleared first because UpdateDrag subtracts it; a press beside the handle moves the value
    // straight to the pointer.
    m_offset = {0, 0};
    SceneObject* handle = m_handleRect.get();
    if (handle != nullptr && handle->activeInHierarchy()) {
        const Vec2 onHandle = handle->rect().InverseTransformPoint(eventData.position);
        if (handle->rect().rect().Contains(onHandle)) {
            const ElementRect& track = Track().rect();
            // Remembers where on the handle it was gripped, so that the handle does not jump to
            // the pointer when the drag starts.
            m_offset = track.InverseTransformPoint(eventData.position) -
                       track.InverseTransformPoint(Vec2(handle->rect().worldPosition()));
            return;
        }
    }
    UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        UpdateDrag(eventData.position);
    }
}

void Slider::UpdateDrag(Vec2 screenPoint) {
    const ElementRect& track = Track().rect();
    const Rect r = track.rect();
    if (r.width <= 0) {
        return;
    }
    const Vec2 local = track.InverseTransformPoint(screenPoint) - m_offset;
    // The rectangle's left edge counts as 0: with x at -100 and a width of 200, a local x of 50
    // gives 0.75.
    setNormalizedValue((local.x - r.x) / r.width);
}

bool Slider::OnMove(Vec2 direction) {
    if (direction.x == 0 || !IsInteractable()) {
        return false;
    }
    // A tenth of the range, or 1 for whole numbers. The method returns true even when the value is
    // already at its limit and does not change.
    const float step = m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) / 10.0f;
    setValue(m_value + (direction.x > 0 ? step : -step));
    return true;
}

}  // namespace engine
