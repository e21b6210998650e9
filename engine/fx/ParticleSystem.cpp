/*
 * Emits, moves and draws small flat particles, and keeps the storage they live in. OnUpdate drives
 * it: Simulate ages the live particles and drops the dead, then EmitInterval spawns the births
 * that fall in the frame through Spawn, which advances each newborn to the frame's end. Changes to
 * the particles mark the vertices dirty, and OnPopulateMesh rebuilds the mesh from one shared
 * outline per shape. The particle vector is the state all of this works on: Reserve fills its
 * capacity before anything spawns, and GiveBackStorage hands it on once it is empty. Its order is
 * birth order, which is also the drawing order.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/MeshSpares.h"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
// A cycle must have some length: with zero, the interval [from, to) would hold no burst, and a
// looping system would use up none of the frame's time per cycle.
constexpr float MIN_DURATION = 0.001f;
// Above zero, so a newborn of age 0 counts as alive and AppendParticle can divide by the lifetime.
constexpr float MIN_LIFETIME = 0.0001f;
// A long hitch of a looping system with a very short cycle would otherwise spin here; the
// particles of cycles that old would be dead by the end of the frame anyway.
constexpr int MAX_CYCLES_PER_FRAME = 256;

// One vertex of a particle's outline in units of half its size; fringe vertices are fully
// transparent, so the shape's edge fades out instead of showing jagged pixels.
struct ShapeVertex {
    Vec2 offset{0, 0};
    // Ring shapes use the middle of the texture for every vertex; only the quad spans it from 0 to
    // 1.
    Vec2 uv{0, 0};
    bool fringe = false;
};

// Add and Triangle write without a bounds check, so a shape must fit the arrays. A ring of n
// points takes 1 + 2n vertices and 9n indices: the 12-point dot needs 25 and 108, and 13 points is
// the most that fits.
struct ShapeMesh {
    std::array<ShapeVertex, 32> vertices{};
    std::array<int, 120> indices{};
    int vertexCount = 0;
    int indexCount = 0;

    void Add(ShapeVertex vertex) { vertices[static_cast<std::size_t>(vertexCount++)] = vertex; }
    void Triangle(int a, int b, int c) {
        indices[static_cast<std::size_t>(indexCount++)] = a;
        indices[static_cast<std::size_t>(indexCount++)] = b;
        indices[static_cast<std::size_t>(indexCount++)] = c;
    }
};

// Degrees run counter-clockwise from the right, so 90 gives (0, length).
Vec2 Polar(float degrees, float length) {
    const float radians = degrees * (PI / 180.0f);
    return {std::cos(radians) * length, std::sin(radians) * length};
}

// A centre, a solid outline of `points` vertices around it at alternating radii (tip, valley)
// and a transparent fringe just outside the outline.
ShapeMesh MakeRing(int points, float firstAngle, float tip, float valley, float fringeTip,
                   float fringeValley) {
    // Vertex 0 is the centre, 1 to `points` the outline, and the next `points` the fringe; the
    // index arithmetic below depends on this layout. `points` must be even, or the last and first
    // vertices would both be tips.
    ShapeMesh mesh;
    mesh.Add({{0, 0}, {0.5f, 0.5f}, false});
    const float step = 360.0f / static_cast<float>(points);
    for (int i = 0; i < points; ++i) {
        mesh.Add({Polar(firstAngle + step * static_cast<float>(i), i % 2 == 0 ? tip : valley),
                  {0.5f, 0.5f},
                  false});
    }
    for (int i = 0; i < points; ++i) {
        mesh.Add({Polar(firstAngle + step * static_cast<float>(i),
                        i % 2 == 0 ? fringeTip : fringeValley),
                  {0.5f, 0.5f},
                  true});
    }
    for (int i = 0; i < points; ++i) {
        // Wraps the last point round to the first: with 10 points, i = 9 joins outline 10 to
        // outline 1 and fringe 20 to fringe 11.
        const int j = (i + 1) % points;
        const int outline = 1 + i;
        const int nextOutline = 1 + j;
        const int fringe = 1 + points + i;
        const int nextFringe = 1 + points + j;
        // Each point adds one triangle of the solid core and two that form the fading strip
        // outside it.
        mesh.Triangle(0, outline, nextOutline);
        mesh.Triangle(outline, fringe, nextFringe);
        mesh.Triangle(outline, nextFringe, nextOutline);
    }
    return mesh;
}

// Corners in the order of Graphic's quads; texture v runs downwards.
ShapeMesh MakeQuad() {
    ShapeMesh mesh;
    mesh.Add({{-1, -1}, {0, 1}, false});
    mesh.Add({{-1, 1}, {0, 0}, false});
    mesh.Add({{1, 1}, {1, 0}, false});
    mesh.Add({{1, -1}, {1, 1}, false});
    mesh.Triangle(0, 1, 2);
    mesh.Triangle(2, 3, 0);
    return mesh;
}

// The meshes are built once, on the first call, and shared by every system, so the returned
// reference stays valid. A sprite overrides the shape.
const ShapeMesh& MeshOf(ParticleSystem::Shape shape, bool sprite) {
    // A dot is a solid core that softens to nothing at its rim; the star has five points, the
    // sparkle four thin ones, like a twinkle.
    static const ShapeMesh dot = MakeRing(12, 0, 0.6f, 0.6f, 1.0f, 1.0f);
    // Ten points alternate between tip and valley, giving five tips 72 degrees apart, the first
    // pointing straight up.
    static const ShapeMesh star = MakeRing(10, 90, 0.86f, 0.38f, 1.0f, 0.5f);
    static const ShapeMesh sparkle = MakeRing(8, 90, 0.84f, 0.2f, 1.0f, 0.32f);
    static const ShapeMesh quad = MakeQuad();
    if (sprite) {
        return quad;
    }
    switch (shape) {
        case ParticleSystem::Shape::DOT:
            return dot;
        case ParticleSystem::Shape::STAR:
            return star;
        case ParticleSystem::Shape::SPARKLE:
            return sparkle;
        case ParticleSystem::Shape::SQUARE:
            return quad;
    }
    return dot;
}

float Pick(Random& random, ParticleSystem::Range range) {
    return random.Range(range.min, range.max);
}

// Visits an object's systems before those of its children, inactive ones included. The same
// visitor is passed down by reference, so what it gathers adds up over the whole subtree.
template <class System, class Visit>
void ForEachSystem(SceneObject& object, bool withChildren, Visit&& visit) {
    for (const auto& component : object.components()) {
        if (auto* system = dynamic_cast<System*>(component.get())) {
            visit(*system);
        }
    }
    if (withChildren) {
        for (SceneObject* child : object.children()) {
            ForEachSystem<System>(*child, true, visit);
        }
    }
}

}  // namespace

float ParticleSystem::OverLifetime::Evaluate(float lifeFraction) const {
    // The second test also keeps the division below from dividing by zero. With start 1, end 0 and
    // hold 0.5, a life fraction of 0.75 gives t = 0.5 and a result of 0.5.
    if (lifeFraction <= hold || hold >= 1.0f) {
        return start;
    }
    const float t = std::min((lifeFraction - hold) / (1.0f - hold), 1.0f);
    return start + (end - start) * t;
}

// m_seed is declared before m_random, so it already has its value when the generator is built from
// it; swapping the two fields would break this.
ParticleSystem::ParticleSystem() : m_random(m_seed) {
    setRaycastTarget(false);
}

// ---- Settings

void ParticleSystem::setDuration(float seconds) {
    m_duration = std::max(seconds, MIN_DURATION);
}

void ParticleSystem::setShape(Shape shape) {
    m_shape = shape;
    SetVerticesDirty();
}

void ParticleSystem::setSprite(Sprite sprite) {
    m_sprite = std::move(sprite);
    SetVerticesDirty();
    MarkTreeChanged();
}

int ParticleSystem::verticesPerParticle() const {
    // Counts the centre and the fringe too: 25 for a dot, 21 for a star, 17 for a sparkle, 4 for a
    // square or any sprite.
    return MeshOf(m_shape, static_cast<bool>(m_sprite)).vertexCount;
}

void ParticleSystem::setMaxParticles(int count) {
    m_maxParticles = std::max(count, 0);
    // An idle system takes no storage here; PlaySelf or Emit reserves it when needed.
    if (isPlaying()) {
        Reserve();
    }
    if (particleCount() > m_maxParticles) {
        // Births are appended, so cutting the tail removes the youngest particles.
        m_particles.erase(m_particles.begin() + m_maxParticles, m_particles.end());
        SetVerticesDirty();
    }
}

void ParticleSystem::setSeed(std::uint64_t seed) {
    m_seed = seed;
    m_random.Seed(seed);
}

// ---- Playing

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem<ParticleSystem>(object(), withChildren,
                                  [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem<ParticleSystem>(object(), withChildren,
                                  [clear](ParticleSystem& system) { system.StopSelf(clear); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    ForEachSystem<const ParticleSystem>(object(), withChildren, [&alive](const ParticleSystem& s) {
        alive = alive || s.isPlaying();
    });
    return alive;
}

void ParticleSystem::Emit(int count) {
    // Leaves m_emitting and the cycle time alone: OnUpdate carries these particles on for as long
    // as any is alive.
    if (!isActiveAndEnabled() || count <= 0) {
        return;
    }
    Reserve();
    for (int i = 0; i < count; ++i) {
        if (!Spawn(0)) {
            break;
        }
    }
    SetVerticesDirty();
}

void ParticleSystem::PlaySelf() {
    // Only the cycle and the owed fraction start over. The generator is not seeded again, so a
    // second Play continues the random sequence; call setSeed first to repeat a showing.
    Reserve();
    m_emitting = true;
    m_time = 0;
    m_rateCarry = 0;
    RequestFrame();
}

void ParticleSystem::Reserve() {
    const auto wanted = static_cast<std::size_t>(m_maxParticles);
    // With nothing alive there is nothing to copy, so a vector that is too small is swapped for a
    // spare one. With live particles it has to grow in place, which keeps them.
    if (m_particles.empty() && m_particles.capacity() < wanted) {
        GiveBackStorage();
        m_particles = MeshSpares<Particle>::Take(wanted);
    } else {
        m_particles.reserve(wanted);
    }
}

void ParticleSystem::GiveBackStorage() {
    // Call this only when no particle is alive, since the contents go with the storage. The
    // assignment after the move leaves the vector in a known empty state.
    MeshSpares<Particle>::Give(std::move(m_particles));
    m_particles = {};
}

void ParticleSystem::StopSelf(bool clear) {
    m_emitting = false;
    if (clear && !m_particles.empty()) {
        // Clearing keeps the capacity, so a Play right after it can reuse the same storage.
        m_particles.clear();
        SetVerticesDirty();
    }
}

// ---- Lifecycle

void ParticleSystem::OnEnable() {
    Graphic::OnEnable();
    // Without this flag, a system armed by Play while inactive keeps m_emitting and simply begins
    // with its next update.
    if (m_playOnEnable) {
        // Whatever was left from an earlier showing goes, so every showing starts afresh.
        Stop(true, true);
        Play(true);
    }
}

void ParticleSystem::OnDisable() {
    // A hidden effect must not come back half-finished when its screen shows again.
    StopSelf(true);
    // Must follow StopSelf(true), which empties the vector first.
    GiveBackStorage();
    m_time = 0;
    Graphic::OnDisable();
}

void ParticleSystem::OnUpdate() {
    if (!m_emitting && m_particles.empty()) {
        return;
    }
    Simulate(world().time().deltaTime());
    // Each step asks for the next frame while anything is left to do. When the last particle dies
    // the storage goes back once, as later updates return at the check above.
    if (m_emitting || !m_particles.empty()) {
        RequestFrame();
    } else {
        GiveBackStorage();
    }
}

// ---- Simulation

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0) {
        return;
    }
    // Noted before the dead are removed, so the frame in which the last particle dies still
    // rebuilds the mesh without it.
    const bool hadParticles = !m_particles.empty();
    const float dragFactor = m_drag > 0 ? std::exp(-m_drag * deltaTime) : 1.0f;
    // Survivors slide down over the dead in one pass and keep their order, so particles do not
    // swap depth when another one dies.
    std::size_t kept = 0;
    for (Particle& particle : m_particles) {
        Advance(particle, deltaTime, dragFactor);
        if (particle.age < particle.lifetime) {
            m_particles[kept++] = particle;
        }
    }
    m_particles.erase(m_particles.begin() + static_cast<std::ptrdiff_t>(kept), m_particles.end());

    // Emission comes after the loop above because Spawn already ages newborns to the frame's end;
    // the other way round they would be aged twice. With a duration of 1, a time of 0.9 and a
    // frame of 0.25, a looping system emits over [0.9, 1) with 0.15 remaining, then over [0, 0.15)
    // with none.
    float remaining = deltaTime;
    int cycles = 0;
    while (m_emitting && remaining > 0) {
        const float from = m_time;
        // Landing exactly on the end finishes the cycle now; a looping system then opens the next
        // one at 0 in the following frame, where a burst at time 0 fires.
        const bool reachesEnd = remaining >= m_duration - m_time;
        const float to = reachesEnd ? m_duration : m_time + remaining;
        remaining = reachesEnd ? remaining - (m_duration - from) : 0.0f;
        EmitInterval(from, to, remaining);
        m_time = to;
        if (!reachesEnd) {
            break;
        }
        if (!m_looping) {
            m_emitting = false;
        } else if (++cycles >= MAX_CYCLES_PER_FRAME) {
            m_time = 0;
            break;
        } else {
            m_time = 0;
        }
    }

    if (hadParticles || !m_particles.empty()) {
        SetVerticesDirty();
    }
}

void ParticleSystem::EmitInterval(float from, float to, float frameEnd) {
    for (const Burst& burst : m_bursts) {
        // The interval includes its start but not its end, so a burst on the border between two
        // frames fires once, in the later one.
        if (burst.time >= from && burst.time < to) {
            // For the interval 0.9 to 1 with 0.15 of the frame after it, a burst at 0.95 is born
            // 0.05 + 0.15 = 0.2 seconds old.
            const float age = (to - burst.time) + frameEnd;
            for (int i = 0; i < burst.count; ++i) {
                if (!Spawn(age)) {
                    break;
                }
            }
        }
    }
    if (m_rateOverTime > 0) {
        // At 10 per second with 0.4 carried over, 0.25 seconds owe 2.9: two are born, 0.06 and
        // 0.16 seconds into the interval, and 0.9 is carried on.
        const float owed = m_rateCarry + m_rateOverTime * (to - from);
        const int births = static_cast<int>(std::floor(owed));
        for (int k = 1; k <= births; ++k) {
            // The k-th birth of the interval happens when the owed count crosses k.
            const float born = from + (static_cast<float>(k) - m_rateCarry) / m_rateOverTime;
            // The floor at zero absorbs rounding in `born`. The result is ignored, so births
            // refused by a full system are dropped and not made up later.
            Spawn(std::max((to - born) + frameEnd, 0.0f));
        }
        m_rateCarry = owed - static_cast<float>(births);
    }
}

bool ParticleSystem::Spawn(float age) {
    if (particleCount() >= m_maxParticles) {
        return false;
    }
    Particle particle;
    // The order of the random draws is part of what a seed means: adding, removing or moving one
    // changes every effect that follows from it.
    particle.lifetime = std::max(Pick(m_random, m_startLifetime), MIN_LIFETIME);
    particle.size = Pick(m_random, m_startSize);
    particle.rotation = Pick(m_random, m_startRotation);
    particle.rotationSpeed = Pick(m_random, m_rotationSpeed);
    particle.color = BirthColor();
    Vec2 outward{1, 0};
    // Has to run before the heading is chosen, because it also fills `outward` with the unit
    // direction away from the centre.
    particle.position = BirthPlace(outward);
    const Vec2 heading =
        m_direction == Direction::CONE
            ? Polar(m_coneDirection + m_random.Range(-m_coneAngle, m_coneAngle), 1.0f)
            : outward;
    particle.velocity = heading * Pick(m_random, m_startSpeed);
    if (age > 0) {
        Advance(particle, age, m_drag > 0 ? std::exp(-m_drag * age) : 1.0f);
    }
    // Born and dead within one long frame: it took its share of chance but is never seen.
    if (particle.age < particle.lifetime) {
        m_particles.push_back(particle);
    }
    return true;
}

void ParticleSystem::Advance(Particle& particle, float deltaTime, float dragFactor) const {
    // dragFactor must belong to this same deltaTime. From rest under gravity 100, one step of 1
    // second falls 50 units; two steps of 0.5 fall 12.5 and 37.5, the same total.
    const Vec2 before = particle.velocity;
    particle.velocity.y -= m_gravity * deltaTime;
    particle.velocity *= dragFactor;
    // The mean of the two speeds keeps a fall under gravity the same at any frame rate.
    particle.position += (before + particle.velocity) * (0.5f * deltaTime);
    particle.rotation += particle.rotationSpeed * deltaTime;
    particle.age += deltaTime;
}

Vec2 ParticleSystem::BirthPlace(Vec2& outward) {
    const Rect area = rect().rect();
    const Vec2 centre = area.center();
    switch (m_emitter) {
        case Emitter::POINT: {
            // A birth at the centre itself has no direction away from it, so one is drawn at
            // random.
            outward = Polar(m_random.Range(0.0f, 360.0f), 1.0f);
            return centre;
        }
        case Emitter::CIRCLE: {
            outward = Polar(m_random.Range(0.0f, 360.0f), 1.0f);
            // The square root spreads births evenly over the disc instead of crowding its middle.
            const float distance =
                m_emitFromEdge ? m_radius : m_radius * std::sqrt(m_random.Value());
            return centre + outward * distance;
        }
        case Emitter::RECTANGLE: {
            Vec2 place{0, 0};
            if (m_emitFromEdge) {
                // Picks a distance along the perimeter and walks it from (x, y) side by side, so
                // longer sides get more births. On a 100 by 50 rectangle, 170 passes the first
                // side (100) and the second (50) and lands 20 along the third.
                float along = m_random.Value() * 2.0f * (area.width + area.height);
                if (along < area.width) {
                    place = {area.x + along, area.y};
                } else if ((along -= area.width) < area.height) {
                    place = {area.xMax(), area.y + along};
                } else if ((along -= area.height) < area.width) {
                    place = {area.xMax() - along, area.yMax()};
                } else {
                    // `along` still contains the third side's width here, as the last test
                    // compared without subtracting.
                    place = {area.x, area.yMax() - (along - area.width)};
                }
            } else {
                place = {area.x + m_random.Value() * area.width,
                         area.y + m_random.Value() * area.height};
            }
            const Vec2 away = place - centre;
            const float length = std::sqrt(away.x * away.x + away.y * away.y);
            // A place almost on the centre gives no usable direction and would divide by nearly
            // zero, so it flies off at random.
            outward = length > 1e-4f ? away / length : Polar(m_random.Range(0.0f, 360.0f), 1.0f);
            return place;
        }
    }
    return centre;
}

Color ParticleSystem::BirthColor() {
    if (!m_palette.empty()) {
        return m_palette[static_cast<std::size_t>(
            m_random.Range(0, static_cast<int>(m_palette.size())))];
    }
    const float mix = m_random.Value();
    return m_startColor.min + (m_startColor.max - m_startColor.min) * mix;
}

// ---- Drawing

TextureHandle ParticleSystem::PrepareTexture(Renderer& renderer, float pixelsPerUnit) {
    // An empty handle is returned when there is no picture to draw or no particle to draw it on.
    if (!m_sprite || m_particles.empty()) {
        return {};
    }
    // Big enough for the largest particle this system can draw, so the cache keeps one texture.
    const float largest =
        std::max(std::fabs(m_startSize.min), std::fabs(m_startSize.max)) *
        std::max({std::fabs(m_sizeOverLifetime.start), std::fabs(m_sizeOverLifetime.end), 0.0f});
    // The size follows from the settings, not from the live particles, so it holds steady while
    // they grow and shrink. Sizes up to 20 with a multiplier rising to 1.5 need 30 units, or 60
    // pixels at 2 pixels per unit.
    const int pixels = std::max(1, static_cast<int>(std::ceil(largest * pixelsPerUnit)));
    return renderer.Picture(m_sprite, {pixels, pixels}).handle;
}

void ParticleSystem::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    // Room for every particle the system may hold, so that a burst growing frame by frame
    // allocates its mesh once.
    const ShapeMesh& shape = MeshOf(m_shape, static_cast<bool>(m_sprite));
    // The default 200 particles as dots reserve 5000 vertices and 7200 triangles.
    builder.Reserve(m_maxParticles * shape.vertexCount, m_maxParticles * (shape.indexCount / 3));
    const Color tint = color();
    for (const Particle& particle : m_particles) {
        AppendParticle(builder, particle, tint);
    }
}

void ParticleSystem::AppendParticle(MeshBuilder& builder, const Particle& particle,
                                    Color tint) const {
    const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    const float half = 0.5f * particle.size * m_sizeOverLifetime.Evaluate(life);
    Color color = particle.color * tint;
    color.a *= std::clamp(m_alphaOverLifetime.Evaluate(life), 0.0f, 1.0f);
    const Color32 solid = ToColor32(color);
    // The fringe keeps the particle's colour and loses only its alpha, so the edge fades without
    // shifting towards black.
    Color32 clear = solid;
    clear.a = 0;
    const float radians = particle.rotation * (PI / 180.0f);
    // Scale and rotation are folded into one pair of factors: with size 20 and a quarter turn, the
    // offset (1, 0) becomes (0, 10).
    const float cosine = std::cos(radians) * half;
    const float sine = std::sin(radians) * half;

    const ShapeMesh& shape = MeshOf(m_shape, static_cast<bool>(m_sprite));
    // Taken before any vertex is added, because the shape's indices count from its own first
    // vertex: in a mesh of dots, the second one's centre is vertex 25.
    const int first = builder.vertexCount();
    for (int i = 0; i < shape.vertexCount; ++i) {
        const ShapeVertex& vertex = shape.vertices[static_cast<std::size_t>(i)];
        const Vec2 offset{vertex.offset.x * cosine - vertex.offset.y * sine,
                          vertex.offset.x * sine + vertex.offset.y * cosine};
        builder.AddVert({particle.position.x + offset.x, particle.position.y + offset.y, 0},
                        vertex.fringe ? clear : solid, {vertex.uv.x, vertex.uv.y, 0, 0});
    }
    for (int i = 0; i < shape.indexCount; i += 3) {
        const auto at = static_cast<std::size_t>(i);
        builder.AddTriangle(first + shape.indices[at], first + shape.indices[at + 1],
                            first + shape.indices[at + 2]);
    }
}

}  // namespace engine
