// One volume control of the settings overlay: a slider from 0 to 1 joined with a mute toggle
// (on means muted). A value below minValue becomes 0 and turns the toggle on; any other value
// turns it off. Unmuting always returns the volume to 1. The control sets its slider and
// toggle without notifying them, so its own changes never feed back into it, and raises
// onValueChanged with the resulting value after every change. A value outside 0 to 1 is taken
// as the nearest end, and one that is no number as 0. The scene connects the slider's
// own changes to setSliderValue and the toggle's to setIsOff.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

class SliderWithToggle : public engine::Component {
public:
    static constexpr float DefaultMinValue = 0.1f;

    // Whether the toggle is on (muted).
    bool isOff() const;
    // true sets the value to 0, false to 1.
    void setIsOff(bool value);
    float sliderValue() const;
    void setSliderValue(float value);
    engine::Event<float>& onValueChanged() { return m_onValueChanged; }

    // ---- Scene fields
    void setToggle(engine::Toggle& toggle) { m_toggle = toggle; }
    void setSlider(engine::Slider& slider) { m_slider = slider; }
    float minValue() const { return m_minValue; }
    void setMinValue(float value) { m_minValue = value; }
    engine::Toggle* toggle() const { return m_toggle.get(); }
    engine::Slider* slider() const { return m_slider.get(); }

private:
    engine::Ref<engine::Toggle> m_toggle;
    engine::Ref<engine::Slider> m_slider;
    float m_minValue = DefaultMinValue;
    engine::Event<float> m_onValueChanged;
};
