// Shrinks a full-screen element to the screen's safe area. Put it on an element whose parent
// covers the whole canvas and whose pivot is at its centre; it stretches the element over the
// parent and pulls each edge in by the matching inset of the CanvasSafeAreaExtender on its own
// object or its nearest ancestor, so the element covers exactly the safe area. It fits when
// enabled, when its rectangle changes size, and on every frame's update, because the safe area
// may move while the screen keeps its size (a notch that turns to the other side with the
// device); it applies only insets that differ beyond the game's float tolerance from the ones
// it applied last, which it keeps while disabled. Without a scaler above it, it
// changes nothing and looks for one again on each later fit. Anchors, anchored position and
// size delta belong to it while it is enabled; the pivot stays the screen's choice.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/RectOffsetF.h"

namespace UI {

class CanvasSafeAreaExtender;

class SafeAreaFitter : public engine::Component {
protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnRectSizeChanged() override;

private:
    // The cached scaler, looked up again while none was found or it has been destroyed.
    CanvasSafeAreaExtender* canvasSafeArea();
    void CheckAndUpdateRect();
    void UpdateRect();

    engine::Ref<CanvasSafeAreaExtender> m_canvasSafeArea;
    // The insets applied last; empty until the first fit.
    std::optional<RectOffsetF> m_safeAreaOffset;
};

}  // namespace UI
