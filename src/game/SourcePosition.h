// A source slot of a level board: where a draggable picture waits. It shows a faint copy of the
// picture it holds (so the place stays visible while the picture is dragged away), fades it out
// when the picture leaves for good and in again when the next picture is dealt.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "utility/Coroutines.h"
#include "utility/GameElement.h"

class SourcePosition : public GameElement {
public:
    static constexpr engine::Color alpha{1, 1, 1, 0};
    static constexpr engine::Color normal{1, 1, 1, 0.4f};
    static constexpr float FadeDuration = 0.2f;

    // Shows a faint copy of the picture; with no picture, the slot turns invisible.
    void Init(const engine::Sprite& spriteImage);
    [[nodiscard]] engine::Routine Hide(Utility::Coroutines::Callback onComplete = {});
    [[nodiscard]] engine::Routine Show(Utility::Coroutines::Callback onComplete = {});
    void ShowNow();

    // ---- Scene fields
    void setImage(engine::Image& image) { m_image = image; }
    engine::Image* image() const { return m_image.get(); }

private:
    engine::Ref<engine::Image> m_image;
};
