#include "game/DestinationPosition.h"

#include "engine/backend/Input.h"
#include "game/GameController.h"
#include "game/GameImage.h"

void DestinationPosition::Init(const engine::Sprite& spriteImage) {
    m_completed = false;
    if (engine::Image* image = m_image.get()) {
        image->setSprite(spriteImage);
        image->setPreserveAspect(true);
        image->setColor(Dark);
    }
}

bool DestinationPosition::Contains(const GameImage& gameImage) const {
    return Contains(gameImage.position());
}

bool DestinationPosition::Contains(engine::Vec2 p) const {
    const engine::Rect r = rect();
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

void DestinationPosition::Complete() {
    m_completed = true;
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

bool DestinationPosition::glowing() const {
    const engine::SceneObject* glow = m_glow.get();
    return glow != nullptr && glow->activeSelf();
}

void DestinationPosition::SetGlowing(bool glowing) {
    if (engine::SceneObject* glow = m_glow.get();
        glow != nullptr && glow->activeSelf() != glowing) {
        glow->SetActive(glowing);
    }
}

void DestinationPosition::OnSubmit() {
    if (!m_gameController) {
        m_gameController = object().GetComponentInParent<GameController>();
    }
    if (GameController* board = m_gameController.get()) {
        board->SilhouetteTapped(*this, engine::PointerInput::KeyboardId);
    }
}
