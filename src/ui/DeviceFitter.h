// Gives an element one of two fixed sizes and positions by the shape of its parent: a parent
// narrower than `ratio` (width / height) is a tablet and gets tabSize at tabPosition, any other
// parent (the ratio itself included) is a phone and gets phoneSize at phonePosition. The
// screens' assembly puts it on elements that need another size on tablets; no game code calls
// it. It stretches the element's anchors over the parent and sets the size delta so that the
// size comes out exactly, so it works in the parent's units (canvas units). It fits when
// enabled, when its rectangle changes size (the parent resized, the screen turned) and when a
// setting changes through its property; only while enabled and active. A parent of no size, or
// no parent, leaves the element untouched. Anchors, anchored position and size delta belong to
// it while it is enabled; the pivot stays the screen's choice.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace UI {

class DeviceFitter : public engine::Component {
public:
    // ---- Settings (the screens' assembly sets them; each change re-fits at once)
    // A value within 0.00001 of the current one changes nothing.
    engine::Vec2 phoneSize() const { return m_phoneSize; }
    void setPhoneSize(engine::Vec2 value) { Setter(m_phoneSize, value); }
    engine::Vec2 tabSize() const { return m_tabSize; }
    void setTabSize(engine::Vec2 value) { Setter(m_tabSize, value); }
    engine::Vec2 phonePosition() const { return m_phonePosition; }
    void setPhonePosition(engine::Vec2 value) { Setter(m_phonePosition, value); }
    engine::Vec2 tabPosition() const { return m_tabPosition; }
    void setTabPosition(engine::Vec2 value) { Setter(m_tabPosition, value); }
    // The parent's width / height from which on it counts as a phone; only the same value
    // changes nothing.
    float ratio() const { return m_ratio; }
    void setRatio(float value);

    // The parent's size, or (0, 0) without a parent.
    engine::Vec2 GetParentSize();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectSizeChanged() override;
    void OnParentChanged() override;

private:
    void Setter(engine::Vec2& field, engine::Vec2 value);
    void SetDirty();
    void UpdateRect();

    engine::Vec2 m_phoneSize{1065, 800};
    engine::Vec2 m_tabSize{852, 640};
    engine::Vec2 m_phonePosition{-15, -15};
    engine::Vec2 m_tabPosition{0, 0};
    float m_ratio = 1.6f;
    // The parent measured last; forgotten when the element moves to another parent.
    engine::Ref<engine::SceneObject> m_parent;
};

}  // namespace UI
