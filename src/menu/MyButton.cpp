/*
 * Subscribes the click sound to the button's own taps once, on creation; the sound is read at each
 * tap, so it may be set later.
 */
#include "menu/MyButton.h"

#include "app/Application.h"

void MyButton::OnCreate() {
    const engine::Ref<MyButton> self(*this);
    onClick().Subscribe([self] {
        if (MyButton* button = self.get()) {
            button->PlaySound();
        }
    });
}

void MyButton::PlaySound() {
    if (!m_clickSound) {
        return;
    }
    if (AudioController* audio = Application::AudioController()) {
        audio->PlaySound(m_clickSound);
    }
}
