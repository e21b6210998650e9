/*
 * Gives headless tests a handle on the board that is open now: it finds pictures, slots and
 * silhouettes, and moves pictures with a scripted finger. Lookups go from the navigator's current
 * level to its chosen layout, and silhouettes and slots are then found by scene paths built from
 * that layout, so a level must be open first. Gestures run in window coordinates, and board points
 * are converted through the layout's parent. The free functions at the end supply drop points
 * around a silhouette, a colour comparison and the preferences as saved on disk.
 */
#include "play/OpenBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "app/SceneController.h"
#include "app/ScreenGeometry.h"

namespace test {

// Looked up afresh on each call, so after a change of level the same OpenBoard works on the new
// board.
GameController& OpenBoard::controller() const {
    SceneController& navigator = m_game.navigator();
    GameController* board = navigator.level(navigator.currentLevel());
    if (board == nullptr) {
        throw std::runtime_error("no level is open");
    }
    return *board;
}

GamePositionsController& OpenBoard::layout() const {
    GamePositionsController* chosen = controller().gamePositions();
    if (chosen == nullptr) {
        throw std::runtime_error("the open board has no layout");
    }
    return *chosen;
}

std::string OpenBoard::LayoutPath() const {
    std::string path = layout().object().name();
    // Each ancestor's name goes in front, so a layout A under B under the root C gives "B/A", then
    // "C/B/A".
    for (const engine::SceneObject* o = layout().object().parent(); o != nullptr; o = o->parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

GameImage* OpenBoard::Picture(std::string_view picture) const {
    for (const auto& ref : controller().gameImages()) {
        // Empty references are skipped and the first match wins. An unknown picture gives nullptr,
        // whereas Silhouette and Slot throw.
        if (GameImage* image = ref.get(); image != nullptr && image->sprite().name == picture) {
            return image;
        }
    }
    return nullptr;
}

DestinationPosition& OpenBoard::Silhouette(std::string_view picture) const {
    const std::string path = LayoutPath() + "/" + std::string(picture);
    engine::SceneObject* object = m_game.world().Find(path);
    DestinationPosition* silhouette =
        object != nullptr ? object->GetComponent<DestinationPosition>() : nullptr;
    if (silhouette == nullptr) {
        throw std::runtime_error("no silhouette at " + path);
    }
    return *silhouette;
}

SourcePosition* OpenBoard::SlotOf(std::string_view picture) const {
    return controller().SlotOf(engine::Sprite{std::string(picture)});
}

SourcePosition& OpenBoard::Slot(int index) const {
    // Slot objects are numbered from one: index 0 is "Slot1".
    const std::string path = LayoutPath() + "/Slot" + std::to_string(index + 1);
    engine::SceneObject* object = m_game.world().Find(path);
    SourcePosition* slot = object != nullptr ? object->GetComponent<SourcePosition>() : nullptr;
    if (slot == nullptr) {
        throw std::runtime_error("no slot at " + path);
    }
    return *slot;
}

ScriptedPointer OpenBoard::Finger(int pointerId) const {
    HeadlessGame& game = m_game;
    // The lambda captures the game and not this OpenBoard, so the returned pointer needs only the
    // game to outlive it.
    return ScriptedPointer(
        game.game().engine(), [&game](float deltaTime) { game.Step(deltaTime); }, pointerId);
}

engine::Rect OpenBoard::WindowRect(const engine::SceneObject& object) const {
    return ScreenGeometry::WindowRect(object, m_game.game().engine().screen().height);
}

engine::Vec2 OpenBoard::WindowCenter(const engine::SceneObject& object) const {
    return WindowRect(object).center();
}

engine::Vec2 OpenBoard::BoardToWindow(engine::Vec2 boardPoint) const {
    // Pictures, slots and silhouettes share the space of the layout's parent, the play area.
    const engine::Vec2 world = layout().object().parent()->rect().TransformPoint(boardPoint);
    return ScreenGeometry::ToWindow(world, m_game.game().engine().screen().height);
}

void OpenBoard::Drag(ScriptedPointer& finger, std::string_view picture, ScriptedPointer::Target to,
                     float seconds) const {
    GameImage* image = Picture(picture);
    if (image == nullptr) {
        // A non-fatal failure: the test is marked failed but carries on after the skipped drag.
        ADD_FAILURE() << "there is no picture '" << picture << "' to drag";
        return;
    }
    const engine::Vec2 from = WindowCenter(image->object());
    const engine::Vec2 end = finger.Resolve(to);
    // Movement short of the drag threshold never reaches the picture, so every step of the
    // path is made long enough to pass it.
    const float threshold = m_game.game().engine().eventSystem().dragThresholdPixels();
    const float distance = glm::length(end - from);
    const int wanted = static_cast<int>(std::lround(seconds / finger.frameTime()));
    // Caps the number of moves. With a threshold of 9 and a distance of 100, at most 10 moves fit,
    // so a drag of 0.5 s at 60 frames a second, which wants 30, makes 10 and ends sooner. The
    // inner max keeps the clamp's bounds valid when the distance is too short for even one such
    // step.
    const int longest = static_cast<int>(distance / (threshold + 1.0f));
    finger.Press(from);
    finger.MoveTo(end, std::clamp(wanted, 1, std::max(1, longest)));
    finger.Release();
}

// Leaves the finger pressed, so the caller decides when to release.
void OpenBoard::HoldAt(ScriptedPointer& finger, GameImage& picture, engine::Vec2 at) const {
    finger.Press(WindowCenter(picture.object()));
    finger.MoveTo(BoardToWindow(at), 10);
    EXPECT_NEAR(picture.position().x, at.x, 0.05f);
    EXPECT_NEAR(picture.position().y, at.y, 0.05f);
    // The conversion to window coordinates and back may leave a small rounding error. Setting the
    // exact point removes it, which matters for points a single float step from an edge.
    picture.setPosition(at);
}

void OpenBoard::Place(ScriptedPointer& finger, std::string_view picture, float seconds) const {
    // Silhouette throws before the finger is pressed if the layout has none for this picture.
    Drag(finger, picture, Silhouette(picture).object(), seconds);
}

namespace {

// The nearest smaller float, the least step that takes a point off an edge.
float Below(float value) {
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

}  // namespace

// The flag marks points that count as inside. The left and bottom edges belong to the rectangle,
// the right and top ones do not: for x from 0 to 10, 0 is in, the float just below 10 is in, and
// 10 is out.
const std::vector<EdgePoint>& SilhouetteEdgePoints() {
    using engine::Rect;
    using engine::Vec2;
    static const std::vector<EdgePoint> points = {
        {"Centre", [](const Rect& r) { return r.center(); }, true},
        {"LeftEdge", [](const Rect& r) { return Vec2(r.xMin(), r.center().y); }, true},
        {"BottomEdge", [](const Rect& r) { return Vec2(r.center().x, r.yMin()); }, true},
        {"LowerLeftCorner", [](const Rect& r) { return r.min(); }, true},
        {"JustInsideTheRightEdge",
         [](const Rect& r) { return Vec2(Below(r.xMax()), r.center().y); }, true},
        {"JustInsideTheTopEdge", [](const Rect& r) { return Vec2(r.center().x, Below(r.yMax())); },
         true},
        {"RightEdge", [](const Rect& r) { return Vec2(r.xMax(), r.center().y); }, false},
        {"TopEdge", [](const Rect& r) { return Vec2(r.center().x, r.yMax()); }, false},
        {"UpperRightCorner", [](const Rect& r) { return r.max(); }, false},
        {"JustLeftOfTheLeftEdge", [](const Rect& r) { return Vec2(Below(r.xMin()), r.center().y); },
         false},
        {"JustBelowTheBottomEdge",
         [](const Rect& r) { return Vec2(r.center().x, Below(r.yMin())); }, false},
        {"WellOutside", [](const Rect& r) { return r.min() - r.size(); }, false},
    };
    return points;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in EdgePoint's namespace.
void PrintTo(const EdgePoint& point, std::ostream* out) {
    *out << point.name;
}

// Every channel must differ by less than 0.0001: 0.5 matches 0.50005 but not 0.5002.
bool SameColor(engine::Color a, engine::Color b) {
    return glm::all(glm::lessThan(glm::abs(a - b), engine::Color(1e-4f)));
}

nlohmann::json SavedPrefs(HeadlessGame& game) {
    // Pending writes must finish first, or the file read below could be behind the state in
    // memory.
    game.game().store().FinishFlushes();
    std::ifstream file(game.dataDirectory() / "prefs.json");
    if (!file.good()) {
        // A file that cannot be opened gives a JSON null, while malformed content makes parse
        // throw.
        return nullptr;
    }
    return nlohmann::json::parse(file);
}

}  // namespace test
