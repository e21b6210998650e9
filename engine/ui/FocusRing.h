// The ring that shows the keyboard's focus: a thick rounded outline, light with a dark edge so
// that it reads on any colour, drawn around the focused object's bounds on screen (a grown or
// tilted object included) while the focus system shows its ring. Put it on an element of a
// canvas that draws above everything else; it places itself every frame and draws nothing
// while there is no ring to show.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

class FocusRing : public Graphic {
public:
    // The ring never takes a press meant for what it surrounds.
    FocusRing() { setRaycastTarget(false); }

    // In the ring's canvas units.
    float thickness() const { return m_thickness; }
    void setThickness(float value);
    // How far the ring stands off the focused object's bounds.
    float padding() const { return m_padding; }
    void setPadding(float value) { m_padding = value; }
    Color edgeColor() const { return m_edgeColor; }
    void setEdgeColor(Color color);

    // The object the ring is around now, or nullptr while it is hidden.
    SceneObject* target() const { return m_target.get(); }

protected:
    void OnUpdate() override;
    void OnPopulateMesh(MeshBuilder& builder) override;

private:
    float m_thickness = 10.0f;
    float m_padding = 5.0f;
    Color m_edgeColor{0.1f, 0.1f, 0.15f, 0.9f};
    Ref<SceneObject> m_target;
};

}  // namespace engine
