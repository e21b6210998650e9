// A particle effect on the canvas: a graphic that emits small shapes (soft dots, stars,
// sparkles, squares of confetti, or quads of a picture), moves them in its own local space and
// draws them, later ones on top. It is the pop of colour around a silhouette when its picture
// lands, and the firework of the level-finished overlay (several systems under one parent).
//
// Scene assembly sets the fields once; the game calls Play, Stop or Emit. Play and Stop reach
// every system below this one in the hierarchy too, so an effect built of several systems plays
// as one. The simulation steps in OnUpdate with the game's delta time: live particles age and
// move, dead ones go, then the bursts and the rate emission that fall in the frame spawn new
// ones, each aged by the part of the frame since its birth, so an effect looks the same at any
// frame rate. A system lives only while active: disabling stops it and clears its particles;
// Play on an inactive system arms it, and it starts when it becomes active; with playOnEnable it
// restarts, with its children, every time it is enabled. Particle storage is sized to
// maxParticles when playing starts, so a playing system allocates nothing in a steady frame, and
// given back to storage shared by all systems when the system ends (its last particle gone, or
// disabled), so that the next burst to play (another silhouette's, another board's) takes it
// rather than allocating; an idle, empty system neither rebuilds its mesh nor draws. Chance comes
// from the system's own generator: the same seed and the same frames give the same particles.
// Particles never catch pointers (not a raycast target).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ParticleSystem : public Graphic {
public:
    // A value picked uniformly between min and max for each new particle.
    struct Range {
        float min = 0;
        float max = 0;
        constexpr Range() = default;
        constexpr Range(float value) : min(value), max(value) {}
        constexpr Range(float min_, float max_) : min(min_), max(max_) {}
        bool operator==(const Range&) const = default;
    };
    // A colour picked between two for each new particle (one mix of both, so the hues between
    // them appear, not a mix of channels).
    struct ColorRange {
        Color min{1, 1, 1, 1};
        Color max{1, 1, 1, 1};
        constexpr ColorRange() = default;
        constexpr ColorRange(Color value) : min(value), max(value) {}
        constexpr ColorRange(Color min_, Color max_) : min(min_), max(max_) {}
        bool operator==(const ColorRange&) const = default;
    };
    // `count` particles at once, `time` seconds after the start of each cycle. A burst at or
    // after the duration never fires.
    struct Burst {
        float time = 0;
        int count = 0;
        bool operator==(const Burst&) const = default;
    };
    // A multiplier over a particle's life: `start` until the fraction `hold` of the life has
    // passed, then in a straight line to `end` at its death.
    struct OverLifetime {
        float start = 1;
        float end = 1;
        float hold = 0;
        float Evaluate(float lifeFraction) const;
        bool operator==(const OverLifetime&) const = default;
    };

    // What each particle looks like when no sprite is set.
    enum class Shape { DOT, STAR, SPARKLE, SQUARE };
    // Where particles are born: at the centre of the element's rectangle, in (or on) a circle
    // around it, or in (or on the edge of) the rectangle itself.
    enum class Emitter { POINT, CIRCLE, RECTANGLE };
    // Which way they fly: away from the centre all around, or inside a cone.
    enum class Direction { OUTWARD, CONE };

    ParticleSystem();

    // ---- Timing
    // Seconds of one cycle of emission.
    float duration() const { return m_duration; }
    void setDuration(float seconds);
    // Whether emission starts a new cycle when one ends (until Stop).
    bool looping() const { return m_looping; }
    void setLooping(bool value) { m_looping = value; }
    const std::vector<Burst>& bursts() const { return m_bursts; }
    void setBursts(std::vector<Burst> bursts) { m_bursts = std::move(bursts); }
    void AddBurst(float time, int count) { m_bursts.push_back({time, count}); }
    // Particles per second, spread evenly over the cycle.
    float rateOverTime() const { return m_rateOverTime; }
    void setRateOverTime(float perSecond) { m_rateOverTime = perSecond; }
    // Restarts (with its children) every time it is enabled.
    bool playOnEnable() const { return m_playOnEnable; }
    void setPlayOnEnable(bool value) { m_playOnEnable = value; }

    // ---- A new particle
    Range startLifetime() const { return m_startLifetime; }  // seconds
    void setStartLifetime(Range seconds) { m_startLifetime = seconds; }
    Range startSpeed() const { return m_startSpeed; }  // canvas units per second
    void setStartSpeed(Range unitsPerSecond) { m_startSpeed = unitsPerSecond; }
    Range startSize() const { return m_startSize; }  // canvas units across
    void setStartSize(Range units) { m_startSize = units; }
    Range startRotation() const { return m_startRotation; }  // degrees
    void setStartRotation(Range degrees) { m_startRotation = degrees; }
    Range rotationSpeed() const { return m_rotationSpeed; }  // degrees per second
    void setRotationSpeed(Range degreesPerSecond) { m_rotationSpeed = degreesPerSecond; }
    ColorRange startColor() const { return m_startColor; }
    void setStartColor(ColorRange colors) { m_startColor = colors; }
    // When not empty, each particle takes one of these colours instead of the start colour.
    const std::vector<Color>& palette() const { return m_palette; }
    void setPalette(std::vector<Color> colors) { m_palette = std::move(colors); }

    // ---- Motion and looks over a particle's life
    // Downward acceleration in canvas units per second squared.
    float gravity() const { return m_gravity; }
    void setGravity(float unitsPerSecondSquared) { m_gravity = unitsPerSecondSquared; }
    // The fraction of its speed a particle loses per second, as a rate: speed · e^(−drag · t).
    float drag() const { return m_drag; }
    void setDrag(float perSecond) { m_drag = perSecond; }
    OverLifetime sizeOverLifetime() const { return m_sizeOverLifetime; }
    void setSizeOverLifetime(OverLifetime curve) { m_sizeOverLifetime = curve; }
    // Multiplies the alpha: {1, 0} fades each particle out over its whole life.
    OverLifetime alphaOverLifetime() const { return m_alphaOverLifetime; }
    void setAlphaOverLifetime(OverLifetime curve) { m_alphaOverLifetime = curve; }

    // ---- Emission shape
    Emitter emitter() const { return m_emitter; }
    void setEmitter(Emitter emitter) { m_emitter = emitter; }
    // The circle emitter's radius in canvas units.
    float radius() const { return m_radius; }
    void setRadius(float units) { m_radius = units; }
    // Births on the circle or the rectangle's edge rather than inside.
    bool emitFromEdge() const { return m_emitFromEdge; }
    void setEmitFromEdge(bool value) { m_emitFromEdge = value; }
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }
    // The cone's middle in degrees, counter-clockwise from the right (90: up).
    float coneDirection() const { return m_coneDirection; }
    void setConeDirection(float degrees) { m_coneDirection = degrees; }
    // Degrees from the cone's middle to its side.
    float coneAngle() const { return m_coneAngle; }
    void setConeAngle(float degrees) { m_coneAngle = degrees; }

    // ---- Drawing
    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    // When set, each particle is a quad of this picture (tinted by its colour), whatever the
    // shape.
    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite);
    const Sprite* picture() const override { return m_sprite ? &m_sprite : nullptr; }
    // Vertices each live particle adds to the mesh.
    int verticesPerParticle() const;

    // ---- Capacity and chance
    // Births beyond this many live particles are dropped. The storage is sized when playing
    // starts, never inside a frame.
    int maxParticles() const { return m_maxParticles; }
    void setMaxParticles(int count);
    // Restarts the system's random sequence.
    std::uint64_t seed() const { return m_seed; }
    void setSeed(std::uint64_t seed);

    // ---- Playing
    // Starts emission from the beginning of a cycle; particles still alive fly on.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives unless `clear` removes them now.
    void Stop(bool withChildren = true, bool clear = false);
    // Spawns `count` particles at once, playing or not; an inactive system spawns none.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return m_emitting || !m_particles.empty(); }
    bool isEmitting() const { return m_emitting; }
    // Whether this system, or with `withChildren` any below it, is still playing.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle of emission.
    float time() const { return m_time; }

    TextureHandle PrepareTexture(Renderer& renderer, float pixelsPerUnit) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnPopulateMesh(MeshBuilder& builder) override;

private:
    struct Particle {
        Vec2 position{0, 0};
        Vec2 velocity{0, 0};
        Color color{1, 1, 1, 1};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float rotationSpeed = 0;
    };

    void PlaySelf();
    void StopSelf(bool clear);
    // Room for maxParticles, from the shared storage when this system holds none.
    void Reserve();
    // Gives the storage of a system that has ended back to the shared storage.
    void GiveBackStorage();
    void Simulate(float deltaTime);
    // Emission over [from, to) of the cycle, `to` being `frameEnd` seconds before the frame's end.
    void EmitInterval(float from, float to, float frameEnd);
    // Returns false when the system is full.
    bool Spawn(float age);
    void Advance(Particle& particle, float deltaTime, float dragFactor) const;
    Vec2 BirthPlace(Vec2& outward);
    Color BirthColor();
    void AppendParticle(MeshBuilder& builder, const Particle& particle, Color tint) const;

    // Settings
    float m_duration = 1;
    bool m_looping = false;
    std::vector<Burst> m_bursts;
    float m_rateOverTime = 0;
    bool m_playOnEnable = false;
    Range m_startLifetime{1};
    Range m_startSpeed{100};
    Range m_startSize{10};
    Range m_startRotation{0};
    Range m_rotationSpeed{0};
    ColorRange m_startColor;
    std::vector<Color> m_palette;
    float m_gravity = 0;
    float m_drag = 0;
    OverLifetime m_sizeOverLifetime;
    OverLifetime m_alphaOverLifetime;
    Emitter m_emitter = Emitter::POINT;
    float m_radius = 0;
    bool m_emitFromEdge = false;
    Direction m_direction = Direction::OUTWARD;
    float m_coneDirection = 90;
    float m_coneAngle = 30;
    Shape m_shape = Shape::DOT;
    Sprite m_sprite;
    int m_maxParticles = 200;
    std::uint64_t m_seed = 1;

    // State
    Random m_random;
    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_time = 0;
    // Rate emission owed but not yet born: the fraction of a particle carried between frames.
    float m_rateCarry = 0;
};

}  // namespace engine
