/*
 * Drives one collection cell through an optional image and an optional animator: Init fills the
 * picture, while SetState and BecameVisible write the bool that opened() reads back, and a missing
 * component simply skips the step.
 */
#include "collection/CollectionItem.h"

int CollectionItem::Opened() {
    static const int id = engine::Animator::StringToHash("opened");
    return id;
}

void CollectionItem::Init(const engine::Sprite& sprite) {
    if (engine::Image* image = m_image.get()) {
        image->setSprite(sprite);
        image->setPreserveAspect(true);
    }
}

void CollectionItem::SetState(CollectionItemState state) {
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetBool(Opened(), state == CollectionItemState::SHOWED);
    }
}

void CollectionItem::BecameVisible() {
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetBool(Opened(), true);
    }
}

const engine::Sprite& CollectionItem::sprite() const {
    // Static because the caller gets a reference, which must outlive this call.
    static const engine::Sprite none;
    const engine::Image* image = m_image.get();
    return image != nullptr ? image->sprite() : none;
}

bool CollectionItem::opened() const {
    const engine::Animator* animator = m_animator.get();
    return animator != nullptr && animator->GetBool(Opened());
}
