#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/MeshBuilder.h"
#include "support/TestEngine.h"
#include "ui/DiscImage.h"

namespace {

float SignedArea(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

engine::Vec2 At(const engine::MeshBuilder& mesh, int index) {
    const auto& position = mesh.vertices()[index].position;
    return {position.x, position.y};
}

}  // namespace

// The disc's triangles tile its rim polygon exactly once, all turning the same way, and a disc
// grown far past a screen (the map's marker covering it) puts only a few of them over the
// screen, so a software rasteriser does not scan hundreds of slivers across it.
TEST(DiscImageTest, TheTrianglesTileTheDiscOnceAndFewLieOverAScreenItCovers) {
    struct Case {
        float radius;
        int mostOverScreen;  // triangles whose box meets a 1280x800 screen at the centre
    };
    // A disc within the screen lies over it whole.
    const int any = std::numeric_limits<int>::max();
    const Case cases[] = {{20, any}, {400, any}, {4000, 2 * UI::DiscImage::FillCorners}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        test::TestEngine testEngine;
        engine::SceneObject& object = testEngine.world().CreateObject("Disc");
        object.rect().setSizeDelta({2 * c.radius, 2 * c.radius});
        UI::DiscImage& disc = object.AddComponent<UI::DiscImage>();
        const engine::MeshBuilder& mesh = disc.mesh();
        ASSERT_GT(mesh.triangleCount(), 0);
        const int rimCorners = (mesh.vertexCount() - 1) / 2;
        EXPECT_EQ(rimCorners % UI::DiscImage::FillCorners, 0);
        const float rimPolygon = 0.5f * static_cast<float>(rimCorners) * c.radius * c.radius *
                                 std::sin(2 * std::numbers::pi_v<float> / rimCorners);
        double covered = 0;
        int overScreen = 0;
        const std::vector<int>& indices = mesh.indices();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const engine::Vec2 a = At(mesh, indices[i]);
            const engine::Vec2 b = At(mesh, indices[i + 1]);
            const engine::Vec2 t = At(mesh, indices[i + 2]);
            const float area = SignedArea(a, b, t);
            EXPECT_GE(area, 0.0f) << "triangle " << i / 3 << " turns the other way";
            covered += area;
            const float left = std::min({a.x, b.x, t.x});
            const float right = std::max({a.x, b.x, t.x});
            const float bottom = std::min({a.y, b.y, t.y});
            const float top = std::max({a.y, b.y, t.y});
            if (right > -640 && left < 640 && top > -400 && bottom < 400) {
                ++overScreen;
            }
        }
        EXPECT_NEAR(covered, rimPolygon, rimPolygon * 1e-3);
        EXPECT_LE(overScreen, c.mostOverScreen);
    }
}
