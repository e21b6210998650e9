#include "game/BoardFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/DestinationPosition.h"
#include "game/GamePositionsController.h"
#include "game/SourcePosition.h"

namespace {

// The largest s in [0, 1] for which `limit` / `extent` keeps s · extent within limit.
float Within(float limit, float extent) {
    if (limit <= 0) {
        return 0;
    }
    return extent > 0 ? std::min(1.0f, limit / extent) : 1.0f;
}

// The largest s in [0, 1] for which s · edge stays on the far side of `bound` from the rect's
// other side: "s · edge <= bound" when `below`, else "s · edge >= bound". Where the condition
// would hold only for larger scales, it does not count (0).
float Separated(float edge, float bound, bool below) {
    const float e = below ? edge : -edge;
    const float b = below ? bound : -bound;
    if (e <= 0) {
        return b >= 0 ? 1.0f : 0.0f;
    }
    return std::clamp(b / e, 0.0f, 1.0f);
}

}  // namespace

float BoardFitter::InsideScale(const engine::Rect& rect, engine::Vec2 boardSize) {
    const float extentX = std::max(std::abs(rect.xMin()), std::abs(rect.xMax()));
    const float extentY = std::max(std::abs(rect.yMin()), std::abs(rect.yMax()));
    return std::min(Within(boardSize.x / 2 - Margin, extentX),
                    Within(boardSize.y / 2 - Margin, extentY));
}

float BoardFitter::ClearScale(const engine::Rect& rect, const engine::Rect& reserved) {
    const float x0 = reserved.xMin() - Margin;
    const float x1 = reserved.xMax() + Margin;
    const float y0 = reserved.yMin() - Margin;
    const float y1 = reserved.yMax() + Margin;
    return std::max({Separated(rect.yMax(), y0, true), Separated(rect.yMin(), y1, false),
                     Separated(rect.xMax(), x0, true), Separated(rect.xMin(), x1, false)});
}

GamePositionsController* BoardFitter::shownLayout() const {
    for (const engine::SceneObject* child : object().children()) {
        if (child->activeSelf()) {
            if (auto* layout = child->GetComponent<GamePositionsController>()) {
                return layout;
            }
        }
    }
    return nullptr;
}

void BoardFitter::setReturnButton(engine::SceneObject& button) {
    m_returnButton = button;
}

float BoardFitter::scale() const {
    return rect().localScale().x;
}

void BoardFitter::OnEnable() {
    Fit();
}

void BoardFitter::OnRectSizeChanged() {
    Fit();
}

void BoardFitter::Fit() {
    // Its own rectangle, which the scale leaves alone, is the room it has.
    const engine::Vec2 boardSize = rect().size();
    if (!(boardSize.x > 0 && boardSize.y > 0)) {
        return;
    }
    const engine::SceneObject* button = m_returnButton.get();
    float fit = 1;
    const auto take = [&](const engine::Rect& place) {
        fit = std::min(fit, InsideScale(place, boardSize));
        if (button != nullptr) {
            fit = std::min(fit, ClearScale(place, button->rect().rectInParent()));
        }
    };
    const GamePositionsController* layout = shownLayout();
    if (layout == nullptr) {
        bool any = false;
        for (const engine::SceneObject* child : object().children()) {
            if (child->activeSelf()) {
                take(child->rect().rectInParent());
                any = true;
            }
        }
        if (any) {
            Apply(fit);
        }
        return;
    }
    // A slot shows the picture dealt to it at that picture's silhouette's size, so its room is
    // that of the biggest silhouette: the same on every showing, whatever was dealt.
    engine::Vec2 biggest{0, 0};
    for (const auto& destination : layout->destinations()) {
        if (const DestinationPosition* silhouette = destination.get()) {
            const engine::Rect place = silhouette->object().rect().rectInParent();
            biggest = glm::max(biggest, place.size());
            take(place);
        }
    }
    for (const auto& source : layout->sources()) {
        if (const SourcePosition* slot = source.get()) {
            const engine::Vec2 centre(slot->object().rect().localPosition());
            take({centre.x - biggest.x / 2, centre.y - biggest.y / 2, biggest.x, biggest.y});
        }
    }
    // The tray under the slots is wider than they are: its rim stays off the screen's edge too.
    if (const engine::Graphic* tray = layout->tray()) {
        take(tray->object().rect().rectInParent());
    }
    Apply(fit);
}

void BoardFitter::Apply(float fit) {
    // A board with no room inside its margins (a window a few pixels wide) shows nothing that
    // could be played; it keeps the last scale rather than collapse to nothing, which no
    // position could be brought back from.
    if (fit > 0) {
        rect().setLocalScale({fit, fit, 1});
    }
}
