/*
 * Turns presses, drags, taps and key submits on a picture into calls on the GameController found
 * among its parents, while moving and scaling the picture itself. m_isDragging, set when a drag is
 * accepted, lets the later drag events through; m_liftedByPress tells the closing click whether
 * its own press began the lift. SetLifted is called here just to put a picture down, as raising it
 * is left to the board. Both parent lookups keep what they find until ForgetBoard empties them.
 */
#include "game/GameImage.h"

#include <initializer_list>

#include "engine/Engine.h"
#include "game/GameController.h"
#include "ui/CanvasSafeAreaExtender.h"
#include "utility/GameElementExtension.h"
#include "utility/ImageExtension.h"

void GameImage::Init(const engine::Sprite& spriteImage) {
    SetLifted(false);
    m_liftedByPress = false;
    setScale({1, 1});
    if (engine::Image* image = m_image.get()) {
        image->setSprite(spriteImage);
        image->setPreserveAspect(true);
    }
    if (engine::SceneObject* shadow = m_liftShadow.get()) {
        if (engine::Image* image = shadow->GetComponent<engine::Image>()) {
            image->setSprite(spriteImage.Shadow());
            image->setPreserveAspect(true);
        }
    }
}

void GameImage::Reset() {
    // Comes before the stop below, since putting down a lifted picture starts a shrinking routine.
    // With the stop first, that routine would go on changing the scale after the deal.
    SetLifted(false);
    // At its own size at once: the board dealing it may show it in this very frame.
    if (m_scaleRoutine) {
        StopRoutine(m_scaleRoutine);
        m_scaleRoutine = {};
    }
    setScale({1, 1});
    m_isDragging = false;
    m_liftedByPress = false;
    m_interactable = true;
    object().rect().setLocalEulerAngles({0, 0, 0});
    if (engine::Image* image = m_image.get()) {
        image->setColor({1, 1, 1, 1});
    }
}

void GameImage::ForgetBoard() {
    m_gameController = {};
    m_canvasSafeArea = {};
}

// Needs m_image to be set, as it is used unchecked. The picture stays at alpha 0 until the caller
// starts the returned routine.
engine::Routine GameImage::Show(Utility::Coroutines::Callback onComplete) {
    m_image->setColor({1, 1, 1, 0});
    return Utility::ImageExtension::ChangeColor(*m_image, {1, 1, 1, 1}, ShowDuration,
                                                std::move(onComplete));
}

const engine::Sprite& GameImage::sprite() const {
    // Static, so the reference handed back without an image still points to a living sprite.
    static const engine::Sprite none;
    const engine::Image* image = m_image.get();
    return image != nullptr ? image->sprite() : none;
}

GameController* GameImage::gameController() {
    if (!m_gameController) {
        m_gameController = object().GetComponentInParent<GameController>();
    }
    return m_gameController.get();
}

UI::CanvasSafeAreaExtender* GameImage::canvasSafeArea() {
    if (!m_canvasSafeArea) {
        m_canvasSafeArea = object().GetComponentInParent<UI::CanvasSafeAreaExtender>();
    }
    return m_canvasSafeArea.get();
}

void GameImage::StartScaleRoutine(engine::Vec2 scaleTo) {
    // Two routines setting one scale would fight, so a new target replaces a change still under
    // way.
    if (m_scaleRoutine) {
        StopRoutine(m_scaleRoutine);
    }
    m_scaleRoutine = StartRoutine(GameElementExtension::ScaleTo(*this, scaleTo, ScaleDuration));
}

void GameImage::SetLifted(bool lifted) {
    // Done before the return for an unchanged state, so that Init switches off parts a new picture
    // has active even though m_isLifted is already false.
    for (engine::SceneObject* part : {m_halo.get(), m_liftShadow.get()}) {
        if (part != nullptr) {
            part->SetActive(lifted);
        }
    }
    if (lifted == m_isLifted) {
        return;
    }
    m_isLifted = lifted;
    if (lifted) {
        object().SetAsLastSibling();
    }
    StartScaleRoutine(lifted ? engine::Vec2{LiftedScale, LiftedScale} : engine::Vec2{1, 1});
}

void GameImage::OnPointerDown(engine::PointerEventData& eventData) {
    // A lifted picture stays as it is until the release: its tap puts it back, its drag
    // carries it on.
    m_liftedByPress = m_interactable && !m_isDragging && !m_isLifted;
    if (!m_liftedByPress) {
        return;
    }
    if (GameController* board = gameController()) {
        board->ImagePressed(*this, eventData.pointerId);
    }
}

void GameImage::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!m_interactable) {
        return;
    }
    m_isDragging = true;
    // The board puts back what this finger had lifted elsewhere and keeps this one lifted.
    if (GameController* board = gameController()) {
        board->ImageBeginDrag(*this, eventData.pointerId);
    }
    // The held picture passes over the other pictures, not under them.
    object().SetAsLastSibling();
}

void GameImage::OnDrag(engine::PointerEventData& eventData) {
    if (!m_isDragging) {
        return;
    }
    const engine::Vec2 movement = eventData.delta;
    float factor = 1.0f;
    if (UI::CanvasSafeAreaExtender* scaler = canvasSafeArea()) {
        const float screenHeight = static_cast<float>(engine::Engine::Current().screen().height);
        // Screen pixels to canvas units: a reference height of 1080 on a screen 2160 high gives
        // 0.5. A parent scaled to 0.5 then brings the factor to 1, so a move of 10 pixels shifts
        // the picture by 10 units.
        factor = scaler->referenceResolution().y / screenHeight;
    }
    // In the board's play area, which may be scaled down to fit the screen.
    if (const engine::SceneObject* parent = object().parent();
        parent != nullptr && parent->rect().localScale().x > 0) {
        // The x scale serves both axes; the test above keeps out a division by zero.
        factor /= parent->rect().localScale().x;
    }
    setPosition(position() + movement * factor);
}

// Tests m_isDragging, not m_interactable, so a drag under way is finished even if input is
// switched off meanwhile. The picture is put down before ImageDropped, so the board gets one no
// longer held or lifted.
void GameImage::OnEndDrag(engine::PointerEventData&) {
    if (!m_isDragging) {
        return;
    }
    m_isDragging = false;
    m_liftedByPress = false;
    SetLifted(false);
    if (GameController* board = gameController()) {
        board->ImageDropped(*this);
    }
}

void GameImage::OnSubmit() {
    if (GameController* board = gameController()) {
        board->ImageTapped(*this, engine::PointerInput::KeyboardId);
    }
}

void GameImage::OnPointerClick(engine::PointerEventData& eventData) {
    if (m_liftedByPress) {
        // The press lifted it: the tap leaves it lifted.
        m_liftedByPress = false;
        return;
    }
    if (GameController* board = gameController()) {
        board->ImageTapped(*this, eventData.pointerId);
    }
}
