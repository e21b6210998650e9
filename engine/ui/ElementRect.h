// The layout rectangle of a scene object, relative to its parent's rectangle. Every scene object
// has one (SceneObject::rect()). Coordinates are y-up; the canvas root maps them to pixels.
//
//   anchor points = parent's min corner + anchorMin/anchorMax · parent's size
//   rectMin = anchorMin point + anchoredPosition − sizeDelta · pivot
//   rectMax = anchorMax point + anchoredPosition + sizeDelta · (1 − pivot)
//
// The local position is the pivot's place in the parent's space, relative to the parent's
// pivot; the local matrix is translate(local position) · rotate(Euler degrees) · scale. Reads
// always reflect the latest writes, also of the parents; the size-changed callback of the
// object's components runs in the frame loop's layout pass after a size changed.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Geometry.h"

namespace engine {

class SceneObject;

class ElementRect {
public:
    explicit ElementRect(SceneObject& object) : m_object(object) {}
    ElementRect(const ElementRect&) = delete;
    ElementRect& operator=(const ElementRect&) = delete;

    // ---- Anchoring (the editor's fields)
    Vec2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(Vec2 value) { Set(m_anchorMin, value); }
    Vec2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(Vec2 value) { Set(m_anchorMax, value); }
    // Sets both anchors to one point, so that the size equals the size delta.
    void setAnchors(Vec2 min, Vec2 max) {
        Set(m_anchorMin, min);
        Set(m_anchorMax, max);
    }
    Vec2 pivot() const { return m_pivot; }
    void setPivot(Vec2 value) { Set(m_pivot, value); }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(Vec2 value) { Set(m_anchoredPosition, value); }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vec2 value) { Set(m_sizeDelta, value); }

    // ---- Computed rectangle
    // The rectangle in its own space: its size placed around the pivot.
    Rect rect() const;
    Vec2 size() const;
    // The size under a parent of `parentSize` (what size() finds from the parent).
    Vec2 SizeUnder(Vec2 parentSize) const {
        return (m_anchorMax - m_anchorMin) * parentSize + m_sizeDelta;
    }
    // The rectangle in the parent's space (ignoring scale and rotation).
    Rect rectInParent() const;

    // ---- Transform
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 value);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 value) { Set(m_localScale, value); }
    Vec3 localEulerAngles() const { return m_localEuler; }
    void setLocalEulerAngles(Vec3 degrees) { Set(m_localEuler, degrees); }
    glm::quat localRotation() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 value);
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec2 TransformPoint(Vec2 localPoint) const;
    Vec2 InverseTransformPoint(Vec2 worldPoint) const;
    // The four corners of rect() in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 corners[4]) const;

    // ---- Kept for the canvas walk
    // The world matrix under a parent whose world matrix is `parentToWorld`, kept from the last
    // walk while neither this rectangle nor its parent changed since (`parentStamp` is the
    // parent's worldStamp, 0 for the walk's root). The walk goes down from the canvases, so a
    // parent is always brought up to date before its children.
    const glm::mat4& WorldMatrixUnder(const glm::mat4& parentToWorld, std::uint64_t parentStamp);
    // Names the world matrix and the rectangle that WorldMatrixUnder last gave: it changes when
    // either does, so a child's and a drawing's kept values stay valid while it does not.
    std::uint64_t worldStamp() const { return m_worldStamp; }

    SceneObject& object() const { return m_object; }

private:
    friend class World;
    const ElementRect* parentRect() const;
    // Every write goes through here, so that the frame loop sees what moved.
    template <class T>
    void Set(T& field, const T& value) {
        if (field != value) {
            field = value;
            m_walkedValid = false;
            MarkChanged();
        }
    }
    void MarkChanged();
    Vec2 AnchorReference(const Rect& parent) const;

    SceneObject& m_object;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{0, 0};
    Vec2 m_sizeDelta{100, 100};
    float m_localZ = 0;
    Vec3 m_localScale{1, 1, 1};
    Vec3 m_localEuler{0, 0, 0};
    // The size seen by the last layout pass, to tell when it changed.
    Vec2 m_lastSize{-1, -1};
    // What the last canvas walk found (see WorldMatrixUnder).
    glm::mat4 m_walkedToWorld{1.0f};
    Rect m_walkedRect;
    std::uint64_t m_walkedParentStamp = 0;
    std::uint64_t m_worldStamp = 0;
    bool m_walkedValid = false;
};

}  // namespace engine
