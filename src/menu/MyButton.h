// A button that clicks: when created it adds its own click sound to its tap listeners, so the
// sound plays on every tap (through the game's audio, silent below the sound volume's
// threshold). Without a sound it is a plain button.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

class MyButton : public engine::Button {
public:
    // ---- Scene fields
    void setClickSound(engine::AudioClip clip) { m_clickSound = std::move(clip); }

protected:
    void OnCreate() override;

private:
    void PlaySound();

    engine::AudioClip m_clickSound;
};
