/*
 * Shows and hides a slot's picture by colour alpha alone, 0.4 or 0. Init and ShowNow act at once
 * and skip a missing image; Hide and Show return a fade and need the image set.
 */
#include "game/SourcePosition.h"

#include "utility/ImageExtension.h"

void SourcePosition::Init(const engine::Sprite& spriteImage) {
    engine::Image* image = m_image.get();
    if (image == nullptr) {
        return;
    }
    // The old sprite stays in the image, so a later Show would bring it back.
    if (!spriteImage) {
        image->setColor(alpha);
        return;
    }
    image->setSprite(spriteImage);
    image->setPreserveAspect(true);
    image->setColor(normal);
}

engine::Routine SourcePosition::Hide(Utility::Coroutines::Callback onComplete) {
    return Utility::ImageExtension::ChangeColor(*m_image, alpha, FadeDuration,
                                                std::move(onComplete));
}

engine::Routine SourcePosition::Show(Utility::Coroutines::Callback onComplete) {
    return Utility::ImageExtension::ChangeColor(*m_image, normal, FadeDuration,
                                                std::move(onComplete));
}

void SourcePosition::ShowNow() {
    if (engine::Image* image = m_image.get()) {
        image->setColor(normal);
    }
}
