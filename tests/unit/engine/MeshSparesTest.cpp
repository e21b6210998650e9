#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/MeshSpares.h"
#include "support/CanvasScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::Color;
using engine::MeshBuilder;
using engine::MeshSpares;
using engine::Rect;
using engine::SceneObject;
using engine::UIVertex;

namespace {

// ---- The builder and the spares -------------------------------------------------------------

// The spares outlive worlds: each test starts with none.
class MeshSparesTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeshSpares<UIVertex>::Clear();
        MeshSpares<int>::Clear();
    }
};

TEST_F(MeshSparesTest, ABuilderThatNeedsRoomTakesTheSmallestSpareThatHoldsIt) {
    // Two lists given back, of 8 and of 64 vertices.
    std::vector<UIVertex> small;
    small.reserve(8);
    std::vector<UIVertex> large;
    large.reserve(64);
    const UIVertex* smallStorage = small.data();
    const UIVertex* largeStorage = large.data();
    MeshSpares<UIVertex>::Give(std::move(small));
    MeshSpares<UIVertex>::Give(std::move(large));

    // A quad takes the small one, a mesh of 40 the large one; neither allocates.
    MeshBuilder quad;
    quad.Reserve(4, 2);
    EXPECT_EQ(quad.vertices().data(), smallStorage);
    MeshBuilder ring;
    for (int i = 0; i < 40; ++i) {
        ring.AddVert({{static_cast<float>(i), 0, 0}, {}, {}});
    }
    EXPECT_EQ(ring.vertices().data(), largeStorage);
    EXPECT_EQ(ring.vertexCount(), 40);
    EXPECT_EQ(ring.vertices()[39].position.x, 39.0f);

    // Released, the large one is there for the next builder again, empty.
    ring.Release();
    EXPECT_EQ(ring.vertexCount(), 0);
    EXPECT_EQ(ring.vertices().capacity(), 0u);
    const std::vector<UIVertex> again = MeshSpares<UIVertex>::Take(33);
    EXPECT_EQ(again.data(), largeStorage);
    EXPECT_TRUE(again.empty());
}

// ---- Screens shown in turn ------------------------------------------------------------------

class MeshSparesScreensTest : public MeshSparesTest {
protected:
    MeshSparesScreensTest() {
        game.engine().setScreen({320, 180, Rect{0, 0, 320, 180}});
        canvas = std::make_unique<test::CanvasScene>(game);
    }

    // A screen of boxes of different sizes and colours, hidden.
    SceneObject& Screen(const std::string& name, Color color) {
        SceneObject& screen = canvas->Element(name, canvas->root(), Rect{0, 0, 320, 180});
        for (int i = 0; i < 6; ++i) {
            const float x = 10.0f + 50.0f * static_cast<float>(i);
            canvas->Box(name + std::to_string(i), screen, Rect{x, 20, 40, 20.0f + 20.0f * i},
                        Color{color.r, color.g * static_cast<float>(i) / 6.0f, color.b, 1});
        }
        screen.SetActive(false);
        return screen;
    }
    // The vertex storage of every graphic the screen shows.
    static std::set<const UIVertex*> Storage(SceneObject& screen) {
        std::set<const UIVertex*> storage;
        for (SceneObject* child : screen.children()) {
            storage.insert(child->GetComponent<engine::Image>()->mesh().vertices().data());
        }
        return storage;
    }
    std::vector<engine::Color32> Draw() {
        game.Step();
        game.engine().Render(renderer);
        return renderer.Pixels();
    }

    test::TestEngine game;
    std::unique_ptr<test::CanvasScene> canvas;
    test::TempDir assets;
    headless::HeadlessRenderer renderer{{320, 180}, assets.path()};
};

TEST_F(MeshSparesScreensTest, AScreenShownInPlaceOfAnotherFillsItsMeshesFromTheHiddenOnesStorage) {
    SceneObject& map = Screen("map", {0.2f, 0.6f, 0.9f, 1});
    SceneObject& board = Screen("board", {0.9f, 0.6f, 0.2f, 1});
    map.SetActive(true);
    const std::vector<engine::Color32> mapDrawn = Draw();
    const std::set<const UIVertex*> mapStorage = Storage(map);
    const std::size_t spares = MeshSpares<UIVertex>::count();

    // The map hidden keeps no mesh: its six lists wait among the spares.
    map.SetActive(false);
    EXPECT_EQ(MeshSpares<UIVertex>::count(), spares + mapStorage.size());

    // The board shown fills its six from them, and leaves the spares as they were.
    board.SetActive(true);
    const std::vector<engine::Color32> boardDrawn = Draw();
    EXPECT_EQ(Storage(board), mapStorage);
    EXPECT_EQ(MeshSpares<UIVertex>::count(), spares);
    EXPECT_NE(boardDrawn, mapDrawn);

    // And the map shown again draws exactly as before, from the board's storage.
    board.SetActive(false);
    map.SetActive(true);
    EXPECT_EQ(Draw(), mapDrawn);
    EXPECT_EQ(Storage(map), mapStorage);
}

}  // namespace
