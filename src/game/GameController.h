// A level board: one per level, named by its saved key (for example "level-01"). Each time it is
// shown it picks one of its three prepared layouts by the shape of the safe area (chosen once,
// for the board's life), darkens the layout's silhouettes, deals the first pictures to the
// slots and starts the drag demonstration; each time it is hidden it throws the pictures away
// and rewinds the deal, so every showing is a fresh game. It judges every drop against the
// dropped picture's own silhouette: a correct one flies home, marks the picture gained in the
// collection, refills the slot with the next picture (or retires the slot) and completes the
// level through the navigator when no slot holds a picture any more; a wrong one plays a sound
// and flies back. When the last picture is home the finished pictures dance while the
// overlay celebrates; the dance ends when the board is hidden, leaving every silhouette at rest.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"

class GamePositionsController;
class GameControllerSettings;
class GameImage;
class SourcePosition;
class DestinationPosition;
class UIGameTutorial;
namespace UI {
class CanvasSafeAreaExtender;
}

class GameController : public Scene {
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
    // A refilled picture rises into its slot from this far below as it fades in, overshooting a
    // little.
    static constexpr float RefillRise = 46.0f;

    void OnReturnClick();
    // A drag of one of the board's pictures was accepted at its beginning.
    void ImageBeginDrag(GameImage& gameImage);
    // Judges the drop; true when the picture was accepted.
    bool ImageDropped(GameImage& gameImage);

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

    void ChangeSourceImageInstant(GameImage& gameImage, SourcePosition& sourcePosition, int id);
    void InitGameImage(GameImage& gameImage, SourcePosition& sourcePosition,
                       DestinationPosition& destinationPosition);
    static void InitSourceImage(SourcePosition& sourcePosition,
                                DestinationPosition& destinationPosition);
    void MoveImage(GameImage& gameImage, engine::Vec2 sourcePosition, float duration,
                   std::function<void()> onComplete);
    void ImageApply(GameImage& gameImage, DestinationPosition& destinationPosition);
    void ImageApplied(GameImage& gameImage, DestinationPosition& destinationPosition);
    static engine::Routine ChangeSourceImage(engine::Ref<GameController> board,
                                             engine::Ref<GameImage> gameImage,
                                             engine::Ref<SourcePosition> sourcePosition, int id);
    void PlaySound(bool accepted) const;
    static engine::Routine Dance(engine::Ref<GameController> board);
    static engine::Routine Wobble(engine::Ref<GameImage> picture);
    static engine::Routine SlideIn(engine::Ref<GameImage> picture, engine::Vec2 slot);
    // Sways and hops every silhouette of the layout `time` seconds into the dance, `strength`
    // 0 leaving them at rest.
    void DancePose(float time, float strength);

    engine::Ref<GamePositionsController> m_gamePositionsPhone;
    engine::Ref<GamePositionsController> m_gamePositionsTab;
    engine::Ref<GamePositionsController> m_gamePositionsWide;
    std::shared_ptr<const GameControllerSettings> m_gameSettings;
    engine::Ref<UIGameTutorial> m_Tutorial;
    // Pictures are keyed by name: within a level each picture is on one silhouette only.
    std::map<std::string, engine::Ref<SourcePosition>, std::less<>> m_inGame;
    std::map<std::string, engine::Ref<DestinationPosition>, std::less<>> m_inGameTargets;
    std::vector<engine::Ref<GameImage>> m_gameImages;
    int m_currentSpriteID = 0;
    engine::Ref<UI::CanvasSafeAreaExtender> m_canvasSafeArea;
    engine::Ref<GamePositionsController> m_gamePositions;
};
