// A graphic that paints a picture of flat soft-edged shapes (a board's scene, the slots' tray
// and wells, a shadow) through a ScenePainter, given its local rectangle. The painting is
// content: screens set it in their assembly. It is painted again only when the rectangle
// changes size or the tint changes, so a still scene costs nothing per frame but its drawing.
// It never catches pointers.
#pragma once

#include <functional>

#include "engine/ui/Graphic.h"
#include "ui/ScenePainter.h"

namespace UI {

class SceneryGraphic : public engine::Graphic {
public:
    using Paint = std::function<void(ScenePainter& painter, const engine::Rect& rect)>;

    SceneryGraphic() { setRaycastTarget(false); }

    void setPaint(Paint paint) {
        m_paint = std::move(paint);
        SetVerticesDirty();
    }

protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;

private:
    Paint m_paint;
};

}  // namespace UI
