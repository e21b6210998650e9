// A vertical scroll view: the content element (a child of the viewport, which a RectMask
// clips) moves up and down under a dragging pointer, keeps gliding after the release and slows
// down (inertia), springs back when pulled past an end (elastic) or stops there (clamped), and
// steps with the mouse wheel. Buttons inside it still click when the pointer did not drag; a
// drag that starts on one of them moves the view. The viewport needs a raycast target (an
// image, clear if need be) so that the gaps between its children can be dragged too.
//
// normalizedPosition's y is 0 with the content's bottom at the viewport's bottom and 1 with
// its top at the viewport's top, like a vertical scroll bar; x is always 0. onValueChanged is
// raised with it in the frame's update step whenever the content or the view moved or changed
// size. Motion runs on game time. A grid layout on the content is laid out before the view
// reads the content's size, so a position set right after the cells were made is exact.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };

    // ---- Parts
    SceneObject* content() const { return m_content.get(); }
    void setContent(SceneObject& content) { m_content = content; }
    // The visible area; the scroll view's own object unless set.
    SceneObject& viewport() const;
    void setViewport(SceneObject& viewport) { m_viewport = viewport; }

    // ---- Settings
    MovementType movementType() const { return m_movementType; }
    void setMovementType(MovementType type) { m_movementType = type; }
    // Seconds an elastic view takes, roughly, to spring back into place.
    float elasticity() const { return m_elasticity; }
    void setElasticity(float seconds) { m_elasticity = seconds; }
    bool inertia() const { return m_inertia; }
    void setInertia(bool value) { m_inertia = value; }
    // The part of the gliding speed left after one second.
    float decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(float rate) { m_decelerationRate = rate; }
    // Canvas units moved per line of mouse wheel.
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void setScrollSensitivity(float units) { m_scrollSensitivity = units; }

    // ---- Position
    Vec2 normalizedPosition() { return {0, verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vec2 position) { setVerticalNormalizedPosition(position.y); }
    float verticalNormalizedPosition();
    // Moves the content at once and stops any gliding.
    void setVerticalNormalizedPosition(float value);
    // Gliding speed in canvas units per second (y only).
    Vec2 velocity() const { return {0, m_velocity}; }
    void StopMovement() { m_velocity = 0; }
    bool dragging() const { return m_dragging; }
    Event<Vec2>& onValueChanged() { return m_onValueChanged; }

    // ---- Pointer
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Bounds {
        float min = 0;
        float max = 0;
        float size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    void EnsureLayout();
    void UpdateBounds();
    void UpdatePrevious();
    // How far the content, moved by `delta`, must move back to sit within the view's ends.
    float CalculateOffset(float delta) const;
    float contentPosition() const;
    void SetContentPosition(float y);

    Ref<SceneObject> m_content;
    Ref<SceneObject> m_viewport;
    MovementType m_movementType = MovementType::ELASTIC;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 40.0f;
    Event<Vec2> m_onValueChanged;

    // Extents along y in the viewport's space; the content's are widened to the view's height
    // about its pivot when it is shorter.
    Bounds m_viewBounds;
    Bounds m_contentBounds;
    float m_velocity = 0;
    bool m_dragging = false;
    int m_dragPointer = 0;
    float m_pointerStart = 0;
    float m_contentStart = 0;
    Bounds m_previousViewBounds;
    Bounds m_previousContentBounds;
    float m_previousPosition = 0;
};

}  // namespace engine
