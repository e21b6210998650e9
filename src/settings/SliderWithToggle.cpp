#include "settings/SliderWithToggle.h"

#include <algorithm>
#include <cmath>

bool SliderWithToggle::isOff() const {
    const engine::Toggle* toggle = m_toggle.get();
    return toggle != nullptr && toggle->isOn();
}

void SliderWithToggle::setIsOff(bool value) {
    setSliderValue(value ? 0.0f : 1.0f);
}

float SliderWithToggle::sliderValue() const {
    const engine::Slider* slider = m_slider.get();
    return slider != nullptr ? slider->value() : 0.0f;
}

void SliderWithToggle::setSliderValue(float value) {
    // A volume from a damaged settings file may lie outside the slider, or be no number at all:
    // it is shown, and handed on, as the nearest end (silence for no number).
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const bool muted = value < m_minValue;
    if (muted) {
        value = 0;
    }
    if (engine::Toggle* toggle = m_toggle.get()) {
        toggle->SetIsOnWithoutNotify(muted);
    }
    if (engine::Slider* slider = m_slider.get()) {
        slider->SetValueWithoutNotify(value);
    }
    m_onValueChanged.Invoke(value);
}
