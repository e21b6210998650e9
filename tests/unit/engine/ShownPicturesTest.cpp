// The renderer is told which pictures the shown screens hold, hidden ones too, so that it keeps
// them whether a frame draws them or not; and only when the screens' tree changed, so that a
// still or moving screen costs nothing; with whether the shown screens changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectMask.h"
#include "support/CanvasScene.h"
#include "support/TestEngine.h"

using engine::Rect;
using engine::SceneObject;
using engine::Sprite;

namespace {

// Records what it is told to hold, as names the tests can compare. Only HoldPictures keeps
// anything; the size and texture answers are fixed values that let a frame render.
class HoldingRenderer : public engine::Renderer {
public:
    glm::ivec2 outputSize() const override { return {400, 300}; }
    engine::TextureInfo Picture(const Sprite&, glm::ivec2) override { return {{7, 0}, {64, 64}}; }
    engine::TextureInfo Text(std::string_view, float, bool) override { return {}; }
    void Draw(const engine::DrawList&) override {}
    // Each call replaces the previous record, so held and screensChanged describe the last call,
    // while calls keeps counting. The names are copied out of the span, so the test keeps no
    // pointers to sprites.
    void HoldPictures(std::span<const Sprite* const> pictures, bool changed) override {
        ++calls;
        screensChanged = changed;
        held.clear();
        for (const Sprite* sprite : pictures) {
            // The suffix tells a sprite's shadow from the plain sprite, as both carry the same
            // name.
            held.push_back(sprite->name +
                           (sprite->effect == engine::SpriteEffect::SHADOW ? " (shadow)" : ""));
        }
        // Sorted, so that the expected lists do not depend on the order in which the screens' tree
        // is walked.
        std::sort(held.begin(), held.end());
    }

    int calls = 0;
    bool screensChanged = false;
    std::vector<std::string> held;
};

class ShownPicturesTest : public ::testing::Test {
protected:
    ShownPicturesTest() {
        // The map: a dot, a hidden lock and a hidden shadow.
        Picture(map, "dot");
        SceneObject& lock = canvas.Box("Lock", map, Rect{0, 0, 10, 10});
        Picture(lock, "locked");
        lock.SetActive(false);
        SceneObject& shadow = canvas.Box("Shadow", map, Rect{20, 0, 10, 10});
        shadow.GetComponent<engine::Image>()->setSprite(Sprite{"pig"}.Shadow());
        shadow.SetActive(false);
        // A board not shown.
        Picture(canvas.Box("Cow", board, Rect{0, 0, 10, 10}), "cow");
        // The board exists but is inactive, so "cow" is missing from the held pictures until a
        // case shows it.
        board.SetActive(false);
        // A list whose content comes and goes as it scrolls, on a card of its own.
        list.AddComponent<engine::RectMask>();
        Picture(canvas.Box("Cell", list, Rect{0, 0, 10, 10}), "tulip");
        // The picture on the masked object itself is held, unlike "tulip" on its child cell: the
        // mask excludes what lies below it, not its own card.
        Picture(list, "card");
    }

    static void Picture(SceneObject& object, const char* name) {
        object.GetComponent<engine::Image>()->setSprite(Sprite{name});
    }
    void Frame() {
        fixture.Step(1.0f / 60.0f);
        fixture.engine().Render(renderer);
    }

    // Sets the screen size in its constructor, so that it is known before the members declared
    // after it, the canvas and its boxes, are built.
    struct Fixture : test::TestEngine {
        Fixture() { engine().setScreen({400, 300, Rect{0, 0, 400, 300}}); }
    } fixture;
    test::CanvasScene canvas{fixture};
    SceneObject& map = canvas.Box("Map", Rect{0, 0, 400, 300});
    SceneObject& board = canvas.Box("Board", Rect{0, 0, 400, 300});
    SceneObject& list = canvas.Box("List", map, Rect{0, 100, 100, 100});
    HoldingRenderer renderer;
};

TEST_F(ShownPicturesTest, AShownScreenHoldsItsPicturesHiddenOrNotButNotWhatAMaskScrolls) {
    Frame();
    EXPECT_TRUE(renderer.screensChanged) << "the first screens are shown";
    EXPECT_EQ(renderer.held, (std::vector<std::string>{"card", "dot", "locked", "pig (shadow)"}));
}

TEST_F(ShownPicturesTest, TheHeldPicturesAreToldAgainOnlyWhenTheScreensTreeChanges) {
    Frame();
    ASSERT_EQ(renderer.calls, 1);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool told;
        std::vector<std::string> held;
        bool screensChanged = false;
    };
    // The cases build on one another, so their order matters. Hiding the map, for instance, leaves
    // only "cow", because the board was shown one case earlier and the list with "card" is a child
    // of the map.
    const Case cases[] = {
        {"a still frame", [] {}, false, {}},
        {"a picture moved",
         [&] {
             map.rect().setAnchoredPosition({5, 5});
         },
         false,
         {}},
        {"a screen shown",
         [&] { board.SetActive(true); },
         true,
         {"card", "cow", "dot", "locked", "pig (shadow)"},
         true},
        {"a screen hidden", [&] { map.SetActive(false); }, true, {"cow"}, true},
        {"a picture set", [&] { Picture(*board.Find("Cow"), "rooster"); }, true, {"rooster"}},
        {"a part made",
         [&] {
             Picture(canvas.Box("Hen", board, Rect{0, 0, 5, 5}), "hen");
         },
         true,
         {"hen", "rooster"}},
        {"a part destroyed",
         [&] { fixture.world().Destroy(*board.Find("Hen")); },
         true,
         {"rooster"}},
    };
    for (const Case& c : cases) {
        const int before = renderer.calls;
        c.change();
        Frame();
        EXPECT_EQ(renderer.calls - before, c.told ? 1 : 0) << c.what;
        if (c.told) {
            // Checked only when the renderer was told: otherwise both fields still hold the record
            // of an earlier frame.
            EXPECT_EQ(renderer.held, c.held) << c.what;
            EXPECT_EQ(renderer.screensChanged, c.screensChanged) << c.what;
        }
    }
}

}  // namespace
