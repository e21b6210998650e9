// Fits a designed picture into whatever room a screen gives it: put it on an element whose
// size follows the screen (the map's rectangle) and give it the content, a child made at its
// design size. The content is scaled by the same factor on both axes, as large as fits (never
// beyond maxScale) and kept at its own position, so nothing of it leaves the element and its
// proportions stay as designed; a turned content is fitted as it is turned. It fits when enabled
// and whenever the element's size changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace UI {

class ContentScaler : public engine::Component {
public:
    // The factor applied last.
    float scale() const { return m_scale; }

    // ---- Scene fields
    void setContent(engine::SceneObject& content) { m_content = content; }
    void setMaxScale(float value) { m_maxScale = value; }

protected:
    void OnEnable() override { Fit(); }
    void OnRectSizeChanged() override { Fit(); }

private:
    void Fit();

    engine::Ref<engine::SceneObject> m_content;
    float m_maxScale = 1.25f;
    float m_scale = 1;
};

}  // namespace UI
