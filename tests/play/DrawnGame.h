// The whole game headless on a phone screen, with a finger and the mouse, whose every frame is
// stepped through the engine and drawn by the headless renderer, as the window would: for
// counting what a child's events cost (the allocation benchmark and its test). The audio
// device's record of calls is off (the tests' own; the window's device keeps nothing). Helpers
// bring the game to the moment before an event; they look everything up again on each call.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Activity.h"
#include "play/OpenBoard.h"
#include "support/HeadlessGame.h"

namespace test {

class DrawnGame {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    DrawnGame() {
        m_game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        m_game.audio().SetRecording(false);
        m_game.StartMainScene();
    }

    HeadlessGame& game() { return m_game; }
    OpenBoard& board() { return m_board; }
    ScriptedPointer& finger() { return m_finger; }
    ScriptedPointer& mouse() { return m_mouse; }
    SceneController& navigator() { return m_game.navigator(); }
    double now() { return m_game.world().time().time(); }

    void Step(float deltaTime = Frame) {
        m_game.Step(deltaTime);
        m_game.game().engine().Render(m_renderer);
    }
    // Frame `i` of the finger circling while it holds something: a movement every frame.
    void CircleStep(int i) {
        const float angle = static_cast<float>(i) * 0.1f;
        m_finger.PushMove(m_finger.position() +
                          engine::Vec2{std::cos(angle), std::sin(angle)} * 6.0f);
        Step();
    }
    // Frames until nothing asks for the next one (or `limit` seconds).
    void Settle(double limit = 10) {
        const double start = now();
        while (now() - start < limit) {
            Step();
            if (m_game.game().engine().NextFrameTime() > now()) {
                return;
            }
        }
    }
    // Frames until `done`, at most `limit` seconds.
    void StepUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = now();
        while (!done() && now() - start < limit) {
            Step();
        }
    }
    // Level 1 opened afresh, its deal over.
    void FreshLevel() {
        if (navigator().currentLevel() == 0) {
            navigator().RestartLevel();
        } else {
            navigator().OpenLevel(0);
        }
        Settle();
    }
    // A picture resting in a slot, ready to be dragged, or nullptr when the board is done.
    GameImage* RestingPicture() {
        for (const auto& ref : m_board.controller().gameImages()) {
            GameImage* image = ref.get();
            if (image != nullptr && image->isActiveAndEnabled() && image->interactable() &&
                !image->isDragging()) {
                return image;
            }
        }
        return nullptr;
    }
    // A resting picture on a board that still has one (a fresh level 1 when this one is done).
    GameImage& NextPicture() {
        if (navigator().currentLevel() != 0 || RestingPicture() == nullptr) {
            FreshLevel();
        }
        StepUntil([&] { return RestingPicture() != nullptr; });
        return *RestingPicture();
    }
    // The board's last picture is the one left to place.
    bool LastPictureLeft() {
        GameController& board = m_board.controller();
        return board.gameImages().size() == 1 &&
               board.currentSpriteID() >= static_cast<int>(m_board.layout().sprites().size());
    }

    // Where an event taps, found while it is prepared: looking an object up by its path is
    // the caller's own work, not the event's.
    engine::Vec2 tapAt{0, 0};
    void AimAt(std::string_view path) { tapAt = m_mouse.Resolve(path); }

    // Presses on the picture and moves it past the drag threshold: the finger stays down.
    void Grab(GameImage& picture) {
        const engine::Vec2 at = m_board.WindowCenter(picture.object());
        m_finger.Press(at);
        m_finger.MoveTo(at + engine::Vec2{30, -30});
    }
    // Brings the picture over its own silhouette, the finger down.
    void HoldOverItsSilhouette(GameImage& picture) {
        const std::string name = picture.sprite().name;
        Grab(picture);
        m_finger.MoveTo(m_board.Silhouette(name).object(), 4);
        Settle(1);
    }
    // The finger lets go of the picture it holds, and the screen settles.
    void LetGo() {
        m_finger.Release();
        Settle();
    }

private:
    HeadlessGame m_game;
    headless::HeadlessRenderer m_renderer{{1920, 1080}, AssetDirectory() / "pictures"};
    OpenBoard m_board{m_game};
    ScriptedPointer m_finger{m_game.game().engine(), [this](float dt) { Step(dt); },
                             engine::PointerInput::FirstFingerId};
    ScriptedPointer m_mouse{m_game.game().engine(), [this](float dt) { Step(dt); },
                            engine::PointerInput::MouseId};
};

}  // namespace test
