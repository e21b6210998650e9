/*
 * Checks the vertices that UISplineRenderer fills into its mesh. They come in pairs, the even
 * index on one side of the line and the odd one after it on the other. The tests hand the spline
 * points, set how far along it is drawn and read the mesh back through Vertices, then compare it
 * with numbers worked out by hand, with the Bézier formula or with another renderer's mesh.
 * Progress counts stretches between neighbouring points, so with three points 2 is the whole line.
 * Assigning the points makes the spline smooth them anew, so smoothing settings are made before
 * that.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/MeshBuilder.h"
#include "support/TestEngine.h"
#include "ui/UILineRenderer.h"
#include "ui/UISplineRenderer.h"

using engine::Vec2;
using UI::UISplineRenderer;

namespace {

UISplineRenderer::Positions Points(std::initializer_list<Vec2> points) {
    return std::make_shared<std::vector<Vec2>>(points);
}

std::vector<Vec2> Vertices(const engine::MeshBuilder& mesh) {
    std::vector<Vec2> out;
    for (const engine::UIVertex& vertex : mesh.vertices()) {
        out.emplace_back(vertex.position.x, vertex.position.y);
    }
    return out;
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectVertices(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // ASSERT leaves only this helper, not the calling test. It has to come before the loop, which
    // would otherwise index past the end of a shorter mesh.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        ExpectNear(actual[i], expected[i]);
    }
}

// Works because the two vertices of a pair lie equally far from the smoothed point on opposite
// sides, at mitres as well: (105, -5) and (95, 5) average to (100, 0).
Vec2 PairCentre(const std::vector<Vec2>& vertices, std::size_t pair) {
    return (vertices[2 * pair] + vertices[2 * pair + 1]) * 0.5f;
}

// Shared by several tests, so no test may write through the pointer.
const UISplineRenderer::Positions corner = Points({{0, 0}, {100, 0}, {100, 100}});

class UISplineRendererTest : public ::testing::Test {
protected:
    // The fallback fill depends on this size: its corners lie half of it to each side of the
    // origin, at ±100 and ±50.
    UISplineRendererTest() { pathObject.rect().setSizeDelta({200, 100}); }

    test::TestEngine testEngine;
    // Members are built in the order they are declared: the engine, then the object in its world,
    // then the component on that object. The constructor body sets the size after that.
    engine::SceneObject& pathObject = testEngine.world().CreateObject("Path");
    UISplineRenderer& spline = pathObject.AddComponent<UISplineRenderer>();
};

TEST_F(UISplineRendererTest, TwoPointsGiveTenSamplesOnAStraightLineBetweenThem) {
    spline.setPositions(Points({{0, 0}, {90, 0}}));
    spline.setProgress(1);
    const engine::MeshBuilder& mesh = spline.mesh();
    ASSERT_EQ(mesh.vertexCount(), 20);
    EXPECT_EQ(mesh.triangleCount(), 18);
    const std::vector<Vec2> vertices = Vertices(mesh);
    for (std::size_t pair = 0; pair < 10; ++pair) {
        SCOPED_TRACE(testing::Message() << "sample " << pair);
        // A straight run is offset by the plain normal, half the width to each side.
        EXPECT_NEAR(vertices[2 * pair].y, -5, 1e-4f);
        EXPECT_NEAR(vertices[2 * pair + 1].y, 5, 1e-4f);
        EXPECT_EQ(vertices[2 * pair].x, vertices[2 * pair + 1].x);
    }
}

TEST_F(UISplineRendererTest, EachStretchIsABezierCurveWhoseTangentsFollowTheNeighbours) {
    struct Case {
        const char* what;
        UISplineRenderer::Positions positions;
        float power;
        // Per stretch: start, its control point, the end's control point, end.
        std::vector<std::array<Vec2, 4>> stretches;
    };
    // The corner at power 0.25 works out like this: the inner tangent is (100, 100) - (0, 0), a
    // quarter of it is (25, 25), and taking that from the corner (100, 0) or adding it gives (75,
    // -25) and (125, 25). At 1.5 the ends clamp to 1, so the first control point is (100, 0),
    // while the inner ones move by the full (150, 150).
    const Case cases[] = {
        {"two points: control points at a quarter and three quarters of the chord",
         Points({{0, 0}, {90, 0}}),
         0.25f,
         {{{{0, 0}, {22.5f, 0}, {67.5f, 0}, {90, 0}}}}},
        {"two points: the ends' control points use the power clamped to 1",
         Points({{0, 0}, {90, 0}}),
         1.5f,
         {{{{0, 0}, {90, 0}, {0, 0}, {90, 0}}}}},
        {"a corner: the inner tangent runs from the point before to the point after",
         corner,
         0.25f,
         {{{{0, 0}, {25, 0}, {75, -25}, {100, 0}}},
          {{{100, 0}, {125, 25}, {100, 75}, {100, 100}}}}},
        {"a corner: the inner tangent uses the power unclamped",
         corner,
         1.5f,
         {{{{0, 0}, {100, 0}, {-50, -150}, {100, 0}}},
          {{{100, 0}, {250, 150}, {100, 0}, {100, 100}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Power goes in before the points, as the smoothing is made from both and then kept.
        spline.setPower(c.power);
        spline.setPositions(c.positions);
        spline.setProgress(static_cast<float>(c.stretches.size()));
        const std::vector<Vec2> vertices = Vertices(spline.mesh());
        // Neighbouring stretches share the sample at their joint, so each stretch adds 9 to the
        // first sample: 10 pairs for one stretch, 19 for two.
        ASSERT_EQ(vertices.size(), 2 * (1 + 9 * c.stretches.size()));
        for (std::size_t stretch = 0; stretch < c.stretches.size(); ++stretch) {
            const auto& [p0, p1, p2, p3] = c.stretches[stretch];
            for (int j = 0; j <= 9; ++j) {
                SCOPED_TRACE(testing::Message() << "stretch " << stretch << " sample " << j);
                const float t = static_cast<float>(j) / 9;
                const float s = 1 - t;
                const Vec2 expected = p0 * (s * s * s) + p1 * (3 * s * s * t) +
                                      p2 * (3 * s * t * t) + p3 * (t * t * t);
                // Sample 9 of one stretch and sample 0 of the next are the same pair, which is
                // checked against both curves.
                ExpectNear(PairCentre(vertices, stretch * 9 + j), expected, 1e-3f);
            }
        }
    }
}

TEST_F(UISplineRendererTest, ProgressCutsTheSmoothedLineBetweenItsSamples) {
    struct Case {
        float progress;
        std::size_t pairs;  // drawn; the last one pulled back to `fraction` of its stretch
        float fraction;
    };
    // Three points, ten samples per stretch: 19 smoothed points; progress p ends at sample 9p.
    const Case cases[] = {
        {0.5f, 6, 0.5f},  // four whole stretches and the fifth to half
        {1, 11, 0},       // exactly at the middle point, then a stretch of no length
        {0.05f, 2, 0.45f}, {2, 19, 1}, {3.5f, 19, 1}, {0, 0, 0}, {-0.5f, 0, 0},
    };
    spline.setPositions(corner);
    spline.setProgress(2);
    const std::vector<Vec2> whole = Vertices(spline.mesh());
    ASSERT_EQ(whole.size(), 38u);

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        spline.setProgress(c.progress);
        const engine::MeshBuilder& mesh = spline.mesh();
        const std::vector<Vec2> vertices = Vertices(mesh);
        ASSERT_EQ(vertices.size(), 2 * c.pairs);
        EXPECT_EQ(mesh.triangleCount(), c.pairs == 0 ? 0 : 2 * static_cast<int>(c.pairs) - 2);
        if (c.pairs == 0) {
            continue;
        }
        for (std::size_t i = 0; i + 2 < vertices.size(); ++i) {
            ExpectNear(vertices[i], whole[i]);
        }
        const std::size_t last = 2 * (c.pairs - 1);
        for (std::size_t side = 0; side < 2; ++side) {
            const Vec2 from = whole[last - 2 + side];
            const Vec2 to = whole[last + side];
            // Each side slides along its own edge. At progress 0.5 the cut falls at sample 4.5, so
            // the last pair stands halfway between pairs 4 and 5 of the whole line; at 0.05 it
            // stands at 0.45 of the first step.
            ExpectNear(vertices[last + side], from + (to - from) * c.fraction);
        }
    }
    spline.setProgress(1);
    ExpectNear(PairCentre(Vertices(spline.mesh()), 10), {100, 0});
}

TEST_F(UISplineRendererTest, InnerPointsAreMitredAlongTheBisector) {
    struct Case {
        const char* turn;
        UISplineRenderer::Positions positions;
        Vec2 minus, plus;
    };
    // A mitre lies where the offset edges of both stretches meet. At the right angle these are x =
    // 105 and y = -5 on one side; in the gentler turn the shift along x is 5 · tan 22.5°, about
    // 2.0711.
    const Case cases[] = {
        {"straight on", Points({{0, 0}, {50, 0}, {100, 0}}), {50, -5}, {50, 5}},
        // 5·√2 from the corner.
        {"a right angle", corner, {105, -5}, {95, 5}},
        {"half a right angle",
         Points({{0, 0}, {100, 0}, {200, 100}}),
         {102.0711f, -5},
         {97.9289f, 5}},
    };
    // Two samples per stretch: the smoothed points are the points themselves.
    spline.setPointsPerSegment(2);
    spline.setProgress(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        spline.setPositions(c.positions);
        const std::vector<Vec2> vertices = Vertices(spline.mesh());
        ASSERT_EQ(vertices.size(), 6u);
        ExpectNear(vertices[2], c.minus);
        ExpectNear(vertices[3], c.plus);
    }
}

TEST_F(UISplineRendererTest, TheSmoothingIsKeptUntilThePointsAreAssignedAgain) {
    const UISplineRenderer::Positions points = Points({{0, 0}, {90, 0}});
    spline.setPositions(points);
    spline.setProgress(1);
    const std::vector<Vec2> before = Vertices(spline.mesh());

    spline.setProgress(1);
    spline.setProgress(1.0000005f);
    EXPECT_FALSE(spline.verticesDirty());

    // The caller changes its own array; a redraw for another reason keeps the smoothed line.
    (*points)[1] = {0, 90};
    // The single stretch is already complete at 1, so 2 forces a refill without changing what is
    // drawn. A difference in the vertices could only come from smoothing the changed array.
    spline.setProgress(2);
    EXPECT_TRUE(spline.verticesDirty());
    ExpectVertices(Vertices(spline.mesh()), before);

    // The same array again: assigning it must count as a change although the pointer is equal.
    // Pair 9 is the last sample, now at the new end point.
    spline.setPositions(points);
    EXPECT_TRUE(spline.verticesDirty());
    ExpectNear(PairCentre(Vertices(spline.mesh()), 9), {0, 90});
}

TEST_F(UISplineRendererTest, TheWalkedPathLiesOnTheWholePathItSharesItsPointsWith) {
    auto& walked = testEngine.world().CreateObject("Walked").AddComponent<UISplineRenderer>();
    spline.setPositions(corner);
    walked.setPositions(spline.positions());
    spline.setProgress(2);
    walked.setProgress(1);

    EXPECT_EQ(walked.positions(), corner);
    const std::vector<Vec2> whole = Vertices(spline.mesh());
    const std::vector<Vec2> part = Vertices(walked.mesh());
    ASSERT_EQ(part.size(), 22u);
    // Eleven pairs are drawn, but the last has no length past the middle point, so only the first
    // ten can match the whole line.
    for (std::size_t i = 0; i < 20; ++i) {
        ExpectNear(part[i], whole[i]);
    }
}

TEST_F(UISplineRendererTest, TheWidthAndColourAreReadAtEveryFill) {
    spline.setPositions(Points({{0, 0}, {90, 0}}));
    spline.setProgress(1);
    spline.mesh();

    spline.setWidth(20);
    spline.setColor({1, 0.5f, 0, 1});
    const std::vector<Vec2> vertices = Vertices(spline.mesh());
    ExpectNear(vertices[0], {0, -10});
    ExpectNear(vertices[1], {0, 10});
    // 0.5 · 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(spline.mesh().vertices()[0].color, (engine::Color32{255, 128, 0, 255}));
}

TEST_F(UISplineRendererTest, FewerThanTwoPointsDrawTheDefaultFillOfTheRectangle) {
    const UISplineRenderer::Positions cases[] = {nullptr, Points({}), Points({{10, 10}})};
    spline.setProgress(1);
    for (const UISplineRenderer::Positions& positions : cases) {
        SCOPED_TRACE(testing::Message() << "points " << (positions ? positions->size() : 0));
        spline.setPositions(positions);
        ExpectVertices(Vertices(spline.mesh()), {{-100, 50}, {100, 50}, {100, -50}, {-100, -50}});
    }
}

TEST_F(UISplineRendererTest, FewerThanTwoSamplesPerStretchDrawTheStraightPolyline) {
    auto& line = testEngine.world().CreateObject("Line").AddComponent<UI::UILineRenderer>();
    const UISplineRenderer::Positions points = Points({{0, 0}, {100, 0}, {100, 100}, {0, 50}});
    line.setPositions(points);
    // One, zero and a negative count cannot form a curve, so the mesh has to match the line
    // renderer's vertex for vertex, both in mid-stretch and at the full three stretches.
    for (const int samples : {1, 0, -3}) {
        for (const float progress : {0.5f, 1.5f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << samples << " samples, progress " << progress);
            spline.setPointsPerSegment(samples);
            spline.setPositions(points);
            spline.setProgress(progress);
            line.setProgress(progress);
            ExpectVertices(Vertices(spline.mesh()), Vertices(line.mesh()));
        }
    }
}

TEST_F(UISplineRendererTest, PointsWithoutADirectionStillGiveAWellFormedLine) {
    struct Case {
        const char* what;
        UISplineRenderer::Positions positions;
    };
    // All on one horizontal line, where the smoothing overshoots and turns straight back.
    const Case cases[] = {
        {"a point repeated", Points({{0, 0}, {50, 0}, {50, 0}, {100, 0}})},
        {"the first point repeated", Points({{0, 0}, {0, 0}, {100, 0}})},
        {"turning straight back", Points({{0, 0}, {100, 0}, {0, 0}})},
    };
    spline.setProgress(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spline.setPositions(c.positions);
        const std::vector<Vec2> vertices = Vertices(spline.mesh());
        ASSERT_FALSE(vertices.empty());
        for (std::size_t i = 0; i < vertices.size(); i += 2) {
            SCOPED_TRACE(testing::Message() << "pair " << i / 2);
            ASSERT_TRUE(std::isfinite(vertices[i].x) && std::isfinite(vertices[i + 1].x));
            // Every pair spans the full width across the line.
            EXPECT_NEAR(std::fabs(vertices[i].y - vertices[i + 1].y), 10, 1e-4f);
            EXPECT_NEAR(vertices[i].x, vertices[i + 1].x, 1e-4f);
        }
    }

    // The turning point itself: the way out ends square.
    const std::vector<Vec2> vertices = Vertices(spline.mesh());
    // The spline still holds the last case, and vertices 18 and 19 are pair 9, the end of the
    // first stretch. The directions before and after it cancel, so there is no bisector to follow,
    // and the pair takes the normal of the stretch that arrives.
    ExpectNear(vertices[18], {100, -5});
    ExpectNear(vertices[19], {100, 5});

    spline.setPositions(Points({{30, 30}, {30, 30}, {30, 30}}));
    // Without a direction there is no normal, so the width has nothing to act along and the
    // vertices fall on the point.
    for (const Vec2 vertex : Vertices(spline.mesh())) {
        ExpectNear(vertex, {30, 30});
    }
}

}  // namespace
