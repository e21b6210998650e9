// A draggable picture of a level board, made from the board's picture template once per source
// slot each time the board is shown. The moment a finger presses it, its board lifts it; it
// follows the finger by its relative movement (in canvas units, whatever the screen's pixel
// density), and on release asks its board to judge the drop. A tap (a press and a release
// without a drag) leaves it lifted, and a tap on a picture that was already lifted puts it back.
// While the board flies it, it is not interactable: a press does not lift it and a new drag is
// ignored from its beginning to its end.
//
// The lifted look, the same whether a press, a drag or a tap holds the picture: it grows a
// little, a soft dark shadow falls below it and a soft light shines behind it. SetLifted is the
// one place that look is made.
#pragma once

#include "engine/routine/Scheduler.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "utility/Coroutines.h"
#include "utility/GameElement.h"

class GameController;
namespace UI {
class CanvasSafeAreaExtender;
}

class GameImage : public GameElement,
                  public engine::IPointerDownHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerClickHandler,
                  public engine::IFocusable {
public:
    static constexpr float LiftedScale = 1.2f;
    static constexpr float HeldScale = LiftedScale;
    static constexpr float ScaleDuration = 0.15f;
    static constexpr float ShowDuration = 0.2f;

    // Shows the picture at scale (1, 1), keeping its shape; the colour is left as it is.
    void Init(const engine::Sprite& spriteImage);
    // Back to how it was made from its template, for a picture dealt again on a later showing
    // of a board: upright, at its own size, opaque, not lifted or held, taking input, in the
    // frame it is dealt. A drag still going on from the earlier showing ends without moving or
    // dropping it.
    void Reset();
    // For a picture another board put away, moved to the board that deals it: the board and
    // the canvas it finds among its parents are looked up again.
    void ForgetBoard();
    // Turns the picture invisible at once and returns the fade back in (not started).
    [[nodiscard]] engine::Routine Show(Utility::Coroutines::Callback onComplete = {});
    const engine::Sprite& sprite() const;

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool isDragging() const { return m_isDragging; }
    // Shown lifted: the board calls it when a press, a drag or a tap lifts the picture and when
    // it puts it back.
    bool isLifted() const { return m_isLifted; }
    void SetLifted(bool lifted);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // The keyboard's Enter or Space: a tap by the keyboard.
    bool IsFocusable() const override { return isActiveAndEnabled(); }
    void OnSubmit() override;

    // ---- Template fields
    void setImage(engine::Image& image) { m_image = image; }
    engine::Image* image() const { return m_image.get(); }
    // The light behind the lifted picture (inactive otherwise).
    void setHalo(engine::SceneObject& halo) { m_halo = halo; }
    engine::SceneObject* halo() const { return m_halo.get(); }
    // The drop shadow under the lifted picture (inactive otherwise): an image, tinted in the
    // scene, that shows the soft shadow of the picture the element shows.
    void setLiftShadow(engine::SceneObject& shadow) { m_liftShadow = shadow; }
    engine::SceneObject* liftShadow() const { return m_liftShadow.get(); }

private:
    void StartScaleRoutine(engine::Vec2 scaleTo);
    GameController* gameController();
    UI::CanvasSafeAreaExtender* canvasSafeArea();

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::SceneObject> m_halo;
    engine::Ref<engine::SceneObject> m_liftShadow;
    engine::Ref<UI::CanvasSafeAreaExtender> m_canvasSafeArea;
    engine::RoutineHandle m_scaleRoutine;
    engine::Ref<GameController> m_gameController;
    bool m_isDragging = false;
    bool m_interactable = true;
    bool m_isLifted = false;
    // The latest press lifted the picture, so the tap it may end in leaves it lifted.
    bool m_liftedByPress = false;
};
