// A level board: one per level, named by its saved key (for example "level-01"). Each time it is
// shown it picks one of its three prepared layouts by the shape of the safe area (chosen once,
// for the board's life), darkens the layout's silhouettes, deals the first pictures to the
// slots and starts the drag demonstration; each time it is hidden it puts the pictures away
// (hidden, to be dealt again looking fresh by this board or the next one shown: a board opened
// after another makes no pictures) and rewinds
// the deal, so every showing is a fresh game. It judges every drop against the
// dropped picture's own silhouette: a correct one flies home, marks the picture gained in the
// collection, refills the slot with the next picture (or retires the slot) and completes the
// level through the navigator when no slot holds a picture any more; a wrong one plays a sound
// and flies back. When the last picture is home the finished pictures dance while the
// overlay celebrates; the dance ends when the board is hidden, leaving every silhouette at rest.
//
// A press on a resting picture lifts it at once for the finger (or mouse) that pressed, with the
// pick-up sound: a drag carries it on, and a tap leaves it lifted. A tap is another way to the
// same drop: the lifting pointer's tap on a silhouette (or the keyboard's, which lifts with its
// own tap) carries the picture to the silhouette's centre and judges it there, exactly as a drag
// let go at that point; a tap on the empty board, or on the lifted picture again, puts it back,
// and it settles into its slot with a small wiggle. Each pointer lifts at most one picture, and
// a press or a drag by a pointer puts back what it had lifted elsewhere. A landing picture pops
// with the landing sound under the accept chime.
//
// Every frame, the silhouette of each held picture (dragged, lifted with the mouse over a
// silhouette, or lifted by the keyboard with the focus on a silhouette) glows where a drop or a tap
// would be taken by it, by the same rule that judges the drop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Sprite.h"
#include "utility/Coroutines.h"

class GamePositionsController;
class GameControllerSettings;
class GameImage;
class SourcePosition;
class DestinationPosition;
class UIGameTutorial;
namespace UI {
class CanvasSafeAreaExtender;
}

class GameController : public Scene, public engine::IPointerClickHandler {
public:
    static constexpr float BackDuration = 0.2f;
    static constexpr float ApplyDuration = 0.15f;
    // The finished pictures' dance: a sway and a hop, each picture a beat after the one before.
    static constexpr float DanceDuration = 3.6f;
    static constexpr float DanceSway = 7.0f;   // degrees
    static constexpr float DanceHop = 0.08f;   // of the picture's size
    static constexpr float DanceTempo = 1.5f;  // sways a second
    // A wrong drop's picture wobbles once on its way back, over the flight itself.
    static constexpr float WobbleAngle = 12.0f;  // degrees
    // A picture put back without a drop settles into its slot with a smaller wiggle.
    static constexpr float SettleAngle = 7.0f;  // degrees
    static constexpr float SettleDuration = 0.3f;
    // A refilled picture rises into its slot from this far below as it fades in, overshooting a
    // little.
    static constexpr float RefillRise = 46.0f;
    // The flight of a tapped picture to the tapped silhouette, before it is judged there.
    static constexpr float CarryDuration = 0.25f;

    void OnReturnClick();
    // A press of `pointerId` on one of the board's resting pictures that is not lifted.
    void ImagePressed(GameImage& gameImage, int pointerId);
    // A drag of one of the board's pictures by `pointerId` was accepted at its beginning.
    void ImageBeginDrag(GameImage& gameImage, int pointerId);
    // Judges the drop; true when the picture was accepted.
    bool ImageDropped(GameImage& gameImage);
    // Whether the picture's own silhouette takes a drop at this point of the board: the one
    // rule for drops, taps and the glow.
    bool Takes(const GameImage& gameImage, engine::Vec2 boardPoint) const;

    // ---- Taps (from pointers, and from the keyboard as one more pointer)
    void ImageTapped(GameImage& gameImage, int pointerId);
    void SilhouetteTapped(DestinationPosition& silhouette, int pointerId);
    // A tap on the board away from pictures and silhouettes.
    void BoardTapped(int pointerId);
    // The picture `pointerId` has lifted, or nullptr.
    GameImage* LiftedBy(int pointerId) const;
    // Taps on the board's empty part and on its silhouettes bubble up to here.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // ---- What tests and the automation view read
    GamePositionsController* gamePositions();
    const std::vector<engine::Ref<GameImage>>& gameImages() const { return m_gameImages; }
    SourcePosition* SlotOf(const engine::Sprite& picture) const;
    DestinationPosition* SilhouetteOf(const engine::Sprite& picture) const;
    int currentSpriteID() const { return m_currentSpriteID; }

    // ---- Scene fields
    void setGamePositionsPhone(GamePositionsController& layout);
    void setGamePositionsTab(GamePositionsController& layout);
    void setGamePositionsWide(GamePositionsController& layout);
    void setGameSettings(std::shared_ptr<const GameControllerSettings> settings) {
        m_gameSettings = std::move(settings);
    }
    void setTutorial(UIGameTutorial& tutorial);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // The rectangle of the whole screen in the board's units: the board's own rectangle (fitted
    // to the safe area) grown by the safe-area insets.
    engine::Rect safeAreaRect();
    UI::CanvasSafeAreaExtender* canvasSafeArea();
    // Where the pictures live: beside the layouts, in their parent (the board's play area,
    // which a BoardFitter on it may scale), so that slots, silhouettes and pictures share one
    // space; the board itself when there is no layout.
    engine::SceneObject& playArea();
    // A world position in the play area's space.
    engine::Vec2 ToBoard(engine::Vec2 worldPosition);

    // A picture for the deal: one this board or a hidden board put away earlier, looking fresh
    // again under `area`, or a new one.
    GameImage* TakePicture(engine::SceneObject& area);
    // The last live picture of `putAway`, moved under `area` and shown; nullptr when none.
    static GameImage* TakePutAway(std::vector<engine::Ref<GameImage>>& putAway,
                                  engine::SceneObject& area);
    // Hides a picture done with (placed for good, or left when the board is hidden) for a
    // later deal.
    void PutAway(GameImage& gameImage);
    void ChangeSourceImageInstant(GameImage& gameImage, SourcePosition& sourcePosition, int id);
    void InitGameImage(GameImage& gameImage, SourcePosition& sourcePosition,
                       DestinationPosition& destinationPosition);
    static void InitSourceImage(SourcePosition& sourcePosition,
                                DestinationPosition& destinationPosition);
    void MoveImage(GameImage& gameImage, engine::Vec2 sourcePosition, float duration,
                   Utility::Coroutines::Callback onComplete);
    // MoveImage's flight: the picture takes input again when it arrives, then onComplete runs.
    static engine::Routine Fly(engine::Ref<GameImage> picture, engine::Vec2 to, float duration,
                               Utility::Coroutines::Callback onComplete);
    void ImageApply(GameImage& gameImage, DestinationPosition& destinationPosition);
    void ImageApplied(GameImage& gameImage, DestinationPosition& destinationPosition);
    static engine::Routine ChangeSourceImage(engine::Ref<GameController> board,
                                             engine::Ref<GameImage> gameImage,
                                             engine::Ref<SourcePosition> sourcePosition, int id);
    // The settings asset, or its defaults (no sounds, no template) on a board without one.
    const GameControllerSettings& settings() const;
    static void PlaySound(const engine::AudioClip& clip);
    static engine::Routine Dance(engine::Ref<GameController> board);
    // One swing each way, fading as the picture settles.
    static engine::Routine Wobble(engine::Ref<GameImage> picture, float angle, float duration);
    static engine::Routine SlideIn(engine::Ref<GameImage> picture, engine::Vec2 slot);
    // Sways and hops every silhouette of the layout `time` seconds into the dance, `strength`
    // 0 leaving them at rest.
    void DancePose(float time, float strength);
    void Lift(GameImage& gameImage, int pointerId);
    // The lifted look, with the pick-up sound when it was not shown yet.
    void ShowLifted(GameImage& gameImage);
    // Puts back what `pointerId` had lifted, if anything.
    void PutBack(int pointerId);
    void PutBack(GameImage& gameImage);
    // No pointer holds the picture lifted any more; its look is left as it is.
    void Forget(const GameImage& gameImage);
    // Where a drop of the held picture would be judged now, in the board's space, if anywhere.
    std::optional<engine::Vec2> DropPoint(const GameImage& gameImage);
    // The point a tap of `pointerId` at a screen point sends a lifted picture to: the centre
    // of the silhouette there.
    std::optional<engine::Vec2> TapPoint(engine::Vec2 screenPoint);
    void UpdateGlow();

    engine::Ref<GamePositionsController> m_gamePositionsPhone;
    engine::Ref<GamePositionsController> m_gamePositionsTab;
    engine::Ref<GamePositionsController> m_gamePositionsWide;
    std::shared_ptr<const GameControllerSettings> m_gameSettings;
    engine::Ref<UIGameTutorial> m_Tutorial;
    // Pictures are keyed by name: within a level each picture is on one silhouette only. The
    // names are the layout's own, which live as long as the board; the lists keep their memory,
    // so that a deal or a refill allocates nothing.
    template <class T>
    using ByName = std::vector<std::pair<std::string_view, engine::Ref<T>>>;
    ByName<SourcePosition> m_inGame;
    ByName<DestinationPosition> m_inGameTargets;
    std::vector<engine::Ref<GameImage>> m_gameImages;
    // Pictures of earlier deals, hidden: dealt again before any is made from the template, by
    // this board or another, so that a board opened again, or for the first time after others,
    // makes no pictures.
    std::vector<engine::Ref<GameImage>> m_putAway;
    int m_currentSpriteID = 0;
    struct Lifted {
        int pointerId = 0;
        engine::Ref<GameImage> picture;
    };
    std::vector<Lifted> m_lifted;
    // The silhouettes UpdateGlow lit in the last frame, and its list for this frame (kept for
    // its memory only).
    std::vector<engine::Ref<DestinationPosition>> m_glowing;
    std::vector<engine::Ref<DestinationPosition>> m_lit;
    engine::Ref<UI::CanvasSafeAreaExtender> m_canvasSafeArea;
    engine::Ref<GamePositionsController> m_gamePositions;
};
