// A silhouette of a level board: the dark shape of one picture, where that picture must be
// dropped. When its picture lands it turns into the full-colour picture with a particle burst,
// and that picture pops: its shape grows quickly past its size and settles back (the silhouette
// itself keeps its size, so nothing that waits on the board is held up). While its own picture
// is held where a drop would be taken, a soft light shines behind it.
#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"
#include "utility/GameElement.h"

class GameController;
class GameImage;

class DestinationPosition : public GameElement, public engine::IFocusable {
public:
    static constexpr engine::Color Dark{0, 0, 0, 0.8f};
    // The landing's pop: up to PopScale and back to the picture's size over PopDuration.
    static constexpr float PopScale = 1.12f;
    static constexpr float PopDuration = 0.25f;

    // Shows the picture as a dark, slightly transparent shape.
    void Init(const engine::Sprite& spriteImage);
    // Whether the picture's pivot lies on this silhouette: left and bottom edges inside, right
    // and top edges outside; the picture's scale plays no part.
    bool Contains(const GameImage& gameImage) const;
    // The same rule for a point of the board (the silhouette's parent space).
    bool Contains(engine::Vec2 point) const;
    // The picture in full colour, popping, with the burst of this silhouette and of the effects
    // below it.
    void Complete();
    const engine::Sprite& sprite() const;
    // The light that says "here"; it never changes which drops are taken.
    bool glowing() const;
    void SetGlowing(bool glowing);
    bool completed() const { return m_completed; }

    // The keyboard reaches a silhouette until its picture is placed; Enter or Space there is
    // the keyboard's tap on it.
    bool IsFocusable() const override { return isActiveAndEnabled() && !m_completed; }
    void OnSubmit() override;

    // ---- Scene fields
    void setImage(engine::Image& image) { m_image = image; }
    void setParticles(engine::ParticleSystem& particles) { m_particles = particles; }
    void setGlow(engine::SceneObject& glow) { m_glow = glow; }
    engine::Image* image() const { return m_image.get(); }

private:
    static engine::Routine Pop(engine::Ref<engine::Image> image);

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::ParticleSystem> m_particles;
    engine::Ref<engine::SceneObject> m_glow;
    engine::Ref<GameController> m_gameController;
    bool m_completed = false;
};
