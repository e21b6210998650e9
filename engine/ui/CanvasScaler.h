// Sets its canvas's scale from the screen size: in "scale with screen size" mode with "match
// width or height", one canvas unit is 2^lerp(log2(W / refW), log2(H / refH), matchWeight)
// pixels for a screen of W × H pixels and a reference resolution refW × refH; in "constant
// pixel size" mode the scale is 1. The recomputation runs when the scaler is enabled and every
// frame, through Handle, which a specialised scaler overrides and finishes by calling the
// standard step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class Canvas;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };
    enum class ScreenMatchMode { MATCH_WIDTH_OR_HEIGHT };

    ScaleMode uiScaleMode() const { return m_uiScaleMode; }
    void setUiScaleMode(ScaleMode mode) {
        if (m_uiScaleMode != mode) {
            m_uiScaleMode = mode;
            MarkChanged();
        }
    }
    ScreenMatchMode screenMatchMode() const { return m_screenMatchMode; }
    void setScreenMatchMode(ScreenMatchMode mode) {
        if (m_screenMatchMode != mode) {
            m_screenMatchMode = mode;
            MarkChanged();
        }
    }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void setMatchWidthOrHeight(float weight) {
        if (m_matchWidthOrHeight != weight) {
            m_matchWidthOrHeight = weight;
            MarkChanged();
        }
    }
    Vec2 referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(Vec2 resolution) {
        if (m_referenceResolution != resolution) {
            m_referenceResolution = resolution;
            MarkChanged();
        }
    }

    // The scale the last recomputation gave.
    float scaleFactor() const { return m_scaleFactor; }

protected:
    void OnEnable() override { Handle(); }
    void OnUpdate() override { Handle(); }
    // The recomputation step.
    virtual void Handle();
    // The standard recomputation for the current settings and screen.
    void HandleStandard();

private:
    ScaleMode m_uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
    float m_matchWidthOrHeight = 0;
    Vec2 m_referenceResolution{800, 600};
    float m_scaleFactor = 1.0f;
};

}  // namespace engine
