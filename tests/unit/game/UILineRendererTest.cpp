/*
 * Checks the mesh built for a line through a list of points. A point yields a pair of vertices, 5
 * units to either side of the line, and neighbouring pairs are joined by two triangles. Progress
 * counts stretches between points, so 1.5 draws the first one and half of the second. Setters mark
 * the vertices as dirty and mesh() brings them up to date, so tests set points and progress first
 * and read the mesh afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/MeshBuilder.h"
#include "support/TestEngine.h"
#include "ui/UILineRenderer.h"

using engine::Vec2;
using UI::UILineRenderer;

namespace {

// The array is shared and can be modified, which lets a test change points after handing them
// over.
UILineRenderer::Positions Points(std::initializer_list<Vec2> points) {
    return std::make_shared<std::vector<Vec2>>(points);
}

void ExpectVertices(const engine::MeshBuilder& mesh, const std::vector<Vec2>& expected) {
    // A wrong count must end the helper here, or the loop could index past the end of the mesh.
    ASSERT_EQ(mesh.vertexCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(mesh.vertices()[i].position.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(mesh.vertices()[i].position.y, expected[i].y, 1e-4f);
    }
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

class UILineRendererTest : public ::testing::Test {
protected:
    // The size matters only for the fallback fill, whose corners lie at half of it: 100 across and
    // 50 up or down from the centre.
    UILineRendererTest() { pathObject.rect().setSizeDelta({200, 100}); }

    // Declaration order matters: the object is created in the engine's world, and the line is
    // added to that object.
    test::TestEngine testEngine;
    engine::SceneObject& pathObject = testEngine.world().CreateObject("Path");
    UILineRenderer& line = pathObject.AddComponent<UILineRenderer>();
};

TEST_F(UILineRendererTest, TheLineIsDrawnUpToItsProgressWithAMitredCorner) {
    struct Case {
        float progress;
        std::vector<Vec2> vertices;
    };
    // Start pair, corner pair on the bisector 5·√2 from the corner, square end pair.
    const std::vector<Vec2> whole{{0, -5}, {0, 5}, {105, -5}, {95, 5}, {105, 100}, {95, 100}};
    // Progress moves both vertices of the end pair separately. At 1.5 they are halfway from the
    // corner pair to the end pair: (-5 + 100) / 2 = 47.5 and (5 + 100) / 2 = 52.5, so the cut is
    // slanted. Values above the number of stretches draw the whole line; zero, negative values and
    // NaN draw nothing.
    const Case cases[] = {
        {2, whole},
        {7, whole},
        {1.5f, {{0, -5}, {0, 5}, {105, -5}, {95, 5}, {105, 47.5f}, {95, 52.5f}}},
        // The second stretch is emitted with no length.
        {1, {{0, -5}, {0, 5}, {105, -5}, {95, 5}, {105, -5}, {95, 5}}},
        // A quarter of the first stretch, towards the mitred corner pair; nothing after it.
        {0.25f, {{0, -5}, {0, 5}, {26.25f, -5}, {23.75f, 5}}},
        {0, {}},
        {-1, {}},
        {notANumber, {}},
    };
    line.setPositions(Points({{0, 0}, {100, 0}, {100, 100}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        line.setProgress(c.progress);
        const engine::MeshBuilder& mesh = line.mesh();
        ExpectVertices(mesh, c.vertices);
        // Two vertices per point and two triangles per stretch make the triangle count the vertex
        // count minus 2; an empty mesh is the exception.
        EXPECT_EQ(mesh.triangleCount(),
                  c.vertices.empty() ? 0 : static_cast<int>(c.vertices.size()) - 2);
    }
}

TEST_F(UILineRendererTest, EachStretchIsTwoTrianglesJoiningThePairsAtItsEnds) {
    line.setPositions(Points({{0, 0}, {100, 0}, {100, 100}}));
    line.setProgress(2);
    // The vertex pairs are 0-1, 2-3 and 4-5. The second stretch repeats the pattern of the first
    // with 2 added to each index, sharing the middle pair.
    EXPECT_EQ(line.mesh().indices(), (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
}

TEST_F(UILineRendererTest, EveryVertexIsFlatInTheTintColourInEightBits) {
    line.setColor({0.2f, 0.4f, 0.6f, 0.5f});
    line.setPositions(Points({{0, 0}, {100, 0}, {100, 100}}));
    line.setProgress(2);
    for (const engine::UIVertex& vertex : line.mesh().vertices()) {
        // 0.5 × 255 = 127.5 rounds to the even 128.
        EXPECT_EQ(vertex.color, (engine::Color32{51, 102, 153, 128}));
        EXPECT_EQ(vertex.position.z, 0.0f);
        EXPECT_EQ(vertex.uv, engine::Vec4(0, 0, 0, 0));
    }
}

TEST_F(UILineRendererTest, FewerThanTwoPointsDrawTheDefaultFillOfTheRectangle) {
    const UILineRenderer::Positions cases[] = {nullptr, Points({}), Points({{10, 10}})};
    // Progress is positive, so what is drawn depends on the number of points alone.
    line.setProgress(1);
    for (const UILineRenderer::Positions& positions : cases) {
        SCOPED_TRACE(testing::Message() << "points " << (positions ? positions->size() : 0));
        line.setPositions(positions);
        ExpectVertices(line.mesh(), {{-100, 50}, {100, 50}, {100, -50}, {-100, -50}});
        EXPECT_EQ(line.mesh().triangleCount(), 2);
    }
}

TEST_F(UILineRendererTest, OnlyARealChangeOfProgressOrAnAssignmentOfPointsRedraws) {
    const UILineRenderer::Positions points = Points({{0, 0}, {100, 0}, {100, 100}});
    line.setPositions(points);
    line.setProgress(2);
    // Updates the mesh and so clears the dirty flag; without this the next check would see the
    // flag left by the setters above.
    line.mesh();

    line.setProgress(2.000001f);
    EXPECT_FALSE(line.verticesDirty());
    // A change within the tolerance is dropped completely: the old value stays, so the next one is
    // compared with 2 again.
    EXPECT_EQ(line.progress(), 2.0f);

    line.setProgress(2.00001f);
    EXPECT_TRUE(line.verticesDirty());
    line.mesh();

    // The caller changed its own array: assigning it again shows the change.
    (*points)[2] = {100, 200};
    line.setPositions(points);
    EXPECT_TRUE(line.verticesDirty());
    EXPECT_NEAR(line.mesh().vertices()[5].position.y, 200, 1e-4f);
    // Compares pointers, not contents: the line holds the caller's own array.
    EXPECT_EQ(line.positions(), points);
}

TEST_F(UILineRendererTest, PointsWithoutADirectionStillGiveAWellFormedLine) {
    struct Case {
        const char* what;
        UILineRenderer::Positions positions;
        std::vector<Vec2> vertices;
    };
    // A point gets its pair even where no direction can be derived, so four points still give
    // eight vertices. With a repeated corner, the first copy ends the incoming stretch square and
    // the second carries the mitre. Turning straight back flips the sides, so the last pair is (0,
    // 5), (0, -5). If all points coincide, both vertices of a pair fall on the point itself.
    const Case cases[] = {
        {"a point repeated in a straight run",
         Points({{0, 0}, {50, 0}, {50, 0}, {100, 0}}),
         {{0, -5}, {0, 5}, {50, -5}, {50, 5}, {50, -5}, {50, 5}, {100, -5}, {100, 5}}},
        {"a corner point repeated",
         Points({{0, 0}, {100, 0}, {100, 0}, {100, 100}}),
         {{0, -5}, {0, 5}, {100, -5}, {100, 5}, {105, -5}, {95, 5}, {105, 100}, {95, 100}}},
        {"the first point repeated",
         Points({{0, 0}, {0, 0}, {100, 0}}),
         {{0, -5}, {0, 5}, {0, -5}, {0, 5}, {100, -5}, {100, 5}}},
        {"the last point repeated",
         Points({{0, 0}, {100, 0}, {100, 0}}),
         {{0, -5}, {0, 5}, {100, -5}, {100, 5}, {100, -5}, {100, 5}}},
        // No mitre exists: the way out ends square at the turning point and comes back.
        {"turning straight back",
         Points({{0, 0}, {100, 0}, {0, 0}}),
         {{0, -5}, {0, 5}, {100, -5}, {100, 5}, {0, 5}, {0, -5}}},
        {"every point the same",
         Points({{30, 30}, {30, 30}, {30, 30}}),
         {{30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}}},
    };
    // More than the stretches of any case, so the lines are drawn to their ends.
    line.setProgress(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.setPositions(c.positions);
        ExpectVertices(line.mesh(), c.vertices);
    }
}

}  // namespace
