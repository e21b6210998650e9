#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "menu/LockedLook.h"
#include "menu/MainMenu.h"
#include "menu/MapLayout.h"
#include "menu/MenuButton.h"
#include "menu/MyButton.h"
#include "menu/MyImage.h"
#include "menu/UITutorial.h"
#include "scenes/Assembly.h"
#include "ui/ContentScaler.h"
#include "ui/DiscImage.h"
#include "ui/SafeAreaFitter.h"
#include "ui/UISplineRenderer.h"

namespace Assembly {

namespace {

// The bar's buttons: big white discs with a picture, down the safe area's right edge.
constexpr float BarButton = 88;
constexpr float BarMargin = 12;
constexpr float BarWidth = BarButton + 2 * BarMargin;
// The map leaves this much of the safe area's height to the about line below it and a margin
// above it.
constexpr float MapHeight = 580;
constexpr float AboutHeight = 22;
constexpr float MapTopMargin = 30;
// The demonstration's hand, as big as a level's button, and its turn from pointing up.
constexpr engine::Vec2 MapHandSize{130, 130};
constexpr float MapHandTurn = -135;

UI::DiscImage& Disc(engine::SceneObject& object, engine::Color color, bool raycastTarget) {
    auto& disc = object.AddComponent<UI::DiscImage>();
    disc.setColor(color);
    disc.setRaycastTarget(raycastTarget);
    return disc;
}

// One level's button: a white disc carrying the level's coloured dot, which carries the look
// of the level's state (the veil and lock of a level not reached, the level's first picture,
// the star of a completed level); the state machine shows and hides them.
MenuButton& LevelButton(engine::SceneObject& content, const LevelData& level, int index,
                        engine::Vec2 spot, float size, const GameContent& content_) {
    engine::SceneObject& object =
        Element(content, "Level" + std::string(index < 9 ? "0" : "") + std::to_string(index + 1),
                spot, {size, size});
    Disc(object, {1, 1, 1, 1}, true);
    auto& button = object.AddComponent<MyButton>();
    button.setClickSound(content_.clickSound);
    button.setPressedScale(0.92f);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.setController(content_.animations.machine("level-button"));
    auto& menuButton = object.AddComponent<MenuButton>();

    const float dotSize = size * 0.8f;
    engine::SceneObject& dotObject = Element(object, "Dot", {0, 0}, {dotSize, dotSize});
    engine::Image& dot = Disc(dotObject, level.color, false);
    Disc(Element(dotObject, "Veil", {0, 0}, {dotSize, dotSize}), {1, 1, 1, 0.45f}, false);
    const float picture = dotSize * 0.7f;
    AddPicture(Element(dotObject, "Picture", {0, 0}, {picture, picture}),
               level.pictures.empty() ? std::string() : level.pictures.front());
    const float lock = dotSize * 0.5f;
    engine::SceneObject& lockObject = Element(dotObject, "Lock", {0, 0}, {lock, lock});
    AddPicture(lockObject, GameContent::LockedIcon);
    // A press on a locked level wiggles its lock with a soft "not yet".
    auto& lockedLook = object.AddComponent<LockedLook>();
    lockedLook.setLock(lockObject);
    lockedLook.setNotYetSound(content_.notYetSound);
    const float star = size * 0.42f;
    AddPicture(Element(dotObject, "Star", {size * 0.34f, size * 0.34f}, {star, star}),
               GameContent::CompletedIcon);

    menuButton.setPoint(dot);
    menuButton.setButton(button);
    menuButton.setAnimator(animator);
    const engine::Ref<MenuButton> self(menuButton);
    button.onClick().Subscribe([self] {
        if (MenuButton* target = self.get()) {
            target->OnClick();
        }
    });
    return menuButton;
}

UI::UISplineRenderer& Path(engine::SceneObject& content, std::string name, float width,
                           engine::Color color) {
    engine::SceneObject& object = Stretched(content, std::move(name));
    auto& line = object.AddComponent<UI::UISplineRenderer>();
    line.setWidth(width);
    line.setColor(color);
    line.setPointsPerSegment(16);
    line.setRaycastTarget(false);
    return line;
}

}  // namespace

MainMenu& Map(engine::SceneObject& canvas, const GameContent& content) {
    const MapData& design = content.map;
    engine::SceneObject& object = Stretched(canvas, "MainMenu");
    // Before the menu, so that its reset on being enabled comes before the menu starts it.
    auto& tutorial = object.AddComponent<UITutorial>();
    auto& menu = object.AddComponent<MainMenu>();
    const engine::Ref<MainMenu> self(menu);
    // The map's own paper over the whole screen: the camera keeps the colour of the last level
    // played, which shows behind a board but not behind the map.
    auto& paper = Stretched(object, "Paper").AddComponent<engine::Image>();
    paper.setColor(GameContent::MapPaper);
    paper.setRaycastTarget(false);
    AddMapScene(object);
    engine::SceneObject& area = Stretched(object, "SafeArea");
    area.AddComponent<UI::SafeAreaFitter>();

    // The about line: the pictures' credit, small, where a parent looks and a child does not;
    // shrunk to fit a narrow screen.
    engine::SceneObject& aboutArea = area.world().CreateObject("AboutArea", &area);
    aboutArea.rect().setAnchors({0, 0}, {1, 0});
    aboutArea.rect().setPivot({0.5f, 0});
    aboutArea.rect().setSizeDelta({-2 * BarMargin, AboutHeight});
    aboutArea.rect().setAnchoredPosition({0, 2});
    engine::SceneObject& about = Element(aboutArea, "About", {0, 0}, {640, AboutHeight});
    auto& credit = about.AddComponent<engine::Text>();
    credit.setText(GameContent::AboutLine);
    credit.setFontSize(13);
    credit.setColor({0.35f, 0.30f, 0.25f, 0.8f});
    credit.setRaycastTarget(false);
    auto& aboutScaler = aboutArea.AddComponent<UI::ContentScaler>();
    aboutScaler.setContent(about);
    aboutScaler.setMaxScale(1);

    // The bar: settings and collection, slid away while the marker covers the map.
    engine::SceneObject& bar = area.world().CreateObject("MenuButtons", &area);
    bar.rect().setAnchors({1, 1}, {1, 1});
    bar.rect().setPivot({1, 1});
    bar.rect().setAnchoredPosition({0, 0});
    auto& barAnimator = bar.AddComponent<engine::Animator>();
    barAnimator.setController(content.animations.machine("menu-bar"));
    const auto barButton = [&](std::string name, const char* icon, auto onClick) {
        engine::SceneObject& button = Element(bar, std::move(name), {0, 0}, {BarButton, BarButton});
        Disc(button, {1, 1, 1, 1}, true);
        auto& click = button.AddComponent<MyButton>();
        click.setClickSound(content.clickSound);
        click.onClick().Subscribe([self, onClick] {
            if (MainMenu* target = self.get()) {
                (target->*onClick)();
            }
        });
        const float inner = BarButton * 0.6f;
        AddPicture(Element(button, "Icon", {0, 0}, {inner, inner}), icon);
        return &button;
    };
    engine::SceneObject* settingsButton =
        barButton("Settings", GameContent::SettingsIcon, &MainMenu::OnSettingsClick);
    engine::SceneObject* collectionButton =
        barButton("Collection", GameContent::CollectionIcon, &MainMenu::OnCollectionClick);

    // The map: its rectangle follows the screen (left of the bar, above the about line) and
    // its content, made at the design size, is scaled to fit it.
    engine::SceneObject& map = area.world().CreateObject("Map", &area);
    map.rect().setAnchors({0, 0.5f}, {1, 0.5f});
    map.rect().setSizeDelta({-2 * BarWidth, MapHeight});
    map.rect().setAnchoredPosition({0, (AboutHeight + 2 - MapTopMargin) / 2});
    auto& layout = area.AddComponent<MapLayout>();
    layout.setMap(map);
    layout.setBar(bar);
    layout.setBarButtons({settingsButton, collectionButton});
    layout.setButtonSize(BarButton);
    layout.setMargin(BarMargin);
    layout.setFooter(AboutHeight + 2);
    engine::SceneObject& mapContent = Element(map, "Content", {0, 0}, design.size);
    auto& scaler = map.AddComponent<UI::ContentScaler>();
    scaler.setContent(mapContent);

    // What stays upright when the map is turned for a portrait screen.
    std::vector<engine::SceneObject*> upright;
    for (std::size_t c = 0; c < design.chapters.size(); ++c) {
        const MapChapter& chapter = design.chapters[c];
        const engine::Rect region = design.ChapterRegion(static_cast<int>(c));
        engine::SceneObject& ground =
            Element(mapContent, "Chapter" + std::to_string(c + 1), region.center(), region.size());
        auto& fill = ground.AddComponent<engine::Image>();
        fill.setColor(chapter.ground);
        fill.setRaycastTarget(false);
        for (const MapDecoration& decoration : chapter.decorations) {
            engine::SceneObject& picture =
                Element(mapContent, decoration.picture, decoration.position,
                        {decoration.size, decoration.size});
            picture.rect().setLocalEulerAngles({0, 0, decoration.tilt});
            AddPicture(picture, decoration.picture);
            upright.push_back(&picture);
        }
    }

    UI::UISplineRenderer& wholePath = Path(mapContent, "Path", design.pathWidth, design.pathColor);
    wholePath.setProgress(static_cast<float>(design.spotCount()));
    UI::UISplineRenderer& walked =
        Path(mapContent, "WalkedPath", design.walkedWidth, design.walkedColor);

    std::vector<MenuButton*> buttons;
    const std::size_t count = std::min(content.levels.size(), design.levelSpots.size());
    for (std::size_t i = 0; i < count; ++i) {
        buttons.push_back(&LevelButton(mapContent, content.levels[i], static_cast<int>(i),
                                       design.levelSpots[i], design.buttonSize, content));
        upright.push_back(&buttons.back()->object());
    }
    layout.setContent(mapContent);
    layout.setUpright(upright);

    // The marker: a disc in the level's colour that grows over everything of the map.
    engine::SceneObject& markerObject =
        Element(mapContent, "Marker", {0, 0}, {design.buttonSize * 0.8f, design.buttonSize * 0.8f});
    markerObject.SetActive(false);
    auto& markerImage = Disc(markerObject, {1, 1, 1, 1}, false);
    auto& marker = markerObject.AddComponent<MyImage>();
    marker.setImage(markerImage);

    // The hand comes from above the map's top left corner, out of sight, pointing down and to
    // the right, so that whichever level it shows it hangs above the level's button and never
    // over the about line below the map; on a turned, portrait map its layout moves it (see
    // MapLayout). The cursor is the fingertip.
    engine::SceneObject& cursor = Element(
        mapContent, "Cursor",
        {-design.size.x * 0.5f - MapHandSize.x, design.size.y * 0.5f + MapHandSize.y}, {0, 0});
    cursor.SetActive(false);
    engine::SceneObject& hand = Element(cursor, "Hand", {0, 0}, MapHandSize);
    hand.rect().setPivot({0.42f, 0.95f});
    hand.rect().setLocalEulerAngles({0, 0, MapHandTurn});
    AddHand(hand, MapHandSize, MapHandTurn);
    tutorial.setTutorialCursor(cursor);
    layout.setHint(tutorial);

    menu.setMapTransform(map);
    menu.setLineRenderer(wholePath);
    menu.setCompletedLine(walked);
    menu.setButtons(buttons);
    menu.setPoint(marker);
    menu.setMenuButtons(barAnimator);
    menu.setTutorial(tutorial);
    return menu;
}

}  // namespace Assembly
