// The play area of a level board: the element between the board (fitted to the safe area) and
// what is played on it, its three layouts and its draggable pictures, covering the board. It
// scales itself about its centre so that the layout on show (its slots, silhouettes and the
// slots' tray) lies inside its own rectangle, Margin from the edges and clear of the return
// button, whatever the board's shape: by 1 on every screen of the layout's aspect range (the
// content check makes sure of that), by less on narrower ones such as a portrait or square window.
// Slots, silhouettes and pictures share its space, so drops are judged as on an unscaled board and
// a window resized during play re-fits all of them together. Where it holds no layout (the
// level-finished overlay's row of buttons) it fits its active children the same way. It fits when
// enabled, when its rectangle changes size and when the board asks, after showing its layout. The
// static rules are the ones the content check applies to the layouts at the ends of their ranges.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class GamePositionsController;

class BoardFitter : public engine::Component {
public:
    // Canvas units kept free along the board's edges and around the return button.
    static constexpr float Margin = 12;

    // ---- The rules, for a rectangle in board units about the board's centre, scaled about it
    // The largest scale, at most 1, at which `rect` lies inside a board of `boardSize`, Margin
    // from its edges.
    static float InsideScale(const engine::Rect& rect, engine::Vec2 boardSize);
    // The largest scale, at most 1, at which `rect` stays Margin clear of `reserved`, a
    // rectangle off the board's centre (the return button in its corner): shrinking towards the
    // centre only moves content away from it.
    static float ClearScale(const engine::Rect& rect, const engine::Rect& reserved);

    // Scales the element to fit what it holds; with nothing shown, or with no room, it keeps its
    // scale.
    void Fit();
    float scale() const;

    // ---- Scene fields
    // The board's return button, a sibling of the play area, which covers their parent.
    void setReturnButton(engine::SceneObject& button);

protected:
    void OnEnable() override;
    void OnRectSizeChanged() override;

private:
    GamePositionsController* shownLayout() const;
    void Apply(float fit);

    engine::Ref<engine::SceneObject> m_returnButton;
};
