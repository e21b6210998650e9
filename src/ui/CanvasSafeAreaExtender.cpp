/*
 * Derives a canvas scaler's reference height from the screen's safe area and reports that area's
 * insets in canvas units. Both paths read the current screen afresh and use the same ratio, so
 * scale and insets agree.
 */
#include "ui/CanvasSafeAreaExtender.h"

#include "engine/Engine.h"

namespace UI {

void CanvasSafeAreaExtender::OnCreate() {
    engine::CanvasScaler::OnCreate();
    setUiScaleMode(ScaleMode::SCALE_WITH_SCREEN_SIZE);
    setScreenMatchMode(ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT);
    setMatchWidthOrHeight(1);
}

void CanvasSafeAreaExtender::Handle() {
    const engine::Rect safe = GetScreenSafeArea();
    const float screenHeight = static_cast<float>(engine::Engine::Current().screen().height);
    if (safe.height > 0 && screenHeight > 0) {
        // With a reference height of 640, a screen 1000 pixels tall and a safe area of 800 give
        // 640 / 800 * 1000 = 800 units, so 1.25 pixels per unit.
        setReferenceResolution(
            {referenceResolution().x, referenceHeight() / safe.height * screenHeight});
    }
    HandleStandard();
}

RectOffsetF CanvasSafeAreaExtender::safeArea() const {
    const engine::Screen& screen = engine::Engine::Current().screen();
    const engine::Rect safe = GetScreenSafeArea();
    if (!(safe.height > 0)) {
        return {};
    }
    const engine::Rect whole{0, 0, static_cast<float>(screen.width),
                             static_cast<float>(screen.height)};
    RectOffsetF insets = RectOffsetF::FromTo(whole, safe);
    // FromTo measured in pixels; this factor is canvas units per pixel.
    insets.Multiply(referenceHeight() / safe.height);
    return insets;
}

engine::Rect CanvasSafeAreaExtender::GetScreenSafeArea() {
    return engine::Engine::Current().screen().safeArea;
}

}  // namespace UI
