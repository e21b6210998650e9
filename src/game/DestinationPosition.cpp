#include "game/DestinationPosition.h"

#include "game/GameImage.h"

void DestinationPosition::Init(const engine::Sprite& spriteImage) {
    if (engine::Image* image = m_image.get()) {
        image->setSprite(spriteImage);
        image->setPreserveAspect(true);
        image->setColor(Dark);
    }
}

bool DestinationPosition::Contains(const GameImage& gameImage) const {
    const engine::Rect r = rect();
    const engine::Vec2 p = gameImage.position();
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

void DestinationPosition::Complete() {
    if (engine::Image* image = m_image.get()) {
        image->setColor({1, 1, 1, 1});
    }
    if (engine::ParticleSystem* particles = m_particles.get()) {
        particles->Play(true);
    }
}

const engine::Sprite& DestinationPosition::sprite() const {
    static const engine::Sprite none;
    const engine::Image* image = m_image.get();
    return image != nullptr ? image->sprite() : none;
}
