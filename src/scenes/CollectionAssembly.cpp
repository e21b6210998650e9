#include "collection/CollectionController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PicturePreparer.h"
#include "engine/ui/RectMask.h"
#include "scenes/Assembly.h"
#include "ui/SafeAreaFitter.h"

namespace Assembly {

namespace {

constexpr float CellSize = 112;
constexpr float CellSpacing = 14;
// The picture's margin inside its card.
constexpr float CellInset = 26;
// Each chapter starts a new row, this much further down.
constexpr float ChapterSpacing = 30;
constexpr engine::Color SheetColor{0.99f, 0.97f, 0.92f, 1};
constexpr engine::Color EdgeColor{0.78f, 0.72f, 0.86f, 1};

// The first picture index of every chapter after the first.
std::vector<int> ChapterStarts(const GameContent& content) {
    std::vector<int> starts;
    int index = 0;
    int chapter = content.levels.empty() ? 0 : content.levels.front().chapter;
    for (const LevelData& level : content.levels) {
        if (level.chapter != chapter) {
            starts.push_back(index);
            chapter = level.chapter;
        }
        index += static_cast<int>(level.pictures.size());
    }
    return starts;
}

void AddSparkle(engine::SceneObject& sparkle) {
    auto& burst = sparkle.AddComponent<engine::ParticleSystem>();
    burst.setPlayOnEnable(true);
    burst.setDuration(0.6f);
    burst.AddBurst(0.0f, 14);
    burst.setStartLifetime({0.45f, 0.8f});
    burst.setStartSpeed({70, 170});
    burst.setStartSize({12, 22});
    burst.setStartRotation({0, 360});
    burst.setRotationSpeed({-120, 120});
    burst.setPalette({{1.00f, 0.84f, 0.10f, 1},
                      {1.00f, 0.62f, 0.20f, 1},
                      {1, 1, 1, 1},
                      {0.98f, 0.45f, 0.65f, 1}});
    burst.setDrag(2.0f);
    burst.setSizeOverLifetime({1.0f, 0.2f, 0.4f});
    burst.setAlphaOverLifetime({1.0f, 0.0f, 0.5f});
    burst.setEmitter(engine::ParticleSystem::Emitter::CIRCLE);
    burst.setRadius(30);
    burst.setShape(engine::ParticleSystem::Shape::SPARKLE);
    burst.setMaxParticles(16);
    burst.setRaycastTarget(false);
}

// A cell: a card, the picture inset on it, and the reveal's sparkle. The state machine writes
// every colour and scale of the looks; the cells take no touches, so a drag on them scrolls.
engine::Template CellTemplate(const GameContent& content) {
    auto machine = content.animations.machine("collection-cell");
    return engine::Template(
        "CollectionItem", [machine](engine::SceneObject& parent) -> engine::SceneObject& {
            engine::SceneObject& cell = parent.world().CreateObject("Cell", &parent);
            auto& item = cell.AddComponent<CollectionItem>();
            auto& animator = cell.AddComponent<engine::Animator>();
            animator.setController(machine);
            item.setAnimator(animator);
            AddPicture(Stretched(cell, "Card"), GameContent::Card);
            engine::SceneObject& picture = Stretched(cell, "Picture");
            picture.rect().setSizeDelta({-CellInset, -CellInset});
            item.setImage(AddPicture(picture, std::string()));
            engine::SceneObject& sparkle = Element(cell, "Sparkle", {0, 0}, {10, 10});
            sparkle.SetActive(false);
            AddSparkle(sparkle);
            return cell;
        });
}

}  // namespace

CollectionController& Collection(engine::SceneObject& canvas, const GameContent& content) {
    engine::SceneObject& screen = Stretched(canvas, "Collection");
    screen.SetActive(false);
    auto& controller = screen.AddComponent<CollectionController>();

    // Over the dimmed map; the dim layer keeps fingers off the map.
    AddDim(screen);
    engine::SceneObject& area = Stretched(screen, "Area");
    area.AddComponent<UI::SafeAreaFitter>();

    engine::SceneObject& edge = Stretched(area, "Edge");
    Inset(edge, 24, 24, 30, 18);
    AddRoundedFill(edge, EdgeColor, 34);
    engine::SceneObject& sheet = Stretched(area, "Sheet");
    Inset(sheet, 24, 24, 24, 24);
    AddRoundedFill(sheet, SheetColor, 34);

    engine::SceneObject& viewport = Stretched(sheet, "Viewport");
    Inset(viewport, 10, 10, 14, 14);
    viewport.AddComponent<engine::RectMask>();
    // Clear, but it takes the drags between and over the cells.
    viewport.AddComponent<engine::Image>().setColor({1, 1, 1, 0});
    auto& scroll = viewport.AddComponent<engine::ScrollView>();

    engine::SceneObject& grid = viewport.world().CreateObject("Grid", &viewport);
    grid.rect().setAnchors({0, 1}, {1, 1});
    grid.rect().setPivot({0.5f, 1});
    grid.rect().setSizeDelta({0, 0});
    auto& layout = grid.AddComponent<engine::GridLayout>();
    layout.setCellSize({CellSize, CellSize});
    layout.setSpacing({CellSpacing, CellSpacing});
    layout.setFlexibleColumns(true);
    layout.setAlignment(engine::GridLayout::Alignment::CENTER);
    layout.setPadding({12, 12, 52, 24});
    layout.setSectionStarts(ChapterStarts(content));
    layout.setSectionSpacing(ChapterSpacing);
    scroll.setContent(grid);
    scroll.setViewport(viewport);
    scroll.onValueChanged().Subscribe(
        [onScroll = Bind(controller, &CollectionController::OnScroll)](engine::Vec2) {
            onScroll();
        });

    // Top right, over the sheet's corner, where a thumb finds it.
    engine::SceneObject& close = CloseButton(area, 96, 50, content.clickSound,
                                             Bind(controller, &CollectionController::OnCloseClick));
    controller.setBackButton(*close.GetComponent<engine::Button>());

    controller.setGridLayout(layout);
    controller.setCollectionItemTemplate(CellTemplate(content));
    std::vector<engine::Sprite> sprites;
    for (const std::string& name : content.pictures) {
        sprites.push_back(engine::Sprite{name});
    }
    controller.setPicturePreparer(screen.AddComponent<engine::PicturePreparer>());
    // The reveal's pop of the card (1.14) and of the picture on it (1.16) peak together.
    controller.setPictureSize(engine::Vec2{CellSize - CellInset}, 1.33f);
    controller.setSprites(std::move(sprites));
    controller.setScrollView(scroll);
    controller.setViewport(viewport);
    controller.setRevealSound(content.revealSound);
    return controller;
}

}  // namespace Assembly
