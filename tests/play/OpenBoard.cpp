#include "play/OpenBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "app/SceneController.h"
#include "app/ScreenGeometry.h"

namespace test {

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
    for (const engine::SceneObject* o = layout().object().parent(); o != nullptr; o = o->parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

GameImage* OpenBoard::Picture(std::string_view picture) const {
    for (const auto& ref : controller().gameImages()) {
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
    const int longest = static_cast<int>(distance / (threshold + 1.0f));
    finger.Press(from);
    finger.MoveTo(end, std::clamp(wanted, 1, std::max(1, longest)));
    finger.Release();
}

void OpenBoard::Place(ScriptedPointer& finger, std::string_view picture, float seconds) const {
    Drag(finger, picture, Silhouette(picture).object(), seconds);
}

bool SameColor(engine::Color a, engine::Color b) {
    return glm::all(glm::lessThan(glm::abs(a - b), engine::Color(1e-4f)));
}

nlohmann::json SavedPrefs(const HeadlessGame& game) {
    std::ifstream file(game.dataDirectory() / "prefs.json");
    if (!file.good()) {
        return nullptr;
    }
    return nlohmann::json::parse(file);
}

}  // namespace test
