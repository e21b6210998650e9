// What a child sees of the first level on each device shape, rasterised by the headless renderer
// and written to screenshots/ in the build folder: dark silhouettes where the silhouettes are,
// a calm pale scene everywhere else, each picture in full colour over its slot, a placed
// picture in full colour on its silhouette, and after the celebration the finished board still
// bright under a light veil and the overlay's three buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "game/GameFinishController.h"
#include "game/UIGameTutorial.h"
#include "play/OpenBoard.h"

namespace {

using engine::Color32;
using engine::Vec2;

constexpr float Frame = 1.0f / 60.0f;

std::filesystem::path ScreenshotDirectory() {
    const std::filesystem::path directory = test::AssetDirectory().parent_path() / "screenshots";
    std::filesystem::create_directories(directory);
    return directory;
}

Color32 Scaled(Color32 color, float factor) {
    return engine::ToColor32(engine::Color(color.r / 255.0f * factor, color.g / 255.0f * factor,
                                           color.b / 255.0f * factor, 1));
}

int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Rec. 709 luma, 0..255: how bright a colour looks.
double Luma(Color32 c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Appended rather than `"(" + std::to_string(...)`, which GCC 12 flags with a false
// -Wrestrict in optimised builds.
std::string Describe(Color32 c) {
    std::string text = "(";
    text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    return text;
}

struct Shape {
    const char* name;
    engine::Screen screen;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

Shape Device(const char* name) {
    return {name, *LaunchOptions::DeviceScreen(name)};
}

Shape Whole(const char* name, int width, int height) {
    return {name, {width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}}};
}

class LevelScreenshotTest : public ::testing::TestWithParam<Shape> {
protected:
    LevelScreenshotTest()
        : screen(GetParam().screen),
          renderer({screen.width, screen.height}, test::AssetDirectory() / "pictures") {
        game.game().engine().setScreen(screen);
        game.StartMainScene();
        game.OpenFromMap(mouse, 0);
        background = engine::ToColor32(test::ShippedContent().levels[0].color);
    }

    // Draws the frame as it stands and writes it as screenshots/<name>-<device>.png.
    void Shoot(const std::string& name) {
        game.game().engine().Render(renderer, true);
        const std::filesystem::path file =
            ScreenshotDirectory() / (name + "-" + GetParam().name + ".png");
        ASSERT_TRUE(renderer.Screenshot(file)) << file;
    }
    Color32 At(Vec2 window) {
        return renderer.Pixel(static_cast<int>(window.x), static_cast<int>(window.y));
    }
    Color32 CenterOf(const engine::SceneObject& object) { return At(board.WindowCenter(object)); }

    // Window pixels on a grid over the whole screen that no slot, silhouette, picture or
    // button covers (with a margin for the pictures' soft edges).
    std::vector<Vec2> EmptyPoints() {
        std::vector<engine::Rect> covered;
        const auto cover = [&](const engine::SceneObject& object) {
            engine::Rect r = board.WindowRect(object);
            covered.push_back({r.x - 3, r.y - 3, r.width + 6, r.height + 6});
        };
        for (const auto& slot : board.layout().sources()) {
            cover(slot->object());
        }
        for (const auto& silhouette : board.layout().destinations()) {
            cover(silhouette->object());
        }
        for (const auto& picture : board.controller().gameImages()) {
            cover(picture->object());
        }
        cover(*game.world().Find("Canvas/level-01/Return"));
        std::vector<Vec2> points;
        for (int row = 0; row < 30; ++row) {
            for (int column = 0; column < 50; ++column) {
                const Vec2 p{(column + 0.5f) * screen.width / 50.0f,
                             (row + 0.5f) * screen.height / 30.0f};
                if (std::none_of(covered.begin(), covered.end(),
                                 [&](const engine::Rect& r) { return r.Contains(p); })) {
                    points.push_back(p);
                }
            }
        }
        return points;
    }

    engine::Screen screen;
    headless::HeadlessRenderer renderer;
    test::HeadlessGame game;
    test::OpenBoard board{game};
    test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
    Color32 background;
};

TEST_P(LevelScreenshotTest, TheFirstLevelShowsDarkSilhouettesAndColourfulPicturesOnItsScene) {
    game.Run(1);
    // The scene under the silhouettes, then the board as it is.
    for (const auto& silhouette : board.layout().destinations()) {
        silhouette->object().SetActive(false);
    }
    game.game().engine().Render(renderer, true);
    std::vector<Color32> scene;
    for (const char* picture : {"cow", "pig", "rooster"}) {
        scene.push_back(CenterOf(board.Silhouette(picture).object()));
    }
    for (const auto& silhouette : board.layout().destinations()) {
        silhouette->object().SetActive(true);
    }
    Shoot("level-01");

    // The scene and the tray are pale everywhere, the sky in the level's own colour family.
    const std::vector<Vec2> empty = EmptyPoints();
    ASSERT_GT(empty.size(), 300u);
    int stray = 0;
    for (const Vec2& p : empty) {
        if (Luma(At(p)) < 0.7 * Luma(background) && ++stray <= 5) {
            ADD_FAILURE() << "at (" << p.x << ", " << p.y << "): " << Describe(At(p))
                          << " is darker than the calm scene should be";
        }
    }
    EXPECT_EQ(stray, 0);
    const Color32 sky = At({screen.width * 0.5f, 2});
    EXPECT_LE(Distance(sky, background), 40) << "the sky is " << Describe(sky);

    // The silhouettes are black at 0.8 over their scene; the pictures over their slots are
    // drawn whole, the faint copy under them hidden.
    for (int i = 0; const char* picture : {"cow", "pig", "rooster"}) {
        const Color32 dark = Scaled(scene[static_cast<std::size_t>(i++)], 0.2f);
        EXPECT_LE(Distance(CenterOf(board.Silhouette(picture).object()), dark), 2)
            << picture << "'s silhouette is "
            << Describe(CenterOf(board.Silhouette(picture).object()));
        const Color32 atSlot = CenterOf(board.Picture(picture)->object());
        EXPECT_GT(Distance(atSlot, background), 40)
            << picture << " at its slot: " << Describe(atSlot);
        EXPECT_GT(Distance(atSlot, dark), 40) << picture << " at its slot: " << Describe(atSlot);
    }
    const Color32 pig = CenterOf(board.Picture("pig")->object());
    EXPECT_GT(pig.r, pig.g + 60) << "the pig is pink: " << Describe(pig);
    EXPECT_GT(pig.r, pig.b + 60) << "the pig is pink: " << Describe(pig);
}

TEST_P(LevelScreenshotTest, APlacedPictureShowsOnItsSilhouetteAsItShowedOverItsSlot) {
    game.Run(1);
    game.game().engine().Render(renderer, true);
    const engine::SceneObject& pig = board.Picture("pig")->object();
    const Vec2 corner = board.WindowRect(pig).min();
    const Vec2 size = board.WindowRect(pig).size();
    // A few points over the picture, relative to its rectangle.
    const Vec2 offsets[] = {{0.5f, 0.5f}, {0.3f, 0.6f}, {0.7f, 0.4f}, {0.5f, 0.8f}};
    std::vector<Color32> atSlot;
    for (const Vec2& offset : offsets) {
        atSlot.push_back(At(corner + size * offset));
    }

    test::ScriptedPointer finger = board.Finger();
    board.Place(finger, "pig");
    // Long enough for the burst to fade.
    game.Run(3);
    Shoot("level-01-pig-placed");
    const engine::Rect placed = board.WindowRect(board.Silhouette("pig").object());
    for (std::size_t i = 0; i < atSlot.size(); ++i) {
        const Color32 now = At(placed.min() + placed.size() * offsets[i]);
        EXPECT_LE(Distance(now, atSlot[i]), 2)
            << "point " << i << ": " << Describe(now) << " on the silhouette, "
            << Describe(atSlot[i]) << " over the slot";
    }
}

TEST_P(LevelScreenshotTest, AfterTheCelebrationTheFinishedBoardStaysBrightUnderALightVeil) {
    const std::vector<Vec2> empty = EmptyPoints();
    test::ScriptedPointer finger = board.Finger();
    for (const char* picture : {"cow", "pig", "rooster"}) {
        board.Place(finger, picture);
        game.Run(0.5f);
    }
    GameFinishController& overlay = game.Get<GameFinishController>();
    ASSERT_TRUE(overlay.object().activeSelf());
    while (!overlay.menuNode()->activeSelf()) {
        game.Step(Frame);
    }
    game.Run(0.6f);
    Shoot("level-01-finished");

    // The same frame without the veil and the buttons, for the pictures' own brightness.
    std::vector<Vec2> onPictures;
    for (const char* picture : {"cow", "pig", "rooster"}) {
        const engine::Rect r = board.WindowRect(board.Silhouette(picture).object());
        for (const Vec2 offset : {Vec2{0.5f, 0.5f}, Vec2{0.35f, 0.6f}, Vec2{0.65f, 0.4f},
                                  Vec2{0.5f, 0.3f}, Vec2{0.4f, 0.75f}}) {
            onPictures.push_back(r.min() + r.size() * offset);
        }
    }
    std::vector<Color32> veiled;
    for (const Vec2& p : onPictures) {
        veiled.push_back(At(p));
    }
    std::vector<Color32> veiledEmpty;
    for (const Vec2& p : empty) {
        veiledEmpty.push_back(At(p));
    }
    const engine::Color veil = overlay.dim()->color();
    overlay.dim()->setColor({0, 0, 0, 0});
    overlay.menuNode()->SetActive(false);
    game.game().engine().Render(renderer, true);
    std::vector<Color32> bareEmpty;
    for (const Vec2& p : empty) {
        bareEmpty.push_back(At(p));
    }
    for (std::size_t i = 0; i < onPictures.size(); ++i) {
        const Color32 bare = At(onPictures[i]);
        EXPECT_GE(Luma(veiled[i]), 0.8 * Luma(bare))
            << "at (" << onPictures[i].x << ", " << onPictures[i].y << "): " << Describe(veiled[i])
            << " under the veil, " << Describe(bare) << " without it";
    }
    overlay.dim()->setColor(veil);
    overlay.menuNode()->SetActive(true);
    game.game().engine().Render(renderer, true);

    // Around the pictures, the scene is lightened by the veil, never dimmed (only pure white
    // takes on the veil's faint tint).
    const auto lightened = [&](Color32 bare) {
        return engine::ToColor32(engine::Color(bare.r / 255.0f * (1 - veil.a) + veil.r * veil.a,
                                               bare.g / 255.0f * (1 - veil.a) + veil.g * veil.a,
                                               bare.b / 255.0f * (1 - veil.a) + veil.b * veil.a,
                                               1));
    };
    const engine::Rect home =
        board.WindowRect(*game.world().Find("Canvas/LevelFinished/Menu/Home"));
    const engine::Rect next =
        board.WindowRect(*game.world().Find("Canvas/LevelFinished/Menu/Next"));
    for (std::size_t i = 0; i < empty.size(); ++i) {
        const Vec2& p = empty[i];
        const bool underButtons = p.y >= std::min(home.yMin(), next.yMin()) &&
                                  p.y <= std::max(home.yMax(), next.yMax()) && p.x >= home.xMin() &&
                                  p.x <= next.xMax();
        if (!underButtons) {
            ASSERT_LE(Distance(veiledEmpty[i], lightened(bareEmpty[i])), 3)
                << "at (" << p.x << ", " << p.y << "): " << Describe(veiledEmpty[i]);
            ASSERT_GE(Luma(veiledEmpty[i]), 0.97 * Luma(bareEmpty[i]));
        }
    }
    for (const char* button : {"Home", "Replay", "Next"}) {
        const engine::SceneObject& object =
            *game.world().Find(std::string("Canvas/LevelFinished/Menu/") + button);
        // The disc's rim: the icons may be any colour, the disc stands out from the veil.
        const engine::Rect r = board.WindowRect(object);
        const Color32 c = At({r.x + r.width * 0.5f, r.y + r.height * 0.1f});
        EXPECT_GT(Distance(c, lightened(background)), 25) << button << " is " << Describe(c);
    }
}

// How the demonstration looks as the carried picture arrives (its hand's contrast is measured
// on every level elsewhere).
TEST_P(LevelScreenshotTest, TheDemonstrationsHandArrivesWithThePictureOverTheLitSilhouette) {
    game.Run(UIGameTutorial::StartDelay + UIGameTutorial::ApproachDuration +
             UIGameTutorial::PressDuration + UIGameTutorial::CarryDuration);
    Shoot("level-01-demonstration");
    const engine::SceneObject& cursor = *game.world().Find("Canvas/level-01/Cursor");
    ASSERT_TRUE(cursor.activeSelf());
    EXPECT_GT(game.Get<UIGameTutorial>().light(), 0.9f);
}

TEST_P(LevelScreenshotTest, BackOnTheMapTheBackgroundIsTheMapsOwnNotTheLevelsColour) {
    test::ScriptedPointer finger = board.Finger();
    for (const char* picture : {"cow", "pig", "rooster"}) {
        board.Place(finger, picture);
        game.Run(0.5f);
    }
    GameFinishController& overlay = game.Get<GameFinishController>();
    while (!overlay.menuNode()->activeSelf()) {
        game.Step(Frame);
    }
    game.Run(0.6f);
    mouse.Click("Canvas/LevelFinished/Menu/Home");
    game.Run(1.5f);
    Shoot("map-after-level-01");
    // Every corner of the screen, where no button is.
    for (const Vec2 corner :
         {Vec2{2, 2}, Vec2{screen.width - 3.0f, 2}, Vec2{2, screen.height - 3.0f},
          Vec2{screen.width - 3.0f, screen.height - 3.0f}}) {
        EXPECT_GT(Distance(At(corner), background), 12)
            << "at (" << corner.x << ", " << corner.y << "): " << Describe(At(corner))
            << " is the level's colour " << Describe(background);
    }
}

TEST_P(LevelScreenshotTest, ALiftedPictureShinesAndItsSilhouetteGlowsUnderTheMouse) {
    game.Run(1);
    game.game().engine().Render(renderer, true);
    const engine::Rect pigRect = board.WindowRect(board.Picture("pig")->object());
    const engine::Rect cowRect = board.WindowRect(board.Silhouette("cow").object());
    // Just left of each rectangle, where the light shows around the picture.
    const Vec2 besidePig{pigRect.xMin() - pigRect.width * 0.04f, pigRect.center().y};
    const Vec2 besideCow{cowRect.xMin() - cowRect.width * 0.04f, cowRect.center().y};
    // What the scene shows there before anything is lifted.
    const Color32 pigScene = At(besidePig);
    const Color32 cowScene = At(besideCow);

    mouse.Click(board.Picture("pig")->object());
    game.Run(0.5f);
    Shoot("level-01-pig-lifted");
    EXPECT_GT(Distance(At(besidePig), pigScene), 20)
        << "the light behind the lifted pig: " << Describe(At(besidePig));
    EXPECT_GT(board.WindowRect(board.Picture("pig")->object()).width, pigRect.width * 1.1f)
        << "lifted, it is bigger";

    // The cow, lifted and hovered over its silhouette, lights it up; the pig goes back down.
    mouse.Click(board.Picture("cow")->object());
    mouse.MoveTo(board.Silhouette("cow").object());
    game.Run(0.5f);
    Shoot("level-01-cow-glow");
    EXPECT_GT(Distance(At(besideCow), cowScene), 20)
        << "the glow around the cow's silhouette: " << Describe(At(besideCow));
    EXPECT_FALSE(board.Picture("pig")->halo()->activeSelf()) << "the pig was put back";
}

TEST_P(LevelScreenshotTest, APressLiftsThePictureAtOnceWithASoftShadowBelowItAndThePickUpSound) {
    game.Run(1);
    game.game().engine().Render(renderer, true);
    GameImage& pig = *board.Picture("pig");
    const engine::Rect rest = board.WindowRect(pig.object());
    // Bands just below and just above the picture's rectangle (window y grows downwards).
    const auto band = [&](float y) {
        std::vector<Vec2> points;
        for (int i = 0; i <= 20; ++i) {
            points.push_back({rest.x + rest.width * (0.1f + 0.04f * i), y});
        }
        return points;
    };
    const std::vector<Vec2> below = band(rest.yMax() + rest.height * 0.04f);
    const std::vector<Vec2> above = band(rest.yMin() - rest.height * 0.04f);
    const auto lumas = [&](const std::vector<Vec2>& points) {
        std::vector<double> values;
        for (const Vec2& p : points) {
            values.push_back(Luma(At(p)));
        }
        return values;
    };
    const std::vector<double> belowBefore = lumas(below);
    const std::vector<double> aboveBefore = lumas(above);

    // The press alone, before any movement: the frame that handles it already shows the lift.
    mouse.Press(board.WindowCenter(pig.object()));
    EXPECT_EQ(game.audio().PlayCount("sounds/pickup.wav"), 1) << "the pick-up sound, at the press";
    ASSERT_TRUE(pig.isLifted());
    Shoot("level-01-pig-pressed");
    const auto darkest = [](const std::vector<double>& before, const std::vector<double>& after) {
        double most = -255;
        for (std::size_t i = 0; i < before.size(); ++i) {
            most = std::max(most, before[i] - after[i]);
        }
        return most;
    };
    const double under = darkest(belowBefore, lumas(below));
    const double over = darkest(aboveBefore, lumas(above));
    EXPECT_GT(under, 30) << "the shadow below the pressed pig darkens the scene by " << under;
    EXPECT_LT(over, 5) << "above it only the light shows, darkening by " << over;

    mouse.Release();
    game.Run(0.5f);
    EXPECT_TRUE(pig.isLifted()) << "the tap leaves it lifted";
    EXPECT_EQ(game.audio().PlayCount("sounds/pickup.wav"), 1);
}

// The three devices, a 16:10 laptop (the narrowest phone-layout screen), the narrowest and the
// widest wide-layout screens, and a portrait phone, where the board scales its layout to fit.
INSTANTIATE_TEST_SUITE_P(
    Devices, LevelScreenshotTest,
    ::testing::Values(Device("phone"), Device("tablet"), Device("wide"),
                      Whole("laptop16x10", 1280, 800), Whole("wideNarrowest", 1520, 800),
                      Whole("wideWidest", 1920, 800), Whole("portrait", 1080, 1920)),
    [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

}  // namespace
