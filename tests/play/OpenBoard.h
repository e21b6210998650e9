// The level board that is open in a headless game, as a player sees it: its draggable pictures,
// slots and silhouettes found by picture name, where they are in the window, and drags of a
// picture made with a scripted finger through the event system. Play tests make one after the
// level is open and keep it while that board stays open; it holds references to the game only,
// and looks everything up again on each call, so pictures remade by a replay are found too.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/DestinationPosition.h"
#include "game/GameController.h"
#include "game/GameImage.h"
#include "game/GamePositionsController.h"
#include "game/SourcePosition.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPointer.h"

namespace test {

class OpenBoard {
public:
    explicit OpenBoard(HeadlessGame& game) : m_game(game) {}

    // The board of the navigator's open level; fails the test when no level is open.
    GameController& controller() const;
    GamePositionsController& layout() const;
    // The path of the chosen layout from the root ("Canvas/level-01/Play/Phone").
    std::string LayoutPath() const;

    // The draggable picture that shows `picture` now, or nullptr (not dealt yet, or placed).
    GameImage* Picture(std::string_view picture) const;
    // Fails the test when the layout has no silhouette for `picture`.
    DestinationPosition& Silhouette(std::string_view picture) const;
    // The slot now holding `picture`, or nullptr.
    SourcePosition* SlotOf(std::string_view picture) const;
    // Slot `index` of the layout, counting from 0, whatever it holds.
    SourcePosition& Slot(int index) const;

    // A finger (or the mouse) stepping the whole game.
    ScriptedPointer Finger(int pointerId = engine::PointerInput::FirstFingerId) const;
    // Where an object appears in the window: its rectangle in pixels, y downwards.
    engine::Rect WindowRect(const engine::SceneObject& object) const;
    engine::Vec2 WindowCenter(const engine::SceneObject& object) const;
    // A point of the board's own space (where pictures, slots and silhouettes are placed) in
    // window pixels.
    engine::Vec2 BoardToWindow(engine::Vec2 boardPoint) const;

    // Presses on the picture, moves to `to` over `seconds` and lets go; the frames it takes are
    // stepped. The first movement already passes the drag threshold, so the picture follows the
    // whole way.
    void Drag(ScriptedPointer& finger, std::string_view picture, ScriptedPointer::Target to,
              float seconds = 0.3f) const;
    // Drags the picture onto the centre of its own silhouette.
    void Place(ScriptedPointer& finger, std::string_view picture, float seconds = 0.3f) const;
    // Presses the picture and holds it with its position exactly at `at` (board units): the
    // finger brings it there up to float rounding, and the last hundredth of a unit is set
    // directly. The finger stays down.
    void HoldAt(ScriptedPointer& finger, GameImage& picture, engine::Vec2 at) const;

private:
    HeadlessGame& m_game;
};

// Points on and around the edges of a silhouette's rectangle (board units), with whether they
// belong to it: its left and bottom edges do, its right and top edges do not.
struct EdgePoint {
    const char* name;
    std::function<engine::Vec2(const engine::Rect&)> at;
    bool inside;
};
const std::vector<EdgePoint>& SilhouetteEdgePoints();
void PrintTo(const EdgePoint& point, std::ostream* out);

// Pixel-free facts of colours, with the tolerance of a float written and read back.
bool SameColor(engine::Color a, engine::Color b);
// The saved progress file of the game's data folder once the saves started are written, or
// null when there is none yet.
nlohmann::json SavedPrefs(HeadlessGame& game);

}  // namespace test
