// The settings every level board shares: the two aspect-ratio thresholds of the layout choice,
// the template of the draggable picture, and the sounds of a pick-up, a landing, an accepted and
// a wrong drop. One instance is made
// by the scene assembly and handed to every board; boards only read it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"

class GameControllerSettings {
public:
    // The thresholds a new asset starts with; the level content is checked against them.
    static constexpr float DefaultRatio = 1.6f;
    static constexpr float DefaultRatioWide = 1.9f;

    // Width-to-height ratio below which the tablet layout is used.
    float ratio() const { return m_ratio; }
    // Width-to-height ratio from which the wide layout is used.
    float ratioWide() const { return m_ratioWide; }
    const engine::Template& gameImageTemplate() const { return m_gameImageTemplate; }
    const engine::AudioClip& pickUpSound() const { return m_pickUpSound; }
    const engine::AudioClip& landSound() const { return m_landSound; }
    const engine::AudioClip& acceptSound() const { return m_acceptSound; }
    const engine::AudioClip& wrongSound() const { return m_wrongSound; }

    // ---- Asset fields
    void setRatio(float value) { m_ratio = value; }
    void setRatioWide(float value) { m_ratioWide = value; }
    void setGameImageTemplate(engine::Template value) { m_gameImageTemplate = std::move(value); }
    void setPickUpSound(engine::AudioClip clip) { m_pickUpSound = std::move(clip); }
    void setLandSound(engine::AudioClip clip) { m_landSound = std::move(clip); }
    void setAcceptSound(engine::AudioClip clip) { m_acceptSound = std::move(clip); }
    void setWrongSound(engine::AudioClip clip) { m_wrongSound = std::move(clip); }

private:
    float m_ratio = DefaultRatio;
    float m_ratioWide = DefaultRatioWide;
    engine::Template m_gameImageTemplate;
    engine::AudioClip m_pickUpSound;
    engine::AudioClip m_landSound;
    engine::AudioClip m_acceptSound;
    engine::AudioClip m_wrongSound;
};
