// One cell of the collection screen: a card with one picture. Its look is played by its
// animation state machine from the bool "opened": false shows the closed look (the picture's
// dark silhouette, so a child sees what is still to find), true the open look in full colour.
// A machine that learns "opened" on its first frame goes straight to that look; one that was
// closed plays the reveal on the way (a flip and a pop with a sparkle), so a picture revealed
// once shows open at once on every later showing. The collection screen makes every cell once,
// gives it its picture with Init, sets its look from the stored state each time the screen is
// shown (SetState), and starts the reveal with BecameVisible.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "persistence/CollectionItemState.h"
#include "utility/GameElement.h"

class CollectionItem : public GameElement {
public:
    // The identifier of the bool "opened".
    static int Opened();

    // Shows `sprite`, keeping its shape.
    void Init(const engine::Sprite& sprite);
    // "opened" true for SHOWED, false for CLOSED and OPENED (and any other code).
    void SetState(CollectionItemState state);
    // "opened" true: starts the reveal.
    void BecameVisible();

    const engine::Sprite& sprite() const;
    // The value of "opened".
    bool opened() const;
    engine::Animator* animator() const { return m_animator.get(); }

    // ---- Template fields
    void setAnimator(engine::Animator& animator) { m_animator = animator; }
    void setImage(engine::Image& image) { m_image = image; }
    engine::Image* image() const { return m_image.get(); }

private:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Image> m_image;
};
