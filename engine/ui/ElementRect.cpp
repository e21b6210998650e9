/*
 * Works out where an element lies from its anchors, pivot, offsets and its parent's rectangle.
 * Sizes and positions are computed anew on each read by climbing the parents, so reads need no
 * layout pass first but cost more the deeper the object sits. The canvas walk goes downwards
 * instead through WorldMatrixUnder, which keeps a matrix and a stamp per element and, below the
 * root, recomputes only after a write here or under a new parent stamp.
 */
#include "engine/ui/ElementRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Stamps are unique over the whole run, so that a kept value never matches another object's.
std::uint64_t NextWorldStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

const glm::mat4& ElementRect::WorldMatrixUnder(const glm::mat4& parentToWorld,
                                               std::uint64_t parentStamp) {
    if (m_walkedValid && parentStamp == m_walkedParentStamp && parentStamp != 0) {
        return m_walkedToWorld;
    }
    // A root is worked out on every walk (its place may follow what the walk does not see). A
    // result equal to the kept one keeps its stamp, so that nothing below it is redone.
    const glm::mat4 toWorld = parentToWorld * localMatrix();
    const Rect local = rect();
    // The rectangle is compared as well because a resize around the pivot can leave the matrix
    // equal, yet children anchored to this rectangle must move. The zero test gives even an
    // unchanged first result a stamp, since children take 0 to mean the root.
    if (m_worldStamp == 0 || toWorld != m_walkedToWorld || local != m_walkedRect) {
        m_walkedToWorld = toWorld;
        m_walkedRect = local;
        m_worldStamp = NextWorldStamp();
    }
    m_walkedParentStamp = parentStamp;
    m_walkedValid = true;
    return m_walkedToWorld;
}

void ElementRect::MarkChanged() {
    m_object.world().activity().MarkChanged();
}

const ElementRect* ElementRect::parentRect() const {
    const SceneObject* parent = m_object.parent();
    return parent != nullptr ? &parent->rect() : nullptr;
}

Vec2 ElementRect::AnchorReference(const Rect& parent) const {
    // The pivot picks a point between the two anchors: anchors 0 and 1 with pivot 0.25 give 0.25,
    // which in a parent spanning -100 to 100 is -50.
    const Vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parent.min() + anchor * parent.size();
}

Vec2 ElementRect::size() const {
    const ElementRect* parent = parentRect();
    // Without a parent the anchors' spread adds nothing, so the size is the size delta.
    return SizeUnder(parent != nullptr ? parent->size() : Vec2{0, 0});
}

Rect ElementRect::rect() const {
    const Vec2 s = size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Rect ElementRect::rectInParent() const {
    const Rect local = rect();
    const Vec3 position = localPosition();
    return {local.x + position.x, local.y + position.y, local.width, local.height};
}

Vec3 ElementRect::localPosition() const {
    const ElementRect* parent = parentRect();
    const Rect parentRectangle = parent != nullptr ? parent->rect() : Rect{};
    const Vec2 xy = AnchorReference(parentRectangle) + m_anchoredPosition;
    return {xy.x, xy.y, m_localZ};
}

void ElementRect::setLocalPosition(Vec3 value) {
    const ElementRect* parent = parentRect();
    const Rect parentRectangle = parent != nullptr ? parent->rect() : Rect{};
    // Undoes localPosition(): the anchors stay and the offset takes up the difference.
    Set(m_anchoredPosition, Vec2{value.x, value.y} - AnchorReference(parentRectangle));
    Set(m_localZ, value.z);
}

glm::quat ElementRect::localRotation() const {
    return glm::quat(glm::radians(m_localEuler));
}

glm::mat4 ElementRect::localMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition());
    // Points are scaled first, then rotated, then moved; with zero angles the rotation would be
    // the identity.
    if (m_localEuler != Vec3{0, 0, 0}) {
        matrix *= glm::mat4_cast(localRotation());
    }
    return glm::scale(matrix, m_localScale);
}

glm::mat4 ElementRect::localToWorldMatrix() const {
    const ElementRect* parent = parentRect();
    return parent != nullptr ? parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 ElementRect::worldToLocalMatrix() const {
    // Needs nonzero scales all the way up, or there is no inverse.
    return glm::inverse(localToWorldMatrix());
}

Vec3 ElementRect::worldPosition() const {
    const ElementRect* parent = parentRect();
    const Vec3 local = localPosition();
    // The pivot is this element's own origin, so its rotation and scale do not matter here, only
    // the parents'.
    return parent != nullptr ? parent->TransformPoint(local) : local;
}

void ElementRect::setWorldPosition(Vec3 value) {
    const ElementRect* parent = parentRect();
    setLocalPosition(parent != nullptr ? parent->InverseTransformPoint(value) : value);
}

Vec3 ElementRect::TransformPoint(Vec3 localPoint) const {
    return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 ElementRect::InverseTransformPoint(Vec3 worldPoint) const {
    return Vec3(worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

Vec2 ElementRect::TransformPoint(Vec2 localPoint) const {
    return Vec2(TransformPoint(Vec3(localPoint, 0.0f)));
}

Vec2 ElementRect::InverseTransformPoint(Vec2 worldPoint) const {
    return Vec2(InverseTransformPoint(Vec3(worldPoint, 0.0f)));
}

void ElementRect::GetWorldCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    const glm::mat4 matrix = localToWorldMatrix();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vec3(matrix * Vec4(local[i], 0.0f, 1.0f));
    }
}

}  // namespace engine
