// The window's shape and its screen, without opening a window: the simulated device's size
// scaled down onto the desktop, and its safe area following the drawable.
#include <gtest/gtest.h>

#include "backends/sdl/SdlWindow.h"

using sdl::SdlWindow;

namespace {

TEST(SdlWindowTest, TheWindowTakesTheDevicesShapeScaledDownToFitTheDesktop) {
    struct Case {
        glm::ivec2 device;
        glm::ivec2 available;
        glm::ivec2 window;
    };
    const Case cases[] = {
        {{1920, 1080}, {1248, 960}, {1248, 702}},   // phone: width-bound
        {{2048, 1536}, {1248, 960}, {1248, 936}},   // tablet
        {{2436, 1125}, {1248, 960}, {1248, 576}},   // wide
        {{1080, 1920}, {1856, 1012}, {569, 1012}},  // a portrait phone is height-bound
        {{800, 600}, {1856, 1016}, {800, 600}},     // never enlarged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlWindow::FitWindowSize(c.device, c.available), c.window)
            << c.device.x << "x" << c.device.y;
    }
}

TEST(SdlWindowTest, TheSafeAreaScalesWithTheDrawableAlongEachAxis) {
    struct Case {
        const char* what;
        engine::Screen device;
        glm::ivec2 drawable;
        engine::Rect safeArea;
    };
    const Case cases[] = {
        {"a whole-screen safe area stays whole",
         {1920, 1080, {0, 0, 1920, 1080}},
         {1247, 701},
         {0, 0, 1247, 701}},
        {"the wide notch at half size",
         {2436, 1125, {132, 63, 2172, 1062}},
         {1218, 562},
         {66, 31, 1086, 531}},
        {"the wide notch at full size",
         {2436, 1125, {132, 63, 2172, 1062}},
         {2436, 1125},
         {132, 63, 2172, 1062}},
        {"a window stretched wider stretches the insets",
         {2436, 1125, {132, 63, 2172, 1062}},
         {4872, 1125},
         {264, 63, 4344, 1062}},
    };
    for (const Case& c : cases) {
        const engine::Screen screen = SdlWindow::ScreenFor(c.device, c.drawable);
        EXPECT_EQ(screen.width, c.drawable.x) << c.what;
        EXPECT_EQ(screen.height, c.drawable.y) << c.what;
        EXPECT_EQ(screen.safeArea, c.safeArea) << c.what;
    }
}

}  // namespace
