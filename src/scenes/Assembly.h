// The assembly of the main scene from content: what an editor would have stored for each
// screen (which objects exist, their components and fields). Every function builds inside the
// world's open build, so nothing runs until the whole scene is there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "scenes/GameContent.h"

class CollectionController;
class GameController;
class GameControllerSettings;
class GameFinishController;
class MainMenu;
class SettingsController;
namespace Rating {
class RatingController;
}

namespace Assembly {

// ---- Elements
// An element anchored at its parent's centre, at `position` with `size` (pivot at its centre).
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                             engine::Vec2 size);
// An element covering its parent.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name);
// Pulls a stretched element's edges in by these many units.
void Inset(engine::SceneObject& object, float left, float right, float top, float bottom);
// Fills `object` with a rounded rectangle of `color`: two flat bars and four corner discs, so
// that a panel of any size draws crisply and no picture is stretched over a large area.
void AddRoundedFill(engine::SceneObject& object, engine::Color color, float radius);
// The dim layer of an overlay: it darkens what is under it and keeps fingers off it.
engine::Image& AddDim(engine::SceneObject& overlay);
engine::Image& AddPicture(engine::SceneObject& object, const std::string& picture,
                          bool raycastTarget = false);
// The demonstrations' hand, filling the element `hand` at `size`: a soft shadow, then the
// hand's shape in a dark outline colour stamped around it, then the hand itself. `turn` is the
// hand element's own turn in degrees, so that its shadow still falls down and to the right.
void AddHand(engine::SceneObject& hand, engine::Vec2 size, float turn = 0);
// A picture button that clicks softly and then runs `action`.
engine::SceneObject& IconButton(engine::SceneObject& parent, std::string name,
                                const std::string& icon, engine::Vec2 position, engine::Vec2 size,
                                const engine::AudioClip& clickSound, std::function<void()> action);

// The same on a white disc: the level-finished overlay's big round buttons.
engine::SceneObject& DiscButton(engine::SceneObject& parent, std::string name,
                                const std::string& icon, engine::Vec2 position, float diameter,
                                const engine::AudioClip& clickSound, std::function<void()> action);

// The big round close button of an overlay, in the top right corner of `parent`, its centre
// `inset` units in from both edges.
engine::SceneObject& CloseButton(engine::SceneObject& parent, float diameter, float inset,
                                 const engine::AudioClip& clickSound, std::function<void()> action);

// An event handler that calls `method` on `target` while the target exists, as an editor's
// binding of an event to a component's method would.
template <class T, class... Args>
std::function<void(Args...)> Bind(T& target, void (T::*method)(Args...)) {
    return [self = engine::Ref<T>(target), method](Args... args) {
        if (T* object = self.get()) {
            (object->*method)(args...);
        }
    };
}

// ---- Effects
// The burst of colour when a picture lands on its silhouette.
void AddLandingBurst(engine::SceneObject& silhouette, int seed);
// The celebration's firework over the whole screen.
void AddFirework(engine::SceneObject& fireWork);

// ---- Scenery
// The board's scene for its level's chapter, behind everything else on the board.
void AddBoardScene(engine::SceneObject& board, const LevelData& level);
// The map's own landscape behind its buttons, covering the whole screen, so the map never
// shows the colour of the level played last.
void AddMapScene(engine::SceneObject& map);
// A soft shadow at the feet of the element `object` covers.
void AddSoftShadow(engine::SceneObject& object);
// The tray with one well per slot, behind a layout's slots; none without slots.
engine::Graphic* AddTray(engine::SceneObject& layout, const std::vector<LayoutRect>& slots);

// ---- Screens
std::shared_ptr<GameControllerSettings> BoardSettings(const GameContent& content);
GameController& Board(engine::SceneObject& canvas, const LevelData& level,
                      std::shared_ptr<const GameControllerSettings> settings,
                      const GameContent& content);
GameFinishController& FinishOverlay(engine::SceneObject& canvas, const GameContent& content);
MainMenu& Map(engine::SceneObject& canvas, const GameContent& content);
CollectionController& Collection(engine::SceneObject& canvas, const GameContent& content);
// The rate button shows only when `rating` has a page to open.
SettingsController& Settings(engine::SceneObject& canvas, const GameContent& content,
                             const Rating::RatingController& rating);
// How many level buttons the map has room for.
int MapPlaces();

}  // namespace Assembly
