// What the player sees of the widgets after a little pointer play, rasterised by the headless
// renderer: the scrolled list is clipped to its viewport, labels are drawn, the slider's fill
// stops at its value and a held button shows its pressed look. The frame is written to the test
// temporary folder as widgets.png.
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/CanvasScene.h"
#include "support/ScriptedPointer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

namespace {

const Color Background{0.1f, 0.1f, 0.2f, 1};
const Color Cell{0.2f, 0.4f, 0.9f, 1};
const Color Track{0.5f, 0.5f, 0.5f, 1};
const Color Fill{0.2f, 0.8f, 0.3f, 1};
const Color Orange{1, 0.6f, 0.2f, 1};

Color32 Pixel(Color color) {
    return engine::ToColor32(color);
}

// Each channel within 2 of the expected one (filtering may blur the last bit).
testing::AssertionResult Near(Color32 actual, Color32 expected) {
    const auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << ") instead of (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ")";
}

class WidgetsScreenshotTest : public ::testing::Test {
protected:
    WidgetsScreenshotTest() {
        game.engine().setScreen({640, 360, Rect{0, 0, 640, 360}});
        canvas = std::make_unique<test::CanvasScene>(game);
    }

    SceneObject& Stretch(const char* name, SceneObject& parent, Color color) {
        SceneObject& object = canvas->Box(name, parent, Rect{}, color);
        object.rect().setAnchors({0, 0}, {1, 1});
        object.rect().setSizeDelta({0, 0});
        object.rect().setAnchoredPosition({0, 0});
        return object;
    }
    engine::Text& Label(SceneObject& parent, std::string text, float size) {
        SceneObject& object = canvas->Element("label", parent, Rect{});
        object.rect().setAnchors({0, 0}, {1, 1});
        object.rect().setSizeDelta({0, 0});
        auto& label = object.AddComponent<engine::Text>();
        label.setText(std::move(text));
        label.setFontSize(size);
        label.setBold(true);
        return label;
    }
    // A window pixel of a canvas point.
    Color32 At(Vec2 canvasPoint) {
        const Vec2 p = canvas->WindowPoint(canvasPoint);
        return renderer.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    test::TestEngine game;
    std::unique_ptr<test::CanvasScene> canvas;
    test::TempDir assets;
    headless::HeadlessRenderer renderer{{640, 360}, assets.path()};
};

TEST_F(WidgetsScreenshotTest, AScrolledListASliderAndAHeldButtonLookAsTheyShould) {
    canvas->Box("background", Rect{0, 0, 640, 360}, Background);

    SceneObject& volume = canvas->Box("volume", Rect{40, 280, 200, 20}, Track);
    auto& slider = volume.AddComponent<engine::Slider>();
    SceneObject& fillArea = canvas->Element("fillArea", volume, Rect{});
    fillArea.rect().setAnchors({0, 0}, {1, 1});
    fillArea.rect().setSizeDelta({0, 0});
    slider.setFillRect(Stretch("fill", fillArea, Fill));

    SceneObject& ok = canvas->Box("ok", Rect{40, 40, 160, 60}, Orange);
    ok.AddComponent<engine::Button>();
    Label(ok, "OK", 32);

    SceneObject& list = canvas->Box("list", Rect{300, 40, 300, 280}, Color{1, 1, 1, 0.05f});
    list.AddComponent<engine::RectMask>();
    auto& view = list.AddComponent<engine::ScrollView>();
    SceneObject& content = canvas->Element("content", list, Rect{});
    content.rect().setAnchors({0, 1}, {1, 1});
    content.rect().setPivot({0.5f, 1});
    content.rect().setSizeDelta({0, 0});
    auto& grid = content.AddComponent<engine::GridLayout>();
    grid.setColumns(3);
    grid.setCellSize({90, 90});
    grid.setSpacing({10, 10});
    grid.setPadding({5, 5, 5, 5});
    for (int i = 0; i < 15; ++i) {
        SceneObject& cell = canvas->Box("cell" + std::to_string(i), content, Rect{}, Cell);
        cell.AddComponent<engine::Button>();
        Label(cell, std::to_string(i + 1), 36);
    }
    view.setContent(content);
    game.Step();

    test::ScriptedPointer mouse(game);
    mouse.Drag(canvas->WindowPoint({45, 290}), canvas->WindowPoint({140, 290}), 0.2f);
    mouse.Drag(canvas->WindowPoint({450, 100}), canvas->WindowPoint({450, 220}), 0.3f);
    game.Steps(120);  // the list glides to a stop
    test::ScriptedPointer finger(game, engine::PointerInput::FirstFingerId);
    finger.Press("Canvas/ok");
    game.engine().Render(renderer);
    const std::string shot = testing::TempDir() + "widgets.png";
    ASSERT_TRUE(renderer.Screenshot(shot)) << shot;

    // The slider filled to half its track.
    EXPECT_NEAR(slider.value(), 0.5f, 0.01f);
    EXPECT_TRUE(Near(At({40 + 50, 290}), Pixel(Fill)));
    EXPECT_TRUE(Near(At({40 + 150, 290}), Pixel(Track)));

    // The list moved up by more than a row. Above the viewport's top, where a cell of the first
    // column would be drawn, the mask shows the background.
    const float offset = content.rect().anchoredPosition().y;
    ASSERT_GT(offset, 100.0f);
    auto onCanvas = [&](int index) {
        Rect r = content.Find("cell" + std::to_string(index))->rect().rectInParent();
        r.x += 300 + 150;
        r.y += 320 + offset;
        return r;
    };
    const Vec2 aboveTop{300 + 50, 320 + 3};
    bool covered = false;
    for (int i = 0; i < 15; i += 3) {
        covered = covered || onCanvas(i).Contains(aboveTop);
    }
    ASSERT_TRUE(covered) << "no cell reaches over the viewport's top at " << offset;
    EXPECT_TRUE(Near(At(aboveTop), Pixel(Background)));

    // A cell wholly inside the view shows its colour in its corner and a white label in its
    // middle.
    int inside = 0;
    while (inside < 15 && !(onCanvas(inside).yMin() > 40 && onCanvas(inside).yMax() < 320)) {
        ++inside;
    }
    ASSERT_LT(inside, 15);
    const Rect cell = onCanvas(inside);
    EXPECT_TRUE(Near(At(cell.min() + Vec2{6, 6}), Pixel(Cell)));
    int white = 0;
    for (int dx = 25; dx < 65; ++dx) {
        for (int dy = 25; dy < 65; ++dy) {
            const Color32 p = At(cell.min() + Vec2{dx, dy});
            white += p.r > 220 && p.g > 220 && p.b > 220 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20) << "no label drawn in cell " << inside + 1;

    // The held button is darker than its colour, and smaller: its old corner shows the
    // background.
    EXPECT_TRUE(Near(At({40 + 12, 40 + 8}), Pixel(Orange * Color{0.8f, 0.8f, 0.8f, 1})));
    EXPECT_TRUE(Near(At({40 + 1, 40 + 1}), Pixel(Background)));
    finger.Release();
}

}  // namespace
