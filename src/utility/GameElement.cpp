/*
 * Exposes an object's placement as two-dimensional values and its visibility as a flag. Placement
 * calls all go through elementRect(), which keeps the rectangle's owner in a mutable member so
 * that const getters can fill it. Visibility goes straight to the object and needs no rectangle.
 */
#include "utility/GameElement.h"

#include "utility/RectExtension.h"

engine::ElementRect& GameElement::elementRect() const {
    if (!m_rectOwner) {
        m_rectOwner = &object();
    }
    return m_rectOwner->rect();
}

// ---- Rectangles -----------------------------------------------------------------------------

engine::Rect GameElement::innerRect() const {
    return elementRect().rect();
}

// An inner rectangle of (-20, -10, 40, 20) at position (100, 50) gives (80, 40, 40, 20).
engine::Rect GameElement::rect() const {
    const engine::Vec2 offset = position();
    return Utility::RectExtension::Add(innerRect(), offset.x, offset.y, 0, 0);
}

// ---- Placement ------------------------------------------------------------------------------

engine::Vec2 GameElement::position() const {
    const engine::Vec3 local = elementRect().localPosition();
    return {local.x, local.y};
}

void GameElement::setPosition(engine::Vec2 value) {
    elementRect().setLocalPosition({value.x, value.y, 0});
}

engine::Vec2 GameElement::worldPosition() const {
    const engine::Vec3 world = elementRect().worldPosition();
    return {world.x, world.y};
}

void GameElement::setWorldPosition(engine::Vec2 value) {
    // This 0 is a depth in world space, while the one in setPosition is relative to the parent.
    elementRect().setWorldPosition({value.x, value.y, 0});
}

engine::Vec2 GameElement::scale() const {
    const engine::Vec3 local = elementRect().localScale();
    return {local.x, local.y};
}

void GameElement::setScale(engine::Vec2 value) {
    // A depth factor of 0 would flatten the object's children as well.
    elementRect().setLocalScale({value.x, value.y, 1});
}

engine::Vec2 GameElement::size() const {
    return elementRect().sizeDelta();
}

// Where the anchors span 300, a value of -20 makes the element 280 wide.
void GameElement::setSize(engine::Vec2 value) {
    elementRect().setSizeDelta(value);
}

// ---- Visibility -----------------------------------------------------------------------------

bool GameElement::active() const {
    return object().activeSelf();
}

void GameElement::setActive(bool value) {
    object().SetActive(value);
}
