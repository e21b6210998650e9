/*
 * Moves a content element along y inside a viewport, driven by drags, the wheel, a glide or an
 * elastic spring. The motion code works on two cached y extents, view and content, both in the
 * viewport's space, so UpdateBounds must run before CalculateOffset is asked how far the content
 * is out of place. Drag and wheel handlers set the position at once, while OnUpdate does what
 * takes time: it glides or springs when no pointer drags, measures the finger's speed when one
 * does, and raises the change event by comparing with the state UpdatePrevious stored.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayout.h"

namespace engine {

namespace {

// A critically damped spring towards `target` (the game's usual smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero. The caller must pass a dt
    // above zero, since the overshoot branch divides by it.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or crossed the target, whichever side it started on. The value
    // then lands on the target and the velocity becomes zero, so the spring does not swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

// How far a pull of `overStretch` past an end shows: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    const float magnitude = std::fabs(overStretch);
    // The result approaches viewSize but never reaches it, and keeps the sign of the pull. With a
    // view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1.0f - 1.0f / (magnitude * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

SceneObject& ScrollView::viewport() const {
    SceneObject* viewport = m_viewport.get();
    return viewport != nullptr ? *viewport : object();
}

// ---- Bounds ---------------------------------------------------------------------------------

void ScrollView::EnsureLayout() {
    SceneObject* content = m_content.get();
    if (content == nullptr) {
        return;
    }
    // While the view is being shown, its content's grid may not have had its enabled step yet.
    if (auto* grid = content->GetComponent<GridLayout>();
        grid && grid->enabled() && content->activeInHierarchy()) {
        grid->LayoutNow();
    }
}

void ScrollView::UpdateBounds() {
    const ElementRect& view = viewport().rect();
    const Rect viewRect = view.rect();
    m_viewBounds = {viewRect.yMin(), viewRect.yMax()};
    SceneObject* content = m_content.get();
    if (content == nullptr) {
        // Without content both extents are equal, so nothing is hidden and no offset arises.
        m_contentBounds = m_viewBounds;
        return;
    }
    const ElementRect& moved = content->rect();
    // Takes the content's corners through world space into the viewport's space, so scale or
    // rotation between the two is accounted for. All four corners are needed because a rotated
    // rectangle can have its extremes at any of them.
    const glm::mat4 toView = view.worldToLocalMatrix() * moved.localToWorldMatrix();
    const Rect r = moved.rect();
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const Vec2 corner : {r.min(), Vec2{r.x, r.yMax()}, r.max(), Vec2{r.xMax(), r.y}}) {
        const float y = (toView * Vec4(corner, 0, 1)).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    // A content shorter than the view counts as the view's height, grown away from its pivot,
    // so that a short list pinned at the top stays at the top.
    const float excess = m_viewBounds.size() - (high - low);
    // With a view of 0 to 100 and a content of 60 to 100 whose pivot is 1, the excess of 60 all
    // goes below and the extent becomes 0 to 100.
    if (excess > 0) {
        const float pivot = moved.pivot().y;
        low -= excess * pivot;
        high += excess * (1.0f - pivot);
    }
    m_contentBounds = {low, high};
}

// Copies the cached bounds as they stand, so they must be up to date when this is called.
void ScrollView::UpdatePrevious() {
    m_previousViewBounds = m_viewBounds;
    m_previousContentBounds = m_contentBounds;
    m_previousPosition = contentPosition();
}

float ScrollView::CalculateOffset(float delta) const {
    if (m_movementType == MovementType::UNRESTRICTED) {
        return 0;
    }
    // A positive maxOffset is a gap below the view's top, and a negative minOffset a gap above its
    // bottom. With a view of 0 to 100 and a content of -100 to 100, a delta of -30 leaves the top
    // at 70 and returns 30. The 0.001 margin ignores rounding noise.
    const float maxOffset = m_viewBounds.max - (m_contentBounds.max + delta);
    const float minOffset = m_viewBounds.min - (m_contentBounds.min + delta);
    if (maxOffset > 0.001f) {
        return maxOffset;
    }
    if (minOffset < -0.001f) {
        return minOffset;
    }
    return 0;
}

float ScrollView::contentPosition() const {
    SceneObject* content = m_content.get();
    return content != nullptr ? content->rect().anchoredPosition().y : 0.0f;
}

// Refreshes the bounds after a move, so that later CalculateOffset calls and the comparison in
// OnUpdate see the new place.
void ScrollView::SetContentPosition(float y) {
    SceneObject* content = m_content.get();
    if (content == nullptr) {
        return;
    }
    const Vec2 position = content->rect().anchoredPosition();
    if (position.y != y) {
        content->rect().setAnchoredPosition({position.x, y});
        UpdateBounds();
    }
}

// ---- Position -------------------------------------------------------------------------------

float ScrollView::verticalNormalizedPosition() {
    EnsureLayout();
    UpdateBounds();
    const float hidden = m_contentBounds.size() - m_viewBounds.size();
    // Nothing is hidden, so there is no range to divide by; the answer depends only on which side
    // the content's bottom lies.
    if (hidden <= 0) {
        return m_viewBounds.min > m_contentBounds.min ? 1.0f : 0.0f;
    }
    return (m_viewBounds.min - m_contentBounds.min) / hidden;
}

void ScrollView::setVerticalNormalizedPosition(float value) {
    EnsureLayout();
    UpdateBounds();
    const float hidden = m_contentBounds.size() - m_viewBounds.size();
    // Finds where the content's bottom must be and shifts the position by the difference. With a
    // view of 0 to 100 and a content 300 high, 200 is hidden, so a value of 1 puts the bottom at
    // -200 and 0 puts it at 0.
    const float targetMin = m_viewBounds.min - value * hidden;
    const float position = contentPosition() + targetMin - m_contentBounds.min;
    if (std::fabs(contentPosition() - position) > 0.01f) {
        SetContentPosition(position);
        m_velocity = 0;
    }
}

// ---- Frame ----------------------------------------------------------------------------------

void ScrollView::OnEnable() {
    EnsureLayout();
    UpdateBounds();
    // Taking the present state as the previous one keeps the first update from reporting a change
    // that did not happen.
    UpdatePrevious();
}

void ScrollView::OnDisable() {
    m_dragging = false;
    m_velocity = 0;
}

void ScrollView::OnUpdate() {
    if (m_content.get() == nullptr) {
        return;
    }
    EnsureLayout();
    UpdateBounds();
    const float dt = world().time().deltaTime();
    const float offset = CalculateOffset(0);
    if (dt > 0) {
        if (!m_dragging && (offset != 0 || m_velocity != 0)) {
            float position = contentPosition();
            if (m_movementType == MovementType::ELASTIC && offset != 0) {
                // The target is worked out anew each frame from the remaining offset. The spring
                // starts with the gliding velocity, so a glide that runs past an end carries its
                // momentum into it.
                position = SmoothDamp(position, position + offset, m_velocity, m_elasticity, dt);
                if (std::fabs(m_velocity) < 1) {
                    m_velocity = 0;
                }
            } else if (m_inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second. Speeds under 1 are cut to zero, as the
                // decay alone would not end.
                m_velocity *= std::pow(m_decelerationRate, dt);
                if (std::fabs(m_velocity) < 1) {
                    m_velocity = 0;
                }
                position += m_velocity * dt;
            } else {
                m_velocity = 0;
            }
            if (m_movementType == MovementType::CLAMPED) {
                // Tests the proposed position before it is applied, so a clamped content is not
                // set beyond its end.
                const float back = CalculateOffset(position - contentPosition());
                if (back != 0) {
                    position += back;
                    m_velocity = 0;
                }
            }
            SetContentPosition(position);
        }
        if (m_dragging && m_inertia) {
            // The speed the finger had lately, smoothed over about a tenth of a second.
            const float speed = (contentPosition() - m_previousPosition) / dt;
            m_velocity += (speed - m_velocity) * std::min(1.0f, dt * 10.0f);
        }
    }
    if (!(m_viewBounds == m_previousViewBounds) || !(m_contentBounds == m_previousContentBounds) ||
        contentPosition() != m_previousPosition) {
        // Stored before the listeners run, so a move made by a listener still differs from it and
        // is reported at the next update.
        UpdatePrevious();
        m_onValueChanged.Invoke(normalizedPosition());
    }
}

// ---- Pointer --------------------------------------------------------------------------------

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    // A finger on a gliding list stops it.
    m_velocity = 0;
}

void ScrollView::OnBeginDrag(PointerEventData& eventData) {
    // A second pointer cannot take over a running drag; the first one's id and start points stay
    // in force.
    if (m_dragging || m_content.get() == nullptr) {
        return;
    }
    UpdateBounds();
    m_pointerStart = viewport().rect().InverseTransformPoint(eventData.position).y;
    m_contentStart = contentPosition();
    m_dragging = true;
    m_dragPointer = eventData.pointerId;
}

void ScrollView::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || eventData.pointerId != m_dragPointer) {
        return;
    }
    UpdateBounds();
    const float pointer = viewport().rect().InverseTransformPoint(eventData.position).y;
    // Measured from the start of the drag rather than summed from deltas, so the rubber band's
    // shortening does not build up from event to event.
    float position = m_contentStart + (pointer - m_pointerStart);
    const float offset = CalculateOffset(position - contentPosition());
    // First brings the content exactly to its end, then lets an elastic view show the shortened
    // part of the pull.
    position += offset;
    if (m_movementType == MovementType::ELASTIC && offset != 0) {
        position -= RubberDelta(offset, m_viewBounds.size());
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& eventData) {
    if (eventData.pointerId == m_dragPointer) {
        m_dragging = false;
    }
}

void ScrollView::OnScroll(PointerEventData& eventData) {
    if (m_content.get() == nullptr) {
        return;
    }
    EnsureLayout();
    UpdateBounds();
    const Vec2 wheel = eventData.scrollDelta;
    // The stronger axis wins, so a sideways wheel scrolls too. One line at the default sensitivity
    // moves 40 units.
    const float lines = std::fabs(wheel.x) > std::fabs(wheel.y) ? wheel.x : wheel.y;
    // The wheel turned away from the user brings the top of the list into view.
    float position = contentPosition() - lines * m_scrollSensitivity;
    if (m_movementType != MovementType::UNRESTRICTED) {
        position += CalculateOffset(position - contentPosition());
    }
    m_velocity = 0;
    SetContentPosition(position);
}

}  // namespace engine
