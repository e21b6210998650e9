#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastArea.h"
#include "game/BoardFitter.h"
#include "game/DestinationPosition.h"
#include "game/GameController.h"
#include "game/GameControllerSettings.h"
#include "game/GameImage.h"
#include "game/GamePositionsController.h"
#include "game/SourcePosition.h"
#include "game/UIGameTutorial.h"
#include "scenes/Assembly.h"
#include "ui/SafeAreaFitter.h"

namespace Assembly {

namespace {

// Where the hand rests between demonstrations, in the board's coordinates: beyond the bottom
// right corner of every screen shape, so that it glides in from the corner and a stopped
// demonstration leaves no hand parked on the board.
constexpr engine::Vec2 CursorRest{720, -420};
constexpr engine::Vec2 HandSize{150, 150};
// The light behind a lifted picture and behind the silhouette that would take the held one:
// larger than its element, so that it shows around the picture's edges. It is a picture rather
// than a fan of shaded triangles: SDL's software renderer copies a picture fast, while it
// shades a triangle pixel by pixel, and a light is large and goes along with every drag.
engine::SceneObject& Light(engine::SceneObject& parent, engine::Color color, float spread) {
    engine::SceneObject& light = Stretched(parent, "Light");
    light.rect().setLocalScale({spread, spread, 1});
    engine::Image& glow = AddPicture(light, GameContent::Glow);
    glow.setPreserveAspect(false);
    glow.setColor(color);
    light.SetActive(false);
    return light;
}

// Of the picture's rectangle, which the lift grows by GameImage::LiftedScale: the light ends
// inside the well under it.
constexpr float LiftLightSpread = 0.9f;

// The drop shadow of a lifted picture: the picture's own shape, blurred, dark and see-through,
// fallen below it and a little to the right, as if it floated above the tray.
// Of the picture's size, so that a big picture floats as high as a small one.
constexpr engine::Vec2 LiftShadowOffset{0.04f, -0.12f};
constexpr engine::Color LiftShadowColor{0.16f, 0.09f, 0.12f, 0.4f};

engine::SceneObject& LiftShadow(engine::SceneObject& picture) {
    engine::SceneObject& shadow = Stretched(picture, "LiftShadow");
    shadow.rect().setAnchorMin(LiftShadowOffset);
    shadow.rect().setAnchorMax(engine::Vec2{1, 1} + LiftShadowOffset);
    auto& image = shadow.AddComponent<engine::Image>();
    image.setColor(LiftShadowColor);
    image.setRaycastTarget(false);
    shadow.SetActive(false);
    return shadow;
}

engine::Template PictureTemplate() {
    return engine::Template("Picture", [](engine::SceneObject& parent) -> engine::SceneObject& {
        engine::SceneObject& object = Element(parent, "Picture", {0, 0}, {100, 100});
        auto& picture = object.AddComponent<GameImage>();
        // The light comes first, so that it is drawn behind the picture: round and soft, and
        // gone before the edge of the well the lifted picture stands in.
        picture.setHalo(Light(object, {1, 1, 1, 1}, LiftLightSpread));
        picture.setLiftShadow(LiftShadow(object));
        // A soft shadow at the picture's feet, under the picture itself, so it sits on the tray.
        AddSoftShadow(Stretched(object, "Shadow"));
        engine::SceneObject& shown = Stretched(object, "Image");
        auto& image = shown.AddComponent<engine::Image>();
        image.setPreserveAspect(true);
        picture.setImage(image);
        return object;
    });
}

GamePositionsController& Layout(engine::SceneObject& board, const char* name,
                                const LevelLayout& layout, int seed) {
    engine::SceneObject& object = Stretched(board, name);
    object.SetActive(false);
    auto& positions = object.AddComponent<GamePositionsController>();
    if (engine::Graphic* tray = AddTray(object, layout.sources)) {
        positions.setTray(*tray);
    }
    std::vector<engine::Sprite> sprites;
    for (const std::string& picture : layout.pictures) {
        sprites.push_back(engine::Sprite{picture});
    }
    positions.setSprites(std::move(sprites));

    std::vector<SourcePosition*> sources;
    for (std::size_t i = 0; i < layout.sources.size(); ++i) {
        const LayoutRect& r = layout.sources[i];
        engine::SceneObject& slot =
            Element(object, "Slot" + std::to_string(i + 1), r.center(), r.size());
        auto& image = slot.AddComponent<engine::Image>();
        image.setRaycastTarget(false);
        auto& source = slot.AddComponent<SourcePosition>();
        source.setImage(image);
        sources.push_back(&source);
    }
    positions.setSources(sources);

    std::vector<DestinationPosition*> destinations;
    for (std::size_t i = 0; i < layout.destinations.size(); ++i) {
        const LayoutRect& r = layout.destinations[i];
        engine::SceneObject& silhouette = Element(object, layout.pictures[i], r.center(), r.size());
        auto& destination = silhouette.AddComponent<DestinationPosition>();
        destination.setGlow(Light(silhouette, {1, 1, 1, 1}, 1.4f));
        // The shape takes taps: they reach the board, which sends the lifted picture here.
        engine::SceneObject& shape = Stretched(silhouette, "Shape");
        auto& image = shape.AddComponent<engine::Image>();
        destination.setImage(image);
        AddLandingBurst(silhouette, seed + static_cast<int>(i));
        destination.setParticles(*silhouette.Find("Burst")->GetComponent<engine::ParticleSystem>());
        destinations.push_back(&destination);
    }
    positions.setDestinations(destinations);
    return positions;
}

}  // namespace

std::shared_ptr<GameControllerSettings> BoardSettings(const GameContent& content) {
    auto settings = std::make_shared<GameControllerSettings>();
    settings->setGameImageTemplate(PictureTemplate());
    settings->setPickUpSound(content.pickUpSound);
    settings->setLandSound(content.landSound);
    settings->setAcceptSound(content.acceptSound);
    settings->setWrongSound(content.wrongSound);
    return settings;
}

GameController& Board(engine::SceneObject& canvas, const LevelData& level,
                      std::shared_ptr<const GameControllerSettings> settings,
                      const GameContent& content) {
    engine::SceneObject& board = Stretched(canvas, level.name);
    board.SetActive(false);
    board.AddComponent<UI::SafeAreaFitter>();
    AddBoardScene(board, level);
    // Behind everything on the board: a tap on its empty part puts a lifted picture back.
    Stretched(board, "Backdrop").AddComponent<engine::RaycastArea>();
    // The demonstration sits on the board itself and before the board's controller, so that its
    // reset on being enabled runs before the board's set-up starts it.
    auto& tutorial = board.AddComponent<UIGameTutorial>();
    auto& controller = board.AddComponent<GameController>();
    controller.setGameSettings(std::move(settings));
    controller.setTutorial(tutorial);

    // The layouts and, once dealt, the pictures: scaled down together on a screen too narrow.
    engine::SceneObject& play = Stretched(board, "Play");
    auto& fitter = play.AddComponent<BoardFitter>();
    const int seed = static_cast<int>(std::hash<std::string>{}(level.name) % 1000) * 10;
    controller.setGamePositionsTab(Layout(play, "Tablet", level.tablet, seed));
    controller.setGamePositionsPhone(Layout(play, "Phone", level.phone, seed));
    controller.setGamePositionsWide(Layout(play, "Wide", level.wide, seed));

    engine::SceneObject& back =
        IconButton(board, "Return", GameContent::ReturnIcon, {0, 0}, {100, 100}, content.clickSound,
                   [board = engine::Ref<GameController>(controller)] {
                       if (board) {
                           board->OnReturnClick();
                       }
                   });
    back.rect().setAnchors({0, 1}, {0, 1});
    back.rect().setPivot({0, 1});
    back.rect().setAnchoredPosition({10, -10});
    controller.setBackButton(*back.GetComponent<engine::Button>());
    fitter.setReturnButton(back);

    engine::SceneObject& cursor = Element(board, "Cursor", CursorRest, {0, 0});
    cursor.SetActive(false);
    engine::SceneObject& carried = Element(cursor, "Carried", {0, 0}, {100, 100});
    tutorial.setImage(AddPicture(carried, ""));
    // The fingertip is the cursor's point: the hand hangs below and a little to the right.
    engine::SceneObject& hand =
        Element(cursor, "Hand", {HandSize.x * 0.12f, -HandSize.y * 0.5f}, HandSize);
    AddHand(hand, HandSize);
    tutorial.setTutorialCursor(cursor);
    return controller;
}

}  // namespace Assembly
