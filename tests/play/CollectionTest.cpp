// The collection screen over the map, headless on the phone screen, opened through the
// navigator and driven with a scripted mouse and finger: closed cells on a fresh store, a
// picture gained on the first level revealed once and then shown open, gained pictures far
// down revealed by the scroll step that brings them in, cells too tall to be seen whole,
// closing before the first pass, scrolling back to the top, drags that scroll but never tap, and
// the pictures made ready only while the screen shows, at the size its cells draw them, only
// near the visible part and each before it comes into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "app/UiDump.h"
#include "backends/headless/HeadlessRenderer.h"
#include "collection/CollectionController.h"
#include "engine/store/KeyValueStore.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "support/TempDir.h"

namespace {

constexpr const char* ClosePath = "Canvas/Collection/Area/Close";
constexpr const char* ViewportPath = "Canvas/Collection/Area/Sheet/Viewport";

class CollectionTest : public ::testing::Test {
protected:
    // A game over `data`, after `prepare` stored what it wanted there.
    void Start(const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        if (prepare) {
            engine::KeyValueStore store(data.path());
            prepare(store);
            ASSERT_TRUE(store.Flush());
        }
        game = std::make_unique<test::HeadlessGame>(data.path(), test::ShippedContent());
        game->game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game->StartMainScene();
    }

    CollectionController& collection() { return game->Get<CollectionController>(); }
    CollectionItem& Cell(const std::string& picture) {
        CollectionItem* item = collection().Item(picture);
        EXPECT_NE(item, nullptr) << picture;
        return *item;
    }
    test::ScriptedPointer Pointer(int id = engine::PointerInput::MouseId) {
        test::HeadlessGame& running = *game;
        return test::ScriptedPointer(
            running.game().engine(), [&running](float dt) { running.Step(dt); }, id);
    }
    CollectionItemState Stored(const std::string& picture) {
        return PrefsController::Instance().Collection().at(picture).value();
    }
    int Saved(const std::string& key) {
        const nlohmann::json prefs = test::SavedPrefs(*game);
        return prefs.is_null() ? -1 : prefs["int"].value(key, -1);
    }
    // Whether the whole height of the cell is within 20 units of the viewport's edges now.
    bool WithinView(const std::string& picture) {
        const engine::SceneObject& viewport = *game->world().Find(ViewportPath);
        const engine::Rect v = viewport.rect().rect();
        const engine::Vec3 offset = viewport.Find("Grid")->rect().localPosition();
        const engine::Rect r = Cell(picture).rect();
        return r.yMin() + offset.y > v.yMin() - 20 && r.yMax() + offset.y < v.yMax() + 20;
    }
    float ScrollPosition() { return collection().scrollView()->normalizedPosition().y; }
    const std::string& LastPicture() { return test::ShippedContent().pictures.back(); }

    test::TempDir data;
    std::unique_ptr<test::HeadlessGame> game;
};

// The window's renderer, noting which pictures are made ready and at what size, and the
// biggest size each picture is drawn at.
class PictureRecorder : public headless::HeadlessRenderer {
public:
    using HeadlessRenderer::HeadlessRenderer;
    void Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
        prepared.push_back({sprite.name, std::max(pixelSize.x, pixelSize.y)});
        preparedFrame.emplace(sprite.name, frame);
        HeadlessRenderer::Prepare(sprite, pixelSize);
    }
    engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
        int& biggest = drawn[sprite.name];
        biggest = std::max({biggest, pixelSize.x, pixelSize.y});
        asked.push_back(sprite.name);
        if (const auto found = preparedFrame.find(sprite.name);
            found == preparedFrame.end() || found->second >= frame) {
            late.push_back(sprite.name);
        }
        return HeadlessRenderer::Picture(sprite, pixelSize);
    }
    void Draw(const engine::DrawList& list) override {
        HeadlessRenderer::Draw(list);
        ++frame;
    }
    int PreparedSide(const std::string& name) const {
        const auto found = std::find_if(prepared.begin(), prepared.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        return found != prepared.end() ? found->second : 0;
    }

    std::vector<std::pair<std::string, int>> prepared;
    std::map<std::string, int> drawn;
    std::map<std::string, int> preparedFrame;  // the drawn frame each was first asked ahead of
    std::vector<std::string> asked;            // by the frames since this was last emptied
    std::vector<std::string> late;             // drawn before a frame had made them ready
    int frame = 0;
};

TEST_F(CollectionTest, AFreshStoreShowsEveryPictureClosedAndScrollingStoresNothing) {
    Start();
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_EQ(collection().collectionItems().size(), test::ShippedContent().pictures.size());
    for (const auto& [name, cell] : collection().collectionItems()) {
        EXPECT_FALSE(cell->opened()) << name;
        EXPECT_EQ(cell->animator()->stateName(), "Closed") << name;
    }
    // The automation view lists every cell by its picture, with its state and rectangle.
    const nlohmann::json view = nlohmann::json::parse(UiDump::Describe(game->game()));
    EXPECT_EQ(view["screen"], "collection");
    int cells = 0;
    for (const auto& entry : view["elements"]) {
        if (entry["kind"] == "cell") {
            ++cells;
            EXPECT_EQ(entry["state"], "closed") << entry;
            EXPECT_EQ(entry["rect"].size(), 4u);
        }
    }
    EXPECT_EQ(cells, static_cast<int>(test::ShippedContent().pictures.size()));
    auto mouse = Pointer();
    for (int i = 0; i < 60; ++i) {
        mouse.Wheel(ViewportPath, -3);
    }
    game->Run(0.5f);
    EXPECT_LT(ScrollPosition(), 0.01f);
    game->navigator().HideCollection();
    for (const std::string& picture : test::ShippedContent().pictures) {
        EXPECT_EQ(Saved(picture), -1) << picture;
    }
}

TEST_F(CollectionTest, APictureGainedInTheFirstLevelIsRevealedOnceAndThenShownOpenAtOnce) {
    Start();
    auto mouse = Pointer();
    mouse.Click(std::string_view(test::HeadlessGame::MapButton(0)));
    game->Run(1.2f);
    test::OpenBoard board(*game);
    auto finger = board.Finger();
    board.Place(finger, "cow");
    game->Run(0.5f);
    game->navigator().GoToMenu();
    ASSERT_EQ(Stored("cow"), CollectionItemState::OPENED);

    const int chimes = game->audio().PlayCount("sounds/reveal.wav");
    game->navigator().ShowCollection();
    game->Run(0.45f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Stored("cow"), CollectionItemState::OPENED);
    game->Run(0.1f);
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Cell("cow").animator()->stateName(), "Reveal");
    EXPECT_EQ(Stored("cow"), CollectionItemState::SHOWED);
    EXPECT_EQ(Saved("cow"), 2) << "the reveal is flushed at once";
    EXPECT_EQ(game->audio().PlayCount("sounds/reveal.wav"), chimes + 1) << "one twinkle a pass";
    EXPECT_FALSE(Cell("pig").opened());
    game->Run(1.5f);

    mouse.Click(ClosePath);
    game->game().store().SetInt("probe", 1);
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_TRUE(Cell("cow").opened());
    game->Run(1.0f);
    EXPECT_EQ(Saved("probe"), -1) << "a second showing flushes nothing";

    // A later run shows it open from its first frame, without the reveal.
    game.reset();
    Start();
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Cell("cow").animator()->stateName(), "Open");
}

TEST_F(CollectionTest, AGainedPictureFarDownIsRevealedByTheScrollStepThatBringsItIn) {
    Start([&](engine::KeyValueStore& store) { store.SetInt(LastPicture(), 1); });
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_FALSE(WithinView(LastPicture()));
    EXPECT_FALSE(Cell(LastPicture()).opened());

    auto mouse = Pointer();
    bool revealed = false;
    for (int step = 0; step < 200 && !revealed; ++step) {
        const bool before = WithinView(LastPicture());
        mouse.Wheel(ViewportPath, -0.25f);
        revealed = Cell(LastPicture()).opened();
        if (revealed) {
            EXPECT_FALSE(before);
            EXPECT_TRUE(WithinView(LastPicture()));
        } else {
            EXPECT_FALSE(WithinView(LastPicture()));
        }
    }
    EXPECT_TRUE(revealed);
    EXPECT_EQ(Saved(LastPicture()), 2);
}

TEST_F(CollectionTest, ACellTallerThanTheViewportAndBothMarginsIsNeverRevealed) {
    Start([](engine::KeyValueStore& store) { store.SetInt("cow", 1); });
    engine::SceneObject& viewport = *game->world().Find(ViewportPath);
    auto* grid = viewport.Find("Grid")->GetComponent<engine::GridLayout>();
    game->navigator().ShowCollection();
    game->Step();
    const float height = viewport.rect().rect().height;
    grid->setCellSize({112, height + 41});
    game->Run(1.0f);
    auto mouse = Pointer();
    for (int i = 0; i < 120; ++i) {
        mouse.Wheel(ViewportPath, -0.5f);
    }
    game->Run(0.5f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Stored("cow"), CollectionItemState::OPENED);
}

TEST_F(CollectionTest, ClosingWithinHalfASecondRevealsNothingUntilTheNextShowing) {
    Start([](engine::KeyValueStore& store) { store.SetInt("cow", 1); });
    auto mouse = Pointer();
    game->navigator().ShowCollection();
    game->Run(0.3f);
    mouse.Click(ClosePath);
    game->Run(1.0f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Saved("cow"), 1);

    game->navigator().ShowCollection();
    game->Run(0.6f);
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Saved("cow"), 2);
}

TEST_F(CollectionTest, AFingerDragScrollsWithInertiaNeverTapsAndClosingScrollsBackToTheTop) {
    Start();
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_FLOAT_EQ(ScrollPosition(), 1.0f);
    const engine::Rect view = ScreenGeometry::WindowRect(*game->world().Find(ViewportPath),
                                                         game->game().engine().screen().height);
    auto finger = Pointer(engine::PointerInput::FirstFingerId);
    // Up over a cell, fast, and let go.
    const engine::Vec2 from{view.x + view.width * 0.3f, view.y + view.height * 0.8f};
    finger.Drag(from, engine::Vec2{from.x, view.y + view.height * 0.3f}, 0.15f);
    const float released = ScrollPosition();
    EXPECT_LT(released, 1.0f);
    game->Run(0.5f);
    EXPECT_LT(ScrollPosition(), released) << "the list glides on after the finger lets go";
    EXPECT_TRUE(collection().isActiveAndEnabled()) << "a drag never taps";

    // A touch that does not move stops the glide and changes nothing else.
    finger.Click(from);
    EXPECT_TRUE(collection().isActiveAndEnabled());

    auto mouse = Pointer();
    mouse.Click(ClosePath);
    EXPECT_FALSE(collection().isActiveAndEnabled());
    EXPECT_FLOAT_EQ(ScrollPosition(), 1.0f);
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_FLOAT_EQ(ScrollPosition(), 1.0f);
}

// The map holds none of the collection's pictures; each showing asks for those of its first
// cells before its first frame, in display order, at the size a cell draws them (a picture about to
// be revealed at the size of its pop), so no cell rasterises on the main thread and none is made
// bigger than it is ever drawn.
TEST_F(CollectionTest, ItsPicturesAreMadeReadyOnlyWhenItShowsAtTheSizeItsCellsDrawThem) {
    Start([](engine::KeyValueStore& store) { store.SetInt("cow", 1); });
    const engine::Screen& screen = game->game().engine().screen();
    PictureRecorder renderer({screen.width, screen.height}, test::AssetDirectory() / "pictures");
    const auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            game->Step();
            game->game().engine().Render(renderer);
        }
    };
    for (int frame = 0; frame < 10 && !game->game().engine().hasDrawn(); ++frame) {
        run(1.0f / 60.0f);
    }
    ASSERT_TRUE(game->game().engine().hasDrawn());
    // The map's first frame asks for its own pictures ahead of it; from then on, none.
    renderer.prepared.clear();
    run(1.0f);
    EXPECT_TRUE(renderer.prepared.empty()) << "the map makes the collection's pictures ready";

    float popped = 0;  // the revealed picture's size over a closed one's, on the first showing
    for (int showing = 0; showing < 2; ++showing) {
        renderer.prepared.clear();
        renderer.drawn.clear();
        game->navigator().ShowCollection();
        game->game().engine().Render(renderer);
        // The first cells, in display order: the screenful at the top and the next one.
        std::vector<std::string> order;
        for (const auto& [name, side] : renderer.prepared) {
            order.push_back(name);
        }
        const auto& pictures = test::ShippedContent().pictures;
        ASSERT_LT(order.size(), pictures.size()) << "showing " << showing;
        EXPECT_TRUE(std::equal(order.begin(), order.end(), pictures.begin())) << showing;
        run(2.0f);
        for (const std::string& name : {std::string("pig"), std::string("cow")}) {
            const int side = renderer.PreparedSide(name);
            EXPECT_GE(side, renderer.drawn[name]) << name << " is drawn bigger than made ready";
            EXPECT_LE(side, renderer.drawn[name] * 1.15f) << name << " is made ready too big";
        }
        if (showing == 0) {
            popped = static_cast<float>(renderer.PreparedSide("cow")) /
                     static_cast<float>(renderer.PreparedSide("pig"));
        }
        auto mouse = Pointer();
        mouse.Click(ClosePath);
        run(3.0f);
    }
    EXPECT_GT(popped, 1.2f) << "a picture to be revealed is not made ready for its pop";
}

// Scrolled with the wheel, a step a frame, to the bottom and back, on several window shapes:
// every picture a frame draws was asked for ahead of that frame, a cell wholly outside the view
// asks for nothing, and the renderer's cache lets the pictures far away go.
class CollectionScrollTest : public CollectionTest,
                             public ::testing::WithParamInterface<engine::Screen> {};

TEST_P(CollectionScrollTest, OnlyThePicturesNearTheViewAreAskedForEachBeforeItShows) {
    Start([](engine::KeyValueStore& store) {
        for (const std::string& name : test::ShippedContent().pictures) {
            store.SetInt(name, 2);
        }
    });
    const engine::Screen screen = GetParam();
    game->game().engine().setScreen(screen);
    PictureRecorder renderer({screen.width, screen.height}, test::AssetDirectory() / "pictures");
    const auto frame = [&](float dt) {
        game->Step(dt);
        game->game().engine().Render(renderer);
    };
    test::ScriptedPointer mouse(game->game().engine(), frame);
    frame(1.0f / 60.0f);
    // The map under the dimmed collection may show some of the same pictures.
    const std::vector<std::string> map = renderer.asked;
    game->navigator().ShowCollection();
    for (int i = 0; i < 60; ++i) {
        frame(1.0f / 60.0f);
    }
    engine::SceneObject& viewport = *game->world().Find(ViewportPath);
    const engine::Rect v = viewport.rect().rect();
    const std::size_t all = test::ShippedContent().pictures.size();
    const auto check = [&](const char* where) {
        const engine::Vec3 at = viewport.Find("Grid")->rect().localPosition();
        for (const auto& [name, cell] : collection().collectionItems()) {
            const engine::Rect r = cell->rect();
            const bool outside = r.yMin() + at.y > v.yMax() || r.yMax() + at.y < v.yMin();
            const bool asked = std::find(renderer.asked.begin(), renderer.asked.end(), name) !=
                               renderer.asked.end();
            if (std::find(map.begin(), map.end(), name) != map.end()) {
                continue;
            }
            if (outside) {
                EXPECT_FALSE(asked) << name << " is asked for outside the view, " << where;
            } else if (r.yMin() + at.y > v.yMin() && r.yMax() + at.y < v.yMax()) {
                EXPECT_TRUE(asked) << name << " is not drawn in the view, " << where;
            }
        }
        const auto& pictures = test::ShippedContent().pictures;
        for (const std::string& name : renderer.late) {
            EXPECT_EQ(std::find(pictures.begin(), pictures.end(), name), pictures.end())
                << name << " is drawn before it was made ready, " << where;
        }
        renderer.asked.clear();
        renderer.late.clear();
    };
    renderer.asked.clear();
    renderer.late.clear();
    auto* scroll = collection().scrollView();
    for (int steps = 0; steps < 2000 && scroll->normalizedPosition().y > 1e-4f; ++steps) {
        mouse.Wheel(ViewportPath, -0.5f);
        check("scrolling down");
    }
    ASSERT_LE(scroll->normalizedPosition().y, 1e-4f) << "the wheel never reached the bottom";
    // Frames drawn at the bottom, long enough for the cache to drop what they do not use.
    for (int i = 0; i < 300; ++i) {
        game->Step(1.0f / 60.0f);
        game->game().engine().Render(renderer, true);
    }
    renderer.asked.clear();
    // The map under it holds its own, shown or hidden (a locked level's picture).
    EXPECT_LT(
        renderer.sdlRenderer().cachedPictureCount() - renderer.sdlRenderer().heldPictureCount(),
        all * 2 / 3)
        << "the pictures scrolled far away stay cached";
    for (int step = 0; step < 2000 && scroll->normalizedPosition().y < 1 - 1e-4f; ++step) {
        mouse.Wheel(ViewportPath, 0.5f);
        check("scrolling up");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CollectionScrollTest,
                         ::testing::Values(engine::Screen{1280, 800, {0, 0, 1280, 800}},
                                           engine::Screen{720, 1280, {0, 0, 720, 1280}},
                                           engine::Screen{1125, 2436, {0, 102, 1125, 2202}},
                                           engine::Screen{2000, 600, {0, 0, 2000, 600}}));

}  // namespace
