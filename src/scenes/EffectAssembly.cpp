/*
 * Configures two confetti effects on scene objects handed in by the caller: a single star burst
 * over a silhouette, and a show of timed shells. Both draw their colours from one shared palette
 * and set fixed random seeds. Each burst stays below its system's particle limit, 26 of 40 and 72
 * of 90, so a larger burst needs a larger limit too.
 */
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "scenes/Assembly.h"

namespace Assembly {

namespace {

// Saturated colours: pale ones vanish on the light level backgrounds.
const std::vector<engine::Color>& Confetti() {
    static const std::vector<engine::Color> colors = {
        {0.98f, 0.26f, 0.36f, 1}, {1.00f, 0.62f, 0.10f, 1}, {0.20f, 0.70f, 0.30f, 1},
        {0.16f, 0.50f, 0.95f, 1}, {0.62f, 0.30f, 0.90f, 1}, {1.00f, 0.84f, 0.00f, 1},
    };
    return colors;
}

}  // namespace

void AddLandingBurst(engine::SceneObject& silhouette, int seed) {
    engine::SceneObject& object = Stretched(silhouette, "Burst");
    auto& burst = object.AddComponent<engine::ParticleSystem>();
    burst.setDuration(0.8f);
    burst.AddBurst(0.0f, 26);
    burst.setStartLifetime({0.45f, 0.8f});
    burst.setStartSpeed({160, 360});
    burst.setStartSize({14, 26});
    burst.setStartRotation({0, 360});
    burst.setRotationSpeed({-180, 180});
    burst.setPalette(Confetti());
    burst.setGravity(380);
    burst.setDrag(1.5f);
    burst.setSizeOverLifetime({1.0f, 0.3f, 0.3f});
    burst.setAlphaOverLifetime({1.0f, 0.0f, 0.5f});
    burst.setEmitter(engine::ParticleSystem::Emitter::CIRCLE);
    burst.setRadius(40);
    burst.setShape(engine::ParticleSystem::Shape::STAR);
    burst.setMaxParticles(40);
    burst.setSeed(static_cast<std::uint64_t>(seed) + 1);
}

// The shells are child objects placed around the centre of the root, each with a system of its
// own. They share one 3-second duration, and the shell's time says when its burst fires within it,
// the last at 2.3.
void AddFirework(engine::SceneObject& fireWork) {
    // The root only plays its shells.
    fireWork.AddComponent<engine::ParticleSystem>().setMaxParticles(0);
    struct Shell {
        engine::Vec2 position;
        float time;
    };
    const Shell shells[] = {{{-380, 150}, 0.0f},  {{360, 190}, 0.35f}, {{0, 230}, 0.7f},
                            {{-200, -40}, 1.15f}, {{240, 20}, 1.55f},  {{-420, 240}, 1.95f},
                            {{420, -60}, 2.3f}};
    int seed = 100;
    for (const Shell& shell : shells) {
        engine::SceneObject& object = Element(fireWork, "Shell", shell.position, {10, 10});
        auto& sparks = object.AddComponent<engine::ParticleSystem>();
        sparks.setDuration(3.0f);
        sparks.AddBurst(shell.time, 72);
        sparks.setStartLifetime({0.9f, 1.5f});
        sparks.setStartSpeed({180, 440});
        sparks.setStartSize({28, 50});
        sparks.setPalette(Confetti());
        sparks.setGravity(260);
        sparks.setDrag(1.2f);
        sparks.setSizeOverLifetime({1.0f, 0.4f, 0.4f});
        sparks.setAlphaOverLifetime({1.0f, 0.0f, 0.6f});
        // Even seeds give sparkles and odd ones stars, so 100 starts with a sparkle and the shapes
        // alternate. The seed is advanced only in the last call below, after this test has read
        // it.
        sparks.setShape(seed % 2 == 0 ? engine::ParticleSystem::Shape::SPARKLE
                                      : engine::ParticleSystem::Shape::STAR);
        sparks.setMaxParticles(90);
        sparks.setSeed(static_cast<std::uint64_t>(seed++));
    }
}

}  // namespace Assembly
