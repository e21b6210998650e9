/*
 * Turns a dark shape into the finished picture and judges whether a point lies on it. Init puts
 * back what Complete changes: the flag, the colour and the scale. A keyboard submit is passed on
 * to the board, which decides what it does.
 */
#include "game/DestinationPosition.h"

#include <cmath>

#include "engine/backend/Input.h"
#include "game/GameController.h"
#include "game/GameImage.h"
#include "utility/Coroutines.h"

void DestinationPosition::Init(const engine::Sprite& spriteImage) {
    m_completed = false;
    if (engine::Image* image = m_image.get()) {
        // A pop cut short when the board was hidden leaves the shape grown.
        image->rect().setLocalScale({1, 1, 1});
        image->setSprite(spriteImage);
        image->setPreserveAspect(true);
        image->setColor(Dark);
    }
}

bool DestinationPosition::Contains(const GameImage& gameImage) const {
    return Contains(gameImage.position());
}

bool DestinationPosition::Contains(engine::Vec2 p) const {
    // Half-open on both axes: with x 10 and width 100, 10 is inside and 110 is not, so neighbours
    // sharing an edge don't both take a point on it.
    const engine::Rect r = rect();
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

void DestinationPosition::Complete() {
    // Set even without an image, since IsFocusable reads it to keep the keyboard off placed
    // silhouettes.
    m_completed = true;
    if (engine::Image* image = m_image.get()) {
        image->setColor({1, 1, 1, 1});
        StartRoutine(Pop(*image));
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

engine::Routine DestinationPosition::Pop(engine::Ref<engine::Image> image) {
    co_await Utility::Coroutines::UpdateWhile(
        [image] { return static_cast<bool>(image); },
        [image](float p) {
            // A quick rise to the peak and a softer settle, ending at exactly the picture's size.
            constexpr float Peak = 0.35f;
            constexpr float Quarter = 1.5707963f;
            // With p = 0.35 the bump is 1 and the scale 1.12; halfway down, at p = 0.675, cos²
            // gives 0.5 and the scale 1.06.
            const float fall = std::cos(Quarter * (p - Peak) / (1 - Peak));
            const float bump = p < Peak ? std::sin(Quarter * p / Peak) : fall * fall;
            const float scale = p < 1 ? 1 + (PopScale - 1) * bump : 1;
            image->rect().setLocalScale({scale, scale, 1});
        },
        PopDuration);
}
