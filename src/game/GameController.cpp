/*
 * Runs one level board from dealing to the closing dance. OnEnable picks a layout, records its
 * silhouettes by picture name and deals pictures into slots; OnDisable undoes this and keeps the
 * pictures as spares. A press, tap or drag lifts a picture, and letting it go or tapping a
 * silhouette ends in ImageDropped, which sends it back or on through ImageApply and ImageApplied
 * to a refill. The picture's name is the key that ties picture, slot and silhouette together.
 * Flights and fades outlast the call that starts them, so their routines and callbacks hold Refs.
 */
#include "game/GameController.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/Engine.h"
#include "engine/core/World.h"
#include "game/BoardFitter.h"
#include "game/DestinationPosition.h"
#include "game/GameControllerSettings.h"
#include "game/GameImage.h"
#include "game/GamePositionsController.h"
#include "game/SourcePosition.h"
#include "game/UIGameTutorial.h"
#include "persistence/PrefsController.h"
#include "ui/CanvasSafeAreaExtender.h"
#include "utility/Coroutines.h"
#include "utility/GameElementExtension.h"
#include "utility/ImageExtension.h"

namespace {

// The entry of `name` in one of the board's lists by picture name.
template <class List>
auto FindByName(List& list, std::string_view name) {
    // A missing name gives list.end(), so callers compare before they dereference. The template
    // serves const and mutable lists alike.
    return std::find_if(list.begin(), list.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

// Keeps one entry per name: a repeated name replaces the earlier value instead of adding a row.
// ImageApplied depends on this, since it erases one entry per landing and takes an empty m_inGame
// as the end of the level.
template <class List, class T>
void SetByName(List& list, std::string_view name, T& value) {
    if (const auto found = FindByName(list, name); found != list.end()) {
        found->second = value;
    } else {
        list.emplace_back(name, value);
    }
}

}  // namespace

// ---- Scene fields ---------------------------------------------------------------------------

void GameController::setGamePositionsPhone(GamePositionsController& layout) {
    m_gamePositionsPhone = layout;
}
void GameController::setGamePositionsTab(GamePositionsController& layout) {
    m_gamePositionsTab = layout;
}
void GameController::setGamePositionsWide(GamePositionsController& layout) {
    m_gamePositionsWide = layout;
}
void GameController::setTutorial(UIGameTutorial& tutorial) {
    m_Tutorial = tutorial;
}

// ---- Layout choice --------------------------------------------------------------------------

UI::CanvasSafeAreaExtender* GameController::canvasSafeArea() {
    if (!m_canvasSafeArea) {
        m_canvasSafeArea = object().GetComponentInParent<UI::CanvasSafeAreaExtender>();
    }
    return m_canvasSafeArea.get();
}

// The layout choice rests on the room left inside the safe area, not on the full rectangle. With
// no extender among the parents, the whole rectangle counts.
engine::Rect GameController::safeAreaRect() {
    const engine::Rect local = rect().rect();
    UI::CanvasSafeAreaExtender* scaler = canvasSafeArea();
    return scaler != nullptr ? scaler->safeArea().Remove(local) : local;
}

// The layout is chosen on first need and then kept, so a window resized later changes the fit but
// not the layout. Each threshold belongs to the range above it: with thresholds of 1.5 and 2, for
// example, an aspect of 1.4 gives Tab, 1.5 gives Phone and 2 gives Wide.
GamePositionsController* GameController::gamePositions() {
    if (!m_gamePositions) {
        const engine::Rect area = safeAreaRect();
        const float aspect = area.width / area.height;
        // A board without its settings asset still chooses by the asset's default thresholds.
        if (aspect < settings().ratio()) {
            m_gamePositions = m_gamePositionsTab;
        } else if (aspect < settings().ratioWide()) {
            m_gamePositions = m_gamePositionsPhone;
        } else {
            m_gamePositions = m_gamePositionsWide;
        }
    }
    return m_gamePositions.get();
}

// ---- Set-up and tear-down -------------------------------------------------------------------

engine::SceneObject& GameController::playArea() {
    // The layout's parent is the space in which pictures are placed and compared with silhouettes,
    // so new pictures are made under it and ToBoard converts into it. Without a layout or a
    // parent, the board's own object stands in.
    GamePositionsController* layout = gamePositions();
    engine::SceneObject* parent = layout != nullptr ? layout->object().parent() : nullptr;
    return parent != nullptr ? *parent : object();
}

engine::Vec2 GameController::ToBoard(engine::Vec2 worldPosition) {
    // The play area may be scaled by its fitter, so a world position can't be compared with a
    // picture's position until the inverse transform has taken out both offset and scale.
    return engine::Vec2(playArea().rect().InverseTransformPoint(engine::Vec3(worldPosition, 0.0f)));
}

void GameController::OnEnable() {
    GamePositionsController* layout = gamePositions();
    // Here the settings asset itself is needed, not just the defaults that settings() falls back
    // on, because new pictures are made from its template.
    if (layout == nullptr || !m_gameSettings) {
        return;
    }
    // On the first showing this runs the layout's enable step, which darkens its silhouettes;
    // on later showings they still hold the same pictures from the earlier showing.
    layout->object().SetActive(true);
    // Fitted before anything is placed, so that the demonstration's path is the one drawn.
    engine::SceneObject& area = playArea();
    BoardFitter* fitter = area.GetComponent<BoardFitter>();
    if (fitter != nullptr) {
        fitter->Fit();
    }
    // The silhouettes are listed before any picture is dealt, because dealing looks each one up by
    // name to get the sprite and the size.
    for (const auto& destination : layout->destinations()) {
        if (DestinationPosition* silhouette = destination.get()) {
            SetByName(m_inGameTargets, silhouette->sprite().name, *silhouette);
        }
    }
    const auto& sprites = layout->sprites();
    // Every slot's picture may be put away at once (the board hidden), so that putting one
    // away never grows the list in a frame of play.
    m_putAway.reserve(layout->sources().size());
    for (const auto& source : layout->sources()) {
        SourcePosition* slot = source.get();
        // m_currentSpriteID is the index of the next picture to deal. With 3 slots and 5 sprites
        // this loop deals 0, 1 and 2 and leaves it at 3 for the first refill; with only 2 sprites
        // the third slot is passed over.
        if (slot == nullptr || m_currentSpriteID >= static_cast<int>(sprites.size())) {
            continue;
        }
        // A replayed level looks like the first play: slots retired last time come back.
        slot->setActive(true);
        GameImage* picture = TakePicture(area);
        if (picture == nullptr) {
            // The index has not moved on, so the next slot is offered this same picture.
            continue;
        }
        m_gameImages.emplace_back(*picture);
        ChangeSourceImageInstant(*picture, *slot, m_currentSpriteID);
        SetByName(m_inGame, sprites[m_currentSpriteID].name, *slot);
        ++m_currentSpriteID;
    }
    if (m_gameImages.empty()) {
        return;
    }
    GameImage& first = *m_gameImages.front();
    // A child playing with keys starts on the first picture, not on the way out.
    engine::Engine::Current().eventSystem().focus().SetFocus(&first.object());
    // The demonstration needs both ends of its path, the slot the first picture lies in and the
    // silhouette it belongs to; if either is missing it is not started.
    SourcePosition* slot = SlotOf(first.sprite());
    DestinationPosition* silhouette = SilhouetteOf(first.sprite());
    if (UIGameTutorial* tutorial = m_Tutorial.get(); tutorial && slot && silhouette) {
        const engine::Vec2 from = slot->worldPosition();
        const engine::Vec2 to = silhouette->worldPosition();
        if (engine::Image* target = silhouette->image()) {
            tutorial->setTarget(*target);
        }
        // The demonstration's hand moves over the board, where the picture shows scaled.
        const float scale = fitter != nullptr ? fitter->scale() : 1.0f;
        tutorial->StartTutorial(first.sprite(), first.size() * scale, {from, 0}, {to, 0});
    }
}

void GameController::OnDisable() {
    if (UIGameTutorial* tutorial = m_Tutorial.get()) {
        tutorial->StopTutorial();
    }
    // Strength 0 is the rest pose, so a dance cut short by hiding the board leaves no silhouette
    // turned or stretched for the next showing.
    DancePose(0, 0);
    // The pictures move to the spares before their list is cleared; in the other order the board
    // would lose track of them and make new ones next time.
    for (const auto& picture : m_gameImages) {
        if (GameImage* gameImage = picture.get()) {
            PutAway(*gameImage);
        }
    }
    m_gameImages.clear();
    m_lifted.clear();
    m_glowing.clear();
    // The glow is switched off through the list of silhouettes, so this has to come before that
    // list is cleared.
    for (const auto& [name, silhouette] : m_inGameTargets) {
        if (DestinationPosition* target = silhouette.get()) {
            target->SetGlowing(false);
        }
    }
    m_inGameTargets.clear();
    m_inGame.clear();
    // Without this the next showing would go on from where this one stopped, and after a finished
    // level it would deal nothing.
    m_currentSpriteID = 0;
}

// ---- Dealing --------------------------------------------------------------------------------

GameImage* GameController::TakePicture(engine::SceneObject& area) {
    // The board's own spares come first, then those of hidden boards, and a new picture is made
    // only when both run out.
    if (GameImage* picture = TakePutAway(m_putAway, area)) {
        return picture;
    }
    // Then one a hidden board put away, when both boards make their pictures alike: a board
    // shown for the first time makes none while others hold hidden ones.
    if (SceneController* navigator = sceneController()) {
        for (int i = 0; i < navigator->levelCount(); ++i) {
            GameController* other = navigator->level(i);
            // An enabled board keeps its spares to itself, and one with a different settings asset
            // is passed over because its pictures may come from another template.
            if (other == nullptr || other == this || other->isActiveAndEnabled() ||
                other->m_gameSettings != m_gameSettings) {
                continue;
            }
            if (GameImage* picture = TakePutAway(other->m_putAway, area)) {
                return picture;
            }
        }
    }
    engine::SceneObject& made = world().Instantiate(m_gameSettings->gameImageTemplate(), area);
    return made.GetComponent<GameImage>();
}

GameImage* GameController::TakePutAway(std::vector<engine::Ref<GameImage>>& putAway,
                                       engine::SceneObject& area) {
    while (!putAway.empty()) {
        // Copied before pop_back, which destroys the element. References to destroyed pictures are
        // dropped on the way, and the loop goes on to the next spare until a living one turns up.
        const engine::Ref<GameImage> spare = putAway.back();
        putAway.pop_back();
        if (GameImage* picture = spare.get()) {
            if (picture->object().parent() != &area) {
                picture->object().SetParent(&area);
                picture->ForgetBoard();
            }
            picture->object().SetActive(true);
            picture->Reset();
            return picture;
        }
    }
    return nullptr;
}

// Callers must also take the picture out of m_gameImages. If it stayed there it would be in play
// and spare at once, and hiding the board would store it a second time.
void GameController::PutAway(GameImage& gameImage) {
    gameImage.object().SetActive(false);
    m_putAway.emplace_back(gameImage);
}

// Null covers two cases, a name that is not in play and a slot that has been destroyed, so callers
// need to test only the pointer.
SourcePosition* GameController::SlotOf(const engine::Sprite& picture) const {
    const auto it = FindByName(m_inGame, picture.name);
    return it != m_inGame.end() ? it->second.get() : nullptr;
}

DestinationPosition* GameController::SilhouetteOf(const engine::Sprite& picture) const {
    const auto it = FindByName(m_inGameTargets, picture.name);
    return it != m_inGameTargets.end() ? it->second.get() : nullptr;
}

void GameController::ChangeSourceImageInstant(GameImage& gameImage, SourcePosition& sourcePosition,
                                              int id) {
    DestinationPosition* silhouette = SilhouetteOf(gamePositions()->sprites()[id]);
    if (silhouette == nullptr) {
        return;
    }
    InitGameImage(gameImage, sourcePosition, *silhouette);
    InitSourceImage(sourcePosition, *silhouette);
}

void GameController::InitGameImage(GameImage& gameImage, SourcePosition& sourcePosition,
                                   DestinationPosition& destinationPosition) {
    // Sprite and size come from the silhouette, so the picture matches the shape it has to cover;
    // the slot gives only the position, in world space, which is why it goes through ToBoard.
    gameImage.Init(destinationPosition.sprite());
    gameImage.setPosition(ToBoard(sourcePosition.worldPosition()));
    gameImage.setSize(destinationPosition.size());
}

void GameController::InitSourceImage(SourcePosition& sourcePosition,
                                     DestinationPosition& destinationPosition) {
    sourcePosition.Init(destinationPosition.sprite());
    sourcePosition.setSize(destinationPosition.size());
}

// ---- Play -----------------------------------------------------------------------------------

void GameController::OnReturnClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToMenu();
    }
}

void GameController::ImagePressed(GameImage& gameImage, int pointerId) {
    // A press can only lift, while ImageTapped also puts down. A picture in flight is not
    // interactable and is ignored. Putting back what the pointer already held, before the new
    // lift, keeps one lifted picture per pointer.
    if (!gameImage.interactable() || gameImage.isLifted() || !gameImage.isActiveAndEnabled()) {
        return;
    }
    PutBack(pointerId);
    Lift(gameImage, pointerId);
}

void GameController::ImageBeginDrag(GameImage& gameImage, int pointerId) {
    // Another picture lifted by this pointer is put down first. If it is this same picture it
    // stays up, so ShowLifted has nothing to change and plays no second sound.
    if (LiftedBy(pointerId) != &gameImage) {
        PutBack(pointerId);
    }
    // Held by the drag now, whoever had lifted it: it stays lifted until it is let go.
    Forget(gameImage);
    ShowLifted(gameImage);
    if (UIGameTutorial* tutorial = m_Tutorial.get()) {
        tutorial->StopTutorial();
    }
}

// Only the silhouette with the picture's own name can take it; lying over a different one is a
// miss. ImageDropped and the glow both ask here, so the light agrees with what a drop would do.
bool GameController::Takes(const GameImage& gameImage, engine::Vec2 boardPoint) const {
    const DestinationPosition* silhouette = SilhouetteOf(gameImage.sprite());
    return silhouette != nullptr && silhouette->Contains(boardPoint);
}

// Judges the picture where it lies now and returns whether it was taken. SilhouetteOf can be
// dereferenced because Takes has just found it non-null. On a miss the wobble lasts exactly as
// long as the flight back, so both end together.
bool GameController::ImageDropped(GameImage& gameImage) {
    if (Takes(gameImage, gameImage.position())) {
        ImageApply(gameImage, *SilhouetteOf(gameImage.sprite()));
        return true;
    }
    PlaySound(settings().wrongSound());
    if (SourcePosition* slot = SlotOf(gameImage.sprite())) {
        MoveImage(gameImage, ToBoard(slot->worldPosition()), BackDuration, {});
        StartRoutine(Wobble(gameImage, WobbleAngle, BackDuration));
    }
    return false;
}

engine::Routine GameController::Wobble(engine::Ref<GameImage> picture, float angle,
                                       float duration) {
    constexpr float Turn = 6.2831853f;
    co_await Utility::Coroutines::UpdateWhile(
        [picture] { return static_cast<bool>(picture); },
        [picture, angle](float p) {
            // One full swing that dies away: at p = 0.25 it reaches 0.75 of the angle, at p = 0.75
            // it is -0.25 of it, and at p = 1 the factor (1 - p) brings the picture back upright.
            const float swing = angle * std::sin(Turn * p) * (1 - p);
            picture->object().rect().setLocalEulerAngles({0, 0, swing});
        },
        duration);
}

// The slide gives way as soon as the picture is dragged; otherwise it would go on writing the
// position and pull the picture out of the child's hand.
engine::Routine GameController::SlideIn(engine::Ref<GameImage> picture, engine::Vec2 slot) {
    co_await Utility::Coroutines::UpdateWhile(
        [picture] { return picture && !picture->isDragging(); },
        [picture, slot](float p) {
            // Ease out with a small overshoot above the slot before settling into it.
            constexpr float Back = 1.9f;
            const float q = p - 1;
            // At p = 0 this is 0, so the picture starts RefillRise under the slot. At p = 0.5 it
            // is 1 + 0.25 · 0.45 = 1.1125, about a ninth of RefillRise above it, and at p = 1 it
            // is exactly 1.
            const float eased = 1 + q * q * ((Back + 1) * q + Back);
            picture->setPosition(slot + engine::Vec2{0, -RefillRise * (1 - eased)});
        },
        GameImage::ShowDuration);
}

// ---- Taps -----------------------------------------------------------------------------------

GameImage* GameController::LiftedBy(int pointerId) const {
    for (const Lifted& lifted : m_lifted) {
        if (lifted.pointerId == pointerId) {
            return lifted.picture.get();
        }
    }
    return nullptr;
}

void GameController::Lift(GameImage& gameImage, int pointerId) {
    // No search for an older entry is made here, so callers first put back what the pointer holds.
    // With two entries, LiftedBy would go on finding the earlier one.
    m_lifted.push_back({pointerId, gameImage});
    ShowLifted(gameImage);
    // The child has started to play: the demonstration gives way, as it does for a drag.
    if (UIGameTutorial* tutorial = m_Tutorial.get()) {
        tutorial->StopTutorial();
    }
}

void GameController::PutBack(int pointerId) {
    if (GameImage* picture = LiftedBy(pointerId)) {
        PutBack(*picture);
    }
}

void GameController::ShowLifted(GameImage& gameImage) {
    // Press, tap and drag all come through here, and this check keeps the pick-up sound to one per
    // lift.
    if (!gameImage.isLifted()) {
        gameImage.SetLifted(true);
        PlaySound(settings().pickUpSound());
    }
}

void GameController::Forget(const GameImage& gameImage) {
    // Only the record goes; the lifted look is the caller's to change, which lets ImageBeginDrag
    // keep the picture raised. Entries whose picture has been destroyed are cleared out at the
    // same time.
    std::erase_if(m_lifted, [&](const Lifted& lifted) {
        return lifted.picture.get() == &gameImage || !lifted.picture;
    });
}

void GameController::PutBack(GameImage& gameImage) {
    Forget(gameImage);
    if (gameImage.isLifted()) {
        gameImage.SetLifted(false);
        StartRoutine(Wobble(gameImage, SettleAngle, SettleDuration));
    }
}

void GameController::ImageTapped(GameImage& gameImage, int pointerId) {
    if (!gameImage.interactable() || gameImage.isDragging() || !gameImage.isActiveAndEnabled()) {
        return;
    }
    // A second tap puts the picture down, even when a different pointer lifted it.
    if (gameImage.isLifted()) {
        PutBack(gameImage);
        return;
    }
    PutBack(pointerId);
    Lift(gameImage, pointerId);
}

void GameController::SilhouetteTapped(DestinationPosition& silhouette, int pointerId) {
    GameImage* picture = LiftedBy(pointerId);
    if (picture == nullptr) {
        return;
    }
    // The record goes before the flight starts, so a further tap by the same pointer finds nothing
    // to send. Any silhouette will do as a target: at a wrong one ImageDropped refuses the picture
    // on arrival and flies it back.
    Forget(*picture);
    picture->SetLifted(false);
    // Carried to the silhouette's centre, the picture is judged there as a drag let go there.
    const engine::Ref<GameController> board(*this);
    const engine::Ref<GameImage> carried(*picture);
    MoveImage(*picture, ToBoard(silhouette.worldPosition()), CarryDuration, [board, carried] {
        if (board && carried) {
            board->ImageDropped(*carried);
        }
    });
}

void GameController::BoardTapped(int pointerId) {
    PutBack(pointerId);
}

// What was hit may be a child of the silhouette, so its parents are searched too. A click anywhere
// else puts down what this pointer had lifted.
void GameController::OnPointerClick(engine::PointerEventData& eventData) {
    engine::SceneObject* hit = eventData.hit.get();
    DestinationPosition* silhouette =
        hit != nullptr ? hit->GetComponentInParent<DestinationPosition>() : nullptr;
    if (silhouette != nullptr) {
        SilhouetteTapped(*silhouette, eventData.pointerId);
    } else {
        BoardTapped(eventData.pointerId);
    }
}

// ---- The glow ------------------------------------------------------------------------------

std::optional<engine::Vec2> GameController::TapPoint(engine::Vec2 screenPoint) {
    engine::Engine& engine = engine::Engine::Current();
    const engine::SceneObject* hit = engine.eventSystem().Raycast(engine.world(), screenPoint);
    const DestinationPosition* silhouette =
        hit != nullptr ? hit->GetComponentInParent<DestinationPosition>() : nullptr;
    // A point over another board's silhouette counts as nothing. Otherwise the answer is the
    // silhouette's centre and not the point itself, because that is where SilhouetteTapped would
    // carry the picture.
    if (silhouette == nullptr || hit->GetComponentInParent<GameController>() != this) {
        return std::nullopt;
    }
    return ToBoard(silhouette->worldPosition());
}

// Finds the point at which the picture would be judged if the child acted now: its own position
// during a drag, the ringed silhouette's centre for the keyboard, the centre of the silhouette
// under any other pointer. No value means there is nothing to light.
std::optional<engine::Vec2> GameController::DropPoint(const GameImage& gameImage) {
    if (gameImage.isDragging()) {
        return gameImage.position();
    }
    for (const Lifted& lifted : m_lifted) {
        if (lifted.picture.get() != &gameImage) {
            continue;
        }
        if (lifted.pointerId == engine::PointerInput::KeyboardId) {
            // The keyboard points where its ring is.
            const engine::FocusSystem& focus = engine::Engine::Current().eventSystem().focus();
            const engine::SceneObject* focused = focus.ringVisible() ? focus.focused() : nullptr;
            const DestinationPosition* silhouette =
                focused != nullptr ? focused->GetComponent<DestinationPosition>() : nullptr;
            if (silhouette != nullptr &&
                silhouette->object().GetComponentInParent<GameController>() == this) {
                return ToBoard(silhouette->worldPosition());
            }
            return std::nullopt;
        }
        const std::optional<engine::Vec2> pointer =
            engine::Engine::Current().eventSystem().PointerPosition(lifted.pointerId);
        if (pointer) {
            return TapPoint(*pointer);
        }
    }
    return std::nullopt;
}

void GameController::UpdateGlow() {
    // Only a held picture lights its silhouette, so only the held ones are looked at; the
    // silhouettes lit in the last frame go dark unless a held picture still lights them.
    const auto light = [this](const GameImage& image) {
        const std::optional<engine::Vec2> point = DropPoint(image);
        if (point && Takes(image, *point)) {
            if (DestinationPosition* silhouette = SilhouetteOf(image.sprite())) {
                m_lit.emplace_back(*silhouette);
            }
        }
    };
    for (const auto& picture : m_gameImages) {
        if (const GameImage* image = picture.get(); image != nullptr && image->isDragging()) {
            light(*image);
        }
    }
    for (const Lifted& lifted : m_lifted) {
        if (const GameImage* image = lifted.picture.get();
            image != nullptr && !image->isDragging()) {
            light(*image);
        }
    }
    // Compares the last frame with this one: if A was lit and now only B is, A goes dark here and
    // B is lit below. A silhouette in both lists is left alone, so its light doesn't flicker.
    for (const auto& was : m_glowing) {
        if (DestinationPosition* silhouette = was.get();
            silhouette != nullptr && std::find(m_lit.begin(), m_lit.end(), was) == m_lit.end()) {
            silhouette->SetGlowing(false);
        }
    }
    for (const auto& now : m_lit) {
        now->SetGlowing(true);
    }
    // This frame's list becomes the one the next frame compares with, and the old one is emptied
    // for reuse.
    std::swap(m_glowing, m_lit);
    m_lit.clear();
}

void GameController::OnUpdate() {
    UpdateGlow();
}

// ---- Sounds and flights ---------------------------------------------------------------------

const GameControllerSettings& GameController::settings() const {
    // Built once and shared by boards without a settings asset, so thresholds and sounds can be
    // read with no null check.
    static const GameControllerSettings defaults;
    return m_gameSettings ? *m_gameSettings : defaults;
}

void GameController::PlaySound(const engine::AudioClip& clip) {
    AudioController* audio = Application::AudioController();
    if (audio != nullptr && clip) {
        audio->PlaySound(clip);
    }
}

void GameController::MoveImage(GameImage& gameImage, engine::Vec2 sourcePosition, float duration,
                               Utility::Coroutines::Callback onComplete) {
    // Switched off before the flight starts, so presses and taps ignore the picture until Fly
    // switches it on again.
    gameImage.setInteractable(false);
    StartRoutine(
        Fly(engine::Ref<GameImage>(gameImage), sourcePosition, duration, std::move(onComplete)));
}

engine::Routine GameController::Fly(engine::Ref<GameImage> picture, engine::Vec2 to, float duration,
                                    Utility::Coroutines::Callback onComplete) {
    co_await GameElementExtension::MoveTo(*picture, to, duration);
    // A picture destroyed in flight ends its tween without completing it.
    GameImage* image = picture.get();
    if (image == nullptr) {
        co_return;
    }
    // Must come before the callback, which may start another flight, as a refused drop does. In
    // the other order this line would make the picture interactable while it is flying back.
    image->setInteractable(true);
    if (onComplete) {
        onComplete();
    }
}

void GameController::ImageApply(GameImage& gameImage, DestinationPosition& destinationPosition) {
    auto& collection = PrefsController::Instance().Collection();
    if (const auto entry = collection.find(gameImage.sprite().name); entry != collection.end()) {
        // A picture already SHOWED must not fall back to OPENED when a level is replayed. The
        // state is saved as soon as the drop is accepted, before the flight, so it doesn't depend
        // on the picture arriving.
        if (entry->second.value() != CollectionItemState::SHOWED) {
            entry->second.setValue(CollectionItemState::OPENED);
        }
        entry->second.Save();
    }
    const engine::Ref<GameController> board(*this);
    const engine::Ref<GameImage> picture(gameImage);
    const engine::Ref<DestinationPosition> silhouette(destinationPosition);
    MoveImage(gameImage, ToBoard(destinationPosition.worldPosition()), ApplyDuration,
              [board, picture, silhouette] {
                  if (board && picture && silhouette) {
                      board->ImageApplied(*picture, *silhouette);
                  }
              });
}

void GameController::ImageApplied(GameImage& gameImage, DestinationPosition& destinationPosition) {
    PlaySound(settings().landSound());
    PlaySound(settings().acceptSound());
    // Looked up before the refill below gives this same picture object its next sprite, and with
    // it another name.
    const auto placed = FindByName(m_inGame, gameImage.sprite().name);
    if (placed == m_inGame.end()) {
        return;
    }
    // Copied out because erasing the entry destroys the Ref it holds.
    const engine::Ref<SourcePosition> slot = placed->second;
    m_inGame.erase(placed);
    const auto& sprites = gamePositions()->sprites();
    // With 3 slots and 5 pictures, the first two landings refill their slot with pictures 3 and 4,
    // and the last three each retire one. The fifth leaves m_inGame empty, which ends the level.
    if (m_currentSpriteID < static_cast<int>(sprites.size())) {
        StartRoutine(ChangeSourceImage(*this, gameImage, slot, m_currentSpriteID));
        // The new name is listed at once, not when the refill has faded in. With a single slot the
        // list would otherwise be empty at the check below and the level would end early.
        SetByName(m_inGame, sprites[m_currentSpriteID].name, slot);
        ++m_currentSpriteID;
    } else {
        std::erase(m_gameImages, engine::Ref<GameImage>(gameImage));
        PutAway(gameImage);
        if (SourcePosition* retired = slot.get()) {
            StartRoutine(retired->Hide([slot] {
                if (SourcePosition* s = slot.get()) {
                    s->setActive(false);
                }
            }));
        }
    }
    if (m_inGame.empty()) {
        if (SceneController* navigator = sceneController()) {
            navigator->CurrentLevelCompleted();
            navigator->ShowFinishMenu();
        }
        StartRoutine(Dance(*this));
        // The empty tray goes with its last slot: the finished pictures stand on their scene
        // alone, and the overlay's buttons come over that scene, not over empty wells.
        if (engine::Graphic* tray = m_gamePositions ? m_gamePositions->tray() : nullptr) {
            const engine::Ref<engine::Graphic> fading(*tray);
            StartRoutine(Utility::ImageExtension::ChangeColor(
                *tray, {1, 1, 1, 0}, SourcePosition::FadeDuration, [fading] {
                    if (fading) {
                        fading->object().SetActive(false);
                    }
                }));
        }
    }
    destinationPosition.Complete();
}

// ---- The dance ------------------------------------------------------------------------------

void GameController::DancePose(float time, float strength) {
    // Reads the stored layout directly, so hiding a board that has not chosen one yet doesn't make
    // it choose.
    GamePositionsController* layout = m_gamePositions.get();
    if (layout == nullptr) {
        return;
    }
    constexpr float Turn = 6.2831853f;
    int index = 0;
    for (const auto& destination : layout->destinations()) {
        if (DestinationPosition* silhouette = destination.get()) {
            // Each silhouette runs 1.1 radians behind the one before it, which sends the dance
            // along the row as a wave. The index also counts missing silhouettes, so the others
            // keep their place in it.
            const float phase = Turn * DanceTempo * time - 1.1f * static_cast<float>(index);
            const float sway = DanceSway * std::sin(phase) * strength;
            // Two hops to a sway: up at each end of the swing.
            const float hop = DanceHop * strength * std::abs(std::sin(phase));
            silhouette->object().rect().setLocalEulerAngles({0, 0, sway});
            // The width grows by 0.6 of what the height does, so a hop stretches the picture
            // upwards.
            silhouette->setScale({1.0f + hop * 0.6f, 1.0f + hop});
        }
        ++index;
    }
}

engine::Routine GameController::Dance(engine::Ref<GameController> board) {
    co_await Utility::Coroutines::Update(
        [board](float p) {
            // The smallest of the three terms wins: 0.125 s after the start the strength is at
            // most 0.5, and so it is again 0.25 s before the end. At p = 1 it is 0, which leaves
            // the silhouettes in their rest pose.
            const float t = p * DanceDuration;
            // In over a quarter second, out over the last half second.
            const float strength = std::min({1.0f, t / 0.25f, (DanceDuration - t) / 0.5f});
            board->DancePose(t, std::max(0.0f, strength));
        },
        DanceDuration);
}

engine::Routine GameController::ChangeSourceImage(engine::Ref<GameController> board,
                                                  engine::Ref<GameImage> gameImage,
                                                  engine::Ref<SourcePosition> sourcePosition,
                                                  int id) {
    DestinationPosition* silhouette = board->SilhouetteOf(board->gamePositions()->sprites()[id]);
    if (silhouette == nullptr || !gameImage || !sourcePosition) {
        co_return;
    }
    const engine::Ref<DestinationPosition> target(*silhouette);
    // The picture gets its new sprite, size and place first and is then hidden, so it is ready
    // while the slot still fades out the old one.
    board->InitGameImage(*gameImage, *sourcePosition, *silhouette);
    gameImage->setActive(false);
    co_await sourcePosition->Hide();

    // Each of these may have been destroyed during the wait, which is also why the silhouette is
    // held as a Ref and not by the plain pointer from above.
    if (!gameImage || !sourcePosition || !target) {
        co_return;
    }
    InitSourceImage(*sourcePosition, *target);
    gameImage->setActive(true);
    // The position set by InitGameImage is read here as the slide's goal, before the slide starts
    // to move the picture. The slide and the fade-in then run side by side.
    board->StartRoutine(SlideIn(gameImage, gameImage->position()));
    co_await gameImage->Show();

    // The slot's own picture appears only after the dealt one has fully faded in. The slot is
    // tested again because Show was another wait.
    if (SourcePosition* slot = sourcePosition.get()) {
        slot->ShowNow();
    }
}
