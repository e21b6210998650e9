// A silhouette of a level board: the dark shape of one picture, where that picture must be
// dropped. When its picture lands it turns into the full-colour picture with a particle burst
// and pops: a quick overshoot of its scale.
#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "utility/GameElement.h"

class GameImage;

class DestinationPosition : public GameElement {
public:
    static constexpr engine::Color Dark{0, 0, 0, 0.8f};

    // Shows the picture as a dark, slightly transparent shape.
    void Init(const engine::Sprite& spriteImage);
    // Whether the picture's pivot lies on this silhouette: left and bottom edges inside, right
    // and top edges outside; the picture's scale plays no part.
    bool Contains(const GameImage& gameImage) const;
    // The picture in full colour, with the burst of this silhouette and of the effects below it.
    void Complete();
    const engine::Sprite& sprite() const;
    // The landing's pop (not started): up to PopScale and back to its size over PopDuration.
    [[nodiscard]] engine::Routine Pop();
    static constexpr float PopScale = 1.18f;
    static constexpr float PopDuration = 0.28f;

    // ---- Scene fields
    void setImage(engine::Image& image) { m_image = image; }
    void setParticles(engine::ParticleSystem& particles) { m_particles = particles; }
    engine::Image* image() const { return m_image.get(); }

private:
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::ParticleSystem> m_particles;
};
