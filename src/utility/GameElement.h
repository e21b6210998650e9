// Base of every positioned piece of a screen that game code moves, sizes, shows or hides: a
// draggable picture, a source slot, a silhouette, a level button, the map marker, a collection
// cell. It speaks two-dimensional properties over the element rectangle of its own object, so
// the rest of the game never talks to the rectangle directly: writing the position resets the
// depth to 0 and writing the scale resets the depth scale to 1. The rectangle's owner is looked
// up on first use and again whenever the cached reference reads empty. No virtual steps of its
// own; subclasses add their behaviour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class GameElement : public engine::Component {
public:
    // ---- Rectangles
    // The local rectangle: the element's size placed around its pivot, in its own space.
    engine::Rect innerRect() const;
    // innerRect moved by position: the rectangle in the parent's space, ignoring scale and
    // rotation. Hides Component::rect(); subclasses reach the layout through elementRect().
    engine::Rect rect() const;

    // ---- Placement
    // The pivot's place relative to the parent's pivot.
    engine::Vec2 position() const;
    void setPosition(engine::Vec2 value);
    engine::Vec2 worldPosition() const;
    void setWorldPosition(engine::Vec2 value);
    engine::Vec2 scale() const;
    void setScale(engine::Vec2 value);
    // The size beyond what the anchors give (the size itself when the anchors coincide).
    engine::Vec2 size() const;
    void setSize(engine::Vec2 value);

    // ---- Visibility
    // The object's own flag: true even while a parent is inactive.
    bool active() const;
    void setActive(bool value);

protected:
    engine::ElementRect& elementRect() const;

private:
    mutable engine::Ref<engine::SceneObject> m_rectOwner;
};
