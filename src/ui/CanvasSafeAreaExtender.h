// The scaler on the canvas of the game's screens. It picks the canvas unit so that the screen's
// safe area (the part free of notches, rounded corners and system bars) is always
// referenceHeight canvas units tall, 640 unless the screens' assembly sets another: one unit is
// safe-area height / referenceHeight pixels, on every device and after every rotation. It also
// reports the safe area's insets from the screen edges in canvas units, which the level board
// and SafeAreaFitter apply. When created it fixes the scale mode to "scale with screen size",
// matched fully on height, whatever was set before; the engine then runs its recomputation
// when it is enabled and every frame, so a new screen or safe area takes effect within a frame.
// A screen whose safe area has no height (a minimised window) keeps the last scale and reports
// zero insets rather than dividing by zero.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/RectOffsetF.h"

namespace UI {

class CanvasSafeAreaExtender : public engine::CanvasScaler {
public:
    // The safe area's insets in canvas units: left and right from the screen's left and right
    // edges, top from the top edge (high y), bottom from the bottom edge. Measured from the
    // screen as it is now, on every read.
    RectOffsetF safeArea() const;

    // How many canvas units tall the safe area is; set by the screens' assembly before the canvas
    // is first enabled.
    void setReferenceHeight(float height) { m_referenceHeight = height; }

protected:
    void OnCreate() override;
    // Stretches the reference height so that the standard step lands on one unit = safe-area
    // height / referenceHeight pixels; the reference width has no effect with the match fully on
    // height.
    void Handle() override;

private:
    float referenceHeight() const { return m_referenceHeight; }
    // The screen's safe area in pixels, y upwards.
    static engine::Rect GetScreenSafeArea();

    float m_referenceHeight = 640;
};

}  // namespace UI
