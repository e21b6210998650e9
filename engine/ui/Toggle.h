// An on/off widget: a tap flips isOn and raises onValueChanged with the new state. Code that
// shows a stored state uses SetIsOnWithoutNotify, so that showing it is not taken for a change
// by the player. The optional checkmark graphic is enabled exactly while the toggle is on, the
// optional off graphic exactly while it is off (a speaker and a crossed-out speaker).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return m_isOn; }
    // Raises onValueChanged when the state changes.
    void setIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& onValueChanged() { return m_onValueChanged; }

    Graphic* checkmark() const { return m_checkmark.get(); }
    void setCheckmark(Graphic& graphic);
    Graphic* offGraphic() const { return m_offGraphic.get(); }
    void setOffGraphic(Graphic& graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    // Enter or Space on the focused toggle flips it.
    void OnSubmit() override;

protected:
    void OnEnable() override { UpdateCheckmark(); }

private:
    void UpdateCheckmark();

    bool m_isOn = false;
    Event<bool> m_onValueChanged;
    Ref<Graphic> m_checkmark;
    Ref<Graphic> m_offGraphic;
};

}  // namespace engine
