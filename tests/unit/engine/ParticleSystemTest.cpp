/*
 * Runs particle systems through whole engine frames and checks them from outside, by particle
 * counts, play state and the vertices of the mesh they build. A test makes its systems with
 * MakeSystem or MakeBurst, sets them up, calls Play, advances the shared engine by a number of
 * frames and then compares; Read turns the mesh back into a centre, a colour and an extent per
 * particle. Settings come before Play, and the expected numbers follow from the game time stepped
 * after it. Tests that walk a table in one world destroy the system at the end of a pass, so that
 * it doesn't go on simulating beside the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "support/TestEngine.h"

using engine::Color;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Frame counts below read as sixtieths of a second: 30 frames are 0.5 s and 90 are 1.5 s.
constexpr float FRAME = 1.0f / 60.0f;

// What the mesh shows of one particle: where it is, its colour, how far its shape reaches.
struct Drawn {
    Vec2 centre{0, 0};
    engine::Color32 color;
    // Starts at zero because Read raises it to the largest distance it meets.
    float extent = 0;
};

// The engine is a member, and gtest builds a new fixture for each test, so no object or particle
// carries over from one test to another.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that lives long enough by default that nothing dies unless a test says so.
    ParticleSystem& MakeSystem(const char* name, SceneObject* parent = nullptr) {
        SceneObject& object = world().CreateObject(name, parent);
        auto& system = object.AddComponent<ParticleSystem>();
        // Ten seconds outlast by far the longest run that keeps this default (90 frames, 1.5 s),
        // so counts there change through births alone.
        system.setStartLifetime(10);
        // Without speed a particle stays where it was born, so a test that doesn't study motion
        // can ignore it.
        system.setStartSpeed(0);
        return system;
    }
    ParticleSystem& MakeBurst(const char* name, int count, SceneObject* parent = nullptr) {
        ParticleSystem& system = MakeSystem(name, parent);
        // Time 0 is the start of the cycle, so a single step after Play is enough to have the
        // whole burst alive.
        system.AddBurst(0, count);
        return system;
    }
    // Reads every particle back from the mesh. For the soft shapes the first vertex of a
    // particle is its centre and the second lies on its solid outline.
    static std::vector<Drawn> Read(ParticleSystem& system) {
        const engine::MeshBuilder& mesh = system.mesh();
        const int per = system.verticesPerParticle();
        std::vector<Drawn> drawn;
        // Particles lie back to back in the mesh, each with the same number of vertices. The bound
        // admits whole particles only, and an empty mesh gives an empty list; callers therefore
        // assert the size before looping wherever a missing particle must not pass unnoticed.
        for (int first = 0; first + per <= mesh.vertexCount(); first += per) {
            const auto& vertices = mesh.vertices();
            Drawn particle;
            Vec2 sum{0, 0};
            for (int i = first; i < first + per; ++i) {
                sum += Vec2(vertices[static_cast<std::size_t>(i)].position);
            }
            // A square has no vertex at its centre, so the centre is the average of its corners.
            // The other shapes must not be averaged over, since their first vertex already is the
            // centre.
            particle.centre = system.shape() == ParticleSystem::Shape::SQUARE
                                  ? sum / static_cast<float>(per)
                                  : Vec2(vertices[static_cast<std::size_t>(first)].position);
            // Vertex 1 belongs to the solid part, so its alpha is the particle's own and not that
            // of a transparent rim.
            particle.color = vertices[static_cast<std::size_t>(first + 1)].color;
            // A second pass, because distances can be measured only once the centre is known. It
            // covers every vertex, so a soft rim counts towards the extent too.
            for (int i = first; i < first + per; ++i) {
                const Vec2 d =
                    Vec2(vertices[static_cast<std::size_t>(i)].position) - particle.centre;
                particle.extent = std::max(particle.extent, std::sqrt(d.x * d.x + d.y * d.y));
            }
            drawn.push_back(particle);
        }
        return drawn;
    }
    engine::World& world() { return game.world(); }

    test::TestEngine game;
};

// The frame counts stay clear of the exact burst time: 29 frames are 0.483 s and 31 are 0.517 s,
// either side of the burst at 0.5 s, so rounding in the summed time can't decide the result.
TEST_F(ParticleSystemTest, BurstsEmitTheirCountWhenTheirTimeComes) {
    struct Case {
        const char* name;
        std::vector<ParticleSystem::Burst> bursts;
        float duration;
        bool looping;
        int maxParticles;
        int frames;
        // Frames times this is the game time played. One frame of 0.6 s passes both 0.2 s and 0.5
        // s, so 3 + 4 = 7 particles are due at once.
        float deltaTime;
        int expected;
    };
    // The looping case plays 70 frames, 1.167 s, over a cycle of 0.5 s: bursts at 0, 0.5 and 1.0 s
    // give 3 × 3 = 9. The last case shows that a cycle holds the times below its duration and not
    // the duration itself, even after 1.5 s.
    const Case cases[] = {
        {"a burst at the start shows on the first frame", {{0, 12}}, 1, false, 200, 1, FRAME, 12},
        {"a later burst waits for its time", {{0, 5}, {0.5f, 7}}, 1, false, 200, 29, FRAME, 5},
        {"a later burst comes at its time", {{0, 5}, {0.5f, 7}}, 1, false, 200, 31, FRAME, 12},
        {"one long frame still fires the bursts inside it",
         {{0.2f, 3}, {0.5f, 4}},
         1,
         false,
         200,
         1,
         0.6f,
         7},
        {"a looping system bursts again every cycle", {{0, 3}}, 0.5f, true, 200, 70, FRAME, 9},
        {"a system that does not loop bursts once", {{0, 3}}, 0.5f, false, 200, 70, FRAME, 3},
        {"a burst is cut at the maximum", {{0, 20}}, 1, false, 8, 1, FRAME, 8},
        {"a burst at the end of the duration never fires", {{1, 4}}, 1, false, 200, 90, FRAME, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeSystem(c.name);
        system.setBursts(c.bursts);
        system.setDuration(c.duration);
        system.setLooping(c.looping);
        system.setMaxParticles(c.maxParticles);
        system.Play();
        game.Steps(c.frames, c.deltaTime);
        EXPECT_EQ(system.particleCount(), c.expected);
        // The mesh must agree with the count, also where the maximum cut the burst and where
        // nothing was born.
        EXPECT_EQ(system.mesh().vertexCount(), c.expected * system.verticesPerParticle());
        world().Destroy(system.object());
    }
}

TEST_F(ParticleSystemTest, RateEmissionLooksTheSameAtAnyFrameRate) {
    // 20 a second for 0.525 s: births at 0.05, 0.10, ... 0.50, each flying outwards at 100 a
    // second from its own birth, so the distances tell how well each was aged.
    auto distancesAfter = [this](int frames) {
        ParticleSystem& system = MakeSystem("rate");
        system.setRateOverTime(20);
        system.setStartSpeed(100);
        system.Play();
        // The total time is fixed and only its division changes: 63 frames are 1/120 s each, 4 are
        // about 0.131 s each.
        game.Steps(frames, 0.525f / static_cast<float>(frames));
        std::vector<float> distances;
        for (const Drawn& particle : Read(system)) {
            distances.push_back(std::sqrt(particle.centre.x * particle.centre.x +
                                          particle.centre.y * particle.centre.y));
        }
        // Each particle flies its own way and the mesh promises no order here, so sorting by
        // distance lines the runs up, youngest first.
        std::sort(distances.begin(), distances.end());
        world().Destroy(system.object());
        return distances;
    };

    const std::vector<float> smooth = distancesAfter(63);
    // 0.525 s at 20 a second is 10.5 births, so ten whole ones. The half interval left over keeps
    // the count away from a rounding edge.
    ASSERT_EQ(smooth.size(), 10u);
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        // The last birth, at 0.50 s, has flown for 0.025 s and is 2.5 units out; the first, at
        // 0.05 s, has flown for 0.475 s and is 47.5 out, which is 2.5 + 5 × 9.
        EXPECT_NEAR(smooth[i], 2.5f + 5.0f * static_cast<float>(i), 0.01f) << "particle " << i;
    }
    // With one frame all ten births fall inside a single step, so each particle may be moved only
    // by the part of the step that comes after its own birth. Moving all of them by the full step
    // would put them all at 52.5.
    for (const int frames : {1, 4, 21}) {
        const std::vector<float> coarse = distancesAfter(frames);
        ASSERT_EQ(coarse.size(), smooth.size()) << frames << " frames";
        for (std::size_t i = 0; i < smooth.size(); ++i) {
            EXPECT_NEAR(coarse[i], smooth[i], 0.01f) << frames << " frames, particle " << i;
        }
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndThenTheSystemRests) {
    ParticleSystem& system = MakeBurst("pop", 30);
    // Each particle draws its own life from this range, so the burst thins out gradually. That is
    // why the middle check asks only for a count strictly between 0 and 30.
    system.setStartLifetime({0.5f, 1.0f});
    system.Play();

    game.Steps(27);  // 0.45 s: younger than the shortest life
    EXPECT_EQ(system.particleCount(), 30);
    game.Steps(18);  // 0.75 s
    EXPECT_GT(system.particleCount(), 0);
    EXPECT_LT(system.particleCount(), 30);
    game.Steps(18);  // 1.05 s: older than the longest life
    EXPECT_EQ(system.particleCount(), 0);
    // Rest needs both the end of the one-second cycle and the death of the last particle; at 1.05
    // s both have passed.
    EXPECT_FALSE(system.isPlaying());
    EXPECT_EQ(system.mesh().vertexCount(), 0);

    game.Steps(10);
    EXPECT_FALSE(system.verticesDirty()) << "an idle, empty system rebuilds nothing";
}

// Systems that end give their storage to the next one to play: a burst that plays again, or
// another that plays meanwhile, must each keep all of its own particles.
TEST_F(ParticleSystemTest, BurstsPlayedInTurnsAndAtOnceEachKeepTheirParticles) {
    ParticleSystem& first = MakeBurst("first", 30);
    ParticleSystem& second = MakeBurst("second", 20);
    first.setStartLifetime(0.5f);
    second.setStartLifetime(1.0f);

    first.Play();
    game.Steps(2);
    EXPECT_EQ(first.particleCount(), 30);
    // 72 frames in all, 1.2 s.
    game.Steps(70);  // past its one-second cycle and its particles' lives
    ASSERT_FALSE(first.isPlaying());

    second.Play();  // takes what the first gave back
    game.Steps(2);
    first.Play();  // while the second still plays
    game.Steps(2);
    EXPECT_EQ(second.particleCount(), 20);
    EXPECT_EQ(first.particleCount(), 30);
    EXPECT_EQ(second.mesh().vertexCount(), 20 * second.verticesPerParticle());
    EXPECT_EQ(first.mesh().vertexCount(), 30 * first.verticesPerParticle());

    // Hidden mid-play, the second gives its storage back and comes back empty; played again,
    // it bursts in full while the first dies out.
    second.object().SetActive(false);
    // No step lies between hiding and showing, so the zero below comes from the hiding itself and
    // not from particles ageing.
    second.object().SetActive(true);
    EXPECT_EQ(second.particleCount(), 0);
    second.Play();
    game.Steps(2);
    EXPECT_EQ(second.particleCount(), 20);
    // The first has now played 34 frames, 0.567 s, past its particles' 0.5 s. The second has
    // played 32 since its replay, 0.533 s, well within their 1 s.
    game.Steps(30);
    EXPECT_EQ(first.particleCount(), 0);
    EXPECT_EQ(second.particleCount(), 20);
    // Brings the second to 72 frames, 1.2 s, past both its cycle and its particles' lives.
    game.Steps(40);
    EXPECT_FALSE(second.isPlaying());
}

// The expected points come from the closed formulas. Under gravity the height is v·t − g·t²/2: 100
// × 0.5 − 200 × 0.25 / 2 = 25 at the peak, and 150 − 225 = −75 after 1.5 s. Under drag the speed
// decays as e^(−drag·t), so the distance is v / drag × (1 − e^(−drag·t)), about 43.2 after one
// second.
TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    struct Case {
        const char* name;
        float heading;  // degrees
        float speed;
        float gravity;
        float drag;
        float seconds;
        Vec2 expected;
    };
    const Case cases[] = {
        {"from rest gravity pulls down", 0, 0, 100, 0, 1.0f, {0, -50}},
        {"thrown up it reaches its peak", 90, 100, 200, 0, 0.5f, {0, 25}},
        {"thrown up it falls below where it started", 90, 100, 200, 0, 1.5f, {0, -75}},
        {"drag slows it down", 0, 100, 0, 2, 1.0f, {50 * (1 - std::exp(-2.0f)), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeBurst(c.name, 4);
        system.setDirection(ParticleSystem::Direction::CONE);
        system.setConeDirection(c.heading);
        // A cone without width leaves one heading, so all four particles follow the same path and
        // can share one expected point.
        system.setConeAngle(0);
        system.setStartSpeed(c.speed);
        system.setGravity(c.gravity);
        system.setDrag(c.drag);
        system.Play();
        // Rounded and not cut off, because a quotient such as 0.5 / FRAME may land just below 30
        // and lose a frame.
        game.Steps(static_cast<int>(std::lround(c.seconds / FRAME)));
        const std::vector<Drawn> drawn = Read(system);
        ASSERT_EQ(drawn.size(), 4u);
        for (const Drawn& particle : drawn) {
            // Half a unit leaves room for motion that is summed frame by frame, yet is far smaller
            // than the distances tested.
            EXPECT_NEAR(particle.centre.x, c.expected.x, 0.5f);
            EXPECT_NEAR(particle.centre.y, c.expected.y, 0.5f);
        }
        world().Destroy(system.object());
    }
}

TEST_F(ParticleSystemTest, ColoursFadeOverTheirLife) {
    struct Case {
        const char* name;
        // The start factor, the end factor and the fraction of the life at which the change
        // begins. With {1, 0, 0.5}, three quarters into the life is halfway through the fade:
        // (0.75 − 0.5) / 0.5 = 0.5, so alpha 128.
        ParticleSystem::OverLifetime alpha;
        float tintAlpha;
        int frames;
        int expectedAlpha;
    };
    // Without a hold the alpha is 255 × (1 − frames / 60): 15 frames give 191, 45 give 64 and 59
    // give 4. The tint multiplies it, so 0.5 × 191.25 is about 96.
    const Case cases[] = {
        {"a quarter into a fade over the whole life", {1, 0, 0}, 1, 15, 191},
        {"three quarters into a fade over the whole life", {1, 0, 0}, 1, 45, 64},
        {"just before its death it is all but transparent", {1, 0, 0}, 1, 59, 4},
        {"a fade that holds first is still opaque early on", {1, 0, 0.5f}, 1, 15, 255},
        {"a fade that holds first is half gone late in life", {1, 0, 0.5f}, 1, 45, 128},
        {"the graphic's tint multiplies the fade", {1, 0, 0}, 0.5f, 15, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeBurst(c.name, 6);
        // One second is 60 frames, so a case's frame count over 60 is the fraction lived, and 59
        // is the last frame count with the particles still alive.
        system.setStartLifetime(1);
        system.setStartColor(Color{1, 0.5f, 0, 1});
        system.setAlphaOverLifetime(c.alpha);
        system.setColor({1, 1, 1, c.tintAlpha});
        system.Play();
        game.Steps(c.frames);
        const std::vector<Drawn> drawn = Read(system);
        ASSERT_EQ(drawn.size(), 6u);
        for (const Drawn& particle : drawn) {
            EXPECT_NEAR(particle.color.a, c.expectedAlpha, 2);
            // Red and green are compared exactly, because a fade may change alpha only. Green 0.5
            // is 127.5 of 255 and rounds up to 128.
            EXPECT_EQ(particle.color.r, 255);
            EXPECT_EQ(particle.color.g, 128);
        }
        world().Destroy(system.object());
    }
}

TEST_F(ParticleSystemTest, StartColoursComeFromTheRangeOrThePalette) {
    const std::vector<Color> palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Forty draws from three colours make it very unlikely that one of them never comes up, which
    // the count of distinct colours below relies on.
    ParticleSystem& fromPalette = MakeBurst("palette", 40);
    fromPalette.setPalette(palette);
    ParticleSystem& fromRange = MakeBurst("range", 40);
    fromRange.setStartColor({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    fromPalette.Play();
    fromRange.Play();
    game.Step();

    std::vector<engine::Color32> seen;
    for (const Drawn& particle : Read(fromPalette)) {
        // The palette is converted to 8-bit colours first, since that is the form the vertices
        // carry.
        const bool inPalette = std::any_of(
            palette.begin(), palette.end(),
            [&](const Color& colour) { return engine::ToColor32(colour) == particle.color; });
        EXPECT_TRUE(inPalette);
        if (std::find(seen.begin(), seen.end(), particle.color) == seen.end()) {
            seen.push_back(particle.color);
        }
    }
    // Every colour seen was checked to be in the palette, so three distinct ones mean that all
    // three appeared.
    EXPECT_EQ(seen.size(), palette.size()) << "every colour of the palette shows";

    int reddish = 0;
    // A single mix t gives red 255 × (1 − t) and blue 255 × t, which add up to 255, give or take
    // one for rounding. Channels drawn separately would give sums anywhere from 0 to 510.
    for (const Drawn& particle : Read(fromRange)) {
        // One mix of the two ends: the hues between red and blue, never green.
        EXPECT_NEAR(particle.color.r + particle.color.b, 255, 1);
        EXPECT_EQ(particle.color.g, 0);
        reddish += particle.color.r > 127 ? 1 : 0;
    }
    // An even spread puts about 20 of the 40 on the red side. The wide bounds accept chance but
    // reject a range that keeps to one end.
    EXPECT_GT(reddish, 5);
    EXPECT_LT(reddish, 35);
}

TEST_F(ParticleSystemTest, EmittersPlaceAndAimParticles) {
    struct Case {
        const char* name;
        ParticleSystem::Emitter emitter;
        bool edge;
        ParticleSystem::Direction direction;
        // Whether the particles fly at 100 units a second for 0.5 s before `fits` looks at
        // them, or are looked at where they were born.
        bool moving;
        // A plain function pointer, so the lambdas in the table can't capture; the sizes they test
        // against are repeated in them as numbers and must change together with the setters in the
        // loop.
        bool (*fits)(Vec2 centre);
    };
    // The numbers follow from the set-up in the loop: radius 40; half sizes 60 and 30 from a 120 ×
    // 60 rectangle; 50 units flown at 100 a second for 0.5 s, so 40 + 50 = 90 from the circle's
    // edge; and a cone of 90 ± 20 degrees, 70 to 110.
    const Case cases[] = {
        {"on the circle's edge", ParticleSystem::Emitter::CIRCLE, true,
         ParticleSystem::Direction::OUTWARD, false,
         [](Vec2 p) { return std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - 40) < 0.01f; }},
        {"inside the circle", ParticleSystem::Emitter::CIRCLE, false,
         ParticleSystem::Direction::OUTWARD, false,
         [](Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y) <= 40.01f; }},
        {"away from the circle", ParticleSystem::Emitter::CIRCLE, true,
         ParticleSystem::Direction::OUTWARD, true,
         [](Vec2 p) { return std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - 90) < 0.01f; }},
        {"on the rectangle's edge", ParticleSystem::Emitter::RECTANGLE, true,
         ParticleSystem::Direction::OUTWARD, false,
         [](Vec2 p) {
             // On an edge one coordinate sits at its half size while the other stays within the
             // span. Testing the first alone would accept points on the edge's extension beyond
             // the corners.
             const bool side = std::fabs(std::fabs(p.x) - 60) < 0.01f && std::fabs(p.y) <= 30.01f;
             const bool top = std::fabs(std::fabs(p.y) - 30) < 0.01f && std::fabs(p.x) <= 60.01f;
             return side || top;
         }},
        {"inside the rectangle", ParticleSystem::Emitter::RECTANGLE, false,
         ParticleSystem::Direction::OUTWARD, false,
         [](Vec2 p) { return std::fabs(p.x) <= 60 && std::fabs(p.y) <= 30; }},
        {"up the cone from a point", ParticleSystem::Emitter::POINT, false,
         ParticleSystem::Direction::CONE, true,
         [](Vec2 p) {
             const float degrees = std::atan2(p.y, p.x) * 180.0f / 3.14159265f;
             return std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - 50) < 0.01f && degrees >= 69.99f &&
                    degrees <= 110.01f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeBurst(c.name, 40);
        // The rectangle emitter takes its bounds from this size and the circle from the radius.
        // Both are set in every case, so each emitter must pick its own.
        system.rect().setSizeDelta({120, 60});
        system.setEmitter(c.emitter);
        system.setRadius(40);
        system.setEmitFromEdge(c.edge);
        system.setDirection(c.direction);
        system.setConeDirection(90);
        system.setConeAngle(20);
        // At speed 0 the one step needed for the burst to show leaves the particles at their
        // birthplace.
        system.setStartSpeed(c.moving ? 100.0f : 0.0f);
        system.Play();
        game.Steps(c.moving ? 30 : 1);
        const std::vector<Drawn> drawn = Read(system);
        ASSERT_EQ(drawn.size(), 40u);
        for (const Drawn& particle : drawn) {
            EXPECT_TRUE(c.fits(particle.centre))
                << "at " << particle.centre.x << ", " << particle.centre.y;
        }
        world().Destroy(system.object());
    }
}

TEST_F(ParticleSystemTest, SizeOverLifetimeShrinksTheShape) {
    ParticleSystem& system = MakeBurst("shrink", 5);
    system.setStartSize(20);
    system.setStartLifetime(1);
    // The size goes from full to a fifth over the whole life. Size 20 reaches 10 from the centre
    // at birth and 2 at the end.
    system.setSizeOverLifetime({1, 0.2f, 0});
    system.Play();
    game.Step();
    for (const Drawn& particle : Read(system)) {
        EXPECT_NEAR(particle.extent, 10, 0.2f);
    }
    // Together with the first step this makes 59 frames, where the factor is 1 − 0.8 × 59 / 60 =
    // 0.213 and the extent 2.13, within the tolerance. At 60 the particles reach the end of their
    // lives, and a loop over an empty list would check nothing.
    game.Steps(58);
    for (const Drawn& particle : Read(system)) {
        EXPECT_NEAR(particle.extent, 2, 0.2f);
    }
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheSystemsBelow) {
    // firework ─┬─ left
    //           ├─ frame (no system) ── right
    //           └─ spare (inactive)
    ParticleSystem& firework = MakeBurst("firework", 4);
    SceneObject& root = firework.object();
    ParticleSystem& left = MakeBurst("left", 4, &root);
    SceneObject& frame = world().CreateObject("frame", &root);
    ParticleSystem& right = MakeBurst("right", 4, &frame);
    ParticleSystem& spare = MakeBurst("spare", 4, &root);
    spare.object().SetActive(false);
    // The order must match the `emitting` lists in the table, which are compared by index.
    const std::vector<ParticleSystem*> all{&firework, &left, &right, &spare};

    struct Case {
        const char* name;
        bool withChildren;
        std::vector<bool> emitting;  // in the order of `all`
    };
    // The order matters: the play with children comes last, and the checks after the loop go on
    // from the state it leaves.
    const Case plays[] = {
        {"alone", false, {true, false, false, false}},
        {"with its children, also the inactive one", true, {true, true, true, true}},
    };
    for (const Case& c : plays) {
        SCOPED_TRACE(c.name);
        // The first flag reaches the systems below and the second removes live particles, so each
        // case starts from rest.
        firework.Stop(true, true);
        firework.Play(c.withChildren);
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Checked before any frame runs, so this is what Play armed and not what has been
            // born; hence the inactive system can count as emitting too.
            EXPECT_EQ(all[i]->isEmitting(), c.emitting[i]) << all[i]->name();
        }
    }

    // Children start in step with the root: one frame shows their bursts, also below an object
    // that has no system itself.
    game.Step();
    EXPECT_EQ(left.particleCount(), 4);
    EXPECT_EQ(right.particleCount(), 4);
    EXPECT_EQ(spare.particleCount(), 0) << "an inactive system waits until it is active";

    // Without children only the root stops. The left one is still inside its cycle, and that is
    // enough for the root to count as alive when asked together with those below.
    firework.Stop(false);
    EXPECT_FALSE(firework.isEmitting());
    EXPECT_TRUE(left.isEmitting());
    EXPECT_TRUE(firework.IsAlive(true));

    firework.Stop(true, true);
    for (const ParticleSystem* system : all) {
        EXPECT_FALSE(system->isPlaying()) << system->name();
    }
    EXPECT_FALSE(firework.IsAlive(true));
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    ParticleSystem& system = MakeSystem("fountain");
    system.setRateOverTime(40);
    system.setLooping(true);
    system.setStartLifetime(0.5f);
    system.Play();
    game.Steps(30);
    // 0.5 s at 40 a second is about 20 births, with the oldest only now reaching the end of their
    // 0.5 s life.
    const int flying = system.particleCount();
    ASSERT_GT(flying, 10);

    system.Stop();
    EXPECT_EQ(system.particleCount(), flying) << "live particles finish their lives";
    EXPECT_TRUE(system.isPlaying());
    // Ten frames are 0.167 s. With births 0.025 s apart, about six particles pass the end of their
    // life in that time and nothing replaces them.
    game.Steps(10);
    EXPECT_LT(system.particleCount(), flying) << "and no new ones are born";
    // 40 frames since the stop, 0.667 s, outlast even a particle born just before it. Only then
    // does the system stop playing.
    game.Steps(30);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());

    system.Play();
    game.Steps(30);
    ASSERT_GT(system.particleCount(), 0);
    // With the second flag set the particles go at once: count, state and mesh are checked without
    // a step in between.
    system.Stop(true, true);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_EQ(system.mesh().vertexCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // The return type is written out because plain deduction would drop the reference and try to
    // return a copy of the component.
    auto make = [this](const char* name, std::uint64_t seed) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        system.setRateOverTime(30);
        system.AddBurst(0, 20);
        // From here on nearly every property is drawn at random, so the comparison below covers
        // lives, speeds, sizes, rotations, colours and places together.
        system.setStartLifetime({0.4f, 1.2f});
        system.setStartSpeed({40, 160});
        system.setStartSize({6, 14});
        system.setStartRotation({0, 360});
        system.setRotationSpeed({-90, 90});
        system.setPalette({{1, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.4f, 0.6f, 1}});
        system.setEmitter(ParticleSystem::Emitter::CIRCLE);
        system.setRadius(30);
        system.setGravity(150);
        system.setShape(ParticleSystem::Shape::STAR);
        system.setSeed(seed);
        system.Play();
        return system;
    };
    // All three play side by side in one world. Equal results for the first two therefore also
    // show that another system's draws don't disturb a system's own sequence.
    ParticleSystem& first = make("first", 7);
    ParticleSystem& again = make("again", 7);
    ParticleSystem& other = make("other", 8);
    game.Steps(40);

    auto same = [](ParticleSystem& a, ParticleSystem& b) {
        const auto& va = a.mesh().vertices();
        const auto& vb = b.mesh().vertices();
        // The sizes are compared first, because std::equal is given no end for the second range
        // and would read past it if that mesh were shorter.
        return va.size() == vb.size() &&
               std::equal(va.begin(), va.end(), vb.begin(), [](const auto& x, const auto& y) {
                   return x.position == y.position && x.color == y.color;
               });
    };
    // Two empty meshes would be equal, so the comparison means something only with particles
    // alive.
    ASSERT_GT(first.particleCount(), 0);
    EXPECT_TRUE(same(first, again));
    EXPECT_FALSE(same(first, other));
}

TEST_F(ParticleSystemTest, AnInactiveSystemDoesNotSimulate) {
    SceneObject& overlay = world().CreateObject("overlay");
    overlay.SetActive(false);
    ParticleSystem& burst = MakeBurst("burst", 10, &overlay);
    burst.setStartLifetime(1);

    burst.Play();  // armed while hidden
    // 1.5 s is longer than the cycle and the particles' lives together with any start, so a clock
    // running while hidden could not go unnoticed.
    game.Steps(90);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_EQ(burst.time(), 0.0f) << "its clock does not run while it is hidden";

    overlay.SetActive(true);
    game.Step();
    EXPECT_EQ(burst.particleCount(), 10) << "it starts when shown";

    // Emit adds to the live particles at once, without waiting for a frame.
    burst.Emit(3);
    EXPECT_EQ(burst.particleCount(), 13);
    overlay.SetActive(false);
    EXPECT_EQ(burst.particleCount(), 0) << "hiding clears it";
    EXPECT_FALSE(burst.isPlaying());
    burst.Emit(3);
    EXPECT_EQ(burst.particleCount(), 0) << "a hidden system emits nothing";
    // Unlike the play armed while hidden, a play that was under way is dropped by hiding, so
    // showing the object again starts nothing without a new Play.
    overlay.SetActive(true);
    game.Steps(5);
    EXPECT_EQ(burst.particleCount(), 0) << "and it does not come back half-finished";

    // Here the object stays active and only the component is off, which must hold the burst back
    // in the same way.
    burst.setEnabled(false);
    burst.Play();
    game.Steps(5);
    EXPECT_EQ(burst.particleCount(), 0) << "a disabled component is as good as hidden";
}

TEST_F(ParticleSystemTest, PlayOnEnableRestartsTheEffectAtEveryShowing) {
    SceneObject& overlay = world().CreateObject("overlay");
    overlay.SetActive(false);
    ParticleSystem& firework = MakeSystem("firework", &overlay);
    // Set while the overlay is still hidden, so the first showing already triggers it.
    firework.setPlayOnEnable(true);
    ParticleSystem& spark = MakeBurst("spark", 6, &firework.object());
    // The spark has no play-on-enable of its own; its burst shows only if the firework's start
    // reaches the systems below it.
    spark.setStartLifetime(1);
    firework.AddBurst(0.5f, 3);

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        overlay.SetActive(true);
        game.Step();
        EXPECT_EQ(spark.particleCount(), 6) << "its children play with it";
        // 36 frames since the showing, 0.6 s, are past the burst at 0.5 s. The three particles
        // would live for ten seconds, so a second showing that failed to clear them would count
        // six.
        game.Steps(35);
        EXPECT_EQ(firework.particleCount(), 3);
        overlay.SetActive(false);
    }
}

TEST_F(ParticleSystemTest, TheMeshHoldsEveryLiveParticleInItsShape) {
    struct Case {
        const char* name;
        ParticleSystem::Shape shape;
        const char* sprite;
        bool softRim;  // a transparent fringe around a solid shape
    };
    // The last case keeps the star shape but names a sprite, and the checks expect a quad without
    // a rim: the sprite takes precedence over the shape.
    const Case cases[] = {
        {"dots", ParticleSystem::Shape::DOT, "", true},
        {"stars", ParticleSystem::Shape::STAR, "", true},
        {"sparkles", ParticleSystem::Shape::SPARKLE, "", true},
        {"confetti", ParticleSystem::Shape::SQUARE, "", false},
        {"pictures", ParticleSystem::Shape::STAR, "sparkles", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeBurst(c.name, 7);
        system.setShape(c.shape);
        system.setSprite({c.sprite});
        system.Play();
        game.Step();
        const engine::MeshBuilder& mesh = system.mesh();
        EXPECT_EQ(mesh.vertexCount(), 7 * system.verticesPerParticle());
        EXPECT_GE(system.verticesPerParticle(), 4);
        for (const int index : mesh.indices()) {
            EXPECT_GE(index, 0);
            // An index at or past the vertex count would draw from vertices that don't exist, for
            // example if a particle's first vertex were added wrongly.
            EXPECT_LT(index, mesh.vertexCount());
        }
        int transparent = 0;
        for (const engine::UIVertex& vertex : mesh.vertices()) {
            // One frame in, with no fade set, a vertex is either solid or on the rim; a value in
            // between would mean a wrong colour.
            EXPECT_TRUE(vertex.color.a == 0 || vertex.color.a == 255);
            transparent += vertex.color.a == 0 ? 1 : 0;
        }
        if (c.softRim) {
            EXPECT_GT(transparent, 0);
            // Integer division makes this "at most half": with 10 vertices the limit is 6, so 5
            // transparent ones still pass.
            EXPECT_LT(transparent, mesh.vertexCount() / 2 + 1) << "the solid part shows";
        } else {
            EXPECT_EQ(transparent, 0);
        }
        if (*c.sprite != 0) {
            // A picture per particle: a quad with the whole texture on it.
            EXPECT_EQ(system.verticesPerParticle(), 4);
            // Ordering by u + v finds opposite corners of the texture: (0, 0) sums to 0 and (1, 1)
            // to 2. A quad that showed only part of the picture would miss one of them.
            const auto [low, high] = std::minmax_element(
                mesh.vertices().begin(), mesh.vertices().end(),
                [](const auto& a, const auto& b) { return a.uv.x + a.uv.y < b.uv.x + b.uv.y; });
            EXPECT_EQ(low->uv.x + low->uv.y, 0.0f);
            EXPECT_EQ(high->uv.x + high->uv.y, 2.0f);
        }
        world().Destroy(system.object());
    }
}

}  // namespace
