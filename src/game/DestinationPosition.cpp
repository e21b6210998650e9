#include "game/DestinationPosition.h"

#include <cmath>

#include "game/GameImage.h"
#include "utility/Coroutines.h"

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

engine::Routine DestinationPosition::Pop() {
    const engine::Ref<DestinationPosition> self(*this);
    return Utility::Coroutines::UpdateWhile([self] { return static_cast<bool>(self); },
                                            [self](float p) {
                                                // A quick rise, then a softer settle.
                                                const float bump =
                                                    std::sin(3.1415927f * p) * (1 - 0.35f * p);
                                                const float scale = 1 + (PopScale - 1) * bump;
                                                self->setScale({scale, scale});
                                            },
                                            PopDuration);
}
