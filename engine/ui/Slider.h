// A horizontal value control from minValue (left) to maxValue (right). The fill element's
// right anchor and the handle element's anchors follow the value, so the fill grows from the
// left edge of its parent and the handle slides along its parent (the track). Pressing on the
// track jumps the value there; dragging moves it with the pointer from the first movement on
// (no drag threshold); pressing on the handle keeps the handle where the pointer took it.
// Every change made by the player, or through setValue, raises onValueChanged once; code that
// shows a stored value uses SetValueWithoutNotify. Focused, it takes the left and right arrow
// keys: a tenth of the range per press (one whole number with wholeNumbers).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Slider();

    // ---- Value
    float minValue() const { return m_minValue; }
    void setMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float value);
    // Values snap to whole numbers.
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool value);
    float value() const { return m_value; }
    // Clamped to the range; raises onValueChanged when the value changes.
    void setValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 over the range.
    float normalizedValue() const;
    void setNormalizedValue(float value);
    Event<float>& onValueChanged() { return m_onValueChanged; }

    // ---- Parts
    // The element that fills the track up to the value (its parent is the fill area).
    void setFillRect(SceneObject& fill);
    // The element that marks the value (its parent is the area it slides over); its graphic
    // becomes the target graphic of the pressed look.
    void setHandleRect(SceneObject& handle);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    bool OnMove(Vec2 direction) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    // The element whose rectangle maps pointer positions to values: the handle's parent, or
    // the fill's parent, or the slider itself.
    SceneObject& Track() const;
    void UpdateDrag(Vec2 screenPoint);

    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    Event<float> m_onValueChanged;
    Ref<SceneObject> m_fillRect;
    Ref<SceneObject> m_handleRect;
    // Where on the handle the pointer took it, in the track's space.
    Vec2 m_offset{0, 0};
};

}  // namespace engine
